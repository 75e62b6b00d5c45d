#include "toolkit/controls/ParameterWrites.h"

#include <cmath>
#include <optional>

namespace
{
// The normalised value to store for a value in own units, or nothing when the parameter would not
// change. Compared in the form the parameter stores, so a value that only differs by what the
// range rounds away is no change.
std::optional<float> normalisedChange (const juce::RangedAudioParameter* parameter, float valueInOwnUnits)
{
    if (parameter == nullptr || std::isnan (valueInOwnUnits))
        return std::nullopt;

    const auto& range = parameter->getNormalisableRange();
    const float normalised = range.convertTo0to1 (range.snapToLegalValue (valueInOwnUnits));
    if (normalised == parameter->getValue())
        return std::nullopt;

    return normalised;
}
} // namespace

bool wouldChangeParameter (const juce::RangedAudioParameter* parameter, float valueInOwnUnits)
{
    return normalisedChange (parameter, valueInOwnUnits).has_value();
}

bool assignParameterValue (juce::RangedAudioParameter* parameter, float valueInOwnUnits)
{
    const auto normalised = normalisedChange (parameter, valueInOwnUnits);
    if (! normalised)
        return false;

    parameter->setValueNotifyingHost (*normalised);
    return true;
}

bool assignParameterValueAsGesture (juce::RangedAudioParameter* parameter, float valueInOwnUnits)
{
    const auto normalised = normalisedChange (parameter, valueInOwnUnits);
    if (! normalised)
        return false;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (*normalised);
    parameter->endChangeGesture();
    return true;
}

void beginNewUndoTransaction (juce::AudioProcessorValueTreeState* state)
{
    if (state != nullptr && state->undoManager != nullptr)
        state->undoManager->beginNewTransaction();
}
