/*
 * Turns left-button drags on a rectangle into writes of two host parameters and paints the
 * resulting point. A press opens one undo transaction and a gesture per bound parameter; each drag
 * then writes both axes through writeAxis, which stores the position, writes the value and reads
 * back where the parameter settled. On release the plain pad resets both axes to their minimums
 * and the latched pad keeps them; either way the gestures close. The container's listener feeds
 * positions in through updatePositionFromParameter and raises dirty, update turns that flag into a
 * repaint, and paintPad draws the tint, crosshair and thumb from the stored positions.
 */
#include "widgets/xy/XYControlView.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/style/UIMetrics.h"

#include <algorithm>

namespace
{
// Opacity of the crosshair bars, which are drawn only when the background is not tinted.
constexpr juce::uint8 crosshairAlpha = 0x4C;
// Highest opacity of each tint layer, scaled by the axis position: at px = 0.5 the colour layer is
// drawn at 0.35.
constexpr float tintAlpha = 0.7f;

float clamp01 (float v) noexcept
{
    return juce::jlimit (0.0f, 1.0f, v);
}
} // namespace

XYControlView::XYControlView() = default;

XYControlView::~XYControlView()
{
    // Ends any gestures a drag left open when the view is destroyed mid-drag.
    gestures.endAll();
}

void XYControlView::update()
{
    // Taken before paint reads the positions: one stored meanwhile raises it again.
    if (dirty.exchange (false, std::memory_order_acquire))
        repaint();
}

void XYControlView::setParameterFromPosition (float position, juce::RangedAudioParameter* parameter,
                                              const ParameterRange& range)
{
    // Example: range 20..200 and position 0.25 give 20 + 180 x 0.25 = 65, written in the
    // parameter's own units.
    assignParameterValue (parameter, range.min + (range.max - range.min) * position);
}

void XYControlView::positionFromValue (float value, float* position, const ParameterRange& range)
{
    // A zero span (min equal to max) maps every value to 0 instead of dividing by zero; otherwise
    // 65 in 20..200 gives (65 - 20) / 180 = 0.25.
    const float span = range.max - range.min;
    *position = span != 0.0f ? (value - range.min) / span : 0.0f;
}

void XYControlView::updatePositionFromParameter (const juce::String& parameterID, float value) noexcept
{
    float position = 0.0f;
    // Only the axis whose stored ID matches moves; an empty ID (that axis unbound) never matches,
    // and an ID that fits neither axis changes nothing.
    if (xRange != nullptr && xID.isNotEmpty() && parameterID == xID)
    {
        positionFromValue (value, &position, *xRange);
        positionX.store (position, std::memory_order_relaxed);
    }
    else if (yRange != nullptr && yID.isNotEmpty() && parameterID == yID)
    {
        positionFromValue (value, &position, *yRange);
        positionY.store (position, std::memory_order_relaxed);
    }
}

void XYControlView::bind (juce::AudioProcessorValueTreeState& stateToUse)
{
    // Starts from a clean slate, so binding again first drops the earlier state's gestures,
    // pointers and IDs.
    unbind();

    xHostParameter = findHostParameter (stateToUse, xRange.get());
    yHostParameter = findHostParameter (stateToUse, yRange.get());
    // With neither parameter found, state stays null, so isBound is false and the container does
    // not listen.
    if (xHostParameter == nullptr && yHostParameter == nullptr)
        return;

    if (xHostParameter != nullptr)
        xID = xHostParameter->paramID;
    if (yHostParameter != nullptr)
        yID = yHostParameter->paramID;

    // Set only once at least one host parameter was found; isBound reads nothing else.
    state = &stateToUse;
    xLiveValue = findLiveValue (stateToUse, xParameter);
    yLiveValue = findLiveValue (stateToUse, yParameter);
}

void XYControlView::unbind()
{
    gestures.endAll();
    // Clearing dragging here makes a later mouseUp or mouseDrag of an interrupted drag do nothing.
    dragging = false;
    state = nullptr;
    xHostParameter = nullptr;
    yHostParameter = nullptr;
    xLiveValue = nullptr;
    yLiveValue = nullptr;
    // Empty IDs make updatePositionFromParameter ignore late listener calls for the old binding.
    xID = {};
    yID = {};
}

bool XYControlView::isBound() const noexcept
{
    return state != nullptr;
}

void XYControlView::mouseEnter (const juce::MouseEvent&)
{
    // Hover enlarges the thumb from 12 to 14 line widths; the flag gets it repainted at the next
    // tick.
    hover = true;
    dirty.store (true, std::memory_order_release);
}

void XYControlView::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    dirty.store (true, std::memory_order_release);
}

void XYControlView::mouseDown (const juce::MouseEvent& e)
{
    beginDrag (e);
}

void XYControlView::mouseDrag (const juce::MouseEvent& e)
{
    // Only left-button drags move the point; setPositionFromMouse also ignores drags that
    // beginDrag did not start.
    if (e.mods.isLeftButtonDown())
        setPositionFromMouse (e);
}

void XYControlView::mouseUp (const juce::MouseEvent& e)
{
    // A right release leaves a left drag alone.
    if (! dragging || ! e.mods.isLeftButtonDown())
        return;

    // A latched pad keeps both parameters where the drag left them and only closes its gestures.
    if (! latched)
    {
        // Back to the minimum of both parameters, x first.
        writeAxis (0.0f, xHostParameter, xRange.get(), positionX);
        writeAxis (0.0f, yHostParameter, yRange.get(), positionY);
        // Repaints now instead of waiting for dirty, so the reset point shows without a tick's
        // delay.
        repaint();
    }

    endDrag();
}

bool XYControlView::beginDrag (const juce::MouseEvent& e)
{
    // Right presses belong to the container (the value-entry overlay); the pad never moves on one.
    if (! isBound() || ! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown())
        return false;

    // Closes gestures still open from an earlier press, so each press starts its own.
    gestures.endAll();
    // The transaction opens before the gestures and writes, so the whole press-to-release is one
    // undoable step.
    beginNewUndoTransaction (state);
    gestures.begin (xHostParameter);
    gestures.begin (yHostParameter);
    dragging = true;
    // The press itself writes the point, so a click without movement already sets both parameters.
    setPositionFromMouse (e);
    return true;
}

void XYControlView::setPositionFromMouse (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    writeAxis (clamp01 (pointerFraction (e.position.x, getWidth())), xHostParameter, xRange.get(), positionX);
    // The vertical fraction is flipped so the top of the pad is the maximum and the bottom the
    // minimum.
    writeAxis (clamp01 (1.0f - pointerFraction (e.position.y, getHeight())), yHostParameter, yRange.get(), positionY);
    repaint();
}

void XYControlView::endDrag()
{
    dragging = false;
    gestures.endAll();
}

void XYControlView::writeAxis (float position, juce::RangedAudioParameter* parameter, const ParameterRange* range,
                               std::atomic<float>& storedPosition)
{
    // Stored first, so the point still moves on an axis that has no parameter or range.
    storedPosition.store (position, std::memory_order_relaxed);
    if (parameter == nullptr || range == nullptr)
        return;

    setParameterFromPosition (position, parameter, *range);

    float taken = position;
    // Example: range 0..4 and position 0.3 write 1.2; if the parameter then stands at 1, the
    // stored position becomes 1 / 4 = 0.25.
    positionFromValue (currentValue (parameter), &taken, *range);
    storedPosition.store (taken, std::memory_order_relaxed);
}

void XYControlView::paint (juce::Graphics& g)
{
    paintPad (g);
}

void XYControlView::paintPad (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float lw = UIMetrics::scaled (UIMetrics::lineWidth);
    const auto white = juce::Colours::white;

    // Unbound pads and plain pads at rest draw only the border; a pad with drawOnlyWhileDragging
    // off draws its point at all times.
    if (isBound() && (dragging || ! drawOnlyWhileDragging))
    {
        const float px = clamp01 (positionX.load (std::memory_order_acquire));
        const float py = clamp01 (positionY.load (std::memory_order_acquire));

        // Two stacked layers: the pad colour grows with x and white grows with y.
        if (tintBackground)
        {
            g.setColour (colour.withAlpha (tintAlpha * px));
            g.fillRect (0.0f, 0.0f, w, h);
            g.setColour (white.withAlpha (tintAlpha * py));
            g.fillRect (0.0f, 0.0f, w, h);
        }

        if (showThumb)
        {
            const float d = lw * (hover ? 14.0f : 12.0f);
            const float r = 0.5f * d;
            // Half a diameter inside every edge (a pad narrower than the thumb centres it).
            const float cx = std::max (std::min (w - r, w * px), std::min (r, 0.5f * w));
            const float cy = std::max (std::min (h - r, (1.0f - py) * h), std::min (r, 0.5f * h));

            // The crosshair stands in for the tint, so it is drawn only on untinted pads.
            if (! tintBackground)
            {
                const float bar = UIMetrics::getLineWidth();
                g.setColour (white.withAlpha (crosshairAlpha));
                g.fillRect (cx - 0.5f * bar, 0.0f, bar, h);
                g.fillRect (0.0f, cy - 0.5f * bar, w, bar);
            }

            g.setColour (white);
            // A white disc under a coloured disc of 90% of its diameter leaves a white ring.
            g.fillEllipse (cx - r, cy - r, d, d);
            g.setColour (colour);
            g.fillEllipse (cx - 0.45f * d, cy - 0.45f * d, 0.9f * d, 0.9f * d);
        }
    }

    // The border is drawn in every state, bound or not.
    g.setColour (white);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 0.5f * lw);
}
