/*
 * Checks the vector float primitives against plain scalar code and the C library, and checks
 * BiquadSection against a double-precision reference. The arithmetic calls must match scalar
 * results bit for bit, also in place, and must not write outside their range. exp, cos and the
 * scaled sine must stay within a few ulp, whatever an element's position or the call length.
 * BiquadSection must follow a direct-form-one reference, carry its delay line across reloads, and
 * give the same bits when run through processBiquadCascade. The helpers ulpDistance and
 * evenlySpaced feed the accuracy checks; referenceSections and makeSection build the sections for
 * the filter tests.
 */
#include <gtest/gtest.h>

#include "engine/dsp/FilterReference.h"
#include "engine/dsp/SignalPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
// Distance in representable floats between two values.
int64_t ulpDistance (float a, float b)
{
    // key turns a float's bit pattern into an integer that is ordered like the floats. A positive
    // float keeps its bits and a negative one becomes minus its magnitude bits, so +0 and -0 both
    // map to 0 and neighbouring floats differ by 1. For example, 1.0f (0x3f800000) and the next
    // float up (0x3f800001) are 1 apart.
    const auto key = [] (float f)
    {
        int32_t i;
        std::memcpy (&i, &f, sizeof (i));
        return i < 0 ? -static_cast<int64_t> (i & 0x7fffffff) : static_cast<int64_t> (i);
    };
    // The keys lie within about ±2^31, so their difference can reach about 2^32; int64_t holds it
    // without overflow.
    const auto d = key (a) - key (b);
    return d < 0 ? -d : d;
}

// Element i is lo + (hi - lo) * i / (count - 1), with the ratio formed in double, so the first
// element is lo and the last is hi up to rounding. For example, lo 0, hi 1 and count 5 give 0,
// 0.25, 0.5, 0.75, 1. Callers here pass a count of at least 2.
std::vector<float> evenlySpaced (float lo, float hi, size_t count)
{
    std::vector<float> v (count);
    for (size_t i = 0; i < count; ++i)
        v[i] = lo + (hi - lo) * static_cast<float> (static_cast<double> (i) / static_cast<double> (count - 1));
    return v;
}

// Lengths that cover empty calls, partial vectors and long blocks.
const size_t testLengths[] = { 0, 1, 3, 7, 8, 9, 15, 16, 17, 63, 64, 65, 1000, 4096 };
} // namespace

TEST (SignalPrimitives, ArithmeticMatchesScalarOperationsExactlyAndInPlace)
{
    primitives::initialise();
    const auto a = filterReference::noise (4096, 1);
    auto b = filterReference::noise (4096, 2);
    for (auto& x : b)
        x += 0.75f; // keeps divisors and square roots away from zero

    using Binary = std::function<void (const float*, const float*, float*, size_t)>;
    using Scalar = std::function<float (float, float)>;
    // Each pair joins a vector call with the scalar expression it must reproduce exactly. The
    // one-source calls are wrapped to ignore one pointer, so every entry has the same signature
    // and goes through the same loop.
    const std::vector<std::pair<Binary, Scalar>> binaries {
        { primitives::add, [] (float x, float y) { return x + y; } },
        { primitives::subtract, [] (float x, float y) { return y - x; } }, // second minus first
        { primitives::multiply, [] (float x, float y) { return x * y; } },
        { [] (const float* x, const float*, float* d, size_t n) { primitives::multiplyConstant (x, 1.7f, d, n); },
          [] (float x, float) { return x * 1.7f; } },
        { [] (const float* x, const float*, float* d, size_t n) { primitives::addConstant (x, -0.3f, d, n); },
          [] (float x, float) { return x + -0.3f; } },
        { [] (const float* x, const float*, float* d, size_t n) { primitives::divideConstant (x, 3.0f, d, n); },
          [] (float x, float) { return x / 3.0f; } },
        { [] (const float*, const float* y, float* d, size_t n) { primitives::squareRoot (y, d, n); },
          [] (float, float y) { return std::sqrt (y); } },
    };

    for (size_t op = 0; op < binaries.size(); ++op)
        for (const size_t n : testLengths)
        {
            // One slot past n holds the sentinel 99, so any write beyond the range shows up. With
            // n 0, the call must write nothing at all.
            std::vector<float> out (n + 1, 99.0f);
            binaries[op].first (a.data(), b.data(), out.data(), n);
            for (size_t i = 0; i < n; ++i)
                ASSERT_EQ (out[i], binaries[op].second (a[i], b[i])) << "operation " << op << " n " << n << " i " << i;
            EXPECT_EQ (out[n], 99.0f) << "wrote past the end, operation " << op;

            // In place: the destination is the first source.
            std::vector<float> inPlace (a.begin(), a.begin() + static_cast<long> (n));
            // Here the destination is the first source. For squareRoot, which reads only the
            // second source, this only checks that the output does not disturb its input. Either
            // way, the result must equal the out-of-place output.
            binaries[op].first (inPlace.data(), b.data(), inPlace.data(), n);
            for (size_t i = 0; i < n; ++i)
                ASSERT_EQ (inPlace[i], out[i]) << "in place, operation " << op;
        }

    // squareInPlace takes one buffer, so it has no place in the table and is checked on its own
    // over all 4096 samples.
    std::vector<float> squares (a.begin(), a.end());
    primitives::squareInPlace (squares.data(), squares.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ (squares[i], a[i] * a[i]);
}

TEST (SignalPrimitives, FillZeroAndCopyTouchOnlyTheirRange)
{
    for (const size_t n : testLengths)
    {
        // The n + 2 slots give a guard of 5.0 on each side of the n slots written from v.data() +
        // 1.
        std::vector<float> v (n + 2, 5.0f);
        primitives::fill (0.25f, v.data() + 1, n);
        for (size_t i = 1; i <= n; ++i)
            ASSERT_EQ (v[i], 0.25f);
        primitives::zero (v.data() + 1, n);
        for (size_t i = 1; i <= n; ++i)
            ASSERT_EQ (v[i], 0.0f);
        const auto src = filterReference::noise (n + 1);
        primitives::copy (src.data(), v.data() + 1, n);
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ (v[i + 1], src[i]);
        EXPECT_EQ (v.front(), 5.0f);
        EXPECT_EQ (v.back(), 5.0f);
    }
}

TEST (SignalPrimitives, ExponentialSineAndCosineStayWithinAFewUlpOfTheCLibrary)
{
    enum Function { exponential, cosine, sine };
    struct Case
    {
        const char* what;
        float lo, hi;
        Function function;
        int64_t maxUlp;
    };
    // Each case gives an input range, the function to test and its ulp bound.
    const Case cases[] = {
        { "exp for gains", -60.0f * 0.115f, 24.0f * 0.115f, exponential, 2 },
        { "exp for note to Hz", 0.0577f * -1600.0f, 0.0577f * 160.0f, exponential, 2 },
        { "cos for the LFO", -1.5707964f, 6.2831855f - 1.5707964f, cosine, 3 },
        { "sin for the synced LFO", 0.0f, 6.2831855f, sine, 3 },
    };

    for (const auto& c : cases)
    {
        // 2^20 = 1048576 points spread evenly over each range.
        const auto in = evenlySpaced (c.lo, c.hi, 1 << 20);
        std::vector<float> out (in.size());
        switch (c.function)
        {
            case exponential: primitives::exponential (in.data(), out.data(), in.size()); break;
            case cosine: primitives::cosine (in.data(), out.data(), in.size()); break;
            case sine: primitives::scaledSine (in.data(), 1.0f, out.data(), in.size()); break;
        }

        int64_t worst = 0;
        for (size_t i = 0; i < in.size(); ++i)
        {
            // The float overloads of std::exp, std::cos and std::sin give the reference that the
            // ulp distance is measured from.
            const float expected = c.function == exponential ? std::exp (in[i]) : (c.function == cosine ? std::cos (in[i]) : std::sin (in[i]));
            worst = std::max (worst, ulpDistance (out[i], expected));
        }
        EXPECT_LE (worst, c.maxUlp) << c.what << " on the " << primitives::codePathName() << " path";
    }

    // The synced LFO's sine of 2 pi u, the product rounded first, at every phase its loop can
    // reach near the zero crossings and peaks, where relative errors show most.
    const float twoPi = 6.2831855f;
    // For each centre, up to 4096 floats are taken stepping down toward 0 and up to 4096 stepping
    // up toward 1, with 0 and 1 themselves excluded by the loop conditions. The centre is pushed
    // twice when both loops run. Centre 0 adds nothing on the way down and denormals on the way
    // up; centre 1 adds nothing on the way up.
    for (const float centre : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        std::vector<float> u;
        float v = centre;
        for (int k = 0; k < 4096 && v > 0.0f; ++k, v = std::nextafter (v, 0.0f))
            u.push_back (v);
        v = centre;
        for (int k = 0; k < 4096 && v < 1.0f; ++k, v = std::nextafter (v, 1.0f))
            u.push_back (v);
        std::vector<float> out (u.size());
        primitives::scaledSine (u.data(), twoPi, out.data(), u.size());
        for (size_t i = 0; i < u.size(); ++i)
        {
            // The tolerance is 3 * |expected| * 1.2e-7, floored at 1e-12. For expected 1 this
            // allows 3.6e-7; for expected 1e-9 it would be 3.6e-16, so the floor of 1e-12 applies.
            const float expected = std::sin (twoPi * u[i]);
            // Near a zero crossing a few ulp of a tiny value; elsewhere a few ulp.
            ASSERT_LE (std::abs (out[i] - expected), std::max (3.0f * std::abs (expected) * 1.2e-7f, 1.0e-12f))
                << "u = " << u[i] << " on the " << primitives::codePathName() << " path";
        }
    }
}

TEST (SignalPrimitives, AnElementsResultDoesNotDependOnItsPositionOrTheCallLength)
{
    // The same value through whole vectors and through the remainder of a short call.
    const auto in = evenlySpaced (-7.0f, 4.7f, 4096);
    std::vector<float> whole (in.size()), pieces (in.size());
    // The lambda captures nothing, so it converts to a plain function pointer with the same
    // signature as the other three.
    const auto sine = [] (const float* src, float* dst, size_t n) { primitives::scaledSine (src, 6.2831855f, dst, n); };
    for (auto* function : { &primitives::exponential, &primitives::cosine, &primitives::squareRoot,
                            static_cast<void (*) (const float*, float*, size_t)> (sine) })
    {
        std::vector<float> positive (in);
        // squareRoot is given absolute values so that none of its inputs are negative.
        if (function == &primitives::squareRoot)
            for (auto& x : positive)
                x = std::abs (x);

        function (positive.data(), whole.data(), positive.size());
        // Piece lengths cycle 1, 2, …, 13, 1, 2, … (13 % 13 + 1 gives 1), and the last piece is
        // clipped to what remains. This sends every element through remainder handling at varying
        // offsets.
        for (size_t start = 0, length = 1; start < positive.size(); start += length, length = length % 13 + 1)
        {
            const size_t n = std::min (length, positive.size() - start);
            function (positive.data() + start, pieces.data() + start, n);
        }
        // memcmp compares bit patterns, so even a sign-of-zero difference between the whole-vector
        // and piecewise results fails.
        EXPECT_EQ (std::memcmp (whole.data(), pieces.data(), whole.size() * sizeof (float)), 0);
    }
}

TEST (SignalPrimitives, AlignedAllocationIsAlignedTo64Bytes)
{
    // Sizes of 1, 40, 64 and 16384 bytes cover a block smaller than the alignment, one that is not
    // a multiple of it, one exactly equal to it, and a large one.
    for (const size_t bytes : { size_t { 1 }, size_t { 40 }, size_t { 64 }, size_t { 4096 * 4 } })
    {
        void* block = primitives::allocateAligned (bytes);
        ASSERT_NE (block, nullptr);
        EXPECT_EQ (reinterpret_cast<uintptr_t> (block) % 64, 0u);
        // Every requested byte is written before the block goes back through the matching
        // freeAligned.
        std::memset (block, 0, bytes);
        primitives::freeAligned (block);
    }
}

//==============================================================================
namespace
{
// Double-precision taps with a0 taken as 1.
struct SectionTaps
{
    const char* what;
    double b0, b1, b2, a1, a2;
};

// A lowpass, a resonant bandpass and a highpass (designs computed by hand in double, so the test
// does not depend on the engine's designer).
std::vector<SectionTaps> referenceSections()
{
    std::vector<SectionTaps> result;
    // Bilinear-transform design at 48 kHz. K = tan(pi f / 48000), and n = 1 / (1 + K/q + K²)
    // normalises a0 to 1; kind 0 gives a lowpass, 1 a bandpass and 2 a highpass. For the 2 kHz
    // lowpass: K ≈ 0.13165 and n ≈ 0.8309, so b0 ≈ 0.0144, b1 ≈ 0.0288, a1 ≈ -1.6330 and a2 ≈
    // 0.6906. Its DC gain, (b0 + b1 + b2) / (1 + a1 + a2), comes to about 1.
    const auto add = [&result] (const char* what, double hz, double q, int kind)
    {
        const double K = std::tan (filterReference::pi * hz / 48000.0);
        const double n = 1.0 / (1.0 + K / q + K * K);
        const double a1 = 2.0 * (K * K - 1.0) * n, a2 = (1.0 - K / q + K * K) * n;
        if (kind == 0)
            result.push_back ({ what, K * K * n, 2.0 * K * K * n, K * K * n, a1, a2 });
        else if (kind == 1)
            result.push_back ({ what, K / q * n, 0.0, -K / q * n, a1, a2 });
        else
            result.push_back ({ what, n, -2.0 * n, n, a1, a2 });
    };
    add ("lowpass 2 kHz", 2000.0, 0.7071, 0);
    add ("bandpass 800 Hz Q 4", 800.0, 4.0, 1);
    add ("highpass 5 kHz", 5000.0, 1.2, 2);
    return result;
}

primitives::BiquadSection makeSection (const SectionTaps& t)
{
    // The six taps are laid out b0, b1, b2, a0 = 1, a1, a2 and narrowed to float. A null delay
    // line starts the section with zero memory.
    const float taps[6] = { static_cast<float> (t.b0), static_cast<float> (t.b1), static_cast<float> (t.b2), 1.0f,
                            static_cast<float> (t.a1), static_cast<float> (t.a2) };
    primitives::BiquadSection section;
    section.initialise (taps, nullptr);
    return section;
}
} // namespace

TEST (BiquadSection, FollowsADirectFormOneReferenceInDoublePrecision)
{
    const auto input = filterReference::noise (4096);
    for (const auto& t : referenceSections())
    {
        auto section = makeSection (t);
        std::vector<float> out (input.size());
        section.process (input.data(), out.data(), input.size());

        // The reference uses the same single-precision taps, so only the arithmetic differs.
        filterReference::DirectFormOne reference { section.b0, section.b1, section.b2, section.a1, section.a2 };
        double worst = 0.0;
        for (size_t i = 0; i < input.size(); ++i)
            worst = std::max (worst, std::abs (reference.next (input[i]) - out[i]));
        // The bound is an absolute error over 4096 noise samples, which tolerates the drift of
        // float against double arithmetic.
        EXPECT_LT (worst, 1.0e-5) << t.what;
    }
}

TEST (BiquadSection, ReadingAndReloadingTheDelayLineContinuesExactly)
{
    const auto input = filterReference::noise (1000);
    for (const auto& t : referenceSections())
    {
        auto whole = makeSection (t);
        std::vector<float> expected (input.size());
        whole.process (input.data(), expected.data(), input.size());

        // Pieces of varying length, each through a freshly loaded section that carries the
        // previous one's delay line.
        auto current = makeSection (t);
        std::vector<float> out (input.size());
        // Piece lengths follow length * 2 % 97 + 1: 1, 3, 7, 15, 31, 63, 30, 61, … Short and long
        // pieces alternate with no regular period.
        for (size_t start = 0, length = 1; start < input.size(); start += length, length = length * 2 % 97 + 1)
        {
            const size_t n = std::min (length, input.size() - start);
            float delayLine[2];
            current.getDelayLine (delayLine);
            const float taps[6] = { current.b0, current.b1, current.b2, 1.0f, current.a1, current.a2 };
            primitives::BiquadSection next;
            // Loading the previous section's two-float delay line into a fresh section must resume
            // the filter exactly where the last piece stopped.
            next.initialise (taps, delayLine);
            next.process (input.data() + start, out.data() + start, n);
            // The next iteration reads its delay line from this section.
            current = next;
        }
        EXPECT_EQ (std::memcmp (out.data(), expected.data(), out.size() * sizeof (float)), 0) << t.what;

        float a[2], b[2];
        // After all the pieces, the carried memory must also equal the memory of the section run
        // in one pass.
        whole.getDelayLine (a);
        current.getDelayLine (b);
        EXPECT_EQ (a[0], b[0]);
        EXPECT_EQ (a[1], b[1]);
    }
}

TEST (BiquadSection, NullDelayLineLoadsZeros)
{
    auto section = makeSection (referenceSections()[0]);
    const float one = 1.0f;
    float out;
    // A single unit impulse fed through zero memory gives b0 as the first output and leaves
    // nonzero memory behind.
    section.process (&one, &out, 1);
    EXPECT_EQ (out, section.b0); // impulse response starts at b0: no memory before it
    float delayLine[2];
    section.getDelayLine (delayLine);
    EXPECT_NE (delayLine[0], 0.0f);

    const float taps[6] = { section.b0, section.b1, section.b2, 1.0f, section.a1, section.a2 };
    // Reinitialising with a null delay line must clear memory even after processing.
    section.initialise (taps, nullptr);
    section.getDelayLine (delayLine);
    EXPECT_EQ (delayLine[0], 0.0f);
    EXPECT_EQ (delayLine[1], 0.0f);
}

TEST (BiquadSection, CascadeInOnePassIsBitIdenticalToSectionBySection)
{
    const auto input = filterReference::noise (777);
    const auto taps = referenceSections();

    // From 0 to 9 sections, cycling through the three designs with s % 3. Zero sections checks
    // that the cascade leaves the data as the copy or in-place buffer holds it.
    for (size_t numSections = 0; numSections <= 9; ++numSections)
        for (const bool inPlace : { false, true })
        {
            std::vector<primitives::BiquadSection> serial, fused;
            for (size_t s = 0; s < numSections; ++s)
            {
                serial.push_back (makeSection (taps[s % taps.size()]));
                fused.push_back (makeSection (taps[s % taps.size()]));
            }

            // Both run in two calls, so the carried delay lines are compared too.
            std::vector<float> expected (input);
            for (const size_t start : { size_t { 0 }, size_t { 300 } })
            {
                // Two calls of 300 and 477 samples, so both the cascade and the serial path carry
                // memory across a call boundary.
                const size_t n = start == 0 ? 300 : input.size() - 300;
                // The serial path runs each section over the whole chunk in place before the next
                // section starts.
                for (auto& section : serial)
                    section.process (expected.data() + start, expected.data() + start, n);
            }

            std::vector<primitives::BiquadSection*> pointers;
            for (auto& section : fused)
                pointers.push_back (&section);
            // In place, out starts as a copy of the input and the source points into it. Otherwise
            // out starts zeroed and the source is the input.
            std::vector<float> out (inPlace ? input : std::vector<float> (input.size(), 0.0f));
            for (const size_t start : { size_t { 0 }, size_t { 300 } })
            {
                const size_t n = start == 0 ? 300 : input.size() - 300;
                const float* src = inPlace ? out.data() + start : input.data() + start;
                primitives::processBiquadCascade (pointers.data(), numSections, src, out.data() + start, n);
            }

            EXPECT_EQ (std::memcmp (out.data(), expected.data(), out.size() * sizeof (float)), 0)
                << numSections << " sections, in place " << inPlace;
            for (size_t s = 0; s < numSections; ++s)
            {
                // Each section's memory after both calls must match as well as the output.
                EXPECT_EQ (fused[s].delay[0], serial[s].delay[0]);
                EXPECT_EQ (fused[s].delay[1], serial[s].delay[1]);
            }
        }
}
