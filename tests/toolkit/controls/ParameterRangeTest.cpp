/*
 * Checks the conversions behind the crossover strip. noteToFrequency turns a MIDI note into Hz and
 * saturates at both ends. ParameterRange, with positionFromFrequency and setFrequencyFromPosition,
 * maps a frequency to a position that is linear in note numbers between the parameter's ends, and
 * maps a position back. Positions are not clamped; when one is written back, the parameter clamps
 * the frequency into its range.
 */
#include <gtest/gtest.h>

#include "support/ControlTestSupport.h"
#include "toolkit/controls/ParameterRange.h"

#include <cmath>
#include <limits>

namespace
{
using namespace testsupport;

// The note numbers of the crossover range's ends and of the defaults, from the engine's formula
// n = 17.31234 ln (0.1223122 f), worked out in double precision here.
double note (double hz) { return 17.31234 * std::log (0.1223122 * hz); }

TEST (NoteToFrequency, GivesTheFrequencyOfAMidiNoteAndStaysFiniteAtBothEnds)
{
    // Note 69 is 440 Hz up to float rounding, 81 is an octave above it, and 0 is the bottom of the
    // MIDI range.
    EXPECT_FLOAT_EQ (noteToFrequency (69.0f), 439.99997f);
    EXPECT_FLOAT_EQ (noteToFrequency (0.0f), 8.1757994f);
    EXPECT_FLOAT_EQ (noteToFrequency (81.0f), 880.0f);

    // Far below the range the result is exactly 0, even for minus infinity, never NaN or negative.
    EXPECT_EQ (noteToFrequency (-1500.0f), 0.0f);
    EXPECT_EQ (noteToFrequency (-1.0e9f), 0.0f);
    EXPECT_EQ (noteToFrequency (-std::numeric_limits<float>::infinity()), 0.0f);

    // The top end saturates just under the float maximum: every note from 1499 up, infinity
    // included, gives this same finite value.
    const float top = noteToFrequency (1499.0f);
    EXPECT_TRUE (std::isfinite (top));
    EXPECT_NEAR (top, 3.28e38f, 0.01e38f);
    for (float n : { 1499.5f, 2000.0f, 1.0e9f, std::numeric_limits<float>::infinity() })
        EXPECT_EQ (noteToFrequency (n), top) << n;

    // Just above the floor the formula holds again.
    EXPECT_GT (noteToFrequency (-1499.0f), 0.0f);
}

TEST (FrequencyPosition, IsLinearInNoteNumbersAndNotClamped)
{
    PreparedProcessor p (false);
    const ParameterRange range (*p.parameter ("EQLowFrequency"));
    EXPECT_EQ (range.min, 50.0f);
    EXPECT_EQ (range.max, 18000.0f);
    EXPECT_EQ (range.parameterID, "EQLowFrequency");

    // Positions are measured in note numbers, 0 at 50 Hz and 1 at 18000 Hz.
    const double span = note (18000.0) - note (50.0);
    for (double hz : { 50.0, 250.0, 2500.0, 18000.0, 25.0, 40000.0 })
    {
        // Set to a value no case yields, so a call that wrote nothing would show.
        float position = -99.0f;
        positionFromFrequency (static_cast<float> (hz), &position, range);
        // 25 Hz and 40 kHz land below 0 and above 1, because the mapping is not clamped.
        EXPECT_NEAR (position, (note (hz) - note (50.0)) / span, 1.0e-5) << hz;
    }

    float position = 0.0f;
    positionFromFrequency (250.0f, &position, range);
    // Worked: note(250) - note(50) = 17.31234 ln 5 ≈ 27.86 and the span is 17.31234 ln 360 ≈
    // 101.90, so 27.86 / 101.90 ≈ 0.2734; 2500 Hz gives 17.31234 ln 50 / 101.90 ≈ 0.6646.
    EXPECT_NEAR (position, 0.2734f, 0.001f);
    positionFromFrequency (2500.0f, &position, range);
    EXPECT_NEAR (position, 0.6646f, 0.001f);
    // 0 Hz has no finite note number; it must land far below the strip.
    positionFromFrequency (0.0f, &position, range);
    EXPECT_LT (position, -10.0f) << "no frequency lies far below the strip";
}

TEST (FrequencyPosition, WrittenBackGivesTheFrequencyAndTheParameterClampsWhatLiesOutside)
{
    PreparedProcessor p;
    const ParameterRange range (*p.parameter ("EQLowFrequency"));
    auto& low = p.host ("EQLowFrequency");

    struct Case
    {
        float position;
        float hz;
    };
    // The host exchanges positions in steps of 0.001, about a tenth of a semitone.
    for (const auto& c : { Case { 0.0f, 50.0f }, Case { 1.0f, 18000.0f }, Case { 0.5f, 948.68f },
                           Case { -0.3f, 50.0f }, Case { 1.7f, 18000.0f } })
    {
        // Halfway is the geometric mean of the ends, sqrt (50 x 18000) ≈ 948.68 Hz. Positions -0.3
        // and 1.7 map outside the range, and the parameter clamps them to 50 and 18000.
        setFrequencyFromPosition (c.position, &low, range);
        // Allowed within 0.4 percent, for the host's 0.001 position steps.
        EXPECT_NEAR (p.valueOf ("EQLowFrequency"), c.hz, c.hz * 0.004f) << c.position;
    }

    setFrequencyFromPosition (0.2f, nullptr, range);  // nothing to write to
}
} // namespace
