/*
 * Checks the three-band equaliser and the decibel gain stage against reference filters and
 * closed-form levels. makeEqualizer prepares an equaliser the way the kernel does. run feeds it
 * one channel and copies out the output plus the low, mid and high band buffers, and sameSamples
 * compares results bit for bit. Band outputs are checked against separately run four-stage biquad
 * crossovers, analytic magnitude responses and per-band gain factors. Further tests cover
 * per-sample crossover buffers, channel separation, empty calls and re-preparation, and the Gain
 * tests pin the constant and per-sample precision rules and the processing of long calls.
 */
#include <gtest/gtest.h>

#include "engine/dsp/FilterReference.h"
#include "engine/dsp/Gain.h"
#include "engine/dsp/ThreeBandsEqualizer.h"

#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Fills every equaliser field with a constant parameter in the order low crossover Hz, high
// crossover Hz, then low, mid and high gain in dB; the gains default to 0 dB, so two arguments
// give a flat equaliser.
ThreeBandsEqualizerParameters constantBands (float lowHz, float highHz, float lowDb = 0.0f, float midDb = 0.0f, float highDb = 0.0f)
{
    return { ProcessBlockParameter::constant (lowHz), ProcessBlockParameter::constant (highHz),
             ProcessBlockParameter::constant (lowDb), ProcessBlockParameter::constant (midDb),
             ProcessBlockParameter::constant (highDb) };
}

// Set up as the kernel does: created, prepared, reset, 64-sample sub-blocks.
std::unique_ptr<ThreeBandsEqualizer> makeEqualizer (double sampleRate, int channels = 2)
{
    auto eq = std::make_unique<ThreeBandsEqualizer>();
    // prepare and reset run while blockSize is 4096, which matches the longest input any test
    // below hands to a single process call; blockSize drops to 64 only afterwards.
    eq->blockSize = 4096;
    eq->prepare (channels, sampleRate);
    eq->reset();
    eq->blockSize = 64;
    return eq;
}

struct Bands
{
    std::vector<float> output, low, mid, high;
};

// Processes a copy of the input in place on one channel, then copies input.size() samples out of
// each band buffer right after the call, so the returned Bands stay fixed whatever the equaliser
// does next.
Bands run (ThreeBandsEqualizer& eq, const std::vector<float>& input, const ThreeBandsEqualizerParameters& params, int channel = 0)
{
    Bands b;
    b.output = input;
    eq.process (b.output.data(), b.output.size(), channel, params);
    b.low.assign (eq.lowBand.get(), eq.lowBand.get() + input.size());
    b.mid.assign (eq.midBand.get(), eq.midBand.get() + input.size());
    b.high.assign (eq.highBand.get(), eq.highBand.get() + input.size());
    return b;
}

bool sameSamples (const std::vector<float>& a, const std::vector<float>& b)
{
    // Bit-exact comparison via memcmp: vectors of different length are unequal, and values that
    // compare equal as floats but differ in bits, such as 0.0 and -0.0, count as different.
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

// A crossover filter run on its own with the equaliser's settings.
std::vector<float> crossover (std::vector<float> signal, BiquadFilterType type, float hz, double sampleRate)
{
    BiquadFilter f;
    f.type = type;
    // Four cascaded stages and -1.8 as the second parameter, which the analytic test below
    // evaluates as Q = 10^(-1.8/20); the signal is taken by value, so the caller's vector is left
    // untouched.
    f.numStages = 4;
    f.prepare (1, sampleRate);
    f.process (signal.data(), signal.size(), 0,
               { ProcessBlockParameter::constant (hz), ProcessBlockParameter::constant (-1.8f), ProcessBlockParameter::constant (0.0f) });
    return signal;
}
} // namespace

TEST (ThreeBandsEqualizer, AtZeroDecibelsTheOutputIsTheSumOfTheBandsNotTheInput)
{
    auto eq = makeEqualizer (48000.0);
    const auto input = filterReference::noise (2048);
    const auto b = run (*eq, input, constantBands (300.0f, 3000.0f));

    std::vector<float> sum (input.size());
    double differenceFromInput = 0.0;
    for (size_t i = 0; i < input.size(); ++i)
    {
        // Summed with the grouping high + (low + mid); float addition is not associative, so a
        // different grouping could differ in the last bit and fail the memcmp comparison.
        sum[i] = b.high[i] + (b.low[i] + b.mid[i]);
        differenceFromInput = std::max (differenceFromInput, static_cast<double> (std::abs (b.output[i] - input[i])));
    }
    EXPECT_TRUE (sameSamples (b.output, sum));
    EXPECT_GT (differenceFromInput, 0.05); // the crossovers' phase shifts: not a copy of the input
}

TEST (ThreeBandsEqualizer, TheBandsAreTheCrossoverFiltersAtTheGivenRate)
{
    // Low = lowpass(low), mid = lowpass(high) of highpass(low), high = highpass(high), each
    // designed for the rate given to prepare (48000, not the 44100 it was created with).
    auto eq = makeEqualizer (48000.0);
    const auto input = filterReference::noise (1024);
    const auto b = run (*eq, input, constantBands (250.0f, 2500.0f));

    // Each band must match bit for bit, so the equaliser has to use the same stage count, Q and
    // filter order as crossover; the mid band is the highpass at the low edge followed by the
    // lowpass at the high edge.
    EXPECT_TRUE (sameSamples (b.low, crossover (input, BiquadFilterType::lowpass, 250.0f, 48000.0)));
    EXPECT_TRUE (sameSamples (b.mid, crossover (crossover (input, BiquadFilterType::highpass, 250.0f, 48000.0),
                                                BiquadFilterType::lowpass, 2500.0f, 48000.0)));
    EXPECT_TRUE (sameSamples (b.high, crossover (input, BiquadFilterType::highpass, 2500.0f, 48000.0)));
}

TEST (ThreeBandsEqualizer, EachToneLandsInItsOwnBandAtTheAnalyticLevel)
{
    const double fs = 48000.0, lowHz = 200.0, highHz = 4000.0;
    // Four bilinear sections at Q 10^(-1.8/20), evaluated in double.
    const auto crossoverGain = [fs] (double hz, double cutoff, bool lowpass)
    {
        const double K = std::tan (filterReference::pi * cutoff / fs), Q = std::pow (10.0, -1.8 / 20.0);
        const std::complex<double> s (0.0, std::tan (filterReference::pi * hz / fs));
        const auto section = (lowpass ? std::complex<double> (K * K) : s * s) / (s * s + K / Q * s + K * K);
        return std::pow (std::abs (section), 4.0);
    };

    struct Case
    {
        double hz;
        int band; // 0 low, 1 mid, 2 high
    };
    for (const Case c : { Case { 40.0, 0 }, Case { 1000.0, 1 }, Case { 12000.0, 2 } })
    {
        // The mid band's expected gain is the product of the low-edge highpass and the high-edge
        // lowpass, matching the cascade the equaliser runs.
        const double expected[3] = { crossoverGain (c.hz, lowHz, true),
                                     crossoverGain (c.hz, lowHz, false) * crossoverGain (c.hz, highHz, true),
                                     crossoverGain (c.hz, highHz, false) };
        // A fresh equaliser per tone, so no filter memory carries over from the previous case.
        auto eq = makeEqualizer (fs);
        const auto b = run (*eq, filterReference::sine (4096, c.hz, fs), constantBands ((float) lowHz, (float) highHz));
        // Settled, over a whole number of periods of every tone.
        const double level[3] = { filterReference::rms (b.low.data() + 1696, 2400),
                                  filterReference::rms (b.mid.data() + 1696, 2400),
                                  filterReference::rms (b.high.data() + 1696, 2400) };
        // toneRms takes filterReference::sine to have amplitude 0.5; the tone's own band must
        // match toneRms times the analytic gain within 1%, and each other band must stay below 1%
        // of toneRms.
        const double toneRms = 0.5 / std::sqrt (2.0);
        EXPECT_NEAR (level[c.band], toneRms * expected[c.band], toneRms * expected[c.band] * 0.01) << c.hz << " Hz";
        for (int other = 0; other < 3; ++other)
            EXPECT_TRUE (other == c.band || level[other] < toneRms * 0.01) << c.hz << " Hz in band " << other;
    }
}

TEST (ThreeBandsEqualizer, BandGainsScaleOnlyTheirBand)
{
    const auto input = filterReference::noise (1024);
    // The flat run at 0 dB on every band is the reference; each case gets a fresh equaliser, so
    // both start from the same reset state.
    auto flatEq = makeEqualizer (44100.0);
    const auto flat = run (*flatEq, input, constantBands (300.0f, 3000.0f));

    struct Case
    {
        float lowDb, midDb, highDb;
        double lowFactor, midFactor, highFactor;
    };
    // The factors are 10^(dB/20): -60 dB gives 0.001, 24 dB gives 15.848932 and 6 dB gives
    // 1.9952623; the third case changes two bands at once while the low band stays at unity.
    const Case cases[] = {
        { -60.0f, 0.0f, 0.0f, 0.001, 1.0, 1.0 },
        { 24.0f, 0.0f, 0.0f, 15.848932, 1.0, 1.0 },
        { 0.0f, -60.0f, 6.0f, 1.0, 0.001, 1.9952623 },
    };
    for (const auto& c : cases)
    {
        auto eq = makeEqualizer (44100.0);
        const auto gained = run (*eq, input, constantBands (300.0f, 3000.0f, c.lowDb, c.midDb, c.highDb));
        for (size_t i = 0; i < input.size(); ++i)
        {
            // A relative tolerance of 1e-6 scaled by the factor, plus 1e-9 absolute, so samples
            // near zero still get a nonzero bound.
            ASSERT_NEAR (gained.low[i], flat.low[i] * c.lowFactor, 1.0e-6 * c.lowFactor + 1.0e-9);
            ASSERT_NEAR (gained.mid[i], flat.mid[i] * c.midFactor, 1.0e-6 * c.midFactor + 1.0e-9);
            ASSERT_NEAR (gained.high[i], flat.high[i] * c.highFactor, 1.0e-6 * c.highFactor + 1.0e-9);
        }
    }
}

TEST (ThreeBandsEqualizer, MovingTheLowCrossoverChangesOnlyTheLowBandAndTheMidBandsLowerEdge)
{
    const auto input = filterReference::noise (2048);
    auto eqA = makeEqualizer (48000.0);
    auto eqB = makeEqualizer (48000.0);

    // Per-sample buffers as the kernel gives them: B's low crossover glides up, A's stays.
    std::vector<float> lowA (input.size(), 100.0f), lowB (input.size()), high (input.size(), 3000.0f);
    // B's low crossover rises by 0.025 Hz per sample, from 100 Hz to about 151 Hz at sample 2047,
    // while A's stays at 100 Hz; both share the 3000 Hz high crossover.
    for (size_t i = 0; i < input.size(); ++i)
        lowB[i] = 100.0f + 0.025f * static_cast<float> (i);
    // constantBands(0, 0) is used only for its constant 0 dB gains; both frequencies are replaced
    // by per-sample buffers below.
    auto paramsA = constantBands (0.0f, 0.0f);
    paramsA.lowFrequency = ProcessBlockParameter::fromBuffer (lowA.data());
    paramsA.highFrequency = ProcessBlockParameter::fromBuffer (high.data());
    auto paramsB = paramsA;
    paramsB.lowFrequency = ProcessBlockParameter::fromBuffer (lowB.data());

    const auto a = run (*eqA, input, paramsA);
    const auto b = run (*eqB, input, paramsB);
    // The high band depends only on the high crossover, so it must be identical; low and mid both
    // pass through the moving low crossover, so both must differ.
    EXPECT_TRUE (sameSamples (a.high, b.high));
    EXPECT_FALSE (sameSamples (a.low, b.low));
    EXPECT_FALSE (sameSamples (a.mid, b.mid));

    // The mid band's upper edge stays where it was: a tone at the high crossover, far above the
    // low one, comes through the mid band 7.2 dB down in both.
    auto toneA = makeEqualizer (48000.0), toneB = makeEqualizer (48000.0);
    const auto tone = filterReference::sine (2048, 3000.0, 48000.0);
    const auto ta = run (*toneA, tone, paramsA), tb = run (*toneB, tone, paramsB);
    // At its cutoff each lowpass section has magnitude Q = 10^(-1.8/20), so four sections give
    // 10^(-7.2/20); the low-edge highpass, at most about 151 Hz here, must leave the 3000 Hz tone
    // within the 1% tolerance.
    const double expected = 0.5 / std::sqrt (2.0) * std::pow (10.0, -7.2 / 20.0);
    // Measured over samples 1024 to 2047, after the filters settle; 1024 samples at 48 kHz hold
    // exactly 64 periods of 3000 Hz.
    EXPECT_NEAR (filterReference::rms (ta.mid.data() + 1024, 1024), expected, expected * 0.01);
    EXPECT_NEAR (filterReference::rms (tb.mid.data() + 1024, 1024), expected, expected * 0.01);
}

TEST (ThreeBandsEqualizer, ChannelsKeepSeparateFilterMemory)
{
    const auto left = filterReference::noise (512, 1), right = filterReference::noise (512, 2);
    auto eq = makeEqualizer (48000.0);
    const auto params = constantBands (300.0f, 3000.0f);

    auto l1 = left, r1 = right;
    // Channel 0 and channel 1 calls alternate in 256-sample halves; if channel 1 shared channel
    // 0's filter state, or a split call lost state, l1 would differ from the single 512-sample
    // mono run.
    eq->process (l1.data(), 256, 0, params);
    eq->process (r1.data(), 256, 1, params);
    eq->process (l1.data() + 256, 256, 0, params);
    eq->process (r1.data() + 256, 256, 1, params);

    auto mono = makeEqualizer (48000.0, 1);
    auto expected = left;
    mono->process (expected.data(), expected.size(), 0, params);
    EXPECT_TRUE (sameSamples (l1, expected));
}

TEST (ThreeBandsEqualizer, EmptyCallsDoNothingAndPrepareRestartsTheCrossovers)
{
    auto eq = makeEqualizer (48000.0);
    auto block = filterReference::noise (64);
    const auto before = block;
    // A zero-length call must leave the buffer exactly as it was.
    eq->process (block.data(), 0, 0, constantBands (300.0f, 3000.0f));
    EXPECT_TRUE (sameSamples (block, before));

    const auto first = run (*eq, before, constantBands (300.0f, 3000.0f));
    run (*eq, filterReference::noise (64, 5), constantBands (300.0f, 3000.0f));
    // After other noise has been processed, prepare must clear all filter memory, so the same
    // block gives the same output as the first run straight after makeEqualizer.
    eq->prepare (2, 48000.0);
    const auto again = run (*eq, before, constantBands (300.0f, 3000.0f));
    EXPECT_TRUE (sameSamples (first.output, again.output));

    ThreeBandsEqualizer unprepared;
    // An equaliser that was never prepared must leave the block unchanged; block still equals
    // before, because the zero-length call did not touch it.
    unprepared.process (block.data(), block.size(), 0, constantBands (300.0f, 3000.0f));
    EXPECT_TRUE (sameSamples (block, before));
}

//==============================================================================
TEST (Gain, ConstantAndPerSampleGainsFollowTheirPrecisionRules)
{
    Gain gain;
    std::vector<float> ones (4096, 1.0f);

    // Constant: one factor computed in double, rounded once.
    for (const float db : { -60.0f, -6.0f, 0.0f, 3.5f, 24.0f })
    {
        auto v = ones;
        gain.process (v.data(), v.size(), 0, GainParameters { ProcessBlockParameter::constant (db) });
        // 0.11512925 is ln(10)/20, so exp(dB × 0.11512925) = 10^(dB/20); the product and exp are
        // taken in double and converted to float once, and that exact float must land on the first
        // and last sample.
        const auto factor = static_cast<float> (std::exp (static_cast<double> (db) * 0.11512925));
        EXPECT_EQ (v[0], factor);
        EXPECT_EQ (v[4095], factor);
        EXPECT_NEAR (v[0], std::pow (10.0, db / 20.0), 1.0e-6 * std::pow (10.0, db / 20.0));
    }

    // Per sample: e^(gain * 0.11512925) in single precision for each sample.
    std::vector<float> decibels (4096);
    for (size_t i = 0; i < decibels.size(); ++i)
        decibels[i] = -60.0f + 84.0f * static_cast<float> (i) / 4095.0f;
    auto v = ones;
    gain.process (v.data(), v.size(), 1, GainParameters { ProcessBlockParameter::fromBuffer (decibels.data()) });
    for (size_t i = 0; i < v.size(); ++i)
        ASSERT_NEAR (v[i], std::exp (decibels[i] * 0.11512925f), 2.5e-7 * v[i]) << i;
    EXPECT_NEAR (v[0], 0.001, 1.0e-8);
    EXPECT_NEAR (v[4095], 15.848932, 1.0e-4);
}

TEST (Gain, ASettledGainBufferGivesExactlyThePerSampleResult)
{
    // One value throughout (a finished ramp) against the same values with the last one changed,
    // which has to take the per-sample path.
    Gain gain;
    const auto input = filterReference::noise (4096);
    for (const float db : { -60.0f, -7.3f, 0.0f, 11.1f, 24.0f })
    {
        std::vector<float> settled (4096, db), almost (4096, db);
        almost.back() = db + 1.0f;
        auto a = input, b = input;
        gain.process (a.data(), a.size(), 0, GainParameters { ProcessBlockParameter::fromBuffer (settled.data()) });
        gain.process (b.data(), b.size(), 0, GainParameters { ProcessBlockParameter::fromBuffer (almost.data()) });
        // Only the first 4095 samples are compared, because the last one differs on purpose: a
        // buffer holding one value throughout must give, bit for bit, what the per-sample path
        // gives for those samples.
        EXPECT_EQ (std::memcmp (a.data(), b.data(), 4095 * sizeof (float)), 0) << db << " dB";
    }
}

TEST (Gain, LongerCallsThanItsWorkBufferAreProcessedInPieces)
{
    Gain gain;
    // 5000 samples, longer than the work buffer per the test name; both the first and the last
    // sample must get 6 dB (1.9952623), so every piece has to be processed.
    std::vector<float> decibels (5000, 6.0f), v (5000, 1.0f);
    gain.process (v.data(), v.size(), 0, GainParameters { ProcessBlockParameter::fromBuffer (decibels.data()) });
    EXPECT_NEAR (v.front(), 1.9952623, 1.0e-6);
    EXPECT_NEAR (v.back(), 1.9952623, 1.0e-6);
}
