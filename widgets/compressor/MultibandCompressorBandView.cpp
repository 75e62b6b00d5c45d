/*
 * Draws one band's pair of threshold lines and turns left-button drags into parameter writes.
 * Every height goes through the upper parameter's range: valueAt maps a pointer height to a value,
 * and heightOf maps a value back to a 0..1 height. linesAt decides which lines a value is on, both
 * for hover highlighting and for picking at the press. mouseDown opens one undo transaction,
 * records the press value and each picked line's start value, and begins their gestures. mouseDrag
 * adds the same offset to each start value and pushes the other line so the pair stays ordered.
 * mouseUp ends the gestures.
 */
#include "widgets/compressor/MultibandCompressorBandView.h"

#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/style/UIMetrics.h"

#include <cmath>

namespace
{
constexpr float shade = 0.4f;  // brighter and darker by this: channels scaled by 1 / 1.4
// Fill alpha for the two shaded areas when active (0x66 of 0xFF); the inactive values below make
// the fills and lines fainter.
constexpr juce::uint8 fillAlpha = 0x66;
constexpr juce::uint8 inactiveFillAlpha = 0x1A;
constexpr juce::uint8 inactiveLineAlpha = 128;
} // namespace

MultibandCompressorBandView::MultibandCompressorBandView()
{
    // At most two lines are ever picked, so pushing them in mouseDown never reallocates.
    picked.reserve (2);
}

MultibandCompressorBandView::~MultibandCompressorBandView()
{
    // Closes any gesture still open if the view goes away in the middle of a drag.
    gestures.endAll();
}

MultibandCompressorBandView::Lines MultibandCompressorBandView::linesAt (float value) const
{
    // Requires a non-null upper parameter; callers check it first. The upper line is tested first,
    // so near both lines the upper wins. With upper 20, lower 10 and nearDistance 3: a value of 18
    // gives upper (2 < 3), 12 gives lower, and 15 gives both.
    const float upper = currentValue (upperStateParameter);
    if (lowerStateParameter == nullptr || value > upper || std::abs (value - upper) < nearDistance)
        return Lines::upper;

    const float lower = currentValue (lowerStateParameter);
    if (value < lower || std::abs (value - lower) < nearDistance)
        return Lines::lower;

    return Lines::both;
}

float MultibandCompressorBandView::valueAt (float y) const
{
    // Requires the upper parameter. The pointer fraction is flipped and clamped to 0..1, so the
    // top of the view maps to the range's end and the bottom to its start.
    const auto& range = upperStateParameter->getNormalisableRange();
    const float fraction = juce::jlimit (0.0f, 1.0f, 1.0f - pointerFraction (y, getHeight()));
    return range.snapToLegalValue (range.convertFrom0to1 (fraction));
}

float MultibandCompressorBandView::heightOf (float value) const
{
    // snapToLegalValue clamps to the range's ends before the conversion, so the result stays
    // within 0..1 even for a lower-line value outside the upper's range.
    const auto& range = upperStateParameter->getNormalisableRange();
    return range.convertTo0to1 (range.snapToLegalValue (value));
}

void MultibandCompressorBandView::write (juce::RangedAudioParameter* parameter, float value)
{
    // An unchanged value writes nothing and opens no gesture, so a line that never moves never
    // reaches the host.
    if (! wouldChangeParameter (parameter, value))
        return;

    // The line pulled along by the other one joins the press's gestures when it first moves.
    gestures.begin (parameter);
    assignParameterValue (parameter, value);
}

void MultibandCompressorBandView::mouseMove (const juce::MouseEvent& e)
{
    // Without the upper parameter there is nothing to hover.
    if (upperStateParameter == nullptr)
        return;

    const auto lines = linesAt (valueAt (e.position.y));
    // `both` lights both lines, `upper` only the upper one and `lower` only the lower one.
    const bool upper = lines != Lines::lower;
    const bool lower = lines != Lines::upper;
    // The view repaints only when the highlight actually changes, not on every move.
    if (upper == upperHighlighted && lower == lowerHighlighted)
        return;

    upperHighlighted = upper;
    lowerHighlighted = lower;
    repaint();
}

void MultibandCompressorBandView::mouseExit (const juce::MouseEvent&)
{
    if (! upperHighlighted && ! lowerHighlighted)
        return;

    upperHighlighted = false;
    lowerHighlighted = false;
    repaint();
}

void MultibandCompressorBandView::mouseDown (const juce::MouseEvent& e)
{
    // Right presses belong to the band (the value-entry overlay).
    if (! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown() || upperStateParameter == nullptr)
        return;

    // Closes any gestures a previous press left open before starting this press's own.
    gestures.endAll();
    // Each press is one undo step, however many writes the drag makes.
    beginNewUndoTransaction (state);
    pressValue = valueAt (e.position.y);

    picked.clear();
    const auto lines = linesAt (pressValue);
    // When both are picked, the upper is pushed first, so the drag loop writes it before the
    // lower.
    if (lines != Lines::lower)
        picked.push_back ({ upperStateParameter, currentValue (upperStateParameter) });
    if (lines != Lines::upper)
        picked.push_back ({ lowerStateParameter, currentValue (lowerStateParameter) });

    // Gestures begin for the picked lines at once, even if the drag never moves them.
    for (const auto& line : picked)
        gestures.begin (line.parameter);
}

void MultibandCompressorBandView::mouseDrag (const juce::MouseEvent& e)
{
    if (picked.empty() || ! e.mods.isLeftButtonDown())
        return;

    // The offset is in parameter units from the press. With a press at 15, the pointer now at 18
    // and both lines picked from 20 and 10, the writes are 23 and 13.
    const float moved = valueAt (e.position.y) - pressValue;
    for (const auto& line : picked)
    {
        write (line.parameter, line.startValue + moved);

        // Keep the pair ordered: the line moved pushes the other one ahead of it.
        if (lowerStateParameter == nullptr)
            continue;
        // The values are read back after the write, so the comparison sees what the parameters now
        // hold. Dragging the upper line alone from 20 down by 15 (lower at 10) writes 5, finds
        // lower 10 > upper 5, and writes the lower line to 5.
        const float upper = currentValue (upperStateParameter);
        const float lower = currentValue (lowerStateParameter);
        if (line.parameter == upperStateParameter && lower > upper)
            write (lowerStateParameter, upper);
        else if (line.parameter == lowerStateParameter && upper < lower)
            write (upperStateParameter, lower);
    }
    // The lines move under the pointer now, without waiting for a parameter notification and the
    // next tick.
    repaint();
}

void MultibandCompressorBandView::mouseUp (const juce::MouseEvent& e)
{
    // A right release leaves a left drag alone.
    if (picked.empty() || ! e.mods.isLeftButtonDown())
        return;

    // With `picked` empty, later drag and release events do nothing until the next left press.
    picked.clear();
    gestures.endAll();
}

void MultibandCompressorBandView::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float lw = UIMetrics::scaled (UIMetrics::lineWidth);

    // Without the upper parameter, only the frame at the end is drawn.
    if (upperStateParameter != nullptr)
    {
        const juce::uint8 alpha = inactive ? inactiveFillAlpha : fillAlpha;
        // `b` is the upper line's 0..1 height. The darkened area runs from the top down to `yB`.
        const float b = heightOf (currentValue (upperStateParameter));
        const float yB = (1.0f - b) * h;

        float yA = h;
        if (lowerStateParameter != nullptr)
        {
            const float a = heightOf (currentValue (lowerStateParameter));
            yA = (1.0f - a) * h;
            g.setColour (colour.brighter (shade).withAlpha (alpha));
            // The lightened area runs from the lower line down to the bottom, `a * h` tall.
            g.fillRect (0.0f, yA, w, a * h);
        }
        g.setColour (colour.darker (shade).withAlpha (alpha));
        g.fillRect (0.0f, 0.0f, w, yB);

        const auto lineColour = inactive ? juce::Colours::white.withAlpha (inactiveLineAlpha) : juce::Colours::white;
        g.setColour (lineColour);
        // A highlighted line is drawn twice as thick, but only while the band is active.
        g.drawLine (0.0f, yB, w, yB, ! inactive && upperHighlighted ? 2.0f * lw : lw);
        if (lowerStateParameter != nullptr)
            g.drawLine (0.0f, yA, w, yA, ! inactive && lowerHighlighted ? 2.0f * lw : lw);

        if (! inactive)
        {
            // The bar is eight line widths wide and centred. It rises from the bottom to the
            // height of `cachedLive[1]`, and the marker is a strip two line widths tall whose top
            // sits at the height of `cachedLive[0]`. Neither is drawn while the band is inactive.
            const float q = 8.0f * lw;
            const float x = (w - q) / 2.0f;
            const float bar = heightOf (cachedLive[1]);
            g.setColour (colour);
            g.fillRect (x, (1.0f - bar) * h, q, bar * h);
            g.setColour (UIColours::orange);
            g.fillRect (x, (1.0f - heightOf (cachedLive[0])) * h, q, 2.0f * lw);
        }
    }

    g.setColour (juce::Colours::white);
    // The frame is drawn last, over the fills, and appears whether or not the band is bound.
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 0.5f * lw);
}
