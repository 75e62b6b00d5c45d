#pragma once

#include "engine/processor/EffectProcessor.h"

// The product: a modulated three-band equaliser with three output buses.
class QuillaroProcessor : public EffectProcessor
{
public:
    QuillaroProcessor();

    juce::AudioProcessorEditor* createEditor() override;

private:
    static BusesProperties makeBuses();
};
