/*
 * Unit tests of the kernel through KernelHarness, which prepares and resets the kernel, wires
 * 4096-sample output tables and drives one block as three process calls in bus order. The tests
 * cover bus routing and mutes, the timing of mute and gain ramps, clipping of the modulated
 * crossovers, LFO-to-LFO modulation, the meters, discrete settings kept across a second prepare,
 * the hook table, constraints on random values, and null outputs with empty blocks.
 */
#include "engine/kernel/EQ3DSPKernel.h"
#include "engine/parameters/Parameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Parameter ids of the equaliser list.
enum
{
    lowFrequency = 0, highFrequency = 1, gainLow = 2, gainMid = 3, gainHigh = 4,
    outputLow = 5, outputMid = 6, outputHigh = 7, muteLow = 8, muteMid = 9, muteHigh = 10,
    lfoASyncMode = 11, lfoAFreeRate = 12, lfoASyncRate = 13, lfoAOffset = 14, lfoAPhase = 15,
    lfoAAmount = 16, lfoADestination = 17, lfoAType = 18, lfoAMeter = 19,
    lfoBSyncMode = 20, lfoBFreeRate = 21, lfoBAmount = 25, lfoBDestination = 26, lfoBType = 27
};

// Drives the kernel exactly as the processor does: three calls per block, bus 0 first.
struct KernelHarness
{
    // prepare and reset come before the tables are wired in. Blocks may not exceed the 4096-sample
    // buffers.
    explicit KernelHarness (double sampleRate = 44100.0, int channels = 2)
    {
        kernel.prepare (channels, sampleRate);
        kernel.reset();
        for (auto& b : buffers)
            b.assign (4096, 0.0f);
        for (int bus = 0; bus < 3; ++bus)
            for (int c = 0; c < 2; ++c)
                tables[bus][c] = buffers[static_cast<size_t> (bus * 2 + c)].data();
        for (int c = 0; c < 2; ++c)
            inputTable[c] = input[c].data();
        kernel.inputChannels = { inputTable };
        kernel.outputChannels = { tables[0], tables[1], tables[2] };
    }

    // Both channels get the same function, evaluated at absolute index startIndex + i.
    void setInput (float (*signal) (int channel, int index), int n, int startIndex = 0)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                input[c][static_cast<size_t> (i)] = signal (c, startIndex + i);
    }

    // Bus 0 comes first; the ramp test shows that only the bus-0 call moves a ramp.
    void block (size_t n)
    {
        for (int bus = 0; bus < 3; ++bus)
            kernel.process (n, 0, bus);
    }

    // Puts a parameter at a value at once (no ramp), as a preset load after prepare would not.
    void jump (int id, float value) { kernel.setParameter (id, value, 0); }

    // Uses the same bus-major layout as tables: bus * 2 + channel.
    const float* out (int bus, int channel) const { return buffers[static_cast<size_t> (bus * 2 + channel)].data(); }

    EQ3DSPKernel kernel;
    std::vector<float> input[2] = { std::vector<float> (4096), std::vector<float> (4096) };
    std::vector<float> buffers[6];
    float* tables[3][2] {};
    float* inputTable[2] {};
};

// Two sines, with the channel adding 1 radian to the slow one's phase so the channels differ.
float testSignal (int channel, int i) { return 0.5f * std::sin (0.021f * static_cast<float> (i) + static_cast<float> (channel)) + 0.2f * std::sin (0.5f * static_cast<float> (i)); }

// Largest absolute value; returns 0 when n is 0.
float peak (const float* x, size_t n)
{
    float m = 0.0f;
    for (size_t i = 0; i < n; ++i)
        m = std::max (m, std::abs (x[i]));
    return m;
}
} // namespace

TEST (EQ3DSPKernel, RoutingAndMutesPerBus)
{
    KernelHarness h;
    h.setInput (testSignal, 512);

    // Defaults: everything on the main output, auxiliaries silent.
    h.block (512);
    // With the default settings only bus 0 carries sound.
    EXPECT_GT (peak (h.out (0, 0), 512), 0.1f);
    EXPECT_EQ (peak (h.out (1, 0), 512), 0.0f);
    EXPECT_EQ (peak (h.out (2, 1), 512), 0.0f);

    // High band to bus 2 and muted: bus 2 still carries it; mutes act on bus 0 only.
    h.jump (outputHigh, 2.0f);
    h.jump (muteHigh, 1.0f);
    h.block (512);
    for (int c = 0; c < 2; ++c)
    {
        const float* high = h.kernel.bandBuffers[static_cast<size_t> (c * 3 + 2)].get();
        const float* low = h.kernel.bandBuffers[static_cast<size_t> (c * 3 + 0)].get();
        const float* mid = h.kernel.bandBuffers[static_cast<size_t> (c * 3 + 1)].get();
        for (int i = 0; i < 512; ++i)
        {
            // Bus 2 must equal the band exactly, while bus 0 is a sum of two bands and is compared
            // with float tolerance.
            ASSERT_EQ (h.out (2, c)[i], high[i]);
            ASSERT_FLOAT_EQ (h.out (0, c)[i], low[i] + mid[i]);
            ASSERT_EQ (h.out (1, c)[i], 0.0f);
        }
    }
}

TEST (EQ3DSPKernel, MuteFadesOverTheRampLengthWhateverTheBlockSize)
{
    for (size_t blockSize : { size_t (64), size_t (100), size_t (1024) })
    {
        KernelHarness h (44100.0);
        // A DC input of 1 settles into the low band during the pre-roll.
        h.setInput ([] (int, int) { return 1.0f; }, 4096);
        h.jump (outputMid, 1.0f); // only the low band on bus 0
        h.jump (outputHigh, 1.0f);
        for (int preRoll = 0; preRoll < 4; ++preRoll)
            h.block (4096); // the low band settles on the DC input

        // The low band's level on bus 0 is out / lowBand = 1 - mute, falling by 1/881 per sample.
        h.kernel.setParameter (muteLow, 1.0f, h.kernel.rampLength);
        size_t done = 0;
        std::vector<float> level;
        while (done < 1200)
        {
            h.block (blockSize);
            const float* low = h.kernel.bandBuffers[0].get();
            for (size_t i = 0; i < blockSize; ++i)
                level.push_back (std::abs (low[i]) > 0.5f ? h.out (0, 0)[i] / low[i] : std::nanf (""));
            done += blockSize;
        }
        // The checkpoints lie on the line; at sample 440, for example, the level should be 1 -
        // 440/881 ≈ 0.5006.
        for (size_t i : { size_t (10), size_t (440), size_t (880) })
        {
            ASSERT_FALSE (std::isnan (level[i])) << "the low band carries the DC input";
            EXPECT_NEAR (level[i], 1.0f - static_cast<float> (i) / 881.0f, 2.0e-3f) << "block " << blockSize << " sample " << i;
        }
        // From sample 881 on the mute is complete and the level is exactly 0, whatever the block
        // size.
        for (size_t i = 881; i < 1200; ++i)
        {
            ASSERT_FALSE (std::isnan (level[i]));
            ASSERT_EQ (level[i], 0.0f) << "block " << blockSize << " sample " << i;
        }
    }
}

TEST (EQ3DSPKernel, RampsAdvanceOncePerHostBlock)
{
    KernelHarness h (44100.0);
    h.kernel.setParameter (gainLow, -12.0f, h.kernel.rampLength);

    h.block (512);
    const float* gain = h.kernel.getParameterBuffer (gainLow);
    EXPECT_NEAR (gain[511], -12.0f * 511.0f / 881.0f, 1.0e-4f); // about -6.96 dB

    // The auxiliary calls of the same block must not move the ramp.
    h.kernel.process (512, 0, 1);
    h.kernel.process (512, 0, 2);
    h.block (512);
    // The second bus-0 block starts 512 ramp steps in. Sample 368 is step 880, and sample 369
    // reaches step 881, which is exactly -12.
    EXPECT_NEAR (gain[0], -12.0f * 512.0f / 881.0f, 1.0e-4f);
    EXPECT_NEAR (gain[368], -12.0f * 880.0f / 881.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (gain[369], -12.0f);
}

TEST (EQ3DSPKernel, CrossoversStayWithinTwentyHzAndTheRateLimit)
{
    struct Case { double rate; float fmax; };
    // fmax = trunc(min(18000, rate / 2.1)): 22050 gives 10500, 32000 gives 15238.09 and so 15238,
    // and 48000 gives 22857, capped to 18000.
    for (const auto& c : { Case { 22050.0, 10500.0f }, Case { 32000.0, 15238.0f }, Case { 48000.0, 18000.0f } })
    {
        KernelHarness h (c.rate);
        h.setInput (testSignal, 512);
        h.jump (highFrequency, 18000.0f);
        h.jump (lowFrequency, 50.0f);
        h.jump (lfoAAmount, 100.0f);
        h.jump (lfoADestination, 1.0f); // HighFreq, +-30 semitones
        h.jump (lfoASyncMode, 1.0f);
        h.jump (lfoAFreeRate, 10.0f);
        h.jump (lfoBAmount, 100.0f);
        h.jump (lfoBDestination, 2.0f); // LowFreq
        h.jump (lfoBSyncMode, 1.0f);
        h.jump (lfoBFreeRate, 7.0f);

        float highest = 0.0f, lowest = 1.0e9f;
        for (int block = 0; block < 40; ++block)
        {
            h.block (512);
            // The kernel's work buffers hold this block's crossovers in Hz after the bus-0 call,
            // where the equaliser reads them: at the start of each 64-sample sub-block.
            for (int i = 0; i < 512; i += 64)
            {
                highest = std::max (highest, h.kernel.highFrequencyBuffer[static_cast<size_t> (i)]);
                lowest = std::min (lowest, h.kernel.lowFrequencyBuffer[static_cast<size_t> (i)]);
            }
        }
        // The exact comparisons pass only if full-depth modulation drives each crossover into its
        // clip.
        EXPECT_EQ (highest, c.fmax) << c.rate;
        EXPECT_EQ (lowest, 20.0f) << c.rate;
    }
}

TEST (EQ3DSPKernel, LfoAOnLfoBsRateRunsWithoutStereoPhase)
{
    KernelHarness h (48000.0);
    h.jump (lfoAAmount, 100.0f);
    h.jump (lfoAPhase, 90.0f);
    h.jump (lfoASyncMode, 1.0f);
    h.jump (lfoAFreeRate, 3.0f);
    h.jump (lfoADestination, 6.0f); // Lfo2FreeRate
    for (int block = 0; block < 10; ++block)
    {
        h.block (256);
        // Channel 0 and 1 of LFO A (scaled to +-100) agree (the zero phase still passes through one wrap, so
        // only rounding separates them): no stereo phase.
        for (int i = 0; i < 256; ++i)
            ASSERT_NEAR (h.kernel.lfoOutputs[0][static_cast<size_t> (i)], h.kernel.lfoOutputs[2][static_cast<size_t> (i)], 0.01f);
    }

    // With another destination the same phase splits the channels.
    h.jump (lfoADestination, 3.0f);
    // The 90-degree phase now applies; by sample 100 the channels must differ.
    h.block (256);
    EXPECT_NE (h.kernel.lfoOutputs[0][100], h.kernel.lfoOutputs[2][100]);
}

TEST (EQ3DSPKernel, LfoAOnLfoBsAmountSwingsItBetweenZeroAndFifty)
{
    KernelHarness h (48000.0);
    h.jump (lfoAAmount, 100.0f);
    h.jump (lfoASyncMode, 1.0f);
    h.jump (lfoAFreeRate, 1.0f); // a slow sine passes the 100 Hz smoother at full level
    h.jump (lfoADestination, 7.0f); // Lfo2Amount
    h.jump (lfoBAmount, 0.0f);

    // 200 blocks of 480 samples at 48000 Hz make two seconds, so the 1 Hz LFO completes two
    // cycles.
    float lo = 1.0e9f, hi = -1.0e9f;
    for (int block = 0; block < 200; ++block)
    {
        h.block (480);
        for (int i = 0; i < 480; ++i)
        {
            lo = std::min (lo, h.kernel.lfo2AmountBuffer[static_cast<size_t> (i)]);
            hi = std::max (hi, h.kernel.lfo2AmountBuffer[static_cast<size_t> (i)]);
        }
    }
    EXPECT_EQ (lo, 0.0f); // the negative half is clipped to 0
    EXPECT_NEAR (hi, 50.0f, 0.1f);
}

TEST (EQ3DSPKernel, MeterShowsTheFirstScaledSampleOfEachChannel)
{
    KernelHarness h (48000.0);
    h.jump (lfoAAmount, 60.0f);
    h.jump (lfoASyncMode, 1.0f);
    h.jump (lfoAFreeRate, 2.0f);
    h.jump (lfoAPhase, 45.0f);
    for (int block = 0; block < 5; ++block)
    {
        h.block (300);
        for (int c = 0; c < 2; ++c)
            EXPECT_FLOAT_EQ (h.kernel.displayValues[lfoAMeter][c].load(), h.kernel.lfoOutputs[static_cast<size_t> (c * 2)][0] / 100.0f);
    }
}

TEST (EQ3DSPKernel, DiscreteSettingsSurviveAnotherPreparation)
{
    KernelHarness h (44100.0);
    h.jump (lfoAType, 3.0f);
    h.jump (lfoBType, 5.0f);
    h.jump (outputMid, 2.0f);
    h.kernel.prepare (2, 96000.0);
    h.kernel.reset();
    // Type values 3 and 5 map to rampDown and randomSampleAndHold, and they must hold through
    // prepare and reset.
    EXPECT_EQ (h.kernel.lfos[0]->shape.load(), LfoShape::rampDown);
    EXPECT_EQ (h.kernel.lfos[1]->shape.load(), LfoShape::randomSampleAndHold);
    EXPECT_EQ (h.kernel.bandBus[1].load(), 2);
    // rampLength is recomputed for the new rate: 1919 samples at 96000 Hz, against 881 at 44100
    // Hz.
    EXPECT_EQ (h.kernel.rampLength, 1919u);
}

TEST (EQ3DSPKernel, DiscreteHookTable)
{
    KernelHarness h;
    // Sync-rate index 10 maps to a multiplier of 0.25 and index 8 to one third. Sync mode 0 means
    // synced. Destination 4.6 rounds to 5. outputLow 1 routes the low band to bus 1.
    h.kernel.discreteParameterChanged (lfoASyncRate, 10.0f);
    EXPECT_FLOAT_EQ (h.kernel.lfos[0]->syncMultiplier.load(), 0.25f);
    h.kernel.discreteParameterChanged (lfoASyncRate, 8.0f);
    EXPECT_FLOAT_EQ (h.kernel.lfos[0]->syncMultiplier.load(), 0.333333f);
    h.kernel.discreteParameterChanged (lfoASyncMode, 0.0f);
    EXPECT_TRUE (h.kernel.lfos[0]->synced.load());
    h.kernel.discreteParameterChanged (lfoBSyncMode, 1.0f);
    EXPECT_FALSE (h.kernel.lfos[1]->synced.load());
    h.kernel.discreteParameterChanged (lfoBDestination, 4.6f);
    EXPECT_EQ (h.kernel.destinationIndex[1].load(), 5);
    h.kernel.discreteParameterChanged (outputLow, 1.0f);
    EXPECT_EQ (h.kernel.bandBus[0].load(), 1);
}

TEST (EQ3DSPKernel, RandomValuesAreConstrained)
{
    KernelHarness h;
    for (int i = 0; i < 200; ++i)
    {
        // Any input is constrained into [50, 500] for the low crossover and [2000, 18000] for the
        // high one.
        const float low = h.kernel.constrainRandomValue ({}, lowFrequency, 9000.0f);
        EXPECT_GE (low, 50.0f);
        EXPECT_LE (low, 500.0f);
        const float high = h.kernel.constrainRandomValue ({}, highFrequency, 30.0f);
        EXPECT_GE (high, 2000.0f);
        EXPECT_LE (high, 18000.0f);
    }
    // Gains are limited to [-60, 0], so 12 becomes 0 and -70 becomes -60; LFO A's amount passes
    // through unchanged.
    EXPECT_EQ (h.kernel.constrainRandomValue ({}, gainMid, 12.0f), 0.0f);
    EXPECT_EQ (h.kernel.constrainRandomValue ({}, gainMid, -70.0f), -60.0f);
    EXPECT_EQ (h.kernel.constrainRandomValue ({}, lfoAAmount, 42.0f), 42.0f);

    for (int round = 0; round < 50; ++round)
        for (const auto& [parameter, value] : h.kernel.randomize())
        {
            EXPECT_GE (value, parameter->min) << parameter->name;
            EXPECT_LE (value, parameter->max) << parameter->name;
            if (parameter->id == gainLow || parameter->id == gainMid || parameter->id == gainHigh)
            {
                EXPECT_LE (value, 0.0f);
            }
        }
}

TEST (EQ3DSPKernel, NullOutputsAndEmptyCallsAreSkipped)
{
    KernelHarness h;
    h.setInput (testSignal, 512);
    h.tables[1][1] = nullptr;
    h.tables[0][0] = nullptr;
    // The output tables are assigned again after the pointers are nulled.
    h.kernel.outputChannels = { h.tables[0], h.tables[1], h.tables[2] };
    h.jump (outputLow, 1.0f);
    // A zero-length block must be harmless. After it, the remaining outputs still carry sound,
    // including the low band routed to bus 1.
    h.block (0);
    h.block (512);
    EXPECT_GT (peak (h.out (0, 1), 512), 0.0f);
    EXPECT_GT (peak (h.out (1, 0), 512), 0.0f);
}
