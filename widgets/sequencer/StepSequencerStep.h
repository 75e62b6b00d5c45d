#pragma once

#include "toolkit/controls/UIContainer.h"
#include "widgets/common/WidgetParameters.h"

#include <JuceHeader.h>

#include <atomic>

class Parameter;

// One bar of the step sequencer: its parameter's value as a filled column. A click without
// movement toggles the parameter between its minimum and maximum; a vertical drag sets it from
// the pointer's height; a right-click asks for the value-entry overlay. Its listener, on any
// thread, only raises `dirty`; the next timer tick repaints. Each press is one undo transaction
// and one host gesture.
//
// Without its parameter in the state (or before attach) the step draws only its outline and
// ignores presses.
class StepSequencerStep final : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // Titled with the parameter's ID, the title hidden. The parameter may be null.
    explicit StepSequencerStep (Parameter* stepParameter);
    ~StepSequencerStep() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void attach (juce::AudioProcessorValueTreeState& stateToUse) override;
    void update() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // The parameter's value as 0..1 by its own range (snapped to a legal value first); 0 unbound.
    float getNormalisedValue() const;

    juce::AudioProcessorValueTreeState* state = nullptr;  // not owned; null until attached
    juce::RangedAudioParameter* stateParameter = nullptr;  // not owned; null when the state lacks it
    bool dragged = false;
    bool wasOn = true;
    // A trigger highlight; nothing in this product starts one (set triggerActive and
    // triggerFrame 0).
    bool triggerActive = false;
    int triggerFrame = 0;
    float triggerAlpha = 0.0f;
    float triggerFrames = 10.0f;
    std::atomic<bool> dirty { false };  // a repaint is due at the next tick

private:
    // Writes a 0..1 value through the parameter's range, inside the press's gesture.
    void write (float normalised);

    Parameter* stepParameter = nullptr;  // not owned
    ListenedParameters listened;
    HostGestures gestures;
    bool pressed = false;  // a left press of this step is under way

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSequencerStep)
};
