/*
 * Splits each channel into low, mid and high bands with four crossover filters, scales each band
 * by its gain and sums the three into the output. The low band is lowLowpass at the low crossover,
 * the mid band is midHighpass at the low crossover followed by midLowpass at the high one, and the
 * high band is highHighpass at the high crossover. splitChannels takes one of two routes. It sends
 * channels through BiquadFilter::process one filter at a time, or, when every lane filter was
 * prepared with four sections, it runs them in pairs through primitives::processCrossoverLanes.
 * The lane route first copies each section's memory into a lane state and afterwards writes the
 * memory and the last taps back, so the filters carry on as if they had run themselves. prepare
 * must come first, and gainChannels only sums once splitChannels has filled every band.
 */
#include "engine/dsp/ThreeBandsEqualizer.h"

#include <algorithm>

namespace
{
using primitives::crossover::numFilters;
using primitives::crossover::numSections;

// Every crossover filter shares a constant Q of crossoverQDb and a gain of 0. Only the frequency
// differs: the low crossover feeds lowLowpass and midHighpass, and the high crossover feeds
// midLowpass and highHighpass.
BiquadFilterParameters crossoverParameters (const ProcessBlockParameter& frequency)
{
    BiquadFilterParameters filterParams;
    filterParams.frequency = frequency;
    filterParams.q = ProcessBlockParameter::constant (ThreeBandsEqualizer::crossoverQDb);
    filterParams.gain = ProcessBlockParameter::constant (0.0f);
    return filterParams;
}
// The same buffer, or the same constant: the same values for this call.
bool sameValues (const ProcessBlockParameter& a, const ProcessBlockParameter& b)
{
    // Buffers are compared by pointer, not by content, so two distinct buffers holding equal
    // values count as different and their factors are simply worked out again. Constants are
    // compared with ==.
    return a.useBuffer ? (b.useBuffer && a.buffer == b.buffer) : (! b.useBuffer && a.value == b.value);
}
} // namespace

// laneTaps has room for maxLaneSubBlocks sub-blocks of two channels each. laneScratch is sized for
// the longest stretch splitInLanes hands to the lanes, and the destructor frees it with
// freeAligned.
ThreeBandsEqualizer::ThreeBandsEqualizer()
    : gain (new Gain()),
      laneTaps (maxLaneSubBlocks * 2),
      laneScratch (static_cast<float*> (primitives::allocateAligned (primitives::crossover::scratchSize (maxLaneStretch) * sizeof (float))))
{
}

ThreeBandsEqualizer::~ThreeBandsEqualizer()
{
    deleteFilters();
    delete gain;
    primitives::freeAligned (laneScratch);
}

void ThreeBandsEqualizer::deleteFilters()
{
    // Each pointer is set back to null, so calling this twice deletes nothing twice, and reset and
    // splitChannels can tell that no filters exist.
    for (auto** filter : { &lowLowpass, &highHighpass, &midLowpass, &midHighpass })
    {
        delete *filter;
        *filter = nullptr;
    }
}

void ThreeBandsEqualizer::prepare (int newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (newNumChannels, newSampleRate);

    // The filters are built anew on every prepare, so all earlier section memory and designs are
    // dropped along with them.
    deleteFilters();
    const auto makeFilter = [this] (BiquadFilterType type)
    {
        auto* filter = new BiquadFilter();
        filter->type = type;
        filter->numStages = numStages;
        return filter;
    };
    lowLowpass = makeFilter (BiquadFilterType::lowpass);
    highHighpass = makeFilter (BiquadFilterType::highpass);
    midLowpass = makeFilter (BiquadFilterType::lowpass);
    midHighpass = makeFilter (BiquadFilterType::highpass);

    for (auto* filter : { lowLowpass, highHighpass, midLowpass, midHighpass })
        filter->prepare (newNumChannels, newSampleRate);
    gain->prepare (newNumChannels, newSampleRate);

    // The lane caches pointed into the old filters, so they are cleared here: resident slots are
    // reset and the held designs are rebuilt, two per channel (low pair, high pair).
    laneSections.clear();
    for (auto& resident : residentLanes)
        resident = ResidentLaneState();
    // std::max keeps a negative channel count from turning into a huge size_t.
    heldLaneDesigns.assign (static_cast<size_t> (std::max (0, lowLowpass->preparedChannels())) * 2, HeldLaneDesign());
    if (runsInLanes())
    {
        // The order is channel, then filter in lane order, then section, so section s of filter f
        // for channel c sits at c * numFilters * numSections + f * numSections + s. loadLaneState
        // and storeLaneState index the sections this way.
        for (int c = 0; c < lowLowpass->preparedChannels(); ++c)
            for (const auto* filter : laneFilters())
                for (int s = 0; s < numSections; ++s)
                    laneSections.push_back (filter->sectionState (s, c));
    }
}

void ThreeBandsEqualizer::reset()
{
    for (auto* filter : { lowLowpass, highHighpass, midLowpass, midHighpass })
        if (filter != nullptr)
            filter->reset();
}

void ThreeBandsEqualizer::process (float* buffer, size_t numSamples, int channel, const ThreeBandsEqualizerParameters& params)
{
    // The buffer is both input and output. This works because the bands go to the separate
    // lowBand, midBand and highBand buffers, and the output is written only after all three are
    // filled.
    const ThreeBandsEqualizerChannel one { channel, buffer, lowBand.get(), midBand.get(), highBand.get(), buffer, &params };
    processChannels (&one, 1, numSamples);
}

bool ThreeBandsEqualizer::runsInLanes() const noexcept
{
    // The lane state has exactly numSections sections per filter, so any other stage count sends
    // every channel filter by filter.
    for (const auto* filter : laneFilters())
        if (filter->preparedStages() != numSections)
            return false;
    return true;
}

void ThreeBandsEqualizer::processChannels (const ThreeBandsEqualizerChannel* channels, int count, size_t numSamples)
{
    splitChannels (channels, count, numSamples);
    gainChannels (channels, count, numSamples);
}

void ThreeBandsEqualizer::splitChannels (const ThreeBandsEqualizerChannel* channels, int count, size_t numSamples,
                                         const primitives::SideSections* side)
{
    // Blocks longer than SampleBuffer::capacity are cut short, and the rest of the buffer is left
    // as it was.
    numSamples = std::min (numSamples, SampleBuffer::capacity);
    if (side != nullptr && side->count == 0)
        side = nullptr;
    if (numSamples == 0 || count <= 0 || lowLowpass == nullptr)
    {
        // Even when there is nothing to split, the side sections still run, so the caller's side
        // buffers come out filtered in every case.
        if (side != nullptr && numSamples > 0)
            primitives::processBiquadSections (side->sections, side->buffers, side->count, numSamples);
        return;
    }

    // The filters take this processor's block size, so BiquadFilter::process cuts the same
    // sub-blocks that crossoverSubBlock gives the lanes.
    for (auto* filter : { lowLowpass, highHighpass, midLowpass, midHighpass })
        filter->blockSize = blockSize;

    // Sub-blocks as BiquadFilter::process cuts them. A filter whose frequency is a constant gets
    // the same taps in every sub-block, which filters exactly as one undivided call does.
    bool followsBuffers = false;
    for (int i = 0; i < count; ++i)
        followsBuffers = followsBuffers || channels[i].params->lowFrequency.useBuffer || channels[i].params->highFrequency.useBuffer;
    // When both crossover frequencies of every channel are constants, the whole call is a single
    // sub-block of numSamples.
    const size_t subBlockLength = followsBuffers ? crossoverSubBlock (numSamples) : numSamples;

    // Channels the filters hold memory for go through the lanes in pairs; any other channel is
    // left unfiltered by BiquadFilter::process, as it always was.
    const bool lanes = runsInLanes();
    ThreeBandsEqualizerChannel pair[2];
    int paired = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto& channel = channels[i];
        if (! lanes || channel.channel < 0 || channel.channel >= lowLowpass->preparedChannels())
        {
            splitFilterByFilter (channel, numSamples);
            continue;
        }

        // Lane channels are paired in the order they arrive, even when filter-by-filter channels
        // come between them.
        pair[paired++] = channel;
        if (paired == 2)
        {
            splitInLanes (pair, 2, numSamples, subBlockLength, side);
            // The side sections travel with the first lane call only, then the pointer is cleared
            // so they never run twice.
            side = nullptr;
            paired = 0;
        }
    }
    if (paired == 1)
    {
        // With an odd number of lane channels, the last one runs through the lanes alone.
        splitInLanes (pair, 1, numSamples, subBlockLength, side);
        side = nullptr;
    }
    // No channel went through the lanes: the side sections run on their own.
    if (side != nullptr)
        primitives::processBiquadSections (side->sections, side->buffers, side->count, numSamples);
}

void ThreeBandsEqualizer::gainChannels (const ThreeBandsEqualizerChannel* channels, int count, size_t numSamples)
{
    numSamples = std::min (numSamples, SampleBuffer::capacity);
    if (numSamples == 0 || count <= 0 || lowLowpass == nullptr)
        return;

    // A factor of exactly 1 (a gain of 0 dB, the usual setting) gives every filtered sample back
    // to the bit: out of the filters' arithmetic, none is a signalling NaN, nor (where denormals
    // are flushed) a denormal that the multiplication would flush. A channel the filters hold no
    // memory for passes unfiltered and is multiplied as ever.
    const auto apply = [this, numSamples] (const Gain::Factors& factors, int channel, float* signal)
    {
        // The multiply is skipped only for a single factor of exactly 1 on a channel whose filters
        // hold section memory.
        if (! factors.single || factors.factor != 1.0f || lowLowpass->sectionState (0, channel) == nullptr)
            Gain::apply (factors, signal, numSamples);
    };

    // Band by band, so that channels handed the very same gain share its factors.
    for (int band = 0; band < 3; ++band)
    {
        Gain::Factors factors;
        const ProcessBlockParameter* previous = nullptr;
        for (int i = 0; i < count; ++i)
        {
            const auto& params = *channels[i].params;
            const auto& bandGain = band == 0 ? params.lowGain : (band == 1 ? params.midGain : params.highGain);
            float* const bandSignal = band == 0 ? channels[i].low : (band == 1 ? channels[i].mid : channels[i].high);
            if (const float* given = channels[i].gainFactors[band])
            {
                Gain::Factors worked;
                worked.single = channels[i].gainFactorHeld[band];
                worked.factor = worked.single ? *given : 1.0f;
                worked.perSample = worked.single ? nullptr : given;
                apply (worked, channels[i].channel, bandSignal);
                // Clearing previous makes the next channel work out its factors afresh instead of
                // reusing ones from an earlier channel.
                previous = nullptr;
                continue;
            }
            // Only neighbouring channels are compared. For example, two channels whose lowGain is
            // the same buffer call factorsFor once for the low band.
            if (previous == nullptr || ! sameValues (bandGain, *previous))
                factors = gain->factorsFor (GainParameters { bandGain }, numSamples);
            apply (factors, channels[i].channel, bandSignal);
            previous = &bandGain;
        }
    }

    for (int i = 0; i < count; ++i)
    {
        const auto& channel = channels[i];
        if (channel.output != nullptr)
        {
            // The sum rounds as (low + mid) + high. The output may be the input buffer, since
            // filtering has already finished.
            primitives::add (channel.low, channel.mid, channel.output, numSamples);
            primitives::add (channel.high, channel.output, channel.output, numSamples);
        }
    }
}

void ThreeBandsEqualizer::splitFilterByFilter (const ThreeBandsEqualizerChannel& channel, size_t numSamples)
{
    const auto lowCrossover = crossoverParameters (channel.params->lowFrequency);
    const auto highCrossover = crossoverParameters (channel.params->highFrequency);

    // Each band starts from a fresh copy of the input. The mid band then runs through both of its
    // filters in place, highpass before lowpass.
    primitives::copy (channel.input, channel.low, numSamples);
    lowLowpass->process (channel.low, numSamples, channel.channel, lowCrossover);

    primitives::copy (channel.input, channel.mid, numSamples);
    midHighpass->process (channel.mid, numSamples, channel.channel, lowCrossover);
    midLowpass->process (channel.mid, numSamples, channel.channel, highCrossover);

    primitives::copy (channel.input, channel.high, numSamples);
    highHighpass->process (channel.high, numSamples, channel.channel, highCrossover);
}

// Fills each channel's taps for the sub-block starting at subBlockStart, two lanes at a time. A
// pair keeps its held designs when nothing has changed. Otherwise the second channel of a pair
// takes the first one's designs where the filters allow, and failing that, both designs are worked
// out again.
void ThreeBandsEqualizer::designLaneTaps (const ThreeBandsEqualizerChannel* channels, size_t channelCount, size_t subBlockStart,
                                          primitives::CrossoverLaneTaps* taps)
{
    // In lane order; midHighpass and lowLowpass follow the low crossover, the others the high one.
    const auto filters = laneFilters();

    // The design from the frequency at the sub-block's first sample. Lanes 0 and 1 follow the low
    // crossover, lanes 2 and 3 the high one: a pair that redesigns takes the tangent once.
    for (size_t c = 0; c < channelCount; ++c)
    {
        const auto& params = *channels[c].params;
        const int channel = channels[c].channel;
        auto& channelTaps = taps[c];
        for (int pairStart = 0; pairStart < numFilters; pairStart += 2)
        {
            // subBlockStart counts from the start of this call, and the frequency is read at that
            // one sample for the whole sub-block.
            const float frequency = (pairStart == 0 ? params.lowFrequency : params.highFrequency).at (subBlockStart);
            BiquadFilter* const first = filters[static_cast<size_t> (pairStart)];
            BiquadFilter* const second = filters[static_cast<size_t> (pairStart + 1)];

            const auto copyTaps = [&channelTaps, pairStart] (const BiquadCoefficients* const* designs)
            {
                for (int f = pairStart; f < pairStart + 2; ++f)
                {
                    const auto& design = *designs[f - pairStart];
                    channelTaps.b0[f] = design.b0;
                    channelTaps.b1[f] = design.b1;
                    channelTaps.b2[f] = design.b2;
                    channelTaps.a1[f] = design.a1;
                    channelTaps.a2[f] = design.a2;
                }
            };

            // There is one held entry per channel and crossover: index channel * 2 for the low
            // pair and channel * 2 + 1 for the high pair.
            auto& held = heldLaneDesigns[static_cast<size_t> (channel * 2 + pairStart / 2)];
            // The held designs are reused only while the frequency, both filters' design
            // generations and both types are unchanged, and neither filter is dirty.
            if (held.designs[0] != nullptr && held.frequency == frequency && held.generations[0] == first->designGeneration()
                && held.generations[1] == second->designGeneration() && ! first->dirty && ! second->dirty
                && held.types[0] == first->type && held.types[1] == second->type)
            {
                copyTaps (held.designs);
                continue;
            }
            const auto hold = [&] (const BiquadCoefficients* const* designs)
            {
                held.designs[0] = designs[0];
                held.designs[1] = designs[1];
                held.frequency = frequency;
                held.generations[0] = first->designGeneration();
                held.generations[1] = second->designGeneration();
                held.types[0] = first->type;
                held.types[1] = second->type;
            };

            // The second channel of a pair at the first one's frequency (no LFO moving them
            // apart) takes its designs over instead of working them out again.
            if (c == 1)
            {
                const auto& previous = *channels[0].params;
                const int firstChannel = channels[0].channel;
                const float previousFrequency = (pairStart == 0 ? previous.lowFrequency : previous.highFrequency).at (subBlockStart);
                // Both filters must accept shareDesign. If either refuses, the second channel gets
                // designs of its own below.
                if (previousFrequency == frequency
                    && first->shareDesign (firstChannel, channel, frequency, crossoverQDb, 0.0f)
                    && second->shareDesign (firstChannel, channel, frequency, crossoverQDb, 0.0f))
                {
                    // The first channel's designs, which its taps just came from.
                    const auto& firstHeld = heldLaneDesigns[static_cast<size_t> (firstChannel * 2 + pairStart / 2)];
                    copyTaps (firstHeld.designs);
                    hold (firstHeld.designs);
                    continue;
                }
            }

            const BiquadCoefficients* designs[2];
            if (first->coefficients.sampleRate == second->coefficients.sampleRate)
            {
                // designPair works out both designs in one call, and is used only when the two
                // filters share a sample rate.
                first->designPair (*second, channel, frequency, crossoverQDb, 0.0f, designs[0], designs[1]);
            }
            else
            {
                designs[0] = &first->designFor (channel, frequency, crossoverQDb, 0.0f);
                designs[1] = &second->designFor (channel, frequency, crossoverQDb, 0.0f);
            }

            copyTaps (designs);
            hold (designs);
        }
    }
}

// Runs the lanes over the block in stretches. A stretch is at most maxLaneStretch samples, which
// is what the scratch was sized for, and spans at most maxLaneSubBlocks sub-blocks, which is what
// laneTaps holds. Section memory is loaded before the first stretch and stored after the last.
void ThreeBandsEqualizer::splitInLanes (const ThreeBandsEqualizerChannel* channels, int count, size_t numSamples, size_t subBlockLength,
                                        const primitives::SideSections* side)
{
    auto* states = laneStates;
    auto* lastTaps = lastLaneTaps;
    // A slot that still holds this channel's state from the last call, with unchanged memory
    // generations, already has its current memory, so it is not reloaded.
    for (int c = 0; c < count; ++c)
        if (! holdsLaneState (static_cast<size_t> (c), channels[c].channel))
            loadLaneState (channels[c].channel, states[c]);

    const auto channelCount = static_cast<size_t> (count);
    for (size_t position = 0; position < numSamples;)
    {
        // For example, with subBlockLength 32, position 40 and numSamples 100, and assuming the
        // other limits are larger, this gives phase 8, length 60 and sub-blocks 1 through 3. The
        // term maxLaneSubBlocks * 32 - 8 keeps a stretch from spanning more than maxLaneSubBlocks
        // sub-blocks.
        const size_t phase = position % subBlockLength;
        const size_t length = std::min ({ numSamples - position, maxLaneStretch, maxLaneSubBlocks * subBlockLength - phase });
        const size_t firstBlock = position / subBlockLength;
        const size_t lastBlock = (position + length - 1) / subBlockLength;

        // Every sub-block's design; a sub-block begun in the previous stretch finds its design
        // unchanged.
        for (size_t k = firstBlock; k <= lastBlock; ++k)
            designLaneTaps (channels, channelCount, k * subBlockLength, &laneTaps[(k - firstBlock) * channelCount]);

        primitives::CrossoverLaneChannel lanes[2];
        for (size_t c = 0; c < channelCount; ++c)
        {
            const auto& channel = channels[c];
            lanes[c] = { &states[c], channel.input + position, channel.low + position, channel.mid + position, channel.high + position };
        }
        // The side sections go along over the same stretch of their buffers.
        primitives::SideSections stretch;
        if (side != nullptr)
        {
            stretch = *side;
            // Each side buffer is moved to the same position, so the side sections advance through
            // their buffers in step with the crossovers.
            for (size_t k = 0; k < stretch.count; ++k)
                stretch.buffers[k] += position;
        }
        primitives::processCrossoverLanes (lanes, count, laneTaps.data(), length, subBlockLength, phase, laneScratch,
                                           side != nullptr ? &stretch : nullptr);
        for (size_t c = 0; c < channelCount; ++c)
            lastTaps[c] = laneTaps[(lastBlock - firstBlock) * channelCount + c];
        position += length;
    }

    // This is the ceiling of numSamples / subBlockLength, for example 99 / 32 + 1 = 4 for 100
    // samples. numSamples is never 0 here, since splitChannels returns early on 0.
    const size_t numSubBlocks = (numSamples - 1) / subBlockLength + 1;
    const auto filters = laneFilters();
    for (int c = 0; c < count; ++c)
    {
        const int channel = channels[c].channel;
        storeLaneState (channel, states[c], lastTaps[c], numSubBlocks);

        // This copy is now the channel's memory; a copy of it in the other slot is stale.
        for (auto& other : residentLanes)
            if (other.channel == channel)
                other.channel = -1;
        auto& resident = residentLanes[c];
        resident.channel = channel;
        for (int f = 0; f < numFilters; ++f)
            resident.generations[f] = filters[static_cast<size_t> (f)]->memoryGeneration();
    }
}

// Returns true when the slot holds this channel's state and no lane filter's memory generation has
// changed since the state was stored.
bool ThreeBandsEqualizer::holdsLaneState (size_t slot, int channel) const noexcept
{
    const auto& resident = residentLanes[slot];
    if (resident.channel != channel)
        return false;
    const auto filters = laneFilters();
    for (int f = 0; f < numFilters; ++f)
        if (resident.generations[f] != filters[static_cast<size_t> (f)]->memoryGeneration())
            return false;
    return true;
}

// Transposes the sections into the lanes' layout, with section s of filter f going to [s][f], so
// that one vector row holds the same section of all four filters.
void ThreeBandsEqualizer::loadLaneState (int channel, primitives::CrossoverLaneState& state) const
{
    const auto* const* sections = laneSections.data() + static_cast<size_t> (channel * numFilters * numSections);
    for (int f = 0; f < numFilters; ++f)
        for (int s = 0; s < numSections; ++s)
        {
            // A section that has never run starts from zeros, as BiquadFilter::process does.
            const auto* section = sections[f * numSections + s];
            state.s1[s][f] = section->initialised ? section->section.delay[0] : 0.0f;
            state.s2[s][f] = section->initialised ? section->section.delay[1] : 0.0f;
        }
}

// Writes each section's memory and the last sub-block's taps back, marks the section initialised,
// and calls blockProcessed once per sub-block the call covered, as many times as
// BiquadFilter::process would have.
void ThreeBandsEqualizer::storeLaneState (int channel, const primitives::CrossoverLaneState& state,
                                          const primitives::CrossoverLaneTaps& lastTaps, size_t numSubBlocks)
{
    auto* const* sections = laneSections.data() + static_cast<size_t> (channel * numFilters * numSections);
    for (int f = 0; f < numFilters; ++f)
        for (int s = 0; s < numSections; ++s)
        {
            // The sections end as BiquadFilter::process leaves them: loaded with the last
            // sub-block's taps and carrying the memory on.
            auto* section = sections[f * numSections + s];
            section->section.b0 = lastTaps.b0[f];
            section->section.b1 = lastTaps.b1[f];
            section->section.b2 = lastTaps.b2[f];
            section->section.a1 = lastTaps.a1[f];
            section->section.a2 = lastTaps.a2[f];
            section->section.delay[0] = state.s1[s][f];
            section->section.delay[1] = state.s2[s][f];
            section->initialised = true;
            for (size_t k = 0; k < numSubBlocks; ++k)
                section->blockProcessed();
        }
}
