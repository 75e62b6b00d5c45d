/*
 * Tests the fused operations in primitives bit for bit against plain scalar loops or against
 * chains of the separate primitives they merge. Most checks run over a spread of lengths, on
 * inputs from awkward that mix signed zeros, infinities, NaN and extreme magnitudes, with outputs
 * prefilled so unwritten elements show up. expectSame covers the element-wise operations both into
 * a separate buffer and in place. The other tests cover exponentials, cosines, ramps,
 * accumulation, LFO phase wrapping, biquad sections run side by side with memory carried across
 * blocks, and synced song positions against a double-precision model of the sample-by-sample loop.
 */
#include <gtest/gtest.h>

#include "engine/dsp/FilterReference.h"
#include "engine/dsp/SignalPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

// The vector layer's one-pass operations against the plain loops they replace: the same bits for
// every element, whatever the length (whole vectors, remainders, fewer than a vector) and in place.
namespace
{
bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    // The empty check keeps memcmp from being handed the data pointers of empty vectors, which may
    // be null.
    return a.size() == b.size() && (a.empty() || std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0);
}

// Values with the awkward ones mixed in: signed zeros, infinities, NaN, huge and tiny magnitudes.
std::vector<float> awkward (size_t n, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> unit (-3.0f, 3.0f);
    const float specials[] = { 0.0f, -0.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::quiet_NaN(), 5.0e6f, -7.0e6f, 1.0e-30f, 0.5f, -1.0f };
    std::vector<float> v (n);
    for (auto& x : v)
        x = random() % 6 == 0 ? specials[random() % std::size (specials)] : unit (random);
    return v;
}

// Zero, single samples and lengths just either side of 8, 16, 32 and 64, so whole stretches,
// remainders and short tails are all exercised.
const size_t lengths[] = { 0, 1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 100, 4096 };

// The LFO's phase wrap: v - floor (v), floor by rounding through 1.5 * 2^23.
float plainWrap (float v)
{
    // Adding and removing the constant rounds to the nearest whole number; one is taken off when
    // that rounds upward, which gives the floor: 2.7 rounds to 3, floors to 2 and wraps to 0.7,
    // while -0.2 rounds to -0, floors to -1 and wraps to 0.8.
    const float rounded = (v + 12582912.0f) - 12582912.0f;
    const float floored = rounded - (rounded > v ? 1.0f : 0.0f);
    // Magnitudes at or above 4194304 give v - v, 0 for finite values; NaN and infinities fail the
    // comparison and also give v - v, which is NaN.
    return v - (std::abs (v) < 4194304.0f ? floored : v);
}

// Runs a vector operation into dst (also in place on a copy of a) and its plain loop.
void expectSame (const char* name, const std::function<void (const float*, const float*, float*, size_t)>& vectorised,
                 const std::function<float (float, float)>& plain)
{
    for (const size_t n : lengths)
    {
        const auto a = awkward (n, 11u + static_cast<unsigned> (n));
        const auto b = awkward (n, 97u + static_cast<unsigned> (n));
        // out starts at 123 so any element left unwritten differs from the expected value.
        std::vector<float> expected (n), out (n, 123.0f);
        for (size_t i = 0; i < n; ++i)
            expected[i] = plain (a[i], b[i]);
        vectorised (a.data(), b.data(), out.data(), n);
        EXPECT_TRUE (sameBits (out, expected)) << name << ", " << n << " samples";

        // The second run aliases the destination with the first input, so reading ahead of writing
        // cannot corrupt later elements.
        auto inPlace = a;
        vectorised (inPlace.data(), b.data(), inPlace.data(), n);
        EXPECT_TRUE (sameBits (inPlace, expected)) << name << " in place, " << n << " samples";
    }
}
} // namespace

TEST (FusedVectorOperations, RoundLikeThePlainLoops)
{
    using namespace primitives;
    // NaN fails both comparisons in the plain loop and comes out as the upper bound, so the vector
    // clip must do the same.
    expectSame ("clip", [] (const float* a, const float*, float* d, size_t n) { clip (a, -1.5f, 2.0f, d, n); },
                [] (float a, float) { return a < -1.5f ? -1.5f : (a < 2.0f ? a : 2.0f); });
    // With lo above hi the plain loop gives lo for inputs below 1 and hi otherwise, NaN included;
    // the vector code must keep that order of tests.
    expectSame ("clip with lo above hi", [] (const float* a, const float*, float* d, size_t n) { clip (a, 1.0f, -1.0f, d, n); },
                [] (float a, float) { return a < 1.0f ? 1.0f : (a < -1.0f ? a : -1.0f); });
    expectSame ("scaleAndOffset", [] (const float* a, const float*, float* d, size_t n) { scaleAndOffset (a, 6.2831855f, -1.5707964f, d, n); },
                [] (float a, float) { return a * 6.2831855f + -1.5707964f; });
    // The scalar multiplies the first input and the second is added: 0.3 * a + b.
    expectSame ("multiplyAddScalar", [] (const float* a, const float* b, float* d, size_t n) { multiplyAddScalar (a, 0.3f, b, d, n); },
                [] (float a, float b) { return 0.3f * a + b; });
    // b is passed as both multiplier and addend, giving a * b + b.
    expectSame ("multiplyAdd", [] (const float* a, const float* b, float* d, size_t n) { multiplyAdd (a, b, b, d, n); },
                [] (float a, float b) { return a * b + b; });
    // The sum is formed left to right as (a + b) + 1 before wrapping.
    expectSame ("wrappedSum", [] (const float* a, const float* b, float* d, size_t n) { wrappedSum (a, b, 1.0f, d, n); },
                [] (float a, float b) { return plainWrap (a + b + 1.0f); });
}

TEST (FusedVectorOperations, ScaledExponentialIsTheThreeStepsInOne)
{
    for (const size_t n : lengths)
    {
        auto notes = awkward (n, 5u + static_cast<unsigned> (n));
        for (auto& x : notes)
            x *= 40.0f; // note numbers and decibels around their working ranges
        auto expected = notes;
        primitives::multiplyConstant (expected.data(), 0.057762265f, expected.data(), n);
        primitives::exponential (expected.data(), expected.data(), n);
        primitives::multiplyConstant (expected.data(), 8.1757989f, expected.data(), n);

        std::vector<float> out (n);
        primitives::scaledExponential (notes.data(), 0.057762265f, 8.1757989f, out.data(), n);
        EXPECT_TRUE (sameBits (out, expected)) << n;

        // With an outer scale of 1, the exponential's own bits.
        auto exponentials = notes;
        primitives::multiplyConstant (exponentials.data(), 0.11512925f, exponentials.data(), n);
        primitives::exponential (exponentials.data(), exponentials.data(), n);
        primitives::scaledExponential (notes.data(), 0.11512925f, 1.0f, notes.data(), n);
        EXPECT_TRUE (sameBits (notes, exponentials)) << n;
    }
}

TEST (FusedVectorOperations, ScaledCosineIsScaleAndOffsetThenCosine)
{
    for (const size_t n : lengths)
    {
        auto phases = awkward (n, 9u + static_cast<unsigned> (n)); // LFO phases and beyond
        auto expected = phases;
        primitives::scaleAndOffset (expected.data(), 6.2831855f, -1.5707964f, expected.data(), n);
        primitives::cosine (expected.data(), expected.data(), n);

        // Checked in place: the fused cosine must match scaleAndOffset followed by cosine.
        primitives::scaledCosine (phases.data(), 6.2831855f, -1.5707964f, phases.data(), n);
        EXPECT_TRUE (sameBits (phases, expected)) << n;
    }
}

TEST (FusedVectorOperations, ClippedRampIsTheRampLoopThenClip)
{
    // Rising and falling ramps, ones that end inside the call, and a span that is a single value.
    const struct { float start, step; } ramps[] = { { -12.0f, 0.0125f }, { 3.0f, -0.0390625f }, { 0.7f, 1.0e-7f },
                                                   { 440.0f, 0.33333334f }, { 1.0f, 0.0f } };
    for (const size_t n : lengths)
        for (const auto& r : ramps)
        {
            // The span between start and end sets the clip range; for { -12, 0.0125 } end is
            // -12.625, so samples after the 50th hold at lo, and for a step of 0 lo equals hi.
            const float end = r.start - 50.0f * r.step; // the ramp reaches its end after 50 samples
            const float lo = std::min (r.start, end), hi = std::max (r.start, end);
            std::vector<float> expected (n), out (n);
            for (size_t i = 0; i < n; ++i)
                expected[i] = r.start - static_cast<float> (i) * r.step;
            primitives::clip (expected.data(), lo, hi, expected.data(), n);

            primitives::clippedRamp (r.start, r.step, lo, hi, out.data(), n);
            EXPECT_TRUE (sameBits (out, expected)) << n << " " << r.start;
        }
}

TEST (FusedVectorOperations, ScaleAndAccumulateWritesTheScaledSignalAndTheSum)
{
    for (const size_t n : lengths)
    {
        auto signal = awkward (n, 1u + static_cast<unsigned> (n));
        const auto amount = awkward (n, 2u + static_cast<unsigned> (n));
        auto target = awkward (n, 3u + static_cast<unsigned> (n));
        auto expectedSignal = signal, expectedTarget = target;
        for (size_t i = 0; i < n; ++i)
        {
            expectedSignal[i] = signal[i] * amount[i];
            expectedTarget[i] = 0.3f * expectedSignal[i] + target[i];
        }
        // Both buffers are written in place: signal becomes signal * amount, then 0.3 times that
        // is added to target.
        primitives::scaleAndAccumulate (signal.data(), amount.data(), 0.3f, target.data(), n);
        EXPECT_TRUE (sameBits (signal, expectedSignal)) << n;
        EXPECT_TRUE (sameBits (target, expectedTarget)) << n;
    }
}

TEST (FusedVectorOperations, WrappedRampIsTheLfoPhaseLoop)
{
    struct Case
    {
        float start, increment;
    };
    // Starts near 1, in the middle and below 0 exercise the wrap from the first sample; an
    // increment of 0 must hold the wrapped start, and 0.4 wraps every few samples.
    const Case cases[] = { { 0.0f, 1.0f / 48000.0f }, { 0.9999f, 80.0f / 22050.0f }, { 0.25f, 0.0f },
                           { 0.5f, 1.0e-7f }, { 0.7f, 0.4f }, { -0.2f, 0.01f } };
    for (const auto& c : cases)
        for (const size_t n : lengths)
        {
            std::vector<float> expected (n), out (n);
            for (size_t i = 0; i < n; ++i)
                expected[i] = plainWrap (c.start + static_cast<float> (i) * c.increment);
            primitives::wrappedRamp (c.start, c.increment, out.data(), n);
            EXPECT_TRUE (sameBits (out, expected)) << c.start << " + i * " << c.increment << ", " << n;
        }
}

TEST (FusedVectorOperations, SectionsSideBySideMatchOneAfterAnother)
{
    // Any number of sections (up to two vectors' worth and beyond), blocks around the stretch the
    // samples are gathered in, the memory carried across calls.
    std::mt19937 random (3);
    std::uniform_real_distribution<float> hz (20.0f, 20000.0f);
    for (size_t count = 1; count <= 10; ++count)
    {
        std::vector<primitives::BiquadSection> lanes (count), serial (count);
        for (size_t k = 0; k < count; ++k)
        {
            const float frequency = hz (random);
            // Second-order lowpass taps from the bilinear-transform formula with a Q of 0.7, so
            // each section gets a stable design of its own.
            const float K = std::tan (static_cast<float> (filterReference::pi * frequency / 48000.0));
            const float norm = 1.0f / (1.0f + K / 0.7f + K * K);
            const float taps[6] = { K * K * norm, 2.0f * K * K * norm, K * K * norm, 1.0f, 2.0f * (K * K - 1.0f) * norm,
                                    (1.0f - K / 0.7f + K * K) * norm };
            // Both copies get identical taps and are initialised the same way, so they start with
            // the same memory.
            lanes[k].initialise (taps, nullptr);
            serial[k].initialise (taps, nullptr);
        }
        std::vector<primitives::BiquadSection*> pointers;
        for (auto& section : lanes)
            pointers.push_back (&section);

        for (const size_t n : { size_t { 1 }, size_t { 3 }, size_t { 4 }, size_t { 5 }, size_t { 127 }, size_t { 128 },
                                size_t { 129 }, size_t { 300 } })
        {
            std::vector<std::vector<float>> blocks, expected;
            std::vector<float*> buffers;
            for (size_t k = 0; k < count; ++k)
            {
                // Seeds depend on count, length and section, so every buffer gets distinct noise.
                blocks.push_back (filterReference::noise (n, static_cast<unsigned> (count * 1000 + n * 10 + k)));
                expected.push_back (blocks.back());
                serial[k].process (expected.back().data(), expected.back().data(), n);
            }
            for (auto& block : blocks)
                buffers.push_back (block.data());
            // Each buffer is filtered in place by the section at the same index.
            primitives::processBiquadSections (pointers.data(), buffers.data(), count, n);

            for (size_t k = 0; k < count; ++k)
            {
                ASSERT_TRUE (sameBits (blocks[k], expected[k])) << count << " sections, " << n << " samples, section " << k;
                // Delay values must match after every block, and both sets of sections carry that
                // memory into the next length.
                ASSERT_EQ (lanes[k].delay[0], serial[k].delay[0]);
                ASSERT_EQ (lanes[k].delay[1], serial[k].delay[1]);
            }
        }
    }
}

namespace
{
// The synced LFO's position loop as it ran sample by sample, in double precision.
double plainWholeBelow (double v)
{
    // The negated comparison also sends NaN and infinities straight back unchanged, as well as
    // every value whose magnitude reaches the limit.
    if (! (std::abs (v) < 2251799813685248.0))
        return v;
    const double rounded = (v + 6755399441055744.0) - 6755399441055744.0;
    // Rounding then stepping down gives the floor: -0.25 rounds to -0, which is above it, so the
    // result is -1.
    return rounded > v ? rounded - 1.0 : rounded;
}

float plainSynced (const primitives::SyncedPositions& p, primitives::SyncedValue value, size_t i)
{
    // The position is rebuilt from the index each sample in double precision, not accumulated.
    double x = p.start + static_cast<double> (i) * p.step + p.shift;
    // An offset is a percentage of the period, computed in float before widening; the null table
    // adds nothing.
    if (p.offset != nullptr)
        x = x + static_cast<double> ((p.offset[i] / 100.0f) * p.period);
    const auto period = static_cast<double> (p.period);
    // r is the position reduced into one period; with period 4 and x 5, r is 1, half is 2, so
    // firstHalf gives 1, secondHalf gives 0 and fraction 0.25.
    const double r = x - period * plainWholeBelow (x / period);
    const auto half = static_cast<double> (p.period * 0.5f);
    switch (value)
    {
        case primitives::SyncedValue::firstHalf: return r <= half ? 1.0f : -1.0f;
        case primitives::SyncedValue::secondHalf: return r > half ? 1.0f : 0.0f;
        case primitives::SyncedValue::fraction: default: return static_cast<float> (r / period);
    }
}
} // namespace

TEST (FusedVectorOperations, SyncedPositionsAreTheSampleBySampleLoop)
{
    // Song positions at the start, before it, late in a song and beyond every whole-number limit;
    // tempos from slow to fast at several rates; straight, triplet and dotted periods; both lags.
    const double starts[] = { 0.0, -3.5, 17.000244140625, 100000.25, -0.0, 1.0e15, 3.0e15, 1.0e300 };
    const double steps[] = { 2.0 / 48000.0, 1.0 / 22050.0, 4.0 / 44100.0, 0.0, -2.0 / 48000.0 };
    const float periods[] = { 4.0f, 1.0f, 0.125f, 1.3333334f, 6.0f, 0.16666667f, 64.0f };
    const double shifts[] = { 0.0, -0.0, -1.0, -0.33333334 };
    const auto offsets = awkward (4096, 77u);
    std::vector<float> inRange (4096);
    for (size_t i = 0; i < inRange.size(); ++i)
        inRange[i] = static_cast<float> (i % 101);
    // Offsets that hold one value (also -0 and NaN) give every sample the same term.
    const std::vector<float> held (4096, 25.0f), heldMinusZero (4096, -0.0f), heldNaN (4096, std::numeric_limits<float>::quiet_NaN());
    const float* const offsetTables[] = { nullptr, inRange.data(), offsets.data(), held.data(), heldMinusZero.data(), heldNaN.data() };

    const primitives::SyncedValue values[] = { primitives::SyncedValue::fraction, primitives::SyncedValue::firstHalf,
                                               primitives::SyncedValue::secondHalf };
    // 9 lengths times 8 starts, 5 steps, 7 periods, 4 shifts, 6 offset tables and 3 values make
    // 181440 combinations.
    for (const size_t n : { 0, 1, 3, 4, 5, 9, 17, 64, 333 })
        for (const double start : starts)
            for (const double step : steps)
                for (const float period : periods)
                    for (const double shift : shifts)
                        for (const float* offset : offsetTables)
                            for (const auto value : values)
                            {
                                // Field order is start, step, shift, offset table, period.
                                const primitives::SyncedPositions p { start, step, shift, offset, period };
                                std::vector<float> expected (n), out (n, 123.0f);
                                for (size_t i = 0; i < n; ++i)
                                    expected[i] = plainSynced (p, value, i);
                                primitives::syncedPositions (p, value, out.data(), n);
                                // ASSERT stops at the first mismatching combination rather than
                                // reporting thousands of them.
                                ASSERT_TRUE (sameBits (out, expected))
                                    << "start " << start << ", step " << step << ", period " << period << ", shift " << shift
                                    << (offset != nullptr ? ", offsets" : "") << ", value " << static_cast<int> (value) << ", " << n << " samples";
                            }
}
