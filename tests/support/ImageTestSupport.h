#pragma once

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <functional>

// Painting checked at known pixels. Images are ARGB; colours are read unpremultiplied and compared
// per channel with a small tolerance. A failed pixel or ink check writes the image as a PNG named
// after the running test into testImageFolder(), so the picture can be looked at.
namespace testsupport
{
// Rounding in premultiplied pixels and antialiasing move channels by a step or two.
constexpr int defaultColourTolerance = 2;

// The component painted as it would be on screen (children included), at scale 1.
juce::Image snapshot (juce::Component& component);

// An image of width x height, cleared to `background` (transparent by default), painted by `draw`.
juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                    juce::Colour background = juce::Colours::transparentBlack);

// The pixel's colour, unpremultiplied.
juce::Colour pixel (const juce::Image& image, int x, int y);

// "0xAARRGGBB".
juce::String toHex (juce::Colour colour);

// Every channel (alpha included) within `tolerance`. Cheap, for loops over many pixels.
bool isClose (juce::Colour expected, juce::Colour actual, int tolerance = defaultColourTolerance);

// As isClose, with a failure message that gives both colours.
::testing::AssertionResult coloursMatch (juce::Colour expected, juce::Colour actual,
                                         int tolerance = defaultColourTolerance);

// The pixel at (x, y) matches `expected`; saves the image on failure.
::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                    int tolerance = defaultColourTolerance);

// Pixels in `area` whose visible (premultiplied) colour differs from `background` by more than
// `tolerance` in some channel.
int countInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background,
              int tolerance = defaultColourTolerance);

// At least `minimumPixels` ink pixels in `area`; saves the image on failure.
::testing::AssertionResult hasInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background,
                                   int minimumPixels = 1);

// No ink pixel in `area`; saves the image on failure.
::testing::AssertionResult hasNoInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background);

// The build's folder of test images (created on demand).
juce::File testImageFolder();

// Writes `name`.png into testImageFolder() and returns the file.
juce::File saveImage (const juce::Image& image, const juce::String& name);

// Writes the image as "<suite>.<test>-failed.png" for the running test.
juce::File saveFailureImage (const juce::Image& image);
} // namespace testsupport
