/*
 * Helpers that bind views to the parameter state: lookups from own parameters to host parameters
 * and live values, plus two bookkeeping classes. HostGestures keeps the parameters with an open
 * host gesture, so each is begun at most once and all end together. ListenedParameters keeps the
 * IDs registered with one state so they can all be removed together.
 */
#include "widgets/common/WidgetParameters.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/LiveValues.h"

#include <algorithm>

std::unique_ptr<ParameterRange> makeParameterRange (const Parameter* parameter)
{
    if (parameter == nullptr)
        return nullptr;

    return std::make_unique<ParameterRange> (*parameter);
}

juce::RangedAudioParameter* findHostParameter (juce::AudioProcessorValueTreeState& state, const ParameterRange* range)
{
    if (range == nullptr)
        return nullptr;

    return state.getParameter (juce::String (range->parameterID));
}

float currentValue (const juce::RangedAudioParameter* parameter, float fallback) noexcept
{
    if (parameter == nullptr)
        return fallback;

    // getValue is normalised 0..1; convertFrom0to1 maps it back into the range, so 0.5 on a linear
    // 0..100 range gives 50.
    return parameter->convertFrom0to1 (parameter->getValue());
}

const std::atomic<float>* findLiveValue (juce::AudioProcessorValueTreeState& state, const ParameterBase* parameter,
                                         int index)
{
    const auto live = findLiveValues (state, parameter);
    // A negative index or one at or past the published count gives null, as does a parameter
    // without live values.
    if (live.values == nullptr || index < 0 || index >= live.count)
        return nullptr;

    return live.values + index;
}

std::vector<Parameter*> toRangedParameters (const std::vector<ParameterBase*>& parameters)
{
    std::vector<Parameter*> ranged;
    ranged.reserve (parameters.size());
    for (auto* parameter : parameters)
        ranged.push_back (dynamic_cast<Parameter*> (parameter));
    return ranged;
}

float pointerFraction (float coordinate, int extent) noexcept
{
    if (extent <= 0)
        return 0.0f;

    return coordinate / static_cast<float> (extent);
}

HostGestures::~HostGestures()
{
    endAll();
}

void HostGestures::begin (juce::RangedAudioParameter* parameter)
{
    if (parameter == nullptr || isActive (parameter))
        return;

    begun.push_back (parameter);
    parameter->beginChangeGesture();
}

void HostGestures::endAll()
{
    // Taken out first: ending a gesture may reach code that begins another.
    auto ending = std::move (begun);
    begun.clear();
    for (auto* parameter : ending)
        parameter->endChangeGesture();
}

bool HostGestures::isActive (const juce::RangedAudioParameter* parameter) const
{
    return std::find (begun.begin(), begun.end(), parameter) != begun.end();
}

void ListenedParameters::listen (juce::AudioProcessorValueTreeState& state, juce::RangedAudioParameter* hostParameter,
                                 juce::AudioProcessorValueTreeState::Listener* listener)
{
    if (hostParameter == nullptr)
        return;
    // Moving to another state first removes every registration with the old one, so ids always
    // belong to listenedState.
    if (listenedState != &state)
        removeAll (listener);

    listenedState = &state;
    // An ID already listed is not registered a second time.
    if (ids.contains (hostParameter->paramID))
        return;
    ids.add (hostParameter->paramID);
    state.addParameterListener (hostParameter->paramID, listener);
}

void ListenedParameters::removeAll (juce::AudioProcessorValueTreeState::Listener* listener)
{
    if (listenedState != nullptr)
        for (const auto& id : ids)
            listenedState->removeParameterListener (id, listener);

    listenedState = nullptr;
    ids.clear();
}
