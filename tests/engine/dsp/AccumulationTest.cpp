#include <gtest/gtest.h>

#include "engine/dsp/Accumulation.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{
// The loop accumulateBelow must reproduce, one rounded addition at a time.
size_t plainLoop (float& value, float step, float limit, size_t maxSteps)
{
    size_t done = 0;
    while (done < maxSteps)
    {
        const float next = value + step;
        if (next >= limit)
            break;
        value = next;
        ++done;
    }
    return done;
}

void expectSameAsPlainLoop (float start, float step, float limit, size_t maxSteps)
{
    float expected = start, actual = start;
    const size_t expectedSteps = plainLoop (expected, step, limit, maxSteps);
    const size_t actualSteps = accumulateBelow (actual, step, limit, maxSteps);
    ASSERT_EQ (actualSteps, expectedSteps) << std::hexfloat << start << " + " << step << " below " << limit;
    ASSERT_EQ (std::memcmp (&actual, &expected, sizeof (float)), 0)
        << std::hexfloat << start << " + " << step << " below " << limit << ": " << actual << " vs " << expected;
}
} // namespace

TEST (Accumulation, MatchesThePlainLoopForTimersAtEveryRate)
{
    // A millisecond timer as the LFO runs it: 1000 / rate per sample, up to half a period of
    // 0.0125 ms .. 50 s, from anywhere below it (and from its initial 99999 ms).
    std::mt19937 random (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (const double rate : { 8000.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        const float step = 1000.0f / static_cast<float> (rate);
        for (int trial = 0; trial < 4000; ++trial)
        {
            const float half = std::pow (10.0f, -1.9f + 6.6f * unit (random));
            const float start = trial % 50 == 0 ? 99999.0f : half * unit (random) * 1.2f;
            const size_t steps = 1 + random() % 4096;
            expectSameAsPlainLoop (start, step, half, steps);
            expectSameAsPlainLoop (start, step, std::numeric_limits<float>::infinity(), steps);
        }
    }
}

TEST (Accumulation, MatchesThePlainLoopAtBinadeEdgesTiesAndOddInputs)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float start, step, limit;
        size_t steps;
    };
    const Case cases[] = {
        { 1.0f, 3.0f * std::ldexp (1.0f, -24), 2.5f, 20000000 },   // halfway between two multiples: ties alternate
        { 1.0f, 5.0f * std::ldexp (1.0f, -25), 1.01f, 5000000 },   // a tie in [1, 2) only
        { 0.75f, 0.0208333f, 300.0f, 100000 },                      // across many binades
        { 2.0f - std::ldexp (1.0f, -23), 0.1f, 10.0f, 10 },         // starts just below a binade's end
        { 0.0f, 0.0208333f, 1.0f, 1000 },                           // from zero
        { std::ldexp (1.0f, -140), 0.01f, 1.0f, 1000 },             // from a subnormal
        { -5.0f, 0.0208333f, 1.0f, 1000 },                          // from below zero
        { 3.0f, 0.0208333f, 2.0f, 100 },                            // already past the limit
        { 3.0f, 0.0208333f, -inf, 100 },
        { 3.0f, 0.0208333f, inf, 100000 },
        { 3.0f, 0.0208333f, nan, 100000 },                          // never reached
        { nan, 0.0208333f, 10.0f, 100 },
        { 3.0f, nan, 10.0f, 100 },
        { 3.0f, 0.0f, 10.0f, 100 },
        { 3.0f, -0.5f, 10.0f, 100 },
        { 3.0f, inf, 10.0f, 100 },
        { 1.0e6f, 1.0e-3f, 2.0e6f, 1000 },                          // a step that rounds to a coarse increment
        { 1.0e6f, 1.0e-5f, 2.0e6f, 1000 },                          // a step that rounds away entirely
        { 3.0f, 0.0208333f, 4.0f, 0 },
    };
    for (const auto& c : cases)
        expectSameAsPlainLoop (c.start, c.step, c.limit, c.steps);
}
