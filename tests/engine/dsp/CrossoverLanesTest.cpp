/*
 * Checks that the crossover lane code, with or without side sections, and the filter-by-filter
 * path produce bands and filter memory bit-identical to running each crossover cascade as separate
 * BiquadSection objects, one section after another. expectSameAsReference drives the calls from
 * callSequence through one path and through ReferenceChannel, drawing fresh crossover taps for
 * every sub-block and channel. The lane states, the reference sections and the side sections
 * persist across calls, so carrying memory over is tested too. After each call it compares every
 * band sample, each side buffer and every delay value; a final test checks that empty calls leave
 * outputs and state untouched.
 */
#include <gtest/gtest.h>

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/FilterReference.h"
#include "engine/dsp/SignalPrimitives.h"

#include <cstring>
#include <random>
#include <vector>

namespace
{
using namespace primitives;

// Indices into the per-filter arrays of CrossoverLaneTaps and the filter dimension of the lane
// state; lowLowpass feeds the low band, highHighpass the high band, and midHighpass then
// midLowpass both filter the mid band.
constexpr int lowLowpass = 0, midHighpass = 1, highHighpass = 2, midLowpass = 3;

// One channel's four crossover cascades as separate BiquadSection objects, run one section after
// another over each sub-block: the plain arithmetic the lanes must reproduce bit for bit.
struct ReferenceChannel
{
    // Indexed [filter][section], the transpose of the lane state's s1[section][filter]; these
    // objects live across calls so their delay values can be compared with the lanes after each
    // one.
    BiquadSection sections[crossover::numFilters][crossover::numSections];

    // Copies the input into all three bands and then filters each band in place, sub-block by
    // sub-block, with that sub-block's taps.
    void run (const float* input, float* low, float* mid, float* high, size_t n, size_t subBlockLength, size_t phase,
              const CrossoverLaneTaps* taps, size_t tapsStride)
    {
        std::vector<float> scratch (input, input + n);
        std::memcpy (low, input, n * sizeof (float));
        std::memcpy (mid, input, n * sizeof (float));
        std::memcpy (high, input, n * sizeof (float));

        for (size_t position = 0, k = 0; position < n; ++k)
        {
            // Sub-block k ends at (k + 1) * subBlockLength - phase in this call's samples, so the
            // first one is shortened by the part already run in an earlier call; for n 5,
            // sub-block 3, phase 2 the lengths are 1, 3 and 1.
            const size_t length = std::min (n - position, (k + 1) * subBlockLength - phase - position);
            // Taps are interleaved by channel: sub-block k of channel c sits at k * numChannels +
            // c, and the caller passes taps already offset by c.
            const auto& t = taps[k * tapsStride];
            // midLowpass after midHighpass, as the equaliser runs them.
            for (const int f : { lowLowpass, midHighpass, highHighpass, midLowpass })
            {
                float* buffer = f == lowLowpass ? low : (f == highHighpass ? high : mid);
                // Six values with a leading 1 for a0, the layout initialise takes elsewhere in
                // these tests too.
                const float design[6] = { t.b0[f], t.b1[f], t.b2[f], 1.0f, t.a1[f], t.a2[f] };
                for (auto& section : sections[f])
                {
                    // Reading the delay line and handing it back to initialise makes the new
                    // design continue from the section's current memory, which is what the lanes
                    // must match across a tap change.
                    float delayLine[2];
                    section.getDelayLine (delayLine);
                    section.initialise (design, delayLine);
                    section.process (buffer + position, buffer + position, length);
                }
            }
            position += length;
        }
    }
};

// Taps of real crossover designs, a different frequency for every filter and sub-block.
CrossoverLaneTaps randomTaps (std::mt19937& random)
{
    // Cutoffs are drawn across the audio band, so each of the four filters gets its own design in
    // every sub-block.
    std::uniform_real_distribution<float> hz (20.0f, 18000.0f);
    CrossoverLaneTaps t;
    for (int f = 0; f < crossover::numFilters; ++f)
    {
        BiquadCoefficients c;
        c.sampleRate = 48000.0f;
        // Two filters are lowpass and two highpass, all designed with the same -1.8 Q input.
        const bool lowpass = f == lowLowpass || f == midLowpass;
        c.calculate (hz (random), -1.8f, 0.0f, lowpass ? BiquadFilterType::lowpass : BiquadFilterType::highpass);
        t.b0[f] = c.b0;
        t.b1[f] = c.b1;
        t.b2[f] = c.b2;
        t.a1[f] = c.a1;
        t.a2[f] = c.a2;
    }
    return t;
}

// A byte comparison, so a -0 against a 0 or a different NaN counts as a mismatch.
bool sameBits (const float* a, const float* b, size_t n) { return std::memcmp (a, b, n * sizeof (float)) == 0; }

struct Call
{
    // phase is how many samples of the first sub-block were already processed before this call.
    size_t n, subBlockLength, phase;
};

enum class Path
{
    lanes,
    // Only this path passes side sections; lanes passes none and filterByFilter takes neither
    // scratch nor sides.
    lanesWithSideSections, // 0 to 4 side sections along, a different count each call
    filterByFilter
};

// Runs a sequence of calls through the lanes (or the filter-by-filter path) and the reference,
// comparing every band and, after each call, the carried filter memory; side sections against
// BiquadSection::process on their own.
void expectSameAsReference (int numChannels, const std::vector<Call>& calls, Path path)
{
    const bool filterByFilter = path == Path::filterByFilter;
    // The seed depends on the channel count and path, so each run draws different taps, yet every
    // run repeats exactly.
    std::mt19937 random (static_cast<unsigned> (numChannels * 7 + static_cast<int> (path)));
    BiquadSection sides[SideSections::maxSections], sideReferences[SideSections::maxSections];
    ReferenceChannel reference[2];
    CrossoverLaneState states[2];
    // Sized for the longest call in the sequence, 4096 samples, plus 8 floats of slack; floats are
    // at least 4-byte aligned, so at most 7 steps reach the next 32-byte boundary.
    std::vector<float> scratch (crossover::scratchSize (4096) + 8);
    float* alignedScratch = scratch.data();
    while (reinterpret_cast<uintptr_t> (alignedScratch) % 32 != 0)
        ++alignedScratch;

    size_t callIndex = 0;
    for (const auto& call : calls)
    {
        // Ceiling of (phase + n) / subBlockLength; for the call { 7, 64, 60 } it is 130 / 64 = 2,
        // four samples finishing sub-block 0 and three starting sub-block 1.
        const size_t numSubBlocks = (call.phase + call.n + call.subBlockLength - 1) / call.subBlockLength;
        std::vector<CrossoverLaneTaps> taps;
        for (size_t k = 0; k < numSubBlocks * static_cast<size_t> (numChannels); ++k)
            taps.push_back (randomTaps (random));

        std::vector<float> input[2], bands[2][3], expected[2][3];
        CrossoverLaneChannel channels[2];
        for (int c = 0; c < numChannels; ++c)
        {
            input[c] = filterReference::noise (call.n, static_cast<unsigned> (callIndex * 2 + static_cast<size_t> (c) + 1));
            for (int band = 0; band < 3; ++band)
            {
                // Bands start at -1 so any sample the code under test skips fails the comparison.
                bands[c][band].assign (call.n, -1.0f);
                expected[c][band].assign (call.n, 0.0f);
            }
            // The state is taken from outside the call loop, so each call starts from the memory
            // the previous call left.
            channels[c] = { &states[c], input[c].data(), bands[c][0].data(), bands[c][1].data(), bands[c][2].data() };
            reference[c].run (input[c].data(), expected[c][0].data(), expected[c][1].data(), expected[c][2].data(), call.n,
                              call.subBlockLength, call.phase, taps.data() + c, static_cast<size_t> (numChannels));
        }

        // Side sections: smoother-like lowpass designs of their own, memory carried across calls.
        SideSections side;
        std::vector<float> sideBuffers[SideSections::maxSections], sideExpected[SideSections::maxSections];
        if (path == Path::lanesWithSideSections)
        {
            // The side section count cycles through 0 to maxSections as the call index rises.
            side.count = callIndex % (SideSections::maxSections + 1);
            for (size_t k = 0; k < side.count; ++k)
            {
                BiquadCoefficients c;
                c.sampleRate = 48000.0f;
                c.calculate (50.0f + 100.0f * static_cast<float> (k + callIndex % 7), -3.0f, 0.0f, BiquadFilterType::lowpass);
                const float design[6] = { c.b0, c.b1, c.b2, 1.0f, c.a1, c.a2 };
                float delayLine[2];
                // The live section keeps its own memory across calls, while the reference is given
                // that same memory each call before filtering its copy on its own.
                sides[k].getDelayLine (delayLine);
                sides[k].initialise (design, delayLine);
                sideReferences[k].initialise (design, delayLine);
                sideBuffers[k] = filterReference::noise (call.n, static_cast<unsigned> (1000 + callIndex * 4 + k));
                sideExpected[k] = sideBuffers[k];
                sideReferences[k].process (sideExpected[k].data(), sideExpected[k].data(), call.n);
                side.sections[k] = &sides[k];
                side.buffers[k] = sideBuffers[k].data();
            }
        }

        if (filterByFilter)
            processCrossoversFilterByFilter (channels, numChannels, taps.data(), call.n, call.subBlockLength, call.phase);
        else
            processCrossoverLanes (channels, numChannels, taps.data(), call.n, call.subBlockLength, call.phase, alignedScratch, &side);

        for (size_t k = 0; k < side.count; ++k)
        {
            ASSERT_TRUE (sameBits (sideBuffers[k].data(), sideExpected[k].data(), call.n)) << "call " << callIndex << " side section " << k;
            ASSERT_EQ (sides[k].delay[0], sideReferences[k].delay[0]) << "call " << callIndex << " side section " << k;
            ASSERT_EQ (sides[k].delay[1], sideReferences[k].delay[1]) << "call " << callIndex << " side section " << k;
        }

        for (int c = 0; c < numChannels; ++c)
        {
            for (int band = 0; band < 3; ++band)
                ASSERT_TRUE (sameBits (bands[c][band].data(), expected[c][band].data(), call.n))
                    << "call " << callIndex << " (n " << call.n << ", sub-block " << call.subBlockLength << ", phase "
                    << call.phase << ") channel " << c << " band " << band;

            // Every section of every filter must hold the same two delay values as the reference,
            // the lane's s1 and s2 against delay[0] and delay[1].
            for (int f = 0; f < crossover::numFilters; ++f)
                for (int s = 0; s < crossover::numSections; ++s)
                {
                    ASSERT_EQ (states[c].s1[s][f], reference[c].sections[f][s].delay[0]) << "call " << callIndex << " filter " << f << " section " << s;
                    ASSERT_EQ (states[c].s2[s][f], reference[c].sections[f][s].delay[1]) << "call " << callIndex << " filter " << f << " section " << s;
                }
        }
        ++callIndex;
    }
}

std::vector<Call> callSequence()
{
    // Blocks shorter than the lag, sub-blocks of one sample, sub-blocks that do not divide the
    // block, a first sub-block begun in an earlier call, and plain 64-sample sub-blocks.
    std::vector<Call> calls = { { 1, 64, 0 },   { 1, 1, 0 },    { 2, 1, 0 },     { 3, 2, 1 },    { 5, 3, 2 },
                                { 4, 4, 0 },    { 7, 64, 60 },  { 64, 64, 0 },   { 65, 64, 0 },  { 100, 7, 3 },
                                { 512, 64, 0 }, { 300, 100, 99 }, { 63, 5, 0 },  { 200, 600, 450 }, { 9, 2, 0 },
                                { 1, 3, 2 },    { 2, 3, 1 },    { 4096, 64, 0 }, { 33, 1, 0 } };
    // A fixed seed keeps the 60 random calls the same on every run; each phase is below its
    // sub-block length.
    std::mt19937 random (99);
    for (int i = 0; i < 60; ++i)
    {
        const size_t n = 1 + random() % 700;
        const size_t subBlock = 1 + random() % 130;
        calls.push_back ({ n, subBlock, random() % subBlock });
    }
    return calls;
}
} // namespace

TEST (CrossoverLanes, EveryBandAndTheFilterMemoryMatchSectionBySectionFiltering)
{
    for (const int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        expectSameAsReference (channels, callSequence(), Path::lanes);
    }
}

TEST (CrossoverLanes, SideSectionsRunAlongAndComeOutAsOnTheirOwn)
{
    for (const int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        expectSameAsReference (channels, callSequence(), Path::lanesWithSideSections);
    }
}

TEST (CrossoverLanes, TheFilterByFilterPathMatchesToo)
{
    for (const int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        expectSameAsReference (channels, callSequence(), Path::filterByFilter);
    }
}

// A zero-length call and a call with a sub-block length of zero must neither write the bands nor
// touch the state; the preset 0.25 detects any clearing, and one buffer serves all three bands.
TEST (CrossoverLanes, EmptyCallsTouchNothing)
{
    CrossoverLaneState state;
    state.s1[2][1] = 0.25f;
    std::vector<float> input (8, 1.0f), band (8, -1.0f);
    CrossoverLaneChannel channel { &state, input.data(), band.data(), band.data(), band.data() };
    CrossoverLaneTaps taps;
    std::vector<float> scratch (crossover::scratchSize (8));
    processCrossoverLanes (&channel, 1, &taps, 0, 64, 0, scratch.data());
    processCrossoverLanes (&channel, 1, &taps, 8, 0, 0, scratch.data());
    EXPECT_EQ (band, std::vector<float> (8, -1.0f));
    EXPECT_EQ (state.s1[2][1], 0.25f);
}
