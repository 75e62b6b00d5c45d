#include "engine/processor/EffectProcessor.h"

#include "engine/dsp/SampleBuffer.h"
#include "engine/kernel/FilterDSPKernel.h"

#include <algorithm>

EffectProcessor::EffectProcessor (DSPKernel* dspKernel,
                                  std::string extension,
                                  const void* presetArchive,
                                  size_t presetArchiveSize,
                                  std::string defaultPreset,
                                  PresetParser* parser,
                                  const BusesProperties& buses)
    : PluginProcessor (dspKernel, std::move (extension), presetArchive, presetArchiveSize,
                       std::move (defaultPreset), parser, buses)
{
    for (int i = 0; i < getBusCount (true); ++i)
        inputChannelTables.push_back (new float*[channelsPerTable]());
    for (int i = 0; i < getBusCount (false); ++i)
        outputChannelTables.push_back (new float*[channelsPerTable]());

    // The kernel keeps pointers to these tables for good; a block only rewrites their contents.
    if (auto* filterKernel = dynamic_cast<FilterDSPKernel*> (kernel))
    {
        filterKernel->inputChannels = inputChannelTables;
        filterKernel->outputChannels = outputChannelTables;
    }
}

EffectProcessor::~EffectProcessor()
{
    if (auto* filterKernel = dynamic_cast<FilterDSPKernel*> (kernel))
    {
        filterKernel->inputChannels.clear();
        filterKernel->outputChannels.clear();
    }

    for (auto* table : inputChannelTables)
        delete[] table;
    for (auto* table : outputChannelTables)
        delete[] table;
}

void EffectProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    beginBlock (midi);

    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0)
        return;

    // The buses' channels lie one after another in the host buffer, inputs and outputs each from
    // channel 0, as getBusBuffer finds them; worked out here without building a buffer per bus.
    // A channel the buffer does not have counts as missing.
    float* const* channels = buffer.getArrayOfWritePointers();
    const int available = buffer.getNumChannels();
    const auto channelAt = [channels, available] (int index) { return index >= 0 && index < available ? channels[index] : nullptr; };
    const auto clearChannel = [&] (int index)
    {
        if (auto* data = channelAt (index))
            juce::FloatVectorOperations::clear (data, numSamples);
    };

    const int numInputBuses = getBusCount (true);
    const int numOutputBuses = getBusCount (false);
    const int numMainInputs = numInputBuses > 0 ? getChannelCountOfBus (true, 0) : 0;
    const int numMainOutputs = numOutputBuses > 0 ? getChannelCountOfBus (false, 0) : 0;

    // Main output channels without a matching input start silent.
    for (int k = numMainInputs; k < numMainOutputs; ++k)
        clearChannel (k);

    int first = 0;
    for (size_t j = 0; j < inputChannelTables.size(); ++j)
    {
        auto* table = inputChannelTables[j];
        std::fill (table, table + channelsPerTable, nullptr);
        const int count = static_cast<int> (j) < numInputBuses ? getChannelCountOfBus (true, static_cast<int> (j)) : 0;
        for (int k = 0; k < std::min (count, channelsPerTable); ++k)
            table[k] = channelAt (first + k);
        first += count;
    }

    const int kernelChannels = std::min (numMainOutputs, channelsPerTable);
    first = 0;
    for (size_t j = 0; j < outputChannelTables.size(); ++j)
    {
        auto* table = outputChannelTables[j];
        std::fill (table, table + channelsPerTable, nullptr);
        const int count = static_cast<int> (j) < numOutputBuses ? getChannelCountOfBus (false, static_cast<int> (j)) : 0;
        for (int k = 0; k < std::min (kernelChannels, count); ++k)
            table[k] = channelAt (first + k);

        // Channels the kernel is not handed would otherwise keep whatever the host left there.
        for (int k = kernelChannels; k < count; ++k)
            clearChannel (first + k);
        first += count;
    }

    // The engine renders at most one SampleBuffer per call; longer host blocks go in slices.
    const auto total = static_cast<size_t> (numSamples);
    for (size_t offset = 0; offset < total; offset += SampleBuffer::capacity)
    {
        const size_t length = std::min (SampleBuffer::capacity, total - offset);
        for (size_t bus = 0; bus < outputChannelTables.size(); ++bus)
            kernel->process (length, offset, static_cast<int> (bus));
    }
}
