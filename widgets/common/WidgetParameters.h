#pragma once

#include "toolkit/controls/ParameterRange.h"

#include <JuceHeader.h>

#include <atomic>
#include <memory>
#include <vector>

class Parameter;
class ParameterBase;

// What the widget families share to bind a view to the parameter state. A view holds host
// parameters as juce::RangedAudioParameter (float, integer, on/off and choice parameters alike),
// writes them through assignParameterValue (toolkit/controls/ParameterWrites.h) and reads live
// values only through the toolkit's lookup. A part whose parameter is missing or of the wrong kind
// stays unbound: drawn, writing nothing.

// The range of an own parameter, or null for none (the builder's cast gives null for a wrong kind).
std::unique_ptr<ParameterRange> makeParameterRange (const Parameter* parameter);

// The state's parameter that the range names; null without a range or when the state has no such
// ID.
juce::RangedAudioParameter* findHostParameter (juce::AudioProcessorValueTreeState& state, const ParameterRange* range);

// The host parameter's current value in its own units (Hz, dB, an index, 0/1); fallback when null.
float currentValue (const juce::RangedAudioParameter* parameter, float fallback = 0.0f) noexcept;

// Live value `index` of a parameter as the kernel publishes it, or null when the kernel keeps
// fewer values for it (none for a host parameter, none before its first preparation).
const std::atomic<float>* findLiveValue (juce::AudioProcessorValueTreeState& state, const ParameterBase* parameter,
                                         int index = 0);

// Each parameter as a ranged one, in order: null for a display-only one or a null entry (the
// families that take a whole list of parameters, the sequencers).
std::vector<Parameter*> toRangedParameters (const std::vector<ParameterBase*>& parameters);

// A pointer coordinate as a fraction of the extent, in floating point (0 for an empty extent).
float pointerFraction (float coordinate, int extent) noexcept;

// Host gestures begun by one press and ended together on release (or when the view goes away):
// hosts record a drag as one touch.
class HostGestures
{
public:
    HostGestures() = default;
    ~HostGestures();

    // Begins a gesture on the parameter unless it is null or already begun.
    void begin (juce::RangedAudioParameter* parameter);
    void endAll();
    bool isActive (const juce::RangedAudioParameter* parameter) const;

private:
    std::vector<juce::RangedAudioParameter*> begun;

    JUCE_DECLARE_NON_COPYABLE (HostGestures)
};

// The parameters a control listens to in one state, each once, removed together.
class ListenedParameters
{
public:
    ListenedParameters() = default;

    void listen (juce::AudioProcessorValueTreeState& state, juce::RangedAudioParameter* hostParameter,
                 juce::AudioProcessorValueTreeState::Listener* listener);
    void removeAll (juce::AudioProcessorValueTreeState::Listener* listener);

private:
    juce::AudioProcessorValueTreeState* listenedState = nullptr;  // not owned
    juce::StringArray ids;

    JUCE_DECLARE_NON_COPYABLE (ListenedParameters)
};
