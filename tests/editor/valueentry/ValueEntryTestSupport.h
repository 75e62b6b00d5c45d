#pragma once

#include <JuceHeader.h>

#include "editor/valueentry/ControlEditorOverlay.h"
#include "support/ControlTestSupport.h"

#include <string>

namespace valueentrytest
{
// A target as the editor makes it from a control's entry: the engine's parameter, named as the
// control names it, with the state's host parameter of the same ID.
inline ControlEditorTarget targetFor (testsupport::PreparedProcessor& p, const std::string& id, const juce::String& name)
{
    return { &p.host (id), ControlEditorEntry (name, p.parameter (id)) };
}

// Counts the notifications the parameter state sends for one parameter.
class CountingStateListener final : public juce::AudioProcessorValueTreeState::Listener
{
public:
    CountingStateListener (juce::AudioProcessorValueTreeState& s, const juce::String& id) : state (s), parameterID (id)
    {
        state.addParameterListener (parameterID, this);
    }
    ~CountingStateListener() override { state.removeParameterListener (parameterID, this); }

    void parameterChanged (const juce::String&, float newValue) override
    {
        ++count;
        last = newValue;
    }

    int count = 0;
    float last = 0.0f;

private:
    juce::AudioProcessorValueTreeState& state;
    juce::String parameterID;
};
} // namespace valueentrytest
