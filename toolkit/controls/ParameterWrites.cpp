#include "toolkit/controls/ParameterWrites.h"

#include <cmath>

namespace
{
float toStoredForm (const juce::RangedAudioParameter& parameter, float valueInOwnUnits)
{
    const auto& range = parameter.getNormalisableRange();
    return range.convertTo0to1 (range.snapToLegalValue (valueInOwnUnits));
}
} // namespace

bool wouldChangeParameter (const juce::RangedAudioParameter* parameter, float valueInOwnUnits)
{
    // Compared in the form the parameter stores, so a value that only differs by what the range
    // rounds away is no change.
    return parameter != nullptr && ! std::isnan (valueInOwnUnits)
           && toStoredForm (*parameter, valueInOwnUnits) != parameter->getValue();
}

bool assignParameterValue (juce::RangedAudioParameter* parameter, float valueInOwnUnits)
{
    if (! wouldChangeParameter (parameter, valueInOwnUnits))
        return false;

    parameter->setValueNotifyingHost (toStoredForm (*parameter, valueInOwnUnits));
    return true;
}

void beginNewUndoTransaction (juce::AudioProcessorValueTreeState* state)
{
    if (state != nullptr && state->undoManager != nullptr)
        state->undoManager->beginNewTransaction();
}
