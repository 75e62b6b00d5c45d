/*
 * Hands the shared effect processor a new EQ kernel, the string "eq3prs", the embedded factory
 * preset archive with its size, the preset named "Default", a new preset parser and the bus
 * layout. createEditor returns a new editor on this processor.
 */
#include "product/QuillaroProcessor.h"

#include "product/QuillaroEditor.h"

#include "engine/kernel/EQ3DSPKernel.h"
#include "engine/presets/PresetParser.h"

#include <QuillaroBinaryData.h>

// All four buses are stereo and active by default.
juce::AudioProcessor::BusesProperties QuillaroProcessor::makeBuses()
{
    const auto stereo = juce::AudioChannelSet::stereo();
    return juce::AudioProcessor::BusesProperties()
        .withInput ("Main Input", stereo, true)
        .withOutput ("Output 1", stereo, true)
        .withOutput ("Output 2", stereo, true)
        .withOutput ("Output 3", stereo, true);
}

QuillaroProcessor::QuillaroProcessor()
    : EffectProcessor (new EQ3DSPKernel(),
                       "eq3prs",
                       BinaryData::FactoryPresets_zip,
                       static_cast<size_t> (BinaryData::FactoryPresets_zipSize),
                       "Default",
                       new PresetParser(),
                       makeBuses())
{
}

juce::AudioProcessorEditor* QuillaroProcessor::createEditor()
{
    return new QuillaroEditor (*this);
}
