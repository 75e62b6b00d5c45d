/*
 * Checks that RandomGenerator, seeded with 42, returns only values in 0..maxValue and, over 200000
 * draws, reaches both ends of that range.
 */
#include <gtest/gtest.h>

#include "engine/dsp/RandomGenerator.h"

TEST (RandomGenerator, DrawsWithinTheSpecifiedScale)
{
    RandomGenerator rng (42);
    int lo = RandomGenerator::maxValue, hi = 0;
    for (int i = 0; i < 200000; ++i)
    {
        const int v = rng.next();
        ASSERT_GE (v, 0);
        ASSERT_LE (v, RandomGenerator::maxValue);
        lo = std::min (lo, v);
        hi = std::max (hi, v);
    }
    EXPECT_EQ (lo, 0);
    EXPECT_EQ (hi, RandomGenerator::maxValue);
}
