#pragma once

#include "widgets/WidgetTestFixture.h"
#include "widgets/xy/TimeStopXYControlContainer.h"
#include "widgets/xy/XYControlContainer.h"
#include "widgets/xy/XYMidiContainer.h"

namespace widgettest
{
// The pad view inside any of the pad controls, or null.
inline XYControlView* padOf (UIContainer& control)
{
    if (auto* plain = dynamic_cast<XYControlContainer<XYControlView>*> (&control))
        return plain->view.get();
    if (auto* timeStop = dynamic_cast<TimeStopXYControlContainer*> (&control))
        return timeStop->view.get();
    if (auto* midi = dynamic_cast<XYMidiContainer*> (&control))
        return midi->view.get();
    return nullptr;
}

// A point of the pad given as fractions of its width and height (0, 0 top-left), in the control's
// coordinates, as the window harness takes them.
inline juce::Point<float> onPad (const XYControlView& pad, float fx, float fy)
{
    return { static_cast<float> (pad.getX()) + fx * static_cast<float> (pad.getWidth()),
             static_cast<float> (pad.getY()) + fy * static_cast<float> (pad.getHeight()) };
}

// A pixel of the pad in the control's picture.
inline juce::Colour padPixel (const juce::Image& image, const XYControlView& pad, int x, int y)
{
    return testsupport::pixel (image, pad.getX() + x, pad.getY() + y);
}

// `top` drawn with source-over onto `bottom`, unpremultiplied, as the pad stacks its two tints.
inline juce::Colour over (juce::Colour bottom, juce::Colour top)
{
    const double a2 = top.getFloatAlpha();
    const double a1 = bottom.getFloatAlpha();
    const double a = a2 + a1 * (1.0 - a2);
    if (a <= 0.0)
        return juce::Colours::transparentBlack;

    auto channel = [&] (juce::uint8 b, juce::uint8 t) { return static_cast<juce::uint8> (std::lround ((t * a2 + b * a1 * (1.0 - a2)) / a)); };
    return juce::Colour (channel (bottom.getRed(), top.getRed()), channel (bottom.getGreen(), top.getGreen()),
                         channel (bottom.getBlue(), top.getBlue()), static_cast<float> (a));
}
} // namespace widgettest
