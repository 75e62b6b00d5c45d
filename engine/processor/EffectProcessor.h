#pragma once

#include "engine/processor/PluginProcessor.h"

// Maps every bus of the host buffer to per-bus channel-pointer tables and runs the kernel once
// per output bus.
class EffectProcessor : public PluginProcessor
{
public:
    // No bus of this product hands more than two channels to the kernel.
    static constexpr int channelsPerTable = 2;

    EffectProcessor (DSPKernel* kernel,
                     std::string presetFileExtension,
                     const void* factoryPresetData,
                     size_t factoryPresetSize,
                     std::string defaultPresetName,
                     PresetParser* presetParser,
                     const BusesProperties& buses);
    ~EffectProcessor() override;

    using PluginProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    std::vector<float**> inputChannelTables;
    std::vector<float**> outputChannelTables;
};
