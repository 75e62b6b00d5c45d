#pragma once

#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/WindowHarness.h"
#include "widgets/WidgetTestFixture.h"

#include <JuceHeader.h>

#include <algorithm>
#include <cmath>
#include <limits>

// Checks for views that draw coloured strokes and bars among white and grey grid lines (the
// phaser's notches, the waveshaper's curve). A pixel's weight is its saturation times its alpha:
// 0 for white, grey and transparent pixels, 1 for an opaque pure colour, so the middle of a
// coloured line can be found to a fraction of a pixel.
namespace widgettest
{
inline float colourWeight (juce::Colour c)
{
    const int high = juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
    const int low = juce::jmin (c.getRed(), c.getGreen(), c.getBlue());
    return static_cast<float> (high - low) / 255.0f * c.getFloatAlpha();
}

// The weighted middle of the coloured ink on `count` pixels from `first` in steps of `step`
// ((1, 0) along a row, (0, 1) down a column), as a coordinate along them (a pixel's centre is at
// +0.5); NaN without any.
inline float colouredMiddle (const juce::Image& image, juce::Point<int> first, juce::Point<int> step, int count)
{
    double sum = 0.0, weighted = 0.0;
    auto p = first;
    const int start = step.x != 0 ? first.x : first.y;
    for (int i = 0; i < count; ++i, p += step)
    {
        const float w = colourWeight (testsupport::pixel (image, p.x, p.y));
        sum += w;
        weighted += w * (start + i + 0.5);
    }
    return sum > 0.0 ? static_cast<float> (weighted / sum) : std::numeric_limits<float>::quiet_NaN();
}

// Down column x between rows top and bottom (exclusive).
inline float colouredMiddleOfColumn (const juce::Image& image, int x, int top, int bottom)
{
    return colouredMiddle (image, { x, top }, { 0, 1 }, bottom - top);
}

// Along row y between columns left and right (exclusive).
inline float colouredMiddleOfRow (const juce::Image& image, int y, int left, int right)
{
    return colouredMiddle (image, { left, y }, { 1, 0 }, right - left);
}

// Pixels of a region whose weight exceeds `threshold`.
inline int countColoured (const juce::Image& image, juce::Rectangle<int> area, float threshold = 0.05f)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += colourWeight (testsupport::pixel (image, x, y)) > threshold ? 1 : 0;
    return n;
}

// Separate runs of coloured pixels along one row.
inline int colouredRuns (const juce::Image& image, int y, int left, int right, float threshold = 0.05f)
{
    int runs = 0;
    bool inRun = false;
    for (int x = left; x < right; ++x)
    {
        const bool coloured = colourWeight (testsupport::pixel (image, x, y)) > threshold;
        runs += coloured && ! inRun ? 1 : 0;
        inRun = coloured;
    }
    return runs;
}

// One gesture on the parameter with the writes inside it: one begin first, one end last, and at
// least one change between.
inline ::testing::AssertionResult isOneGestureWithChanges (const testsupport::HostRecorder& host, int index)
{
    using Kind = testsupport::HostRecorder::Kind;
    const auto kinds = host.kindsFor (index);
    const auto begins = std::count (kinds.begin(), kinds.end(), Kind::begin);
    const auto ends = std::count (kinds.begin(), kinds.end(), Kind::end);
    if (kinds.size() >= 3 && kinds.front() == Kind::begin && kinds.back() == Kind::end && begins == 1 && ends == 1)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "parameter " << index << ": " << kinds.size() << " events, " << begins
                                         << " begins, " << ends << " ends";
}

// A left-button drag from `from` to `to` on the control in a window, with the picture kept
// (as `name`.png) while the button is still down.
inline juce::Image dragKeepingPicture (juce::Component& control, juce::Point<float> from, juce::Point<float> to,
                                       const juce::String& name)
{
    testsupport::WindowHarness window (control);
    window.press (from);
    window.dragTo (to);
    auto image = renderAndKeep (control, name);
    window.release (to);
    return image;
}
} // namespace widgettest
