/*
 * Checks the mappers that convert between a parameter's normalised 0..1 position and its real
 * value, plus note-number conversion, the rate exponent blocks and the sync-rate table. Results
 * are compared against independent double-precision formulas and against themselves as round
 * trips. Mappers work in place on a float array with a count, so a single value is mapped as a
 * block of one.
 */
#include <gtest/gtest.h>

#include "engine/parameters/ParameterTypes.h"
#include "engine/parameters/ValueMappers.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Independent reference: equal temperament around A4 = 440 Hz, in double precision.
double referenceNote (double hz) { return 69.0 + 12.0 * std::log2 (hz / 440.0); }
// Inverse of referenceNote: note 69 is 440 Hz, and each 12 notes double the frequency.
double referenceHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

// Maps one value in place through the block interface with a count of 1.
float mapOne (RangeMapper mapper, float min, float max, float value)
{
    mapper (min, max, &value, 1);
    return value;
}
} // namespace

TEST (NoteNumbers, MatchEqualTemperament)
{
    EXPECT_NEAR (frequencyToNote (440.0f), 69.0f, 1e-4f);
    EXPECT_NEAR (frequencyToNote (1000.0f), referenceNote (1000.0), 1e-3);
    EXPECT_NEAR (frequencyToNote (1000.0f), 83.21f, 0.01f);
    // Zero and negative frequencies have no logarithm; both give -1500.
    EXPECT_EQ (frequencyToNote (0.0f), -1500.0f);
    EXPECT_EQ (frequencyToNote (-20.0f), -1500.0f);

    std::vector<float> hz { 20.0f, 50.0f, 250.0f, 440.0f, 2500.0f, 18000.0f, 20000.0f };
    std::vector<float> notes = hz;
    // Converts in place; the round trip back to hertz must land within a relative 1e-5 of each
    // start.
    frequenciesToNotes (notes.data(), static_cast<int> (notes.size()));
    for (size_t i = 0; i < hz.size(); ++i)
        EXPECT_NEAR (notes[i], referenceNote (hz[i]), 1e-3) << hz[i];

    notesToFrequencies (notes.data(), static_cast<int> (notes.size()));
    for (size_t i = 0; i < hz.size(); ++i)
        EXPECT_NEAR (notes[i], hz[i], hz[i] * 1e-5) << hz[i];

    std::vector<float> fromNotes { 0.0f, 57.0f, 69.0f, 127.0f };
    notesToFrequencies (fromNotes.data(), static_cast<int> (fromNotes.size()));
    // Note 0 is 69 notes below 440 Hz, about 8.1758 Hz, and note 57 is one octave down at 220 Hz.
    EXPECT_NEAR (fromNotes[0], 8.1757989, 1e-5);
    EXPECT_NEAR (fromNotes[1], 220.0, 220.0 * 1e-5);
    EXPECT_NEAR (fromNotes[2], 440.0, 440.0 * 1e-5);
    EXPECT_NEAR (fromNotes[3], referenceHz (127.0), referenceHz (127.0) * 1e-5);

    float untouched = 123.0f;
    // A count of 0 or below leaves the value untouched.
    frequenciesToNotes (&untouched, 0);
    notesToFrequencies (&untouched, -3);
    EXPECT_EQ (untouched, 123.0f);
}

TEST (RangeMappers, FrequencyIsLinearInNoteNumbers)
{
    const float lo = 50.0f, hi = 18000.0f;
    EXPECT_NEAR (mapOne (frequencyFromNormalised, lo, hi, 0.0f), 50.0f, 50.0f * 1e-5f);
    EXPECT_NEAR (mapOne (frequencyFromNormalised, lo, hi, 1.0f), 18000.0f, 18000.0f * 1e-5f);
    // Linear in note number means geometric in hertz, so halfway lands on the geometric mean,
    // sqrt(50 * 18000) = 948.68.
    EXPECT_NEAR (mapOne (frequencyFromNormalised, lo, hi, 0.5f), std::sqrt (50.0 * 18000.0), 0.01); // 948.68
    // Inputs outside 0..1 on the way in, and frequencies outside the range on the way back, clamp
    // to the ends.
    EXPECT_NEAR (mapOne (frequencyFromNormalised, lo, hi, -0.5f), 50.0f, 50.0f * 1e-5f);
    EXPECT_NEAR (mapOne (frequencyFromNormalised, lo, hi, 1.5f), 18000.0f, 18000.0f * 1e-5f);

    EXPECT_NEAR (mapOne (frequencyToNormalised, lo, hi, 10.0f), 0.0f, 1e-6f);
    EXPECT_NEAR (mapOne (frequencyToNormalised, lo, hi, 30000.0f), 1.0f, 1e-5f);
    EXPECT_NEAR (mapOne (frequencyToNormalised, lo, hi, 948.683f), 0.5f, 1e-5f);

    // 18000 / 50 = 360, about 8.49 octaves, and position n sits n times that many octaves above 50
    // Hz.
    const double octaves = std::log2 (18000.0 / 50.0);
    for (float n = 0.0f; n <= 1.0f; n += 0.0625f)
    {
        const float hz = mapOne (frequencyFromNormalised, lo, hi, n);
        EXPECT_NEAR (hz, 50.0 * std::pow (2.0, n * octaves), hz * 2e-5) << n;
        EXPECT_NEAR (mapOne (frequencyToNormalised, lo, hi, hz), n, 2e-5f) << n;
    }
}

TEST (RangeMappers, RateFollowsACube)
{
    const float lo = 0.025f, hi = 10.0f;
    // The value is lo + (hi - lo) * n cubed: 0.025 + 9.975 * 0.125 = 1.271875.
    EXPECT_NEAR (mapOne (rateFromNormalised, lo, hi, 0.5f), 1.271875f, 1e-6f);
    EXPECT_NEAR (mapOne (rateToNormalised, lo, hi, 1.0f), std::cbrt ((1.0 - 0.025) / 9.975), 1e-6); // 0.4606
    EXPECT_NEAR (mapOne (rateToNormalised, lo, hi, 1.0f), 0.4606f, 1e-4f);
    // A normalised 2 clamps to the max.
    EXPECT_NEAR (mapOne (rateFromNormalised, lo, hi, 2.0f), hi, 1e-5f);
    EXPECT_NEAR (mapOne (rateToNormalised, lo, hi, 0.0f), 0.0f, 1e-6f);

    for (float n = 0.0f; n <= 1.0f; n += 0.0625f)
        EXPECT_NEAR (mapOne (rateToNormalised, lo, hi, mapOne (rateFromNormalised, lo, hi, n)), n, 1e-5f) << n;

    // The exponent blocks hold 4096 entries; a longer call must still map every value.
    std::vector<float> many (5000, 0.5f);
    // Every one of the 5000 values must come out mapped, well past the 4096-entry block length.
    rateFromNormalised (lo, hi, many.data(), many.size());
    for (size_t i = 0; i < many.size(); ++i)
        ASSERT_NEAR (many[i], 1.271875f, 1e-6f) << i;
}

TEST (RangeMappers, GainFollowsASquare)
{
    const float lo = -60.0f, hi = 24.0f;
    // The value is lo + (hi - lo) * sqrt(n), so -60 + 84 * 0.7071 is about -0.603. The inverse
    // squares (v - lo) / (hi - lo), so 0 dB gives (60 / 84) squared, about 0.5102.
    EXPECT_NEAR (mapOne (gainFromNormalised, lo, hi, 0.5f), -60.0 + 84.0 * std::sqrt (0.5), 1e-4); // -0.603
    EXPECT_NEAR (mapOne (gainFromNormalised, lo, hi, 0.5f), -0.603f, 1e-3f);
    EXPECT_NEAR (mapOne (gainToNormalised, lo, hi, 0.0f), (60.0 / 84.0) * (60.0 / 84.0), 1e-6); // 0.5102
    // Values below min or above max clamp to 0 and 1.
    EXPECT_NEAR (mapOne (gainToNormalised, lo, hi, -80.0f), 0.0f, 1e-7f);
    EXPECT_NEAR (mapOne (gainToNormalised, lo, hi, 40.0f), 1.0f, 1e-6f);

    for (float n = 0.0f; n <= 1.0f; n += 0.0625f)
        EXPECT_NEAR (mapOne (gainToNormalised, lo, hi, mapOne (gainFromNormalised, lo, hi, n)), n, 1e-5f) << n;
}

TEST (RangeMappers, RateExponentBlocksHoldThreeAndAThird)
{
    const auto& exponents = rateCurveExponents();
    ASSERT_NE (exponents.cube, nullptr);
    ASSERT_NE (exponents.cubeRoot, nullptr);
    for (size_t i = 0; i < RateCurveExponents::length; ++i)
    {
        ASSERT_EQ (exponents.cube[i], 3.0f);
        // The float nearest one third prints as 0.333333343, so every entry must hold exactly that
        // float.
        ASSERT_EQ (exponents.cubeRoot[i], 0.333333343f);
    }
}

TEST (SyncRates, TableAndNamesAgree)
{
    const double values[] = { 32, 16, 8, 4, 2, 1, 0.5, 0.375, 0.333333, 0.3125,
                              0.25, 0.1875, 0.166666667, 0.125, 0.0833333, 0.0625, 0.041666667, 0.03125 };
    const char* names[] = { "32/1", "16/1", "8/1", "4/1", "2/1", "1/1", "1/2", "3/8", "1/3",
                            "5/16", "1/4", "3/16", "1/6", "1/8", "1/12", "1/16", "1/24", "1/32" };

    // Both reference arrays hold 18 entries, one per sync rate.
    for (int i = 0; i < numSyncRates; ++i)
    {
        EXPECT_EQ (syncRateTable[i], values[i]) << i;
        // The text for index i names the table value as a fraction: index 4 holds 2 and reads
        // "2/1", and index 10 holds 0.25 and reads "1/4".
        EXPECT_EQ (syncRateToText (i), names[i]) << i;
    }

    // Index 8 holds the literal 0.333333, which differs from the double nearest one third.
    EXPECT_NE (syncRateTable[8], 1.0 / 3.0); // stored as the literal, not the fraction
}

TEST (RangeMappers, OneValueMapsAsItDoesWithinABlock)
{
    // A host's parameter change maps one value at a time; that must be the very value a block
    // gives, for the parameters' ranges and for values beyond them (and NaN, infinities, -0).
    struct Mapper
    {
        const char* name;
        RangeMapper map;
        float min, max;
        bool fromNormalised;
    };
    const Mapper mappers[] = {
        { "frequency from", frequencyFromNormalised, 20.0f, 1000.0f, true },
        { "frequency from", frequencyFromNormalised, 1000.0f, 18000.0f, true },
        { "frequency to", frequencyToNormalised, 20.0f, 1000.0f, false },
        { "frequency to", frequencyToNormalised, 1000.0f, 18000.0f, false },
        { "gain from", gainFromNormalised, -60.0f, 24.0f, true },
        { "gain to", gainToNormalised, -60.0f, 24.0f, false },
    };
    std::vector<float> values;
    for (const auto& m : mappers)
    {
        values.clear();
        // Inputs span 0..1 for the from-mappers and the parameter range for the to-mappers.
        const float lo = m.fromNormalised ? 0.0f : m.min, hi = m.fromNormalised ? 1.0f : m.max;
        // k from -20 to 1020 gives 1041 values, from 2% below to 2% above the span in steps of
        // 0.1%.
        for (int k = -20; k <= 1020; ++k)
            values.push_back (lo + (hi - lo) * static_cast<float> (k) / 1000.0f);
        // The extra values are both zeros, the exact ends, the floats just past each end, both
        // infinities and NaN.
        for (const float special : { 0.0f, -0.0f, lo, hi, std::nextafter (lo, -1.0e9f), std::nextafter (hi, 1.0e9f),
                                     std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN() })
            values.push_back (special);

        auto block = values;
        m.map (m.min, m.max, block.data(), block.size());
        for (size_t i = 0; i < values.size(); ++i)
        {
            const float single = mapOne (m.map, m.min, m.max, values[i]);
            // Compared bit for bit, because EXPECT_EQ would fail on NaN and would treat -0 and 0
            // as equal.
            ASSERT_EQ (0, std::memcmp (&single, &block[i], sizeof (float)))
                << m.name << " " << m.min << ".." << m.max << " at " << values[i] << ": " << single << " against " << block[i];
        }
    }
}
