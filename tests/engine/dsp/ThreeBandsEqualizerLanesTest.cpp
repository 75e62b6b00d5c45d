/*
 * Checks that ThreeBandsEqualizer's lane processing gives bands and sums with exactly the same
 * bits as straightforward::Split, which runs each crossover filter and gain on its own.
 * runAgainstStraightforward drives both side by side through 60 random blocks, varying length,
 * shared or separate parameter buffers, gain form and channel order; the first two tests run it
 * for several sub-block sizes and cascade lengths. Further tests cover crossovers held across
 * blocks being redesigned after a new prepare, filter memory changed by running a filter directly
 * between calls, a channel outside the prepared count, and side sections run along with the split.
 * The equaliser's filters keep per-channel memory from call to call, so every check compares block
 * after block on the same objects.
 */
#include <gtest/gtest.h>

#include "engine/dsp/FilterReference.h"
#include "engine/dsp/StraightforwardSplit.h"
#include "engine/dsp/ThreeBandsEqualizer.h"

#include <cstring>
#include <random>
#include <vector>

namespace
{
// memcmp compares n * sizeof(float) bytes, so a sign-of-zero difference also counts as a mismatch.
bool sameBits (const float* a, const float* b, size_t n) { return std::memcmp (a, b, n * sizeof (float)) == 0; }

// One channel's parameter signals for one block.
struct Signals
{
    // input is the channel's signal, low and high are per-sample crossover frequencies, and gains
    // holds the low, mid and high band gains. Channel 1 may use channel 0's buffers instead of its
    // own.
    std::vector<float> input, low, high, gains[3];
};

// Selects how each band gain reaches the equaliser.
enum class GainKind
{
    ramping,  // a buffer that changes
    settled,  // a buffer holding one value
    constant  // no buffer
};

// Drives a ThreeBandsEqualizer and the straightforward split side by side through random blocks
// and checks every band and the sum of every channel, block after block.
void runAgainstStraightforward (int channels, size_t blockSize, int stages, unsigned seed)
{
    constexpr double rate = 48000.0;
    ThreeBandsEqualizer eq;
    eq.numStages = stages;
    eq.prepare (channels, rate);
    eq.blockSize = blockSize;
    // The reference is built with the same channels, rate and stages. It takes the block size as
    // an argument to each process call rather than as a member.
    straightforward::Split reference (channels, rate, stages);

    std::mt19937 random (seed);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const size_t lengths[] = { 1, 2, 3, 4, 5, 63, 64, 65, 100, 257, 512, 1000, 4096 };

    std::vector<float> referenceBands[2][3], referenceSum[2];
    for (int block = 0; block < 60; ++block)
    {
        // One block in three has a length from 1 to 700; the others take a length from the list.
        // All draws come from one generator in a fixed order, so a seed replays the same blocks
        // only while the order of these calls stays the same.
        const size_t n = block % 3 == 0 ? 1 + random() % 700 : lengths[random() % std::size (lengths)];
        const bool sharedFrequencies = random() % 3 == 0;
        const bool constantLow = random() % 5 == 0;
        const bool sharedGains = random() % 2 == 0;
        const auto gainKind = static_cast<GainKind> (random() % 3);

        Signals signals[2];
        ThreeBandsEqualizerParameters params[2];
        for (int c = 0; c < channels; ++c)
        {
            auto& s = signals[c];
            s.input = filterReference::noise (n, seed * 131u + static_cast<unsigned> (block * 2 + c));
            // When frequencies are shared, channel 1 points its parameters at channel 0's buffers,
            // so both channels read the same memory. Channel 0 always fills its own.
            const Signals& source = (sharedFrequencies && c == 1) ? signals[0] : s;
            if (&source == &s)
            {
                // Crossovers moving sample by sample, as modulated ones do (in Hz, clipped).
                s.low.resize (n);
                s.high.resize (n);
                // Each sample multiplies the frequency by a factor between 0.995 and 1.005 and
                // clamps it to 20–18000 Hz. For example, 320 Hz moves to somewhere between 318.4
                // and 321.6 Hz.
                float low = 20.0f + 600.0f * unit (random), high = 1500.0f + 16000.0f * unit (random);
                for (size_t i = 0; i < n; ++i)
                {
                    low = std::clamp (low * (0.995f + 0.01f * unit (random)), 20.0f, 18000.0f);
                    high = std::clamp (high * (0.995f + 0.01f * unit (random)), 20.0f, 18000.0f);
                    s.low[i] = low;
                    s.high[i] = high;
                }
            }
            // A constant low crossover replaces the buffer for every channel in that block; the
            // high crossover is always a buffer.
            params[c].lowFrequency = constantLow ? ProcessBlockParameter::constant (300.0f)
                                                 : ProcessBlockParameter::fromBuffer (source.low.data());
            params[c].highFrequency = ProcessBlockParameter::fromBuffer (source.high.data());

            for (int band = 0; band < 3; ++band)
            {
                auto& g = s.gains[band];
                g.resize (n);
                // The start value is drawn from -30 to 10. Ramping gains rise by 0.01 per sample,
                // so a 700-sample block climbs 6.99; settled gains hold the start value
                // throughout.
                const float start = -30.0f + 40.0f * unit (random);
                for (size_t i = 0; i < n; ++i)
                    g[i] = gainKind == GainKind::ramping ? start + 0.01f * static_cast<float> (i) : start;
                // Channels handed the very same buffer share the equaliser's gain factors.
                const float* buffer = (sharedGains && c == 1) ? signals[0].gains[band].data() : g.data();
                // In the constant form the buffer g is still filled, but neither path reads it.
                const auto parameter = gainKind == GainKind::constant ? ProcessBlockParameter::constant (start)
                                                                      : ProcessBlockParameter::fromBuffer (buffer);
                (band == 0 ? params[c].lowGain : band == 1 ? params[c].midGain : params[c].highGain) = parameter;
            }

            // The reference runs on a copy of the channel's input as soon as that channel's
            // parameters exist. When gains are shared, channel 1 reads channel 0's gain buffers,
            // which the previous iteration has already filled.
            for (int band = 0; band < 3; ++band)
                referenceBands[c][band].assign (n, 0.0f);
            referenceSum[c] = s.input;
            reference.process (referenceSum[c].data(), n, c, params[c], blockSize, referenceBands[c][0].data(),
                               referenceBands[c][1].data(), referenceBands[c][2].data());
        }

        // Both channels in one call (in either order), or one call per channel.
        std::vector<float> bands[2][3], sums[2];
        // way 0 sends both channels in one call in order, way 1 in swapped order, and way 2 makes
        // one process call per channel. Mono always takes the per-channel path.
        const int way = static_cast<int> (random() % 3);
        if (way == 2 || channels == 1)
        {
            for (int c = 0; c < channels; ++c)
            {
                sums[c] = signals[c].input;
                // process works in place on sums[c] and leaves the bands in the equaliser's
                // lowBand, midBand and highBand. They are copied out straight after each call,
                // before the next channel's call.
                eq.process (sums[c].data(), n, c, params[c]);
                bands[c][0].assign (eq.lowBand.get(), eq.lowBand.get() + n);
                bands[c][1].assign (eq.midBand.get(), eq.midBand.get() + n);
                bands[c][2].assign (eq.highBand.get(), eq.highBand.get() + n);
            }
        }
        else
        {
            ThreeBandsEqualizerChannel split[2];
            for (int c = 0; c < channels; ++c)
            {
                // Outputs are pre-filled with -1, so any sample the equaliser fails to write shows
                // up as a mismatch.
                for (auto& band : bands[c])
                    band.assign (n, -1.0f);
                sums[c].assign (n, -1.0f);
                // Each entry holds the channel index, input, low, mid and high band outputs, the
                // sum output and the parameters.
                split[c] = { c, signals[c].input.data(), bands[c][0].data(), bands[c][1].data(), bands[c][2].data(),
                             sums[c].data(), &params[c] };
            }
            if (way == 1)
                std::swap (split[0], split[1]);
            eq.processChannels (split, channels, n);
        }

        // ASSERT stops at the first mismatch, because every later block would carry the difference
        // on through the filter memory.
        for (int c = 0; c < channels; ++c)
        {
            for (int band = 0; band < 3; ++band)
                ASSERT_TRUE (sameBits (bands[c][band].data(), referenceBands[c][band].data(), n))
                    << "block " << block << " (" << n << " samples) channel " << c << " band " << band;
            ASSERT_TRUE (sameBits (sums[c].data(), referenceSum[c].data(), n)) << "block " << block << " channel " << c;
        }
    }
}
} // namespace

TEST (ThreeBandsEqualizerLanes, EveryChannelMatchesTheFiltersRunOneByOne)
{
    // 64-sample sub-blocks as in playback, sub-blocks of one sample, lengths that do not divide
    // the blocks, and one sub-block per call.
    int seed = 1;
    // Each of the ten configurations gets its own seed, 1 to 10.
    for (const int channels : { 1, 2 })
        for (const size_t blockSize : { size_t { 64 }, size_t { 1 }, size_t { 7 }, size_t { 100 }, size_t { 4096 } })
        {
            SCOPED_TRACE (testing::Message() << channels << " channels, sub-blocks of " << blockSize);
            runAgainstStraightforward (channels, blockSize, 4, static_cast<unsigned> (seed++));
        }
}

TEST (ThreeBandsEqualizerLanes, OtherCascadeLengthsRunTheFiltersOneByOne)
{
    // Cascades of 1, 3 and 5 stages, with seeds 101, 103 and 105.
    for (const int stages : { 1, 3, 5 })
    {
        SCOPED_TRACE (stages);
        runAgainstStraightforward (2, 64, stages, static_cast<unsigned> (100 + stages));
    }
}

TEST (ThreeBandsEqualizerLanes, CrossoversHeldAcrossBlocksAreRedesignedAfterANewPrepare)
{
    // Crossovers standing still reuse their taps from block to block; a prepare at another rate
    // must design them anew, as an equaliser prepared at that rate from the start does.
    ThreeBandsEqualizer reused, fresh;
    // reused runs three blocks at 44.1 kHz with crossovers fixed at 250 and 2500 Hz. It is then
    // prepared at 48 kHz, while fresh is only ever prepared at 48 kHz.
    reused.prepare (2, 44100.0);
    reused.blockSize = fresh.blockSize = 64;
    const std::vector<float> low (256, 250.0f), high (256, 2500.0f);
    const ThreeBandsEqualizerParameters params { ProcessBlockParameter::fromBuffer (low.data()), ProcessBlockParameter::fromBuffer (high.data()),
                                                 ProcessBlockParameter::constant (0.0f), ProcessBlockParameter::constant (-3.0f),
                                                 ProcessBlockParameter::constant (0.0f) };
    std::vector<float> bands[2][2][3], sums[2][2];
    // The inputs depend only on the seed and channel, so reused and fresh see the same noise at
    // the same block. Results land in bands[which] and sums[which].
    const auto run = [&] (ThreeBandsEqualizer& eq, int which, unsigned seed)
    {
        ThreeBandsEqualizerChannel split[2];
        std::vector<float> inputs[2];
        for (int c = 0; c < 2; ++c)
        {
            inputs[c] = filterReference::noise (256, seed + static_cast<unsigned> (c));
            for (auto& band : bands[which][c])
                band.assign (256, 0.0f);
            sums[which][c].assign (256, 0.0f);
            split[c] = { c, inputs[c].data(), bands[which][c][0].data(), bands[which][c][1].data(), bands[which][c][2].data(),
                         sums[which][c].data(), &params };
        }
        eq.processChannels (split, 2, 256);
    };

    for (unsigned block = 0; block < 3; ++block)
        run (reused, 0, block);
    reused.prepare (2, 48000.0);
    fresh.prepare (2, 48000.0);
    // From the first block after the new prepare, both equalisers must agree bit for bit. Anything
    // held from the 44.1 kHz blocks would show up as a difference here.
    for (unsigned block = 3; block < 6; ++block)
    {
        run (reused, 0, block);
        run (fresh, 1, block);
        for (int c = 0; c < 2; ++c)
        {
            for (int band = 0; band < 3; ++band)
                ASSERT_TRUE (sameBits (bands[0][c][band].data(), bands[1][c][band].data(), 256)) << "block " << block << " band " << band;
            ASSERT_TRUE (sameBits (sums[0][c].data(), sums[1][c].data(), 256)) << "block " << block;
        }
    }
}

TEST (ThreeBandsEqualizerLanes, AFilterRunOnItsOwnBetweenCallsIsPickedUp)
{
    // The lanes keep their copy of the filter memory from call to call; a filter run directly in
    // between changes that memory, and the next call must start from what the filter holds.
    constexpr size_t n = 200;
    ThreeBandsEqualizer eq;
    eq.prepare (2, 48000.0);
    eq.blockSize = 64;
    straightforward::Split reference (2, 48000.0);
    const ThreeBandsEqualizerParameters params { ProcessBlockParameter::constant (300.0f), ProcessBlockParameter::constant (3000.0f),
                                                 ProcessBlockParameter::constant (0.0f), ProcessBlockParameter::constant (-6.0f),
                                                 ProcessBlockParameter::constant (2.0f) };
    // A 900 Hz crossover, different from the equaliser's 300 and 3000 Hz, so the direct runs leave
    // memory the lanes could not have produced themselves.
    const BiquadFilterParameters crossover { ProcessBlockParameter::constant (900.0f),
                                             ProcessBlockParameter::constant (ThreeBandsEqualizer::crossoverQDb),
                                             ProcessBlockParameter::constant (0.0f) };

    for (unsigned block = 0; block < 4; ++block)
    {
        // Before block 2's call, the same filter and channel run on identical noise in both the
        // equaliser and the reference, so their memories change alike.
        if (block == 2)
        {
            // Channel 1's midHighpass and channel 0's highHighpass run on their own, in both.
            auto noise = filterReference::noise (n, 77u);
            auto twin = noise;
            eq.midHighpass->process (noise.data(), n, 1, crossover);
            reference.midHighpass->process (twin.data(), n, 1, crossover);
            noise = filterReference::noise (n, 78u);
            twin = noise;
            eq.highHighpass->process (noise.data(), n, 0, crossover);
            reference.highHighpass->process (twin.data(), n, 0, crossover);
        }

        std::vector<float> inputs[2], bands[2][3], sums[2], referenceBands[2][3], referenceSums[2];
        ThreeBandsEqualizerChannel split[2];
        for (int c = 0; c < 2; ++c)
        {
            inputs[c] = filterReference::noise (n, block * 2u + static_cast<unsigned> (c));
            for (int band = 0; band < 3; ++band)
            {
                bands[c][band].assign (n, 0.0f);
                referenceBands[c][band].assign (n, 0.0f);
            }
            sums[c].assign (n, 0.0f);
            referenceSums[c] = inputs[c];
            // The reference uses sub-blocks of 64, matching eq.blockSize.
            reference.process (referenceSums[c].data(), n, c, params, 64, referenceBands[c][0].data(), referenceBands[c][1].data(),
                               referenceBands[c][2].data());
            split[c] = { c, inputs[c].data(), bands[c][0].data(), bands[c][1].data(), bands[c][2].data(), sums[c].data(), &params };
        }
        eq.processChannels (split, 2, n);

        for (int c = 0; c < 2; ++c)
        {
            for (int band = 0; band < 3; ++band)
                ASSERT_TRUE (sameBits (bands[c][band].data(), referenceBands[c][band].data(), n)) << "block " << block << " channel " << c << " band " << band;
            ASSERT_TRUE (sameBits (sums[c].data(), referenceSums[c].data(), n)) << "block " << block << " channel " << c;
        }
    }
}

TEST (ThreeBandsEqualizerLanes, AChannelWithoutFilterMemoryIsLeftUnfiltered)
{
    // As BiquadFilter::process leaves a channel it was not prepared for: the bands are the gained
    // input and the memory of the prepared channels is untouched.
    ThreeBandsEqualizer eq;
    // Prepared for one channel only; the entry below uses channel 3.
    eq.prepare (1, 48000.0);
    eq.blockSize = 64;
    const auto input = filterReference::noise (256);
    std::vector<float> low (256), mid (256), high (256), sum (256);
    const ThreeBandsEqualizerParameters params { ProcessBlockParameter::constant (300.0f), ProcessBlockParameter::constant (3000.0f),
                                                 ProcessBlockParameter::constant (0.0f), ProcessBlockParameter::constant (0.0f),
                                                 ProcessBlockParameter::constant (0.0f) };
    const ThreeBandsEqualizerChannel outside { 3, input.data(), low.data(), mid.data(), high.data(), sum.data(), &params };
    eq.processChannels (&outside, 1, 256);
    // With every gain at 0 the bands must equal the input bit for bit; the mid band is not
    // checked.
    EXPECT_TRUE (sameBits (low.data(), input.data(), 256));
    EXPECT_TRUE (sameBits (high.data(), input.data(), 256));
    // Channel 0's first low-lowpass section must still be uninitialised, so the out-of-range
    // channel left the prepared memory alone.
    EXPECT_FALSE (eq.lowLowpass->sectionState (0, 0)->initialised);
}

TEST (ThreeBandsEqualizerLanes, SideSectionsRunAlongWithTheSplitAndComeOutAsOnTheirOwn)
{
    // Four smoother-like sections over signals of their own, along with the split of one or two
    // channels (in the lanes, or filter by filter with other cascade lengths), against the split
    // and the sections run one after the other.
    constexpr double rate = 48000.0;
    int seed = 5;
    for (const int stages : { 4, 3 })
        for (const int channels : { 1, 2 })
            for (const size_t blockSize : { size_t { 64 }, size_t { 1 }, size_t { 7 }, size_t { 100 } })
            {
                SCOPED_TRACE (testing::Message() << stages << " stages, " << channels << " channels, sub-blocks of " << blockSize);
                // fast takes splitChannels then gainChannels with side sections; twin takes plain
                // processChannels. Both are configured identically.
                ThreeBandsEqualizer fast, twin;
                for (auto* eq : { &fast, &twin })
                {
                    eq->numStages = stages;
                    eq->prepare (channels, rate);
                    eq->blockSize = blockSize;
                }

                BiquadCoefficients smoothing;
                smoothing.sampleRate = static_cast<float> (rate);
                // One set of lowpass taps at 100 Hz feeds all four side sections and their twins.
                smoothing.calculate (100.0f, -3.0f, 0.0f, BiquadFilterType::lowpass);
                const float taps[6] = { smoothing.b0, smoothing.b1, smoothing.b2, 1.0f, smoothing.a1, smoothing.a2 };
                // Every section and its twin start with zero memory.
                primitives::BiquadSection sections[4], twinSections[4];
                for (int k = 0; k < 4; ++k)
                {
                    sections[k].initialise (taps, nullptr);
                    twinSections[k].initialise (taps, nullptr);
                }

                std::mt19937 random (static_cast<unsigned> (seed++));
                std::uniform_real_distribution<float> unit (0.0f, 1.0f);
                for (int block = 0; block < 12; ++block)
                {
                    // One block in four is only 1 to 5 samples long; the rest run from 1 to 900.
                    const size_t n = block % 4 == 0 ? 1 + random() % 5 : 1 + random() % 900;
                    // block % 5 cycles the number of side sections through 0 to 4.
                    const size_t count = static_cast<size_t> (block % 5);
                    std::vector<float> signals[4], expectedSignals[4];
                    for (size_t k = 0; k < count; ++k)
                    {
                        signals[k] = filterReference::noise (n, static_cast<unsigned> (seed * 1000 + block * 4 + static_cast<int> (k)));
                        expectedSignals[k] = signals[k];
                        // The twins run alone, in place, to give the expected side signals.
                        twinSections[k].process (expectedSignals[k].data(), expectedSignals[k].data(), n);
                    }

                    std::vector<float> low[2], high[2], inputs[2];
                    ThreeBandsEqualizerParameters params[2];
                    for (int c = 0; c < channels; ++c)
                    {
                        inputs[c] = filterReference::noise (n, static_cast<unsigned> (seed * 77 + block * 2 + c));
                        low[c].resize (n);
                        high[c].resize (n);
                        float f = 100.0f + 400.0f * unit (random), g = 2000.0f + 8000.0f * unit (random);
                        for (size_t i = 0; i < n; ++i)
                        {
                            // The low crossover rises by a factor of 1.0005 per sample and the
                            // high one falls by 0.9995, so the design changes every sample.
                            low[c][i] = f = f * 1.0005f;
                            high[c][i] = g = g * 0.9995f;
                        }
                        const auto gain = ProcessBlockParameter::constant (-3.0f);
                        params[c] = { ProcessBlockParameter::fromBuffer (low[c].data()), ProcessBlockParameter::fromBuffer (high[c].data()),
                                      gain, gain, gain };
                    }

                    std::vector<float> bands[2][2][3], sums[2][2];
                    ThreeBandsEqualizerChannel split[2][2];
                    for (int which = 0; which < 2; ++which)
                        for (int c = 0; c < channels; ++c)
                        {
                            for (auto& band : bands[which][c])
                                band.assign (n, 0.0f);
                            sums[which][c].assign (n, 0.0f);
                            // Both splits read the same inputs but write separate outputs.
                            split[which][c] = { c, inputs[c].data(), bands[which][c][0].data(), bands[which][c][1].data(),
                                                bands[which][c][2].data(), sums[which][c].data(), &params[c] };
                        }

                    // Only the first count sections and buffers are set, and count tells the split
                    // how many to run.
                    primitives::SideSections side;
                    for (size_t k = 0; k < count; ++k)
                    {
                        side.sections[k] = &sections[k];
                        side.buffers[k] = signals[k].data();
                    }
                    side.count = count;
                    fast.splitChannels (split[0], channels, n, &side);
                    fast.gainChannels (split[0], channels, n);
                    twin.processChannels (split[1], channels, n);

                    for (size_t k = 0; k < count; ++k)
                    {
                        ASSERT_TRUE (sameBits (signals[k].data(), expectedSignals[k].data(), n)) << "block " << block << " signal " << k;
                        // The side sections' memory must match the twins' after each block, so
                        // their carry-over is checked across all twelve blocks.
                        ASSERT_EQ (sections[k].delay[0], twinSections[k].delay[0]);
                        ASSERT_EQ (sections[k].delay[1], twinSections[k].delay[1]);
                    }
                    for (int c = 0; c < channels; ++c)
                    {
                        for (int band = 0; band < 3; ++band)
                            ASSERT_TRUE (sameBits (bands[0][c][band].data(), bands[1][c][band].data(), n))
                                << "block " << block << " (" << n << " samples) channel " << c << " band " << band;
                        ASSERT_TRUE (sameBits (sums[0][c].data(), sums[1][c].data(), n)) << "block " << block << " channel " << c;
                    }
                }
            }
}
