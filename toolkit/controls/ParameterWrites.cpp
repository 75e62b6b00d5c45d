#include "toolkit/controls/ParameterWrites.h"

#include <cmath>

bool assignParameterValue (juce::RangedAudioParameter* parameter, float valueInOwnUnits)
{
    if (parameter == nullptr || std::isnan (valueInOwnUnits))
        return false;

    const auto& range = parameter->getNormalisableRange();
    const float normalised = range.convertTo0to1 (range.snapToLegalValue (valueInOwnUnits));

    // Compared in the form the parameter stores, so a value that only differs by what the range
    // rounds away is no change.
    if (normalised == parameter->getValue())
        return false;

    parameter->setValueNotifyingHost (normalised);
    return true;
}

void beginNewUndoTransaction (juce::AudioProcessorValueTreeState* state)
{
    if (state != nullptr && state->undoManager != nullptr)
        state->undoManager->beginNewTransaction();
}
