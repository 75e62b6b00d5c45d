#include "engine/kernel/EQ3DSPKernel.h"

#include "engine/dsp/SignalPrimitives.h"
#include "engine/dsp/VectorFunctions.h"
#include "engine/parameters/EQ3ParameterList.h"
#include "engine/parameters/ValueMappers.h"

#include <algorithm>
#include <cmath>

namespace
{
enum ParameterId
{
    lowFrequencyId = 0,
    highFrequencyId = 1,
    lowGainId = 2,
    midGainId = 3,
    highGainId = 4,
    outputLowId = 5,
    muteLowId = 8,
    lfoASyncModeId = 11,
    lfoASyncRateId = 13,
    lfoADestinationId = 17,
    lfoATypeId = 18,
    lfoBSyncModeId = 20,
    lfoBFreeRateId = 21,
    lfoBSyncRateId = 22,
    lfoBAmountId = 25,
    lfoBDestinationId = 26,
    lfoBTypeId = 27
};

constexpr int lfoA = 0;
constexpr int lfoB = 1;
constexpr int lfo2FreeRateDestination = 6; // index in LFO A's list

int roundToIndex (float value) { return static_cast<int> (std::round (value)); }
} // namespace

EQ3DSPKernel::EQ3DSPKernel()
{
    parameterList = std::make_unique<EQ3ParameterList>();

    bufferList = new ParameterBufferList();
    parameterList->createBufferEntries (*bufferList);

    equaliser = new ThreeBandsEqualizer();
    equaliser->sampleRate = 44100.0;
    equaliser->numChannels = 2;
    equaliser->numStages = 4;
    equaliser->blockSize = SampleBuffer::capacity;

    lfos[lfoA] = new Lfo (random);
    lfos[lfoB] = new Lfo (random);

    primitives::fill (1.0f, ones.get(), SampleBuffer::capacity);

    destinationLists.push_back (new std::vector<ModulationDestination> (makeLfoADestinations()));
    destinationLists.push_back (new std::vector<ModulationDestination> (makeLfoBDestinations()));

    for (auto* list : destinationLists)
    {
        for (auto& destination : *list)
        {
            if (destination.name == "HighFreq")          destination.buffer = highFrequencyBuffer.get();
            else if (destination.name == "LowFreq")      destination.buffer = lowFrequencyBuffer.get();
            else if (destination.name == "HighGain")     destination.buffer = highGainBuffer.get();
            else if (destination.name == "MidGain")      destination.buffer = midGainBuffer.get();
            else if (destination.name == "LowGain")      destination.buffer = lowGainBuffer.get();
            else if (destination.name == "Lfo2FreeRate") destination.buffer = lfo2FreeRateBuffer.get();
            else if (destination.name == "Lfo2Amount")   destination.buffer = lfo2AmountBuffer.get();
        }
    }
}

EQ3DSPKernel::~EQ3DSPKernel()
{
    for (auto* list : destinationLists)
        delete list;
    delete lfos[lfoA];
    delete lfos[lfoB];
    delete equaliser;
    delete bufferList;
}

float EQ3DSPKernel::constrainRandomValue (std::map<int, float>, int id, float value)
{
    switch (id)
    {
        case lowFrequencyId:  return 50.0f + randomUnit (random) * 450.0f;
        case highFrequencyId: return 2000.0f + randomUnit (random) * 16000.0f;
        case lowGainId:
        case midGainId:
        case highGainId:      return clampFloat (value, -60.0f, 0.0f);
        default:              return value;
    }
}

void EQ3DSPKernel::reset()
{
    equaliser->prepare (numChannels, sampleRate);
    for (auto* lfo : lfos)
    {
        lfo->prepare (numChannels, sampleRate);
        lfo->reset();
        lfo->smoothingEnabled = true;
    }
    equaliser->blockSize = 64;
}

void EQ3DSPKernel::discreteParameterChanged (int id, float value)
{
    const int r = roundToIndex (value);

    switch (id)
    {
        case outputLowId:
        case outputLowId + 1:
        case outputLowId + 2:
            bandBus[static_cast<size_t> (id - outputLowId)] = r;
            break;
        case lfoASyncModeId: lfos[lfoA]->synced = (r == 0); break;
        case lfoBSyncModeId: lfos[lfoB]->synced = (r == 0); break;
        case lfoASyncRateId: lfos[lfoA]->syncMultiplier = static_cast<float> (syncRateTable[std::clamp (r, 0, numSyncRates - 1)]); break;
        case lfoBSyncRateId: lfos[lfoB]->syncMultiplier = static_cast<float> (syncRateTable[std::clamp (r, 0, numSyncRates - 1)]); break;
        case lfoADestinationId: destinationIndex[lfoA] = r; break;
        case lfoBDestinationId: destinationIndex[lfoB] = r; break;
        case lfoATypeId: lfos[lfoA]->shape = toLfoShape (r); break;
        case lfoBTypeId: lfos[lfoB]->shape = toLfoShape (r); break;
        default: break;
    }
}

const float* EQ3DSPKernel::getParameterBuffer (int id) const
{
    return bufferList->entries[static_cast<size_t> (id)]->buffer;
}

float* EQ3DSPKernel::outputChannel (int busIndex, int channel, size_t offset) const
{
    if (busIndex < 0 || static_cast<size_t> (busIndex) >= outputChannels.size())
        return nullptr;
    float* const* table = outputChannels[static_cast<size_t> (busIndex)];
    if (table == nullptr || table[channel] == nullptr)
        return nullptr;
    return table[channel] + offset;
}

void EQ3DSPKernel::process (size_t numSamples, size_t offset, int busIndex)
{
    const size_t n = std::min (numSamples, SampleBuffer::capacity);
    if (n == 0)
        return;

    if (busIndex == 0)
        processMainBus (n, offset);
    else
        processAuxiliaryBus (n, offset, busIndex);
}

void EQ3DSPKernel::processAuxiliaryBus (size_t n, size_t offset, int busIndex)
{
    const int channels = std::min (numChannels, maxChannels);
    for (int c = 0; c < channels; ++c)
    {
        float* out = outputChannel (busIndex, c, offset);
        if (out == nullptr)
            continue;

        primitives::zero (out, n);
        for (int band = 0; band < numBands; ++band)
            if (bandBus[static_cast<size_t> (band)].load (std::memory_order_relaxed) == busIndex)
                primitives::add (bandBuffers[static_cast<size_t> (c * numBands + band)].get(), out, out, n);
    }
}

void EQ3DSPKernel::renderLfo (int lfoIndex, int channel, size_t n)
{
    const auto& ids = lfoIds[static_cast<size_t> (lfoIndex)];
    auto* lfo = lfos[static_cast<size_t> (lfoIndex)];
    const int destination = destinationIndex[static_cast<size_t> (lfoIndex)].load (std::memory_order_relaxed);

    const float* rate;
    const float* amount;
    if (lfoIndex == lfoA)
    {
        rate = getParameterBuffer (ids.rateId);
        amount = getParameterBuffer (ids.amountId); // ramps between in-range values: already 0..100
    }
    else
    {
        rate = lfo2FreeRateBuffer.get();
        clip (lfo2AmountBuffer.get(), 0.0f, 100.0f, lfo2AmountBuffer.get(), n);
        amount = lfo2AmountBuffer.get();
    }

    const float* phase = (lfoIndex == lfoA && destination == lfo2FreeRateDestination) ? zeros.get()
                                                                                      : getParameterBuffer (ids.phaseId);
    const float* offset = getParameterBuffer (ids.offsetId);

    float* out = lfoOutputs[static_cast<size_t> (channel * 2 + lfoIndex)].get();
    lfo->render (out, n, channel, { rate, offset, phase, nullptr });
    primitives::multiply (out, amount, out, n);

    if (static_cast<size_t> (ids.meterId) < displayValues.size() && displayValues[static_cast<size_t> (ids.meterId)] != nullptr)
        displayValues[static_cast<size_t> (ids.meterId)][channel] = out[0] / 100.0f;

    const auto& list = *destinationLists[static_cast<size_t> (lfoIndex)];
    if (destination < 0 || static_cast<size_t> (destination) >= list.size())
        return;

    const auto& target = list[static_cast<size_t> (destination)];
    if (target.buffer == nullptr)
        return;

    if (target.logDomain)
    {
        frequenciesToNotes (target.buffer, static_cast<int> (n));
        multiplyAddScalar (out, target.depth, target.buffer, target.buffer, n);
        notesToFrequencies (target.buffer, static_cast<int> (n));
    }
    else
    {
        multiplyAddScalar (out, target.depth, target.buffer, target.buffer, n);
    }
}

void EQ3DSPKernel::processMainBus (size_t n, size_t offset)
{
    parameterList->renderBuffers (n, *bufferList);

    const float bpm = static_cast<float> (transport.bpm);
    const double blockPosition = transport.ppqPosition + static_cast<double> (offset) / sampleRate * bpm / 60.0;
    for (auto* lfo : lfos)
    {
        lfo->bpm = bpm;
        lfo->isPlaying = transport.isPlaying;
        lfo->ppqPosition = blockPosition;
    }

    const float fmax = std::trunc (std::min (18000.0f, static_cast<float> (sampleRate / 2.1)));
    const float* const* inputs = inputChannels.empty() ? nullptr : inputChannels[0];
    const int channels = std::min (numChannels, maxChannels);

    for (int c = 0; c < channels; ++c)
    {
        const float* in = (inputs != nullptr && inputs[c] != nullptr) ? inputs[c] + offset : nullptr;
        if (in != nullptr)
            primitives::copy (in, inputCopy.get(), n);
        else
            primitives::zero (inputCopy.get(), n);

        primitives::copy (getParameterBuffer (lowFrequencyId), lowFrequencyBuffer.get(), n);
        primitives::copy (getParameterBuffer (highFrequencyId), highFrequencyBuffer.get(), n);
        primitives::copy (getParameterBuffer (lowGainId), lowGainBuffer.get(), n);
        primitives::copy (getParameterBuffer (midGainId), midGainBuffer.get(), n);
        primitives::copy (getParameterBuffer (highGainId), highGainBuffer.get(), n);
        primitives::copy (getParameterBuffer (lfoBFreeRateId), lfo2FreeRateBuffer.get(), n);
        primitives::copy (getParameterBuffer (lfoBAmountId), lfo2AmountBuffer.get(), n);

        renderLfo (lfoA, c, n);
        renderLfo (lfoB, c, n);

        notesToFrequencies (lowFrequencyBuffer.get(), static_cast<int> (n));
        clip (lowFrequencyBuffer.get(), 20.0f, fmax, lowFrequencyBuffer.get(), n);
        notesToFrequencies (highFrequencyBuffer.get(), static_cast<int> (n));
        clip (highFrequencyBuffer.get(), 20.0f, fmax, highFrequencyBuffer.get(), n);

        ThreeBandsEqualizerParameters params;
        params.lowFrequency = ProcessBlockParameter::fromBuffer (lowFrequencyBuffer.get());
        params.highFrequency = ProcessBlockParameter::fromBuffer (highFrequencyBuffer.get());
        params.lowGain = ProcessBlockParameter::fromBuffer (lowGainBuffer.get());
        params.midGain = ProcessBlockParameter::fromBuffer (midGainBuffer.get());
        params.highGain = ProcessBlockParameter::fromBuffer (highGainBuffer.get());
        equaliser->process (inputCopy.get(), n, c, params);

        primitives::copy (equaliser->lowBand.get(), bandBuffers[static_cast<size_t> (c * numBands + 0)].get(), n);
        primitives::copy (equaliser->midBand.get(), bandBuffers[static_cast<size_t> (c * numBands + 1)].get(), n);
        primitives::copy (equaliser->highBand.get(), bandBuffers[static_cast<size_t> (c * numBands + 2)].get(), n);

        float* out = outputChannel (0, c, offset);
        if (out == nullptr)
            continue;

        primitives::zero (out, n);
        for (int band = 0; band < numBands; ++band)
        {
            if (bandBus[static_cast<size_t> (band)].load (std::memory_order_relaxed) != 0)
                continue;
            // inputCopy now holds this band's level: one minus its mute.
            primitives::subtract (getParameterBuffer (muteLowId + band), ones.get(), inputCopy.get(), n);
            multiplyAdd (bandBuffers[static_cast<size_t> (c * numBands + band)].get(), inputCopy.get(), out, out, n);
        }
    }
}
