#pragma once

#include "toolkit/controls/OnOffContainer.h"
#include "toolkit/controls/ParameterRange.h"
#include "toolkit/controls/UIView.h"
#include "widgets/common/WidgetParameters.h"

#include <JuceHeader.h>

#include <array>
#include <atomic>
#include <memory>

class Parameter;

// The response of a lowpass and a highpass in series, each with its own on/off switch ("LP" at
// the top right, "HP" at the top left) and a readout of its frequency and resonance below it. A
// press grabs the handle of a switched-on filter (the nearer one when both are on, a tie going to
// the highpass) and dragging moves its frequency across (in equal musical steps per pixel) and
// its resonance upwards; each press-to-release is one undo transaction and one host gesture per
// parameter it moves. The owning container binds it and its listener stores the notified values
// from any thread; the editor's timer repaints through update.
//
// Unbound (before the container attaches) the view draws only its outline and ignores the mouse;
// a filter whose frequency or resonance is not in the state takes no part (no curve, no handle,
// no drag), and a switch that is not in the state leaves its filter off.
class DoubleFilterView final : public UIView
{
public:
    // The bound parameters, always in this order.
    enum Slot
    {
        lpFrequency = 0,
        lpResonance = 1,
        lpOn = 2,
        hpFrequency = 3,
        hpResonance = 4,
        hpOn = 5,
        numSlots = 6
    };

    DoubleFilterView (Parameter* lowpassFrequency, Parameter* lowpassResonance, Parameter* lowpassOn,
                      Parameter* highpassFrequency, Parameter* highpassResonance, Parameter* highpassOn);
    ~DoubleFilterView() override;

    // Writes a frequency in note space (equal musical steps across), anything else linearly over
    // its own range.
    virtual void setParameterFromPosition (float position, juce::RangedAudioParameter* parameter, const ParameterRange& range);
    // A parameter value as a 0..1 position, linear and not clamped.
    virtual void positionFromValue (float value, float* position, const ParameterRange& range);

    // The container's attach: host parameters, live values, the IDs the listener compares and
    // the values they hold now. unbind forgets them all.
    void bind (juce::AudioProcessorValueTreeState& stateToUse);
    void unbind();

    // Any thread, without allocating or locking: stores what the notified parameter means for the
    // view and raises dirty. Another ID only raises dirty.
    void updatePositionFromParameter (const juce::String& parameterID, float value) noexcept;

    // Editor timer: takes new live values and, when dirty, rebuilds and repaints.
    void update();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // Whether the filter is switched on and bound (its frequency and resonance in the state).
    bool isLowpassActive() const noexcept;
    bool isHighpassActive() const noexcept;

    std::array<std::unique_ptr<ParameterRange>, numSlots> ranges;  // null for a parameter of the wrong kind
    std::array<juce::RangedAudioParameter*, numSlots> hostParameters {};  // not owned; set by bind
    std::array<Parameter*, numSlots> parameters {};  // not owned
    juce::AudioProcessorValueTreeState* state = nullptr;  // not owned; null until bound

    // Written by the listener on any thread (before dirty is raised) and by drags; read by the
    // message thread.
    std::atomic<float> lpFrequencyPosition { 0.0f }, lpResonancePosition { 0.0f };
    std::atomic<bool> lpEnabled { false };
    std::atomic<float> hpFrequencyPosition { 0.0f }, hpResonancePosition { 0.0f };
    std::atomic<bool> hpEnabled { false };
    std::atomic<bool> dirty { false };

    std::unique_ptr<OnOffContainer> lpToggle;
    std::unique_ptr<juce::Label> lpLabel;
    std::unique_ptr<OnOffContainer> hpToggle;
    std::unique_ptr<juce::Label> hpLabel;

    bool dragging = false;
    bool lpGrabbed = false;
    // Handle positions in pixels, for picking the nearer handle (message thread).
    juce::Point<int> lpHandle, hpHandle;
    juce::Path responsePath, lpHandlePath, hpHandlePath, modulatedPath;

    // The kernel's live values of lowpass frequency (a note number), lowpass resonance, highpass
    // frequency and highpass resonance; null when it keeps none.
    std::array<const std::atomic<float>*, 4> liveValues {};
    std::array<float, 4> lastLiveValues {};  // as the last tick took them; NaN: none (not finite)

    bool hover = false;
    juce::Point<int> mousePosition;
    bool lpNearest = true;

private:
    void setPositionFromMouse (const juce::MouseEvent& e);
    // Handles from the last notified frequencies and resonances, once a notification asks.
    void refreshHandles();
    void drawResponse (juce::Graphics& g);
    // Also refreshes both readouts with the values it is given.
    juce::Path createResponsePath (float lpF, float lpQ, float hpF, float hpQ);
    void updateReadout (bool lowpass, float frequency, float resonanceDb);
    float hostValue (Slot slot) const noexcept;
    bool hasLiveValues() const noexcept;

    // The IDs the listener compares against, kept so that it never builds a string.
    std::array<juce::String, numSlots> ids;
    // The last notified frequencies and resonances (lp f, lp q, hp f, hp q), for the handles.
    std::array<std::atomic<float>, 4> notifiedValues {};
    std::atomic<bool> handlesStale { false };
    HostGestures gestures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleFilterView)
};
