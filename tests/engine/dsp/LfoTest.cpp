#include <gtest/gtest.h>

#include "engine/dsp/Lfo.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// Expected values are computed here in double precision from the shape definitions, never
// through the Lfo's own code.
namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double sampleRate = 48000.0;

const LfoShape allShapes[] = { LfoShape::sine, LfoShape::triangle, LfoShape::rampUp,
                               LfoShape::rampDown, LfoShape::square };

std::string shapeName (LfoShape s)
{
    switch (s)
    {
        case LfoShape::sine: return "sine";
        case LfoShape::triangle: return "triangle";
        case LfoShape::rampUp: return "rampUp";
        case LfoShape::rampDown: return "rampDown";
        case LfoShape::square: return "square";
        case LfoShape::randomSampleAndHold: return "random";
    }
    return "?";
}

double fraction (double v) { return v - std::floor (v); }

// Synced shapes by their place u (0..1) in the period: the triangle starts at 0 and rises.
double syncedShapeValue (LfoShape s, double u)
{
    switch (s)
    {
        case LfoShape::sine: return std::sin (2.0 * pi * u);
        case LfoShape::triangle:
        {
            double t = fraction (u + 0.25);
            if (t > 0.5)
                t = 1.0 - t;
            return 4.0 * t - 1.0;
        }
        case LfoShape::rampUp: return 2.0 * u - 1.0;
        case LfoShape::rampDown: return 1.0 - 2.0 * u;
        case LfoShape::square: return u <= 0.5 ? 1.0 : -1.0;
        default: return 0.0;
    }
}

// Free shapes by their phase v (0..1): the triangle starts at -1.
double freeShapeValue (LfoShape s, double v)
{
    switch (s)
    {
        case LfoShape::sine: return std::sin (2.0 * pi * v);
        case LfoShape::triangle: return 4.0 * std::min (v, 1.0 - v) - 1.0;
        case LfoShape::rampUp: return 2.0 * v - 1.0;
        case LfoShape::rampDown: return 1.0 - 2.0 * v;
        case LfoShape::square: return v > 0.5 ? -1.0 : 1.0;
        default: return 0.0;
    }
}

// Ramps and square jump; samples this close to a jump are not compared.
bool nearJump (LfoShape s, double u)
{
    const double distanceToWrap = std::min (u, 1.0 - u);
    if (s == LfoShape::rampUp || s == LfoShape::rampDown)
        return distanceToWrap < 1.0e-3;
    if (s == LfoShape::square)
        return distanceToWrap < 1.0e-3 || std::abs (u - 0.5) < 1.0e-3;
    return false;
}

struct LfoTest : ::testing::Test
{
    LfoTest()
    {
        lfo.prepare (2, sampleRate);
        lfo.smoothingEnabled = false;
        lfo.bpm = 120.0f;
    }

    void setSynced (float multiplier, bool playing = true)
    {
        lfo.synced = true;
        lfo.isPlaying = playing;
        lfo.syncMultiplier = multiplier;
    }

    // Renders both channels of one block, channel 0 first, as the kernel does.
    void renderStereo (size_t n, const LfoParameters& params)
    {
        left.assign (n, 0.0f);
        right.assign (n, 0.0f);
        lfo.render (left.data(), n, 0, params);
        lfo.render (right.data(), n, 1, params);
    }

    RandomGenerator rng { 1234 };
    Lfo lfo { rng };
    std::vector<float> left, right;
};

// Quarter notes per sample at 120 bpm and 48 kHz.
constexpr double beatsPerSample = 2.0 / sampleRate;
} // namespace

TEST (LfoShapeMapping, UnknownValuesBecomeSine)
{
    EXPECT_EQ (toLfoShape (1), LfoShape::triangle);
    EXPECT_EQ (toLfoShape (4), LfoShape::square);
    EXPECT_EQ (toLfoShape (5), LfoShape::randomSampleAndHold);
    EXPECT_EQ (toLfoShape (0), LfoShape::sine);
    EXPECT_EQ (toLfoShape (6), LfoShape::sine);
    EXPECT_EQ (toLfoShape (-1), LfoShape::sine);
}

TEST_F (LfoTest, SyncedQuarterNoteShapesAtKnownPositions)
{
    // "1/4" at 120 bpm: one period per quarter note.
    setSynced (0.25f);

    struct Case
    {
        double ppq;
        LfoShape shape;
        float expected;
    };
    const Case cases[] = {
        { 0.5, LfoShape::sine, 0.0f },      { 0.5, LfoShape::triangle, 0.0f }, { 0.5, LfoShape::rampUp, 0.0f },
        { 0.5, LfoShape::rampDown, 0.0f },  { 0.5, LfoShape::square, 1.0f },   { 0.25, LfoShape::sine, 1.0f },
        { 0.25, LfoShape::triangle, 1.0f }, { 0.25, LfoShape::rampUp, -0.5f }, { 0.25, LfoShape::rampDown, 0.5f },
        { 0.75, LfoShape::sine, -1.0f },    { 0.75, LfoShape::triangle, -1.0f }, { 0.75, LfoShape::rampUp, 0.5f },
        { 0.75, LfoShape::square, -1.0f },  { 0.0, LfoShape::triangle, 0.0f }, { 0.0, LfoShape::rampUp, -1.0f },
        { 7.25, LfoShape::sine, 1.0f },     { 7.25, LfoShape::rampDown, 0.5f },
    };

    for (const auto& c : cases)
    {
        lfo.shape = c.shape;
        lfo.ppqPosition = c.ppq;
        float out[8] = {};
        lfo.render (out, 8, 0, {});
        EXPECT_NEAR (out[0], c.expected, 1.0e-6) << shapeName (c.shape) << " at " << c.ppq;
    }
}

TEST_F (LfoTest, SyncedShapesFollowTheSongPositionAcrossBlocks)
{
    setSynced (0.25f);

    for (const auto s : allShapes)
    {
        lfo.shape = s;
        const size_t blockSize = 512;
        // 1.5 periods from position 0.5, advanced block by block like the kernel does.
        for (size_t start = 0; start < 36000; start += blockSize)
        {
            const double ppq = 0.5 + static_cast<double> (start) * beatsPerSample;
            lfo.ppqPosition = ppq;
            std::vector<float> out (blockSize);
            lfo.render (out.data(), blockSize, 0, {});

            for (size_t i = 0; i < blockSize; ++i)
            {
                const double u = fraction (ppq + static_cast<double> (i) * beatsPerSample);
                if (nearJump (s, u))
                    continue;
                ASSERT_NEAR (out[i], syncedShapeValue (s, u), 1.0e-5) << shapeName (s) << " sample " << start + i;
            }
        }
    }
}

TEST_F (LfoTest, FreeShapesAtOneHertz)
{
    const std::vector<float> rate (4096, 1.0f);
    LfoParameters params;
    params.rate = rate.data();

    for (const auto s : allShapes)
    {
        lfo.prepare (2, sampleRate); // phase back to 0
        lfo.shape = s;

        // A little over one period in uneven blocks; the phase carries across them.
        const size_t blockSizes[] = { 4096, 1000, 37, 4096, 512 };
        size_t total = 0;
        while (total < 52000)
        {
            for (const size_t n : blockSizes)
            {
                std::vector<float> out (n);
                lfo.render (out.data(), n, 0, params);
                for (size_t i = 0; i < n; ++i)
                {
                    const double v = fraction (static_cast<double> (total + i) / sampleRate);
                    if (nearJump (s, v))
                        continue;
                    ASSERT_NEAR (out[i], freeShapeValue (s, v), 1.0e-4) << shapeName (s) << " sample " << total + i;
                }
                total += n;
            }
        }
    }
}

TEST_F (LfoTest, FreePhaseAdvancesByRateOverSampleRate)
{
    const std::vector<float> rate (4096, 1.0f);
    LfoParameters params;
    params.rate = rate.data();
    std::vector<float> out (4096);

    lfo.render (out.data(), 3000, 0, params);
    EXPECT_NEAR (lfo.freePhase, 3000.0 / sampleRate, 1.0e-6);

    for (int block = 0; block < 15; ++block)
        lfo.render (out.data(), 3000, 0, params);
    // 48000 samples: exactly one cycle, so the phase is back at 0 (or just below 1).
    EXPECT_NEAR (std::min (lfo.freePhase, 1.0f - lfo.freePhase), 0.0, 1.0e-5);
}

TEST_F (LfoTest, FreeRateIsClampedToItsRange)
{
    struct Case
    {
        float requested;
        double effective;
    };
    const Case cases[] = { { 0.0f, 0.01 }, { -5.0f, 0.01 }, { 0.001f, 0.01 }, { 200.0f, 80.0 }, { 80.0f, 80.0 }, { 7.0f, 7.0 } };

    for (const auto& c : cases)
    {
        RandomGenerator otherRng;
        Lfo reference (otherRng);
        reference.prepare (2, sampleRate);
        lfo.prepare (2, sampleRate);
        lfo.shape = LfoShape::rampUp;
        reference.shape = LfoShape::rampUp;

        const std::vector<float> requested (1000, c.requested);
        const std::vector<float> effective (1000, static_cast<float> (c.effective));
        LfoParameters params, referenceParams;
        params.rate = requested.data();
        referenceParams.rate = effective.data();

        std::vector<float> out (1000), expected (1000);
        lfo.render (out.data(), 1000, 0, params);
        reference.render (expected.data(), 1000, 0, referenceParams);

        EXPECT_EQ (out, expected) << "rate " << c.requested;
        EXPECT_NEAR (lfo.freePhase, fraction (c.effective * 1000.0 / sampleRate), 1.0e-5) << "rate " << c.requested;
    }
}

TEST_F (LfoTest, SmootherIsA100HzLowpassWithUnityGain)
{
    // A free square at the lowest rate stays at +1 for 50 s: a unit step into the smoother.
    lfo.shape = LfoShape::square;
    lfo.smoothingEnabled = true;
    const std::vector<float> rate (4096, 0.0f);
    LfoParameters params;
    params.rate = rate.data();

    // Reference: the bilinear-transform lowpass at 100 Hz with Q = 10^(-3/20), in double.
    const double k = std::tan (pi * 100.0 / sampleRate);
    const double q = std::pow (10.0, -3.0 / 20.0);
    const double norm = 1.0 / (1.0 + k / q + k * k);
    const double b0 = k * k * norm, b1 = 2.0 * b0, b2 = b0;
    const double a1 = 2.0 * (k * k - 1.0) * norm, a2 = (1.0 - k / q + k * k) * norm;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    size_t sample = 0;
    for (int block = 0; block < 4; ++block)
    {
        renderStereo (1200, params);
        for (size_t i = 0; i < 1200; ++i, ++sample)
        {
            const double y = b0 * 1.0 + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = 1.0;
            y2 = y1;
            y1 = y;
            // Single-precision coefficients alone account for about 1.3e-4; a 1 Hz or 0.1 dB error in
            // the design would show as 5e-3 or more.
            ASSERT_NEAR (left[i], y, 5.0e-4) << "sample " << sample;
            ASSERT_NEAR (right[i], y, 5.0e-4) << "sample " << sample; // each channel has its own memory
        }
    }

    // Settled after 100 ms at the DC gain of 1; the first samples show the slow rise.
    EXPECT_NEAR (left.back(), 1.0f, 1.0e-3);
    EXPECT_NEAR (right.back(), 1.0f, 1.0e-3);
}

TEST_F (LfoTest, StereoPhaseDirectionDependsOnMode)
{
    // Synced: the channel chosen by the sign lags by |p| periods. Free: positive p puts channel 1
    // ahead, negative p puts channel 0 behind.
    lfo.shape = LfoShape::sine;
    const std::vector<float> rate (4096, 1.0f);

    for (const bool isSynced : { true, false })
    {
        for (const float p : { 0.25f, -0.25f, 0.5f })
        {
            lfo.prepare (2, sampleRate);
            lfo.synced = isSynced;
            lfo.isPlaying = true;
            lfo.syncMultiplier = 0.25f;
            lfo.ppqPosition = 0.5;

            const std::vector<float> phase (4096, p);
            LfoParameters params;
            params.rate = rate.data();
            params.phase = phase.data();
            renderStereo (4096, params);

            for (size_t i = 0; i < 4096; i += 7)
            {
                double u0, u1;
                if (isSynced)
                {
                    const double x = 0.5 + static_cast<double> (i) * beatsPerSample;
                    u0 = fraction (x + (p < 0.0f ? p : 0.0));
                    u1 = fraction (x - (p >= 0.0f ? p : 0.0));
                }
                else
                {
                    const double v = static_cast<double> (i) / sampleRate;
                    u0 = fraction (v + (p < 0.0f ? p : 0.0));
                    u1 = fraction (v + (p >= 0.0f ? p : 0.0));
                }
                const std::string where = std::string (isSynced ? "synced" : "free") + " p " + std::to_string (p) + " sample " + std::to_string (i);
                ASSERT_NEAR (left[i], std::sin (2.0 * pi * u0), 1.0e-5) << where;
                ASSERT_NEAR (right[i], std::sin (2.0 * pi * u1), 1.0e-5) << where;
            }
        }
    }

    // The headline case, by value: synced at position 0.5 with p = 0.25, channel 1 reads the
    // sine a quarter period earlier (its peak); free at phase 0, channel 1 reads a quarter later.
    lfo.prepare (2, sampleRate);
    const std::vector<float> quarter (16, 0.25f);
    LfoParameters params;
    params.rate = rate.data();
    params.phase = quarter.data();
    lfo.synced = true;
    renderStereo (16, params);
    EXPECT_NEAR (left[0], 0.0f, 1.0e-6);
    EXPECT_NEAR (right[0], 1.0f, 1.0e-6);
    lfo.synced = false;
    renderStereo (16, params);
    EXPECT_NEAR (left[0], 0.0f, 1.0e-6);
    EXPECT_NEAR (right[0], 1.0f, 1.0e-6);
}

TEST_F (LfoTest, SyncedOffsetShiftsThePhaseAndFreeModeIgnoresIt)
{
    lfo.shape = LfoShape::rampUp;
    setSynced (0.25f);
    lfo.ppqPosition = 0.0;
    const std::vector<float> offset (64, 25.0f); // a quarter period
    LfoParameters params;
    params.offset = offset.data();

    float out[64];
    lfo.render (out, 64, 0, params);
    EXPECT_NEAR (out[0], -0.5f, 1.0e-6);

    lfo.synced = false;
    const std::vector<float> rate (64, 1.0f);
    params.rate = rate.data();
    lfo.render (out, 64, 0, params);
    EXPECT_NEAR (out[0], -1.0f, 1.0e-6);
}

TEST_F (LfoTest, LevelBufferScalesInPercent)
{
    lfo.shape = LfoShape::square; // +1 at the start of a free period
    const std::vector<float> rate (32, 1.0f);
    std::vector<float> level (32);
    for (size_t i = 0; i < level.size(); ++i)
        level[i] = static_cast<float> (i) * 3.0f;
    LfoParameters params;
    params.rate = rate.data();
    params.level = level.data();

    float out[32];
    lfo.render (out, 32, 0, params);
    for (size_t i = 0; i < 32; ++i)
        EXPECT_NEAR (out[i], level[i] / 100.0f, 1.0e-6);
}

TEST_F (LfoTest, SyncedShapesStayInRangeBeforeTheSongStarts)
{
    setSynced (0.25f);

    for (const auto s : allShapes)
    {
        lfo.shape = s;
        for (const double ppq : { -0.25, -3.7, -1000.3, -1.0e-9 })
        {
            lfo.ppqPosition = ppq;
            const double start = static_cast<float> (ppq); // the host position in single precision
            std::vector<float> out (2048);
            lfo.render (out.data(), out.size(), 0, {});

            for (size_t i = 0; i < out.size(); ++i)
            {
                ASSERT_GE (out[i], -1.0f) << shapeName (s) << " at " << ppq;
                ASSERT_LE (out[i], 1.0f) << shapeName (s) << " at " << ppq;
                const double u = fraction (start + static_cast<double> (i) * beatsPerSample);
                if (! nearJump (s, u))
                {
                    ASSERT_NEAR (out[i], syncedShapeValue (s, u), 1.0e-5) << shapeName (s) << " at " << ppq;
                }
            }
        }
    }

    lfo.shape = LfoShape::sine;
    lfo.ppqPosition = -0.25;
    float out[4];
    lfo.render (out, 4, 0, {});
    EXPECT_NEAR (out[0], -1.0f, 1.0e-6);
}

TEST_F (LfoTest, SyncedRandomHoldsEachValueForHalfThePeriod)
{
    // Multiplier 1 is four quarter notes: a new value every two quarter notes (one second).
    lfo.shape = LfoShape::randomSampleAndHold;
    setSynced (1.0f);

    const size_t blockSize = 500;
    std::vector<float> all0, all1;
    for (size_t start = 0; start < 5 * 24000; start += blockSize)
    {
        lfo.ppqPosition = static_cast<double> (start) * beatsPerSample;
        renderStereo (blockSize, {});
        all0.insert (all0.end(), left.begin(), left.end());
        all1.insert (all1.end(), right.begin(), right.end());
    }

    std::vector<size_t> changes;
    for (size_t i = 1; i < all0.size(); ++i)
        if (all0[i] != all0[i - 1])
            changes.push_back (i);

    // Positions 2 and 4 quarter notes; the first period only arms (nothing held before it).
    ASSERT_EQ (changes.size(), 2u);
    EXPECT_NEAR (static_cast<double> (changes[0]), 48000.0, 1.0);
    EXPECT_NEAR (static_cast<double> (changes[1]), 96000.0, 1.0);
    for (const float v : all0)
    {
        EXPECT_GE (v, -1.0f);
        EXPECT_LE (v, 1.0f);
    }
    EXPECT_NE (all0[50000], all0[100000]);

    // Without a stereo phase both channels hold the same values.
    EXPECT_EQ (all0, all1);
}

TEST_F (LfoTest, SyncedRandomLaggingChannelTakesTheLeadersValue)
{
    lfo.shape = LfoShape::randomSampleAndHold;
    setSynced (1.0f);
    const std::vector<float> phase (500, 0.25f); // channel 1 lags a quarter of two quarter notes

    LfoParameters params;
    params.phase = phase.data();
    std::vector<float> all0, all1;
    for (size_t start = 0; start < 4 * 24000; start += 500)
    {
        lfo.ppqPosition = static_cast<double> (start) * beatsPerSample;
        renderStereo (500, params);
        all0.insert (all0.end(), left.begin(), left.end());
        all1.insert (all1.end(), right.begin(), right.end());
    }

    // Channel 0 changes at 2 quarter notes (48000 samples), channel 1 half a quarter note later
    // (a quarter of its two-quarter-note hold).
    EXPECT_EQ (all0[47990], 0.0f);
    EXPECT_NE (all0[48010], 0.0f);
    EXPECT_EQ (all1[59990], 0.0f);
    EXPECT_EQ (all1[60010], all0[60010]);
}

TEST_F (LfoTest, FreeRandomIsConstantPerBlockAndChangesEveryHalfPeriod)
{
    lfo.shape = LfoShape::randomSampleAndHold;
    const std::vector<float> rate (240, 10.0f); // 50 ms, 2400 samples, per value
    LfoParameters params;
    params.rate = rate.data();

    int changes = 0;
    float previous = 0.0f;
    const int blocks = 2000; // 10 s
    for (int block = 0; block < blocks; ++block)
    {
        renderStereo (240, params);
        for (size_t i = 0; i < 240; ++i)
        {
            ASSERT_EQ (left[i], left[0]) << "block " << block;
            ASSERT_EQ (right[i], right[0]) << "block " << block;
        }
        ASSERT_EQ (left[0], right[0]);
        ASSERT_GE (left[0], -1.0f);
        ASSERT_LE (left[0], 1.0f);
        if (block > 20 && left[0] != previous) // past the start-up draws
            ++changes;
        previous = left[0];
    }

    // (2000 - 21) blocks of 5 ms at one value per 50 ms.
    EXPECT_NEAR (changes, 198, 2);
}

TEST_F (LfoTest, FreeRandomSecondChannelFollowsAfterTheStereoPhase)
{
    lfo.shape = LfoShape::randomSampleAndHold;
    const std::vector<float> rate (48, 1.0f);   // a new value every 500 ms
    const std::vector<float> phase (48, 0.25f); // channel 1 takes it 250 ms later
    LfoParameters params;
    params.rate = rate.data();
    params.phase = phase.data();

    std::vector<float> values0, values1;
    for (int block = 0; block < 5000; ++block) // 1 ms blocks, 5 s
    {
        renderStereo (48, params);
        values0.push_back (left[0]);
        values1.push_back (right[0]);
    }

    int followed = 0;
    for (size_t b = 1000; b + 300 < values0.size(); ++b)
    {
        if (values0[b] != values0[b - 1])
        {
            // Channel 0 just drew; channel 1 still holds the old value and takes the new one 250 ms on.
            EXPECT_EQ (values1[b], values0[b - 1]) << "block " << b;
            EXPECT_EQ (values1[b + 245], values0[b - 1]) << "block " << b;
            EXPECT_EQ (values1[b + 255], values0[b]) << "block " << b;
            ++followed;
        }
    }
    EXPECT_GE (followed, 6);
}

TEST_F (LfoTest, SyncedButStoppedRunsFreeAtTheTempoRate)
{
    lfo.shape = LfoShape::rampUp;
    setSynced (0.25f, false); // a quarter note at 120 bpm: 2 Hz
    lfo.ppqPosition = 0.5;    // ignored while stopped

    std::vector<float> out (1000);
    lfo.render (out.data(), 1000, 0, {});
    for (size_t i = 0; i < 1000; ++i)
        ASSERT_NEAR (out[i], 2.0 * fraction (2.0 * static_cast<double> (i) / sampleRate) - 1.0, 1.0e-5);

    // Playing follows the song position; stopping again resumes the LFO's own phase.
    lfo.isPlaying = true;
    lfo.render (out.data(), 1000, 0, {});
    EXPECT_NEAR (out[0], 0.0f, 1.0e-6); // position 0.5 of a quarter-note period
    lfo.isPlaying = false;
    lfo.render (out.data(), 1000, 0, {});
    EXPECT_NEAR (out[0], 2.0 * fraction (2.0 * 1000.0 / sampleRate) - 1.0, 1.0e-5);
}

TEST_F (LfoTest, LateSongPositionStillAdvancesEverySample)
{
    // At 100000 quarter notes a single-precision position would only move in steps of 1/128.
    setSynced (0.25f);
    lfo.ppqPosition = 100000.25; // exact in single precision

    for (const auto s : { LfoShape::rampUp, LfoShape::sine })
    {
        lfo.shape = s;
        std::vector<float> out (4096);
        lfo.render (out.data(), out.size(), 0, {});

        for (size_t i = 0; i < out.size(); ++i)
        {
            const double u = fraction (0.25 + static_cast<double> (i) * beatsPerSample);
            ASSERT_NEAR (out[i], syncedShapeValue (s, u), 1.0e-5) << shapeName (s) << " sample " << i;
        }
        if (s == LfoShape::rampUp)
        {
            for (size_t i = 1; i < out.size(); ++i)
                ASSERT_NEAR (out[i] - out[i - 1], 2.0 * beatsPerSample, 1.0e-6) << "sample " << i;
        }
    }
}

TEST_F (LfoTest, ZeroLengthBlockDoesNothing)
{
    lfo.shape = LfoShape::randomSampleAndHold;
    const std::vector<float> rate (16, 5.0f);
    LfoParameters params;
    params.rate = rate.data();
    float out[4] = { 7.0f, 7.0f, 7.0f, 7.0f };

    lfo.smoothingEnabled = true;
    for (const bool isSynced : { false, true })
    {
        lfo.synced = isSynced;
        lfo.isPlaying = true;
        lfo.render (out, 0, 0, params);
        lfo.render (out, 0, 1, params);
    }

    EXPECT_EQ (out[0], 7.0f);
    EXPECT_EQ (lfo.freePhase, 0.0f);
    EXPECT_EQ (lfo.randomTimer, 99999.0f);
    RandomGenerator untouched (1234);
    EXPECT_EQ (rng.next(), untouched.next()); // nothing was drawn
}

TEST_F (LfoTest, PrepareRestartsThePhaseButKeepsRandomState)
{
    lfo.shape = LfoShape::randomSampleAndHold;
    const std::vector<float> rate (1000, 3.0f);
    LfoParameters params;
    params.rate = rate.data();
    renderStereo (1000, params);

    const float held = lfo.freeRandomValues[0];
    const float timer = lfo.randomTimer;
    ASSERT_NE (lfo.freePhase, 0.0f);

    lfo.prepare (2, 44100.0);
    EXPECT_EQ (lfo.freePhase, 0.0f);
    EXPECT_EQ (lfo.freeRandomValues[0], held);
    EXPECT_EQ (lfo.randomTimer, timer);
}

namespace
{
// The synced algorithm sample by sample, with its own held values and its own generator: the
// positions in double precision, each shape worked out from them one sample at a time. The sine
// is the signal library's, one sample per call.
struct PlainSyncedLfo
{
    explicit PlainSyncedLfo (uint64_t seed) : random (seed) {}

    void render (float* out, size_t n, int channel, LfoShape shape, double ppq, float bpm, float multiplier,
                 const float* offset, float p, int numChannels)
    {
        const float beatLength = 60.0f / bpm;
        float period = multiplier * 4.0f;
        if (shape == LfoShape::randomSampleAndHold)
            period *= 0.5f;
        const double start = static_cast<double> (static_cast<float> (ppq));
        const double step = (1.0 / static_cast<double> (beatLength)) / sampleRate;
        double shift = 0.0;
        if (channel == 1 && p >= 0.0f)
            shift = -static_cast<double> (p * period);
        else if (channel == 0 && p < 0.0f)
            shift = static_cast<double> (p * period);

        for (size_t i = 0; i < n; ++i)
        {
            double x = start + static_cast<double> (i) * step + shift;
            if (offset != nullptr)
                x = x + static_cast<double> ((offset[i] / 100.0f) * period);
            const double r = x - static_cast<double> (period) * std::floor (x / static_cast<double> (period));
            const float u = static_cast<float> (r / static_cast<double> (period));

            switch (shape)
            {
                case LfoShape::sine: primitives::scaledSine (&u, 6.2831855f, out + i, 1); break;
                case LfoShape::triangle:
                {
                    float t = u + 0.25f;
                    t = t - std::floor (t);
                    out[i] = 4.0f * (t > 0.5f ? 1.0f - t : t) - 1.0f;
                    break;
                }
                case LfoShape::rampUp: out[i] = u * 2.0f + -1.0f; break;
                case LfoShape::rampDown: out[i] = 2.0f * (1.0f - u) - 1.0f; break;
                case LfoShape::square: out[i] = r <= static_cast<double> (period * 0.5f) ? 1.0f : -1.0f; break;
                case LfoShape::randomSampleAndHold:
                    if (r > static_cast<double> (period * 0.5f))
                    {
                        armed[channel] = true;
                    }
                    else if (armed[channel])
                    {
                        armed[channel] = false;
                        const bool drawsItself = numChannels < 2 || (p >= 0.0f ? channel == 0 : channel == 1);
                        values[channel] = drawsItself ? 2.0f * (static_cast<float> (random.next()) / 32767.0f) - 1.0f
                                                      : values[p >= 0.0f ? 0 : 1];
                    }
                    out[i] = values[channel];
                    break;
            }
        }
    }

    RandomGenerator random;
    bool armed[2] = { false, false };
    float values[2] = { 0.0f, 0.0f };
};
} // namespace

TEST_F (LfoTest, SyncedBlocksAreTheSampleBySampleAlgorithm)
{
    // Every shape at straight, triplet and dotted rates, with and without offsets and stereo
    // phases of both signs, from before the song's start and from late in it, in blocks of
    // several lengths; both channels, channel 0 first.
    // Without a stereo phase channel 1 takes channel 0's block over, unless its offsets differ
    // (or the song stands at -0 with a negative tempo).
    struct Case
    {
        float multiplier, phase;
        double firstPosition;
        bool withOffsets;
        float bpm;
        bool otherOffsetsForChannel1 = false;
    };
    const Case cases[] = { { 0.25f, 0.0f, 0.0, false, 120.0f },   { 1.0f, 0.25f, -3.5, true, 97.0f },
                           { 0.0833333f, -0.3f, 17.2, true, 174.0f }, { 0.375f, 0.5f, 100000.25, false, 60.0f },
                           { 2.0f, -0.5f, 2.0, true, 133.3f },     { 0.5f, 0.0f, 3.25, true, 140.0f },
                           { 0.5f, -0.0f, 3.25, true, 140.0f },    { 0.5f, 0.0f, 3.25, true, 140.0f, true },
                           { 1.0f, 0.0f, -0.0, false, -120.0f },   { 1.0f, 0.0f, -0.0, true, -120.0f } };
    const LfoShape shapes[] = { LfoShape::sine, LfoShape::triangle, LfoShape::rampUp, LfoShape::rampDown,
                                LfoShape::square, LfoShape::randomSampleAndHold };
    const size_t blockSizes[] = { 1, 7, 64, 333, 512 };

    std::vector<float> offsets (4096), phase (4096);
    for (size_t i = 0; i < offsets.size(); ++i)
        offsets[i] = static_cast<float> ((i * 37) % 1000) / 10.0f;

    for (const auto& c : cases)
        for (const auto shape : shapes)
            for (const size_t n : blockSizes)
            {
                RandomGenerator random (99);
                Lfo fast (random);
                fast.prepare (2, sampleRate);
                fast.shape = shape;
                fast.synced = true;
                fast.isPlaying = true;
                fast.bpm = c.bpm;
                fast.syncMultiplier = c.multiplier;
                PlainSyncedLfo plain (99);
                std::fill (phase.begin(), phase.end(), c.phase);

                LfoParameters params;
                params.offset = c.withOffsets ? offsets.data() : nullptr;
                params.phase = phase.data();
                std::vector<float> out (n), expected (n);
                double position = c.firstPosition;
                for (int block = 0; block < 40; ++block)
                {
                    fast.ppqPosition = position;
                    for (int channel = 0; channel < 2; ++channel)
                    {
                        if (channel == 1 && c.otherOffsetsForChannel1)
                            for (size_t i = 0; i < n; ++i)
                                offsets[i] = offsets[i] + 1.0f;
                        fast.renderUnsmoothed (out.data(), n, channel, params);
                        plain.render (expected.data(), n, channel, shape, position, c.bpm, c.multiplier, params.offset, c.phase, 2);
                        ASSERT_EQ (0, std::memcmp (out.data(), expected.data(), n * sizeof (float)))
                            << shapeName (shape) << ", multiplier " << c.multiplier << ", block " << block << ", channel " << channel
                            << ", " << n << " samples";
                    }
                    // Blocks far apart in the song; a negative tempo steps backwards, from -0 on.
                    if (c.firstPosition != 0.0 || ! std::signbit (c.firstPosition))
                        position += static_cast<double> (n) * 40.0 * static_cast<double> (c.bpm) / 60.0 / sampleRate;
                }
            }
}

TEST_F (LfoTest, SmoothingAlongsideIsTheSmoothingRenderDoesAlsoAfterAPrepareAtAnotherRate)
{
    // The kernel smooths its LFO blocks outside render: all together (smoothTogether), or through
    // the sections smoothingSections hands out, run along with other work; it also reads the first
    // smoothed value ahead (firstSmoothedSample). Each must give render's smoothing to the bit, the
    // filter memory carried from block to block, also once a prepare at another rate has changed
    // the smoother's design.
    enum class Path { together, sections };
    for (const auto path : { Path::together, Path::sections })
    {
        SCOPED_TRACE (path == Path::together ? "together" : "sections");
        RandomGenerator randomFast (7), randomPlain (7);
        Lfo fast (randomFast), plain (randomPlain);
        const std::vector<float> freeRate (4096, 3.7f), phase (4096, 0.2f);
        LfoParameters params;
        params.rate = freeRate.data();
        params.phase = phase.data();

        for (const double rate : { 48000.0, 44100.0, 96000.0 }) // a prepare before each
        {
            for (auto* l : { &fast, &plain })
            {
                l->prepare (2, rate);
                l->smoothingEnabled = true;
                l->shape = LfoShape::square; // steps, which the smoothing shows best
            }
            for (const size_t n : { size_t { 64 }, size_t { 1 }, size_t { 333 }, size_t { 512 } })
            {
                std::vector<float> blocks[2], expected[2];
                for (int c = 0; c < 2; ++c)
                {
                    blocks[c].resize (n);
                    expected[c].resize (n);
                    fast.renderUnsmoothed (blocks[c].data(), n, c, params);
                    plain.render (expected[c].data(), n, c, params);
                    ASSERT_EQ (fast.firstSmoothedSample (c, blocks[c][0]), expected[c][0]) << rate << " Hz, channel " << c;
                }

                Lfo* lfos[] = { &fast, &fast };
                const int channels[] = { 0, 1 };
                float* pointers[] = { blocks[0].data(), blocks[1].data() };
                if (path == Path::together)
                {
                    Lfo::smoothTogether (lfos, channels, pointers, 2, n);
                }
                else
                {
                    primitives::SideSections sections;
                    Lfo::smoothingSections (lfos, channels, pointers, 2, sections);
                    ASSERT_EQ (sections.count, 2u);
                    for (size_t k = 0; k < sections.count; ++k)
                        sections.sections[k]->process (sections.buffers[k], sections.buffers[k], n);
                }
                for (int c = 0; c < 2; ++c)
                    ASSERT_EQ (0, std::memcmp (blocks[c].data(), expected[c].data(), n * sizeof (float)))
                        << rate << " Hz, " << n << " samples, channel " << c;
            }
        }
    }
}
