/*
 * Shows the combined lowpass and highpass magnitude response, with one draggable handle per filter
 * and a frequency and resonance readout for each. bind finds the six host parameters through their
 * ranges, plus up to four live values. Parameter notifications, on any thread, go through
 * updatePositionFromParameter, which only stores atomics and raises `dirty` and `handlesStale`.
 * The timer's update polls the live values and, when anything changed, refreshes the handle
 * positions, clears the cached paths and repaints. paint rebuilds the paths only after they were
 * cleared. A left press grabs the nearer active handle, and the drag maps the pointer's x to
 * frequency and y to resonance.
 */
#include "widgets/filter/DoubleFilterView.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/style/UIMetrics.h"
#include "widgets/filter/FilterResponse.h"

#include <algorithm>
#include <cmath>

namespace
{
// The hovered handle grows by this much.
constexpr float hoverGrowth = 1.15f;

// Only comparisons are needed, so the square root is skipped.
int squaredDistance (juce::Point<int> a, juce::Point<int> b) noexcept
{
    const auto d = a - b;
    return d.x * d.x + d.y * d.y;
}

float clamp01 (float v) noexcept
{
    return juce::jlimit (0.0f, 1.0f, v);
}

// The toggles draw as plain switches filling their bounds, with no title strip.
std::unique_ptr<OnOffContainer> makeToggle (Parameter* parameter, const std::string& text)
{
    // Both switch states carry the same text, so the label does not change when the switch is
    // toggled.
    auto toggle = std::make_unique<OnOffContainer> (parameter, std::string(), std::vector<std::string> { text, text });
    toggle->padLeft = false;
    toggle->padRight = false;
    toggle->padTop = false;
    toggle->padBottom = false;
    toggle->showTitle = false;
    toggle->titleHeight = 0.0f;
    toggle->titleLabel->setVisible (false);
    toggle->lookAndFeel.square = false;
    // Lays the switch out again so the cleared padding and the hidden title take effect.
    toggle->resized();
    return toggle;
}
} // namespace

DoubleFilterView::DoubleFilterView (Parameter* lowpassFrequency, Parameter* lowpassResonance, Parameter* lowpassOn,
                                    Parameter* highpassFrequency, Parameter* highpassResonance, Parameter* highpassOn)
    : parameters { lowpassFrequency, lowpassResonance, lowpassOn, highpassFrequency, highpassResonance, highpassOn }
{
    lpToggle = makeToggle (lowpassOn, "LP");
    lpLabel = std::make_unique<juce::Label>();
    hpToggle = makeToggle (highpassOn, "HP");
    hpLabel = std::make_unique<juce::Label>();

    // Slots follow the constructor's order: lowpass frequency, resonance and on/off, then the same
    // three for the highpass. A slot's range can be null, which the range checks in
    // updatePositionFromParameter and setPositionFromMouse cover.
    for (size_t i = 0; i < numSlots; ++i)
        ranges[i] = makeParameterRange (parameters[i]);

    addAndMakeVisible (*lpLabel);
    addAndMakeVisible (*hpLabel);
    addAndMakeVisible (*lpToggle);
    addAndMakeVisible (*hpToggle);

    // Each readout is aligned towards its own edge: the lowpass sits on the right, the highpass on
    // the left.
    lpLabel->setJustificationType (juce::Justification::right);
    hpLabel->setJustificationType (juce::Justification::left);
    // Presses on the readouts belong to the response.
    lpLabel->setInterceptsMouseClicks (false, false);
    hpLabel->setInterceptsMouseClicks (false, false);
}

DoubleFilterView::~DoubleFilterView()
{
    gestures.endAll();
}

void DoubleFilterView::setParameterFromPosition (float position, juce::RangedAudioParameter* parameter, const ParameterRange& range)
{
    // Frequency slots are recognised by the range's address and handed to
    // setFrequencyFromPosition. Every other slot maps linearly: with a range of 0 to 20, a
    // position of 0.25 writes 5.
    if (&range == ranges[lpFrequency].get() || &range == ranges[hpFrequency].get())
        setFrequencyFromPosition (position, parameter, range);
    else
        assignParameterValue (parameter, range.min + (range.max - range.min) * position);
}

void DoubleFilterView::positionFromValue (float value, float* position, const ParameterRange& range)
{
    // An empty range gives position 0 instead of dividing by zero.
    const float span = range.max - range.min;
    *position = span != 0.0f ? (value - range.min) / span : 0.0f;
}

void DoubleFilterView::bind (juce::AudioProcessorValueTreeState& stateToUse)
{
    // Any earlier binding is cleared first, including open gestures and cached paths.
    unbind();

    bool anyFound = false;
    for (size_t i = 0; i < numSlots; ++i)
    {
        hostParameters[i] = findHostParameter (stateToUse, ranges[i].get());
        if (hostParameters[i] != nullptr)
        {
            ids[i] = hostParameters[i]->paramID;
            anyFound = true;
        }
    }
    // With no parameter found, `state` stays null (unbind cleared it). paint then draws only the
    // outline, presses are ignored and the container does not listen.
    if (! anyFound)
        return;

    state = &stateToUse;
    // Live values exist only for the four frequency and resonance slots, in the order lowpass
    // frequency, lowpass resonance, highpass frequency, highpass resonance, which is the order
    // `lastLiveValues` and drawResponse index.
    liveValues = { findLiveValue (stateToUse, parameters[lpFrequency]), findLiveValue (stateToUse, parameters[lpResonance]),
                   findLiveValue (stateToUse, parameters[hpFrequency]), findLiveValue (stateToUse, parameters[hpResonance]) };

    // The values the parameters hold now, as a notification would bring them.
    for (size_t i = 0; i < numSlots; ++i)
        if (hostParameters[i] != nullptr)
            updatePositionFromParameter (ids[i], currentValue (hostParameters[i]));
    // At bind, a switch counts as on from 0.5 upwards. A later notification counts any non-zero
    // value as on.
    lpEnabled.store (currentValue (hostParameters[lpOn]) >= 0.5f, std::memory_order_relaxed);
    hpEnabled.store (currentValue (hostParameters[hpOn]) >= 0.5f, std::memory_order_relaxed);
    // The next tick then repaints from the values just stored.
    dirty.store (true, std::memory_order_release);
}

void DoubleFilterView::unbind()
{
    // Ends any drag and its gestures, so a parameter that goes away cannot keep a gesture open.
    gestures.endAll();
    dragging = false;
    state = nullptr;
    hostParameters.fill (nullptr);
    liveValues.fill (nullptr);
    for (auto& id : ids)
        id = {};
    lpEnabled.store (false, std::memory_order_relaxed);
    hpEnabled.store (false, std::memory_order_relaxed);
    responsePath.clear();
}

void DoubleFilterView::updatePositionFromParameter (const juce::String& parameterID, float value) noexcept
{
    for (size_t i = 0; i < numSlots; ++i)
    {
        // Unbound slots have an empty ID and are skipped. Every slot whose ID matches is updated.
        if (ids[i].isEmpty() || parameterID != ids[i] || ranges[i] == nullptr)
            continue;

        float position = 0.0f;
        switch (i)
        {
            case lpFrequency:
            case lpResonance:
            case hpFrequency:
            case hpResonance:
            {
                positionFromValue (value, &position, *ranges[i]);
                auto& stored = i == lpFrequency ? lpFrequencyPosition
                             : i == lpResonance ? lpResonancePosition
                             : i == hpFrequency ? hpFrequencyPosition
                                                : hpResonancePosition;
                stored.store (position, std::memory_order_relaxed);
                // `notifiedValues` has four entries, without the switches. Slots 0 and 1 keep
                // their index, and the highpass slots 3 and 4 move down to 2 and 3, which is where
                // refreshHandles reads them.
                notifiedValues[i < lpOn ? i : i - 1].store (value, std::memory_order_relaxed);
                // The handle pixels are recomputed later on the message thread, in refreshHandles;
                // this listener may run on any thread.
                handlesStale.store (true, std::memory_order_relaxed);
                break;
            }
            case lpOn:
                // Any non-zero value counts as on.
                lpEnabled.store (value != 0.0f, std::memory_order_relaxed);
                break;
            case hpOn:
                hpEnabled.store (value != 0.0f, std::memory_order_relaxed);
                break;
            default:
                break;
        }
    }

    // Raised even when no slot matched the ID.
    dirty.store (true, std::memory_order_release);
}

bool DoubleFilterView::isLowpassActive() const noexcept
{
    // A filter counts as active only when its switch is on and both its frequency and its
    // resonance are bound. An inactive filter has no handle, no share of the curve and a grey
    // readout.
    return lpEnabled.load (std::memory_order_relaxed) && hostParameters[lpFrequency] != nullptr
           && hostParameters[lpResonance] != nullptr;
}

bool DoubleFilterView::isHighpassActive() const noexcept
{
    return hpEnabled.load (std::memory_order_relaxed) && hostParameters[hpFrequency] != nullptr
           && hostParameters[hpResonance] != nullptr;
}

float DoubleFilterView::hostValue (Slot slot) const noexcept
{
    return currentValue (hostParameters[static_cast<size_t> (slot)]);
}

bool DoubleFilterView::hasLiveValues() const noexcept
{
    // A live lowpass frequency that is not finite is none: no modulated curve.
    return liveValues[0] != nullptr && FilterResponse::isLiveValue (lastLiveValues[0]);
}

void DoubleFilterView::refreshHandles()
{
    // The exchange clears the flag, so each batch of notifications is turned into pixels once.
    if (! handlesStale.exchange (false, std::memory_order_acquire))
        return;

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // The handles follow the values the notifications brought, not a fresh read of the parameters.
    lpHandle = FilterResponse::handlePosition (notifiedValues[0].load (std::memory_order_relaxed),
                                               notifiedValues[1].load (std::memory_order_relaxed), w, h);
    hpHandle = FilterResponse::handlePosition (notifiedValues[2].load (std::memory_order_relaxed),
                                               notifiedValues[3].load (std::memory_order_relaxed), w, h);
}

void DoubleFilterView::update()
{
    // Only a real change counts: a live value that stays NaN would otherwise repaint every tick.
    bool liveChanged = false;
    // Slots without a live value are skipped. takeLiveValue decides whether the stored copy
    // changed.
    for (size_t i = 0; i < liveValues.size(); ++i)
        if (liveValues[i] != nullptr
            && FilterResponse::takeLiveValue (liveValues[i]->load (std::memory_order_relaxed), lastLiveValues[i]))
            liveChanged = true;

    // Taken before paint reads the values: one stored meanwhile raises it again.
    if (dirty.exchange (false, std::memory_order_acquire) || liveChanged)
    {
        // Both paths are cleared, so the next paint rebuilds the curve, the handles and the
        // readouts.
        refreshHandles();
        responsePath.clear();
        modulatedPath.clear();
        repaint();
    }
}

void DoubleFilterView::resized()
{
    // A new size invalidates the cached curve.
    responsePath.clear();

    const auto font = UIMetrics::getFont();
    const float fh = font.getHeight();
    // A switch is 2.5 font heights wide and one tall, and a readout is twice as wide and two lines
    // tall. With fh = 10, m = 8 and a width of 200, the highpass switch is at (8, 8, 25, 10) and
    // its readout at (8, 18, 50, 20); the lowpass switch is at (167, 8) and its readout at (142,
    // 18).
    const float tw = 2.5f * fh;
    const float m = 2.0f * UIMetrics::scaled (UIMetrics::spacing);
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    auto place = [] (juce::Component& c, float x, float y, float width, float height)
    {
        c.setBounds (static_cast<int> (x), static_cast<int> (y), static_cast<int> (width), static_cast<int> (height));
    };
    place (*hpToggle, m, m, tw, fh);
    place (*hpLabel, m, m + fh, 2.0f * tw, 2.0f * fh);
    place (*lpToggle, w - tw - m, m, tw, fh);
    place (*lpLabel, w - 2.0f * tw - m, m + fh, 2.0f * tw, 2.0f * fh);

    // At a resize, the handles are placed from the parameters' current values, not from the
    // notified ones.
    lpHandle = FilterResponse::handlePosition (hostValue (lpFrequency), hostValue (lpResonance), w, h);
    hpHandle = FilterResponse::handlePosition (hostValue (hpFrequency), hostValue (hpResonance), w, h);

    lpLabel->setFont (font.withHeight (0.8f * fh));
    hpLabel->setFont (font.withHeight (0.8f * fh));
}

void DoubleFilterView::paint (juce::Graphics& g)
{
    // Unbound there is nothing to draw but the outline.
    if (state != nullptr)
        drawResponse (g);

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds().toFloat(), 0.5f * UIMetrics::scaled (UIMetrics::lineWidth));
}

void DoubleFilterView::drawResponse (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float lw = UIMetrics::scaled (UIMetrics::lineWidth);
    const bool lowpassOn = isLowpassActive();
    const bool highpassOn = isHighpassActive();
    const bool showLive = ! inactive && hasLiveValues();

    if (responsePath.isEmpty())
    {
        using namespace FilterResponse;
        const float lpF = hostValue (lpFrequency), lpQ = hostValue (lpResonance);
        const float hpF = hostValue (hpFrequency), hpQ = hostValue (hpResonance);
        updateReadout (true, clampFrequency (lpF), clampResonance (lpQ));
        updateReadout (false, clampFrequency (hpF), clampResonance (hpQ));

        // The handle diameter is 0.45 of the switch height: with a switch 20 high, it is 9, or
        // 10.35 when hovered. With both filters on, only the handle nearest the pointer grows.
        const float d = 0.45f * static_cast<float> (lpToggle->getHeight());
        const bool bothOn = lowpassOn && highpassOn;
        const float lpD = d * (hover && (! bothOn || lpNearest) ? hoverGrowth : 1.0f);
        const float hpD = d * (hover && (! bothOn || ! lpNearest) ? hoverGrowth : 1.0f);

        auto addHandle = [w, h] (juce::Path& path, float f, float q, float diameter)
        {
            // x is the number of octaves above lowestFrequency as a share of numOctaves: four
            // times lowestFrequency (two octaves) sits at w * 2 / numOctaves. y runs from -rangeDb
            // at the bottom to +rangeDb at the top, so 0 dB sits at h / 2.
            const float cx = w * std::log2 (clampFrequency (f) / lowestFrequency) / static_cast<float> (numOctaves);
            const float cy = h - h / (2.0f * rangeDb) * (clampResonance (q) + rangeDb);
            path.addEllipse (cx - diameter / 2.0f, cy - diameter / 2.0f, diameter, diameter);
        };
        lpHandlePath.clear();
        hpHandlePath.clear();
        if (lowpassOn)
            addHandle (lpHandlePath, lpF, lpQ, lpD);
        if (highpassOn)
            addHandle (hpHandlePath, hpF, hpQ, hpD);

        // createResponsePath rewrites both readouts. When a live curve is built after it, the
        // readouts end up showing the live values.
        responsePath = createResponsePath (lpF, lpQ, hpF, hpQ);
        if (showLive)
        {
            // The live values as the last tick took them. The frequencies are note numbers; a value
            // the kernel does not keep, or one that is not finite, is the host's.
            auto has = [this] (size_t i) { return liveValues[i] != nullptr && isLiveValue (lastLiveValues[i]); };
            // The lowpass frequency is always the live one here, because hasLiveValues required
            // it. Each other value falls back to the host's when it has no usable live value.
            modulatedPath = createResponsePath (noteToFrequency (lastLiveValues[0]), has (1) ? lastLiveValues[1] : lpQ,
                                                has (2) ? noteToFrequency (lastLiveValues[2]) : hpF,
                                                has (3) ? lastLiveValues[3] : hpQ);
        }
    }

    // The flag passed is true when the control is inactive or neither filter is on.
    FilterResponse::drawCurves (g, responsePath, showLive ? &modulatedPath : nullptr, colour,
                                inactive || ! (lowpassOn || highpassOn), h, lw);

    // The handles take their fill from the switches, so the lowpass handle is the brighter shade
    // and the highpass handle the darker one.
    g.setColour (lpToggle->colour);
    g.fillPath (lpHandlePath);
    g.setColour (hpToggle->colour);
    g.fillPath (hpHandlePath);
    g.setColour (juce::Colours::white);
    g.strokePath (lpHandlePath, juce::PathStrokeType (lw));
    g.strokePath (hpHandlePath, juce::PathStrokeType (lw));
}

juce::Path DoubleFilterView::createResponsePath (float lpF, float lpQ, float hpF, float hpQ)
{
    using namespace FilterResponse;
    updateReadout (true, clampFrequency (lpF), clampResonance (lpQ));
    updateReadout (false, clampFrequency (hpF), clampResonance (hpQ));

    // The magnitudes of the active filters are multiplied together. With neither filter on, m
    // stays 1 and the curve is flat at 0 dB.
    const bool lowpassOn = isLowpassActive();
    const bool highpassOn = isHighpassActive();
    const auto lowpass = design (lpF, lpQ, BiquadFilterType::lowpass);
    const auto highpass = design (hpF, hpQ, BiquadFilterType::highpass);

    return buildPath (getWidth(), getHeight(), [&] (double x)
    {
        double m = 1.0;
        if (lowpassOn)
            m *= lowpass.magnitudeAt (x);
        if (highpassOn)
            m *= highpass.magnitudeAt (x);
        // The result is capped at +rangeDb, and -rangeDb is passed to decibels as its second
        // argument.
        return std::min (decibels (m, -rangeDb), static_cast<double> (rangeDb));
    }, false);
}

void DoubleFilterView::updateReadout (bool lowpass, float frequency, float resonanceDb)
{
    // Both readout colours are refreshed on every call: white for an active filter, grey
    // otherwise.
    lpLabel->setColour (juce::Label::textColourId, isLowpassActive() ? juce::Colours::white : UIColours::grey);
    hpLabel->setColour (juce::Label::textColourId, isHighpassActive() ? juce::Colours::white : UIColours::grey);

    auto& label = lowpass ? *lpLabel : *hpLabel;
    // Two lines: the frequency in Hz with no decimals, then the resonance in dB with one.
    label.setText (FilterResponse::fixed (frequency, 0) + " Hz\n" + FilterResponse::fixed (resonanceDb, 1) + " dB",
                   juce::dontSendNotification);
}

void DoubleFilterView::mouseMove (const juce::MouseEvent& e)
{
    // Updates the handles from pending notifications first, so the distances use where they are
    // drawn now.
    refreshHandles();
    mousePosition = e.getPosition();

    const int toLowpass = squaredDistance (mousePosition, lpHandle);
    const int toHighpass = squaredDistance (mousePosition, hpHandle);
    // Both branches come down to the lowpass handle being strictly closer, so a tie makes the
    // highpass the nearest.
    const bool nearest = lpNearest ? toLowpass < toHighpass : toHighpass > toLowpass;
    if (nearest != lpNearest)
    {
        lpNearest = nearest;
        // The handle sizes depend on which one is nearest, so the paths are rebuilt at the next
        // tick.
        dirty.store (true, std::memory_order_release);
    }
}

void DoubleFilterView::mouseEnter (const juce::MouseEvent& e)
{
    // Hover enlarges the handles, so the paths are rebuilt at the next tick.
    hover = true;
    mousePosition = e.getPosition();
    dirty.store (true, std::memory_order_release);
}

void DoubleFilterView::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    dirty.store (true, std::memory_order_release);
}

void DoubleFilterView::mouseDown (const juce::MouseEvent& e)
{
    // Right presses belong to the container (the value-entry overlay), presses on the switches to
    // them; unbound, nothing is dragged.
    if (! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown() || e.originalComponent != this || state == nullptr)
        return;

    gestures.endAll();
    const bool lowpassOn = isLowpassActive();
    const bool highpassOn = isHighpassActive();
    // With neither filter active, there is no handle to drag.
    dragging = lowpassOn || highpassOn;
    if (! dragging)
        return;

    refreshHandles();
    const auto point = e.getPosition();
    // With one filter active, its handle is grabbed wherever the press lands.
    if (lowpassOn != highpassOn)
        lpGrabbed = lowpassOn;
    else
        // A tie goes to the highpass.
        lpGrabbed = squaredDistance (point, hpHandle) > squaredDistance (point, lpHandle);

    // One undo step per press, with gestures on the grabbed filter's frequency and resonance only.
    beginNewUndoTransaction (state);
    gestures.begin (hostParameters[lpGrabbed ? lpFrequency : hpFrequency]);
    gestures.begin (hostParameters[lpGrabbed ? lpResonance : hpResonance]);
    (lpGrabbed ? lpHandle : hpHandle) = point;
    setPositionFromMouse (e);
}

void DoubleFilterView::setPositionFromMouse (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // Both fractions are clamped to 0..1, and y is flipped so the top of the view is 1.
    const float px = clamp01 (pointerFraction (e.position.x, getWidth()));
    const float py = clamp01 (1.0f - pointerFraction (e.position.y, getHeight()));
    const auto frequencySlot = static_cast<size_t> (lpGrabbed ? lpFrequency : hpFrequency);
    const auto resonanceSlot = static_cast<size_t> (lpGrabbed ? lpResonance : hpResonance);

    (lpGrabbed ? lpFrequencyPosition : hpFrequencyPosition).store (px, std::memory_order_relaxed);
    (lpGrabbed ? lpResonancePosition : hpResonancePosition).store (py, std::memory_order_relaxed);
    // A slot without a range keeps its stored position but is not written.
    if (ranges[frequencySlot] != nullptr)
        setParameterFromPosition (px, hostParameters[frequencySlot], *ranges[frequencySlot]);
    if (ranges[resonanceSlot] != nullptr)
        setParameterFromPosition (py, hostParameters[resonanceSlot], *ranges[resonanceSlot]);

    (lpGrabbed ? lpHandle : hpHandle) = e.getPosition();
    // The curve follows at once, not only at the next tick.
    responsePath.clear();
    // The grabbed handle and the curve follow the pointer immediately, without waiting for a
    // parameter notification and the next tick.
    repaint();
}

void DoubleFilterView::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
        setPositionFromMouse (e);
}

void DoubleFilterView::mouseUp (const juce::MouseEvent& e)
{
    // A right release leaves a left drag alone.
    if (! e.mods.isLeftButtonDown())
        return;

    // Once `dragging` is cleared, setPositionFromMouse ignores further drag events until the next
    // press.
    dragging = false;
    gestures.endAll();
}
