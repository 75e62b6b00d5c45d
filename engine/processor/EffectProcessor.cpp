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

    const int numMainInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    const int numMainOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;

    if (numMainOutputs > 0)
    {
        auto mainOutput = getBusBuffer (buffer, false, 0);
        for (int k = numMainInputs; k < mainOutput.getNumChannels(); ++k)
            mainOutput.clear (k, 0, numSamples);
    }

    for (size_t j = 0; j < inputChannelTables.size(); ++j)
    {
        auto* table = inputChannelTables[j];
        std::fill (table, table + channelsPerTable, nullptr);
        auto bus = getBusBuffer (buffer, true, static_cast<int> (j));
        for (int k = 0; k < std::min (bus.getNumChannels(), channelsPerTable); ++k)
            table[k] = bus.getWritePointer (k);
    }

    const int kernelChannels = std::min (numMainOutputs, channelsPerTable);
    for (size_t j = 0; j < outputChannelTables.size(); ++j)
    {
        auto* table = outputChannelTables[j];
        std::fill (table, table + channelsPerTable, nullptr);
        auto bus = getBusBuffer (buffer, false, static_cast<int> (j));
        for (int k = 0; k < kernelChannels; ++k)
            table[k] = k < bus.getNumChannels() ? bus.getWritePointer (k) : nullptr;

        // Channels the kernel is not handed would otherwise keep whatever the host left there.
        for (int k = kernelChannels; k < bus.getNumChannels(); ++k)
            bus.clear (k, 0, numSamples);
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
