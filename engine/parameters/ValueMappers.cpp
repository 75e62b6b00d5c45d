/*
 * Converts between 0..1 positions and parameter values, in place: frequencies move linearly in
 * note number, rates along a cube and gains along a square, each with an inverse. Block calls go
 * through the vector primitives; the note conversions and the rate exponents work in chunks of
 * RateCurveExponents::length. Single values for frequency and gain take inline paths that repeat
 * the block steps with the same roundings. The shared exponent blocks are built once, at module
 * load, and read by every rate call.
 */
#include "engine/parameters/ValueMappers.h"

#include "engine/dsp/SignalPrimitives.h"
#include "engine/dsp/VectorFunctions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace noteConstants;

float frequencyToNote (float hz)
{
    // Example: 440 Hz gives 17.31234 × ln(440 × 0.1223122) = 17.31234 × ln(53.82) ≈ 69.0.
    return hz > 0.0f ? noteScale * std::log (hzToNoteScale * hz) : -1500.0f;
}

void frequenciesToNotes (float* values, int count)
{
    // Returning before the cast keeps a negative count from wrapping into a huge size_t.
    if (count <= 0)
        return;

    const auto n = static_cast<size_t> (count);
    // Per value this is frequencyToNote without its guard: scale, take the log, then scale again.
    primitives::multiplyConstant (values, hzToNoteScale, values, n);
    for (size_t i = 0; i < n; ++i)
        values[i] = std::log (values[i]);
    primitives::multiplyConstant (values, noteScale, values, n);
}

void notesToFrequencies (float* values, int count)
{
    if (count <= 0)
        return;

    const auto n = static_cast<size_t> (count);
    // Note 69 gives e^(69 × 0.057762265) ≈ 53.82, and 53.82 × 8.1757989 ≈ 440 Hz.
    primitives::multiplyConstant (values, noteToExponent, values, n);
    primitives::exponential (values, values, n);
    primitives::multiplyConstant (values, noteZeroHz, values, n);
}

//==============================================================================
namespace
{
// Raises every value to the power held at the same index of the exponent block.
void raiseToExponents (float* values, size_t count, const float* exponents)
{
    // The exponent block has only length entries, so each chunk reads it again from index 0. For
    // 5000 values, the chunks are 4096 and 904.
    for (size_t done = 0; done < count; done += RateCurveExponents::length)
    {
        const size_t chunk = std::min (RateCurveExponents::length, count - done);
        for (size_t i = 0; i < chunk; ++i)
            values[done + i] = std::pow (values[done + i], exponents[i]);
    }
}

// Mapper counts are size_t, the note conversions take int; mapper calls are block-sized.
void notesToFrequenciesLong (float* values, size_t count)
{
    // Chunking keeps each int count at 4096 or below.
    for (size_t done = 0; done < count; done += RateCurveExponents::length)
        notesToFrequencies (values + done, static_cast<int> (std::min (RateCurveExponents::length, count - done)));
}

void frequenciesToNotesLong (float* values, size_t count)
{
    for (size_t done = 0; done < count; done += RateCurveExponents::length)
        frequenciesToNotes (values + done, static_cast<int> (std::min (RateCurveExponents::length, count - done)));
}
} // namespace

//==============================================================================
// One value, as a host's parameter change hands it over (several times per change): the same
// steps as for a block, each rounding exactly as the vector layer's, without a dispatch per step.
namespace one
{
float clipped (float v, float lo, float hi) { return v < lo ? lo : (v < hi ? v : hi); }

float scaledAndOffset (float v, float scale, float offset)
{
    // The volatile store forces the product to be rounded to float before the add, so it cannot be
    // fused into one multiply-add.
    volatile float product = v * scale; // rounded on its own, as scaleAndOffset rounds it
    return product + offset;
}
} // namespace one

void frequencyFromNormalised (float min, float max, float* values, size_t count)
{
    // Example: 20..20000 Hz at 0.5 gives notes 15.49..135.08, so the midpoint is 75.28, which is
    // about 632 Hz, the geometric middle of the range. A position outside 0..1 gives min or max.
    if (count == 1)
    {
        float v = one::clipped (values[0], 0.0f, 1.0f);
        const float nMin = frequencyToNote (min);
        const float nMax = frequencyToNote (max);
        v = one::scaledAndOffset (v, nMax - nMin, nMin) * noteToExponent;
        primitives::exponential (&v, &v, 1);
        values[0] = v * noteZeroHz;
        return;
    }

    clip (values, 0.0f, 1.0f, values, count);
    const float nMin = frequencyToNote (min);
    const float nMax = frequencyToNote (max);
    scaleAndOffset (values, nMax - nMin, nMin, values, count);
    notesToFrequenciesLong (values, count);
}

void frequencyToNormalised (float min, float max, float* values, size_t count)
{
    if (count == 1)
    {
        const float v = one::clipped (values[0], min, max);
        const float nMin = frequencyToNote (min);
        const float nMax = frequencyToNote (max);
        // The order is log, then a rounded product with noteScale, then -nMin, then a divide. This
        // matches the block path of frequenciesToNotes, addConstant and divideConstant.
        values[0] = one::scaledAndOffset (std::log (v * hzToNoteScale), noteScale, -nMin) / (nMax - nMin);
        return;
    }

    clip (values, min, max, values, count);
    const float nMin = frequencyToNote (min);
    const float nMax = frequencyToNote (max);
    frequenciesToNotesLong (values, count);
    primitives::addConstant (values, -nMin, values, count);
    primitives::divideConstant (values, nMax - nMin, values, count);
}

void rateFromNormalised (float min, float max, float* values, size_t count)
{
    // Rates have no single-value path; one value also goes through the vector calls. Example:
    // 0.1..10 at 0.5 gives 0.125 and then 0.125 × 9.9 + 0.1 = 1.3375.
    clip (values, 0.0f, 1.0f, values, count);
    raiseToExponents (values, count, rateCurveExponents().cube);
    scaleAndOffset (values, max - min, min, values, count);
}

void rateToNormalised (float min, float max, float* values, size_t count)
{
    // It undoes rateFromNormalised: 1.3375 gives 1.2375 / 9.9 = 0.125, and the cube root of that
    // is 0.5.
    clip (values, min, max, values, count);
    primitives::addConstant (values, -min, values, count);
    primitives::divideConstant (values, max - min, values, count);
    raiseToExponents (values, count, rateCurveExponents().cubeRoot);
}

void gainFromNormalised (float min, float max, float* values, size_t count)
{
    if (count == 1)
    {
        // Example: a range of 0..1 at position 0.25 gives √0.25 = 0.5.
        values[0] = one::scaledAndOffset (std::sqrt (one::clipped (values[0], 0.0f, 1.0f)), max - min, min);
        return;
    }

    clip (values, 0.0f, 1.0f, values, count);
    primitives::squareRoot (values, values, count);
    scaleAndOffset (values, max - min, min, values, count);
}

void gainToNormalised (float min, float max, float* values, size_t count)
{
    if (count == 1)
    {
        // Adding -min, rather than subtracting, follows the block path's addConstant step.
        // Squaring then undoes the square root: 0.5 gives 0.25.
        const float v = (one::clipped (values[0], min, max) + -min) / (max - min);
        values[0] = v * v;
        return;
    }

    clip (values, min, max, values, count);
    primitives::addConstant (values, -min, values, count);
    primitives::divideConstant (values, max - min, values, count);
    primitives::squareInPlace (values, count);
}

//==============================================================================
namespace
{
struct ExponentBlocks
{
    // The unique_ptrs own the buffers from allocateFilledBuffer for the life of the static, so the
    // raw pointers in exponents stay valid.
    ExponentBlocks()
        : cube (allocateFilledBuffer (3.0f)),
          cubeRoot (allocateFilledBuffer (1.0f / 3.0f))
    {
        exponents.cube = cube.get();
        exponents.cubeRoot = cubeRoot.get();
    }

    std::unique_ptr<float[]> cube, cubeRoot;
    RateCurveExponents exponents;
};

// Built when the module loads, so no host thread (audio included) allocates them on first use.
[[maybe_unused]] const RateCurveExponents& exponentsAtLoad = rateCurveExponents();
} // namespace

const RateCurveExponents& rateCurveExponents()
{
    // A function-local static is built once even when threads race; exponentsAtLoad makes the
    // first call happen during static initialisation.
    static const ExponentBlocks blocks;
    return blocks.exponents;
}

//==============================================================================
const double syncRateTable[numSyncRates] = {
    32.0, 16.0, 8.0, 4.0, 2.0, 1.0, 0.5, 0.375, 0.333333, 0.3125,
    0.25, 0.1875, 0.166666667, 0.125, 0.0833333, 0.0625, 0.041666667, 0.03125
};

std::string syncRateToText (int index)
{
    static const std::vector<std::string> syncRateNames {
        "32/1", "16/1", "8/1", "4/1", "2/1", "1/1", "1/2", "3/8", "1/3",
        "5/16", "1/4", "3/16", "1/6", "1/8", "1/12", "1/16", "1/24", "1/32"
    };

    // The clamp turns any index outside 0..17 into the first or last name, so -3 gives "32/1" and
    // 40 gives "1/32". The names match syncRateTable entry by entry.
    return syncRateNames[static_cast<size_t> (std::clamp (index, 0, numSyncRates - 1))];
}
