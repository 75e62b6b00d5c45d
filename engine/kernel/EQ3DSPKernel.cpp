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

    lastChannelWork = { lowFrequencyBuffer.get(), highFrequencyBuffer.get(), lowGainBuffer.get(), midGainBuffer.get(),
                        highGainBuffer.get(), lfo2FreeRateBuffer.get(), lfo2AmountBuffer.get() };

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

bool EQ3DSPKernel::rampHoldsStill (int id) const
{
    // After renderBuffers: the published buffer is the ramp's, filled with one value.
    const auto* parameter = parameterList->getParameter (id);
    const auto* ramp = parameter != nullptr ? parameter->value->ramp.get() : nullptr;
    return ramp != nullptr && ramp->constant && ramp->buffer.get() == getParameterBuffer (id);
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
    // The bands routed here, read once so that every channel gets the same.
    bool routed[numBands];
    for (int band = 0; band < numBands; ++band)
        routed[band] = bandBus[static_cast<size_t> (band)].load (std::memory_order_relaxed) == busIndex;

    const int channels = std::min (numChannels, maxChannels);
    for (int c = 0; c < channels; ++c)
    {
        float* out = outputChannel (busIndex, c, offset);
        if (out == nullptr)
            continue;

        primitives::zero (out, n);
        for (int band = 0; band < numBands; ++band)
            if (routed[band])
                primitives::add (bandBuffers[static_cast<size_t> (c * numBands + band)].get(), out, out, n);
    }
}

const ModulationDestination* EQ3DSPKernel::destinationOf (int lfoIndex, int index) const
{
    const auto& list = *destinationLists[static_cast<size_t> (lfoIndex)];
    if (index < 0 || static_cast<size_t> (index) >= list.size() || list[static_cast<size_t> (index)].buffer == nullptr)
        return nullptr;
    return &list[static_cast<size_t> (index)];
}

int EQ3DSPKernel::slotOf (const ModulationDestination* destination) const
{
    if (destination != nullptr)
        for (int slot = 0; slot < numWorkSlots; ++slot)
            if (destination->buffer == lastChannelWork[static_cast<size_t> (slot)])
                return slot;
    return -1;
}

void EQ3DSPKernel::renderLfoShape (int lfoIndex, int channel, size_t n, const float* rate, bool withoutStereoPhase)
{
    const auto& ids = lfoIds[static_cast<size_t> (lfoIndex)];
    const float* phase = withoutStereoPhase ? zeros.get() : getParameterBuffer (ids.phaseId);
    const float* offset = getParameterBuffer (ids.offsetId);

    float* out = lfoOutputs[static_cast<size_t> (channel * 2 + lfoIndex)].get();
    lfos[static_cast<size_t> (lfoIndex)]->renderUnsmoothed (out, n, channel, { rate, offset, phase, nullptr });
}

void EQ3DSPKernel::applyLfo (int lfoIndex, int channel, size_t n, const float* amount, const ModulationDestination* destination, float* target)
{
    const auto& ids = lfoIds[static_cast<size_t> (lfoIndex)];
    float* out = lfoOutputs[static_cast<size_t> (channel * 2 + lfoIndex)].get();
    if (target == nullptr)
        destination = nullptr;

    // out = out x amount, then target = depth x out + target: one pass where the target is linear.
    if (destination != nullptr && ! destination->logDomain)
        primitives::scaleAndAccumulate (out, amount, destination->depth, target, n);
    else
        primitives::multiply (out, amount, out, n);

    if (static_cast<size_t> (ids.meterId) < displayValues.size() && displayValues[static_cast<size_t> (ids.meterId)] != nullptr)
        displayValues[static_cast<size_t> (ids.meterId)][channel].store (out[0] / 100.0f, std::memory_order_relaxed);

    if (destination != nullptr && destination->logDomain)
    {
        frequenciesToNotes (target, static_cast<int> (n));
        multiplyAddScalar (out, destination->depth, target, target, n);
        notesToFrequencies (target, static_cast<int> (n));
    }
}

void EQ3DSPKernel::modulateFirstRateOfB (int channel, const float* amountA, const ModulationDestination& destination, float* rate)
{
    // The steps of applyLfo on the one sample: scale by the amount, into note numbers, add, back.
    const float* shapeA = lfoOutputs[static_cast<size_t> (channel * 2 + lfoA)].get();
    float modulation = lfos[lfoA]->firstSmoothedSample (channel, shapeA[0]);
    primitives::multiply (&modulation, amountA, &modulation, 1);
    frequenciesToNotes (rate, 1);
    multiplyAddScalar (&modulation, destination.depth, rate, rate, 1);
    notesToFrequencies (rate, 1);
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
    if (channels <= 0)
        return;

    // Each destination starts from its ramp. Only what an LFO moves needs a copy per channel; the
    // rest is worked out once and shared by the channels, as every channel would get the same.
    const float* const ramps[numWorkSlots] = { getParameterBuffer (lowFrequencyId), getParameterBuffer (highFrequencyId),
                                               getParameterBuffer (lowGainId),      getParameterBuffer (midGainId),
                                               getParameterBuffer (highGainId),     getParameterBuffer (lfoBFreeRateId),
                                               getParameterBuffer (lfoBAmountId) };
    // The destinations, read once so that the whole block follows the same ones.
    const int indexOfA = destinationIndex[lfoA].load (std::memory_order_relaxed);
    const ModulationDestination* destinationA = destinationOf (lfoA, indexOfA);
    const ModulationDestination* destinationB = destinationOf (lfoB, destinationIndex[lfoB].load (std::memory_order_relaxed));
    const int slotOfA = slotOf (destinationA);
    const int slotOfB = slotOf (destinationB);
    const auto moved = [slotOfA, slotOfB] (int slot) { return slot == slotOfA || slot == slotOfB; };

    // The last channel works in the named buffers, so they show its values afterwards.
    float* work[maxChannels][numWorkSlots];
    for (int c = 0; c < channels; ++c)
        for (size_t slot = 0; slot < numWorkSlots; ++slot)
            work[c][slot] = c == channels - 1 ? lastChannelWork[slot] : channelZeroWork[slot].get();

    // The LFO shapes in the order in which they may draw random values: channel by channel, LFO A
    // before LFO B. Their smoothing waits, so that all blocks are smoothed in one pass.
    Lfo* pendingLfos[2 * maxChannels];
    int pendingChannels[2 * maxChannels];
    float* pendingBlocks[2 * maxChannels];
    size_t pending = 0;
    const auto shape = [&] (int lfoIndex, int c, const float* rate)
    {
        // LFO A runs without stereo phase while it moves LFO B's rate.
        renderLfoShape (lfoIndex, c, n, rate, lfoIndex == lfoA && indexOfA == lfo2FreeRateDestination);
        pendingLfos[pending] = lfos[static_cast<size_t> (lfoIndex)];
        pendingChannels[pending] = c;
        pendingBlocks[pending] = lfoOutputs[static_cast<size_t> (c * 2 + lfoIndex)].get();
        ++pending;
    };

    const float* amountA = getParameterBuffer (lfoIds[lfoA].amountId); // ramps between in-range values: already 0..100
    const bool lfoAMovesRateOfB = slotOfA == lfo2FreeRateSlot;

    for (int c = 0; c < channels; ++c)
    {
        if (lfoAMovesRateOfB)
        {
            // LFO B reads only the first sample of its rate, so only that sample is modulated, from
            // the first sample of LFO A's smoothed block, which the smoother's memory gives now.
            shape (lfoA, c, getParameterBuffer (lfoIds[lfoA].rateId));
            float* rate = work[c][lfo2FreeRateSlot];
            rate[0] = ramps[lfo2FreeRateSlot][0];
            modulateFirstRateOfB (c, amountA, *destinationA, rate);
            shape (lfoB, c, rate);
            if (slotOfB >= 0 && slotOfB != slotOfA)
                primitives::copy (ramps[slotOfB], work[c][slotOfB], n);
            continue;
        }

        if (slotOfA >= 0)
            primitives::copy (ramps[slotOfA], work[c][slotOfA], n);
        if (slotOfB >= 0 && slotOfB != slotOfA)
            primitives::copy (ramps[slotOfB], work[c][slotOfB], n);

        shape (lfoA, c, getParameterBuffer (lfoIds[lfoA].rateId));
        shape (lfoB, c, ramps[lfo2FreeRateSlot]);
    }

    // The factors of gains that no LFO moves are the same for every channel and depend on nothing
    // the LFOs do. A gain standing still has one, worked out as Gain::factorsFor would after
    // finding the buffer holds one value (which the ramp already says).
    primitives::SideExponentials gainJobs;
    gainJobs.scale = Gain::decibelsToExponent;
    bool gainWorkedOut[numBands] = {};
    bool gainHeld[numBands] = {};
    float heldExponents[numBands] = {};
    for (int band = 0; band < numBands; ++band)
    {
        const int slot = lowGainSlot + band;
        if (moved (slot))
            continue;
        if (rampHoldsStill (lowGainId + band))
        {
            heldExponents[band] = ramps[slot][0] * Gain::decibelsToExponent;
            gainWorkedOut[band] = gainHeld[band] = true;
            continue;
        }
        gainJobs.src[gainJobs.count] = ramps[slot];
        gainJobs.dst[gainJobs.count] = gainFactorBuffers[static_cast<size_t> (band)].get();
        ++gainJobs.count;
        gainWorkedOut[band] = true;
    }
    float heldFactors[numBands];
    primitives::exponential (heldExponents, heldFactors, numBands); // all three in one call
    for (int band = 0; band < numBands; ++band)
        if (gainHeld[band])
            gainFactorBuffers[static_cast<size_t> (band)][0] = heldFactors[band];

    // Each LFO block scaled by its amount, added to its destination and metered; LFO B's amount,
    // which LFO A may move, clipped to 0..100 first.
    const auto applyLfos = [&]
    {
        for (int c = 0; c < channels; ++c)
        {
            // LFO B's rate is done already; LFO A's block is only scaled and metered.
            applyLfo (lfoA, c, n, amountA, destinationA, slotOfA >= 0 && ! lfoAMovesRateOfB ? work[c][slotOfA] : nullptr);

            float* amountB = lastChannelWork[lfo2AmountSlot];
            if (moved (lfo2AmountSlot))
            {
                amountB = work[c][lfo2AmountSlot];
                clip (amountB, 0.0f, 100.0f, amountB, n);
            }
            else if (c == 0)
            {
                clip (ramps[lfo2AmountSlot], 0.0f, 100.0f, amountB, n);
            }
            applyLfo (lfoB, c, n, amountB, destinationB, slotOfB >= 0 ? work[c][slotOfB] : nullptr);
        }
    };

    // Unless an LFO moves a crossover, the crossovers do not wait for the LFOs: the smoothers run
    // along with the crossover filters, so that the two recurrences overlap, and the LFOs are
    // applied afterwards. Otherwise the LFOs are smoothed (with the gain factors worked out
    // alongside, as the smoothers leave the vector units mostly idle) and applied first.
    const bool crossoversFollowLfos = moved (lowFrequencySlot) || moved (highFrequencySlot);
    primitives::SideSections smoothers;
    if (crossoversFollowLfos)
    {
        Lfo::smoothTogether (pendingLfos, pendingChannels, pendingBlocks, pending, n, &gainJobs);
        applyLfos();
    }
    else
    {
        for (size_t k = 0; k < gainJobs.count; ++k)
            primitives::scaledExponential (gainJobs.src[k], gainJobs.scale, 1.0f, gainJobs.dst[k], n);
        Lfo::smoothingSections (pendingLfos, pendingChannels, pendingBlocks, pending, smoothers);
    }
    pending = 0;

    auto& params = channelParameters;
    auto& split = channelSplits;
    const size_t subBlock = equaliser->crossoverSubBlock (n);
    constexpr size_t maxSparseCrossovers = 64;

    // Note numbers to Hz as notesToFrequencies does it (in one pass), clipped to 20 Hz .. fmax.
    const auto toHz = [fmax] (const float* notes, size_t count, float* hz)
    {
        primitives::scaledExponential (notes, noteConstants::noteToExponent, noteConstants::noteZeroHz, hz, count);
        primitives::clip (hz, 20.0f, fmax, hz, count);
    };

    // Crossovers from note numbers to Hz, within 20 Hz and the rate's limit, converted only where
    // the equaliser reads them (at the start of each sub-block), every channel's in one call: a
    // handful of exponentials costs little more than one, call by call it costs their latency.
    struct Conversion
    {
        const float* notes;
        float* hz;
    };
    Conversion conversions[maxChannels * 2];
    size_t numConversions = 0;
    float* crossovers[maxChannels][2];
    for (int c = 0; c < channels; ++c)
    {
        for (const int slot : { lowFrequencySlot, highFrequencySlot })
        {
            float* hz = moved (slot) ? work[c][slot] : lastChannelWork[static_cast<size_t> (slot)];
            if (moved (slot) || c == 0)
                conversions[numConversions++] = { moved (slot) ? hz : ramps[slot], hz };
            crossovers[c][slot] = hz;
        }
    }
    if (n / subBlock <= maxSparseCrossovers)
    {
        float picked[maxChannels * 2 * (maxSparseCrossovers + 1)];
        size_t count = 0;
        for (size_t k = 0; k < numConversions; ++k)
            for (size_t position = 0; position < n; position += subBlock)
                picked[count++] = conversions[k].notes[position];
        toHz (picked, count, picked);
        count = 0;
        for (size_t k = 0; k < numConversions; ++k)
            for (size_t position = 0; position < n; position += subBlock)
                conversions[k].hz[position] = picked[count++];
    }
    else
    {
        for (size_t k = 0; k < numConversions; ++k)
            toHz (conversions[k].notes, n, conversions[k].hz);
    }

    for (int c = 0; c < channels; ++c)
    {
        const auto destination = [&] (int slot) { return ProcessBlockParameter::fromBuffer (moved (slot) ? work[c][slot] : ramps[slot]); };
        params[c].lowFrequency = ProcessBlockParameter::fromBuffer (crossovers[c][lowFrequencySlot]);
        params[c].highFrequency = ProcessBlockParameter::fromBuffer (crossovers[c][highFrequencySlot]);
        params[c].lowGain = destination (lowGainSlot);
        params[c].midGain = destination (midGainSlot);
        params[c].highGain = destination (highGainSlot);

        const float* in = (inputs != nullptr && inputs[c] != nullptr) ? inputs[c] + offset : zeros.get();
        split[c] = { c, in,
                     bandBuffers[static_cast<size_t> (c * numBands + 0)].get(),
                     bandBuffers[static_cast<size_t> (c * numBands + 1)].get(),
                     bandBuffers[static_cast<size_t> (c * numBands + 2)].get(),
                     nullptr, &params[c] };
        for (int band = 0; band < numBands; ++band)
        {
            split[c].gainFactors[band] = gainWorkedOut[band] ? gainFactorBuffers[static_cast<size_t> (band)].get() : nullptr;
            split[c].gainFactorHeld[band] = gainHeld[band];
        }
    }

    // Every channel's input is read here, before any output (which may share its memory) is
    // written. The gains, which the LFOs may move, come after the LFOs are applied.
    equaliser->splitChannels (split.data(), channels, n, &smoothers);
    if (! crossoversFollowLfos)
        applyLfos();
    equaliser->gainChannels (split.data(), channels, n);

    // The main output, channel by channel: each band routed here, scaled by its level (one minus
    // its mute, worked out once for all channels), added in band order onto silence.
    bool routed[numBands];
    bool levelHoldsStill[numBands]; // the mute's ramp stands still: one level for the block
    float constantLevel[numBands];
    for (int band = 0; band < numBands; ++band)
    {
        routed[band] = bandBus[static_cast<size_t> (band)].load (std::memory_order_relaxed) == 0;
        const float* mute = getParameterBuffer (muteLowId + band);
        levelHoldsStill[band] = routed[band] && rampHoldsStill (muteLowId + band);
        constantLevel[band] = levelHoldsStill[band] ? 1.0f - mute[0] : 0.0f; // as the subtraction gives every sample
        if (routed[band] && ! levelHoldsStill[band])
            primitives::subtract (mute, ones.get(), bandLevels[static_cast<size_t> (band)].get(), n);
    }

    for (int c = 0; c < channels; ++c)
    {
        float* out = outputChannel (0, c, offset);
        if (out == nullptr)
            continue;

        bool first = true;
        for (int band = 0; band < numBands; ++band)
        {
            if (! routed[band])
                continue;
            const float* signal = bandBuffers[static_cast<size_t> (c * numBands + band)].get();
            const float* sum = first ? zeros.get() : out;
            if (levelHoldsStill[band])
                primitives::multiplyAddScalar (signal, constantLevel[band], sum, out, n);
            else
                multiplyAdd (signal, bandLevels[static_cast<size_t> (band)].get(), sum, out, n);
            first = false;
        }
        if (first)
            primitives::zero (out, n);
    }
}
