/*
 * Implements the two-thumb strip. Thumb positions are atomics, because the container's listener
 * writes them from any thread while paint and drags read them. A press picks a drag mode and
 * begins a host gesture for each bound parameter it will move. dragThumb writes the parameters and
 * snaps each thumb to the value its parameter took. mouseUp, a new press, or destruction ends
 * those gestures. paint refreshes the value labels from the host parameters.
 */
#include "toolkit/controls/DoubleSliderView.h"

#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/style/UIMetrics.h"

#include <cmath>

namespace
{
// The alpha a dimmed zone's colour is drawn with.
constexpr juce::uint8 mutedAlpha = 0x4C;

// How near a press may come to a thumb and still grab both, as a share of the width.
constexpr float bothThumbsMargin = 0.05f;

// The host parameter's current real value, rounded to whole hertz (1234.6 gives "1235 Hz"). It is
// empty for an unbound side, so that label stays blank.
juce::String frequencyText (const juce::RangedAudioParameter* parameter)
{
    if (parameter == nullptr)
        return {};

    const float hz = parameter->convertFrom0to1 (parameter->getValue());
    return juce::String (static_cast<long long> (std::round (hz))) + " Hz";
}

// The thumb where the parameter stands, after a write: a drag beyond the range's end puts the
// pointer outside the strip while the value stops at the end (and, once there, no longer
// changes, so no notification brings the thumb back).
void followParameter (std::atomic<float>& position, const juce::RangedAudioParameter& parameter,
                      const ParameterRange& range)
{
    float p = 0.0f;
    // Converts the parameter's real value back to a position through the same mapping the listener
    // path uses.
    positionFromFrequency (parameter.convertFrom0to1 (parameter.getValue()), &p, range);
    position.store (p, std::memory_order_relaxed);
}
} // namespace

DoubleSliderView::DoubleSliderView()
{
    lowLabel = std::make_unique<juce::Label>();
    highLabel = std::make_unique<juce::Label>();
    lowLabel->setJustificationType (juce::Justification::left);
    highLabel->setJustificationType (juce::Justification::right);

    for (auto* label : { lowLabel.get(), highLabel.get() })
    {
        label->setFont (UIMetrics::getFont());
        // Presses on the texts belong to the strip.
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }
}

DoubleSliderView::~DoubleSliderView()
{
    endGestures();
}

void DoubleSliderView::setMutedBands (bool low, bool mid, bool high) noexcept
{
    // Relaxed stores; the release on dirty makes them visible to the update that acquires it.
    mutedBands[0].store (low, std::memory_order_relaxed);
    mutedBands[1].store (mid, std::memory_order_relaxed);
    mutedBands[2].store (high, std::memory_order_relaxed);
    dirty.store (true, std::memory_order_release);
}

bool DoubleSliderView::isBandMuted (int band) const noexcept
{
    // A band outside 0..2 counts as not muted.
    return band >= 0 && band < 3 && mutedBands[band].load (std::memory_order_relaxed);
}

void DoubleSliderView::resized()
{
    for (auto* label : { lowLabel.get(), highLabel.get() })
    {
        // Both labels span the whole strip; their justification puts one at each end.
        label->setBounds (getLocalBounds());
        label->setFont (UIMetrics::getFont());
    }
}

void DoubleSliderView::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // Positions become pixels: width 200 and a low position of 0.25 put the low thumb at x = 50.
    const float x1 = w * lowPosition.load (std::memory_order_acquire);
    const float x2 = w * highPosition.load (std::memory_order_acquire);

    // Only the middle zone follows the inactive state; the outer ones only their mute flags.
    const juce::Rectangle<float> zones[3] = { { 0.0f, 0.0f, x1, h },
                                              { x1, 0.0f, std::max (x2 - x1, 0.0f), h },
                                              { x2, 0.0f, w - x2, h } };
    for (int zone = 0; zone < 3; ++zone)
    {
        // With fewer than three colours, the zones beyond them are left unfilled; two colours
        // leave the high zone empty.
        if (static_cast<size_t> (zone) >= colours.size())
            break;

        const bool dimmed = isBandMuted (zone) || (zone == 1 && inactive);
        g.setColour (dimmed ? colours[static_cast<size_t> (zone)].withAlpha (mutedAlpha) : colours[static_cast<size_t> (zone)]);
        g.fillRect (zones[zone]);
    }

    g.setColour (juce::Colours::white);
    for (const float x : { x1, x2 })
        g.fillRoundedRectangle (x - 2.0f, 0.15f * h, 4.0f, 0.7f * h, 1.6f);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 0.5f * UIMetrics::scaled (UIMetrics::lineWidth));

    // Set during paint, so the texts follow each repaint that the flag or a drag triggers.
    lowLabel->setText (frequencyText (lowRangedParameter), juce::dontSendNotification);
    highLabel->setText (frequencyText (highRangedParameter), juce::dontSendNotification);
}

void DoubleSliderView::mouseDown (const juce::MouseEvent& e)
{
    // A right press belongs to the container (the value-entry overlay).
    if (e.mods.isRightButtonDown() || getWidth() <= 0)
        return;

    // Ends gestures left by a press that was never released, so each begin is paired with one end.
    endGestures();
    // Each press opens one undo transaction; later drag writes join it.
    beginNewUndoTransaction (parameterState);

    // The press as a share of the width: x = 60 on a 200 px strip gives 0.3.
    const float p = e.position.x / static_cast<float> (getWidth());
    const float low = lowPosition.load (std::memory_order_relaxed);
    const float high = highPosition.load (std::memory_order_relaxed);
    pressPosition = p;

    const float dLow = std::abs (p - low);
    const float dHigh = std::abs (p - high);

    // With thumbs at 0.2 and 0.8, a press at 0.5 grabs both. A press at 0.23 is within 0.05 of the
    // low thumb, so it grabs only that one.
    if (low < p && p < high && dLow > bothThumbsMargin && dHigh > bothThumbsMargin)
    {
        pressLowPosition = low;
        pressHighPosition = high;
        dragMode = dragBoth;
    }
    else
    {
        // A tie goes to the high thumb.
        dragMode = dLow < dHigh ? dragLow : dragHigh;
    }

    // dragBoth begins gestures on both parameters. An unbound side's pointer stays null and is
    // skipped.
    if (dragMode != dragHigh)
        lowGesture = lowRangedParameter;
    if (dragMode != dragLow)
        highGesture = highRangedParameter;
    for (auto* parameter : { lowGesture, highGesture })
        if (parameter != nullptr)
            parameter->beginChangeGesture();

    // The grabbed thumb jumps to the pointer on the press itself.
    dragThumb (e);
}

void DoubleSliderView::dragThumb (const juce::MouseEvent& e)
{
    if (dragMode == noDrag || getWidth() <= 0)
        return;

    const float p = e.position.x / static_cast<float> (getWidth());

    // Moves one thumb and writes its parameter; the thumb then shows what the parameter took.
    auto move = [] (std::atomic<float>& position, float to, juce::RangedAudioParameter* parameter,
                    const std::unique_ptr<ParameterRange>& range)
    {
        // Stored before the write, so an unbound thumb still follows the pointer.
        position.store (to, std::memory_order_relaxed);
        if (parameter == nullptr || range == nullptr)
            return;

        setFrequencyFromPosition (to, parameter, *range);
        // The pointer position is then replaced by where the parameter actually landed.
        followParameter (position, *parameter, *range);
    };

    if (dragMode == dragLow)
    {
        move (lowPosition, p, lowRangedParameter, lowRange);
    }
    else if (dragMode == dragHigh)
    {
        move (highPosition, p, highRangedParameter, highRange);
    }
    else
    {
        // Both thumbs move by the pointer's offset from the press, each clamped to 0..1. A press
        // at 0.5 on thumbs at 0.2 and 0.8, dragged to 0.7, gives 0.4 and 1.0.
        const float delta = pressPosition - p;
        move (lowPosition, juce::jlimit (0.0f, 1.0f, pressLowPosition - delta), lowRangedParameter, lowRange);
        move (highPosition, juce::jlimit (0.0f, 1.0f, pressHighPosition - delta), highRangedParameter, highRange);
    }

    repaint();
}

void DoubleSliderView::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        dragThumb (e);
}

void DoubleSliderView::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        dragThumb (e);

    // Cleared after the last drag, so stray drags do nothing until the next press.
    dragMode = noDrag;
    endGestures();
}

void DoubleSliderView::endGestures()
{
    // Each pointer is cleared after its end, so a second call ends nothing twice.
    for (auto** parameter : { &lowGesture, &highGesture })
    {
        if (*parameter != nullptr)
            (*parameter)->endChangeGesture();
        *parameter = nullptr;
    }
}
