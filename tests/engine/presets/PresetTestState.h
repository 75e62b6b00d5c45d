#pragma once

#include <JuceHeader.h>

#include "engine/parameters/ParameterList.h"

// The parameter state as juce::AudioProcessorValueTreeState keeps it: a "Parameters" tree with
// one "PARAM" child (id, value in the parameter's own units) per host parameter, in host order.
inline juce::ValueTree makeDefaultParameterState (const ParameterList& parameters)
{
    juce::ValueTree state ("Parameters");

    for (const auto* parameter : parameters.parameters)
    {
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", juce::String (parameter->name), nullptr);
        child.setProperty ("value", static_cast<double> (parameter->defaultValue), nullptr);
        state.appendChild (child, nullptr);
    }

    return state;
}

inline double stateValue (const juce::ValueTree& state, const juce::String& id)
{
    return static_cast<double> (state.getChildWithProperty ("id", id).getProperty ("value"));
}

inline void setStateValue (juce::ValueTree& state, const juce::String& id, double value)
{
    state.getChildWithProperty ("id", id).setProperty ("value", value, nullptr);
}
