#pragma once

#include <cstddef>
#include <string>

// Note numbers: n = 17.31234 ln (0.1223122 Hz), Hz = 8.1757989 e^(0.057762265 n); note 69 is 440 Hz.
namespace noteConstants
{
constexpr float hzToNoteScale = 0.1223122f;  // 1 / 8.1757989
constexpr float noteScale = 17.31234f;       // 12 / ln 2
constexpr float noteToExponent = 0.057762265f; // ln 2 / 12
constexpr float noteZeroHz = 8.1757989f;     // 440 * 2^(-69/12)
} // namespace noteConstants

// -1500 for frequencies at or below 0.
float frequencyToNote (float hz);

// In place; no guard for frequencies at or below 0 (callers pass clamped values).
void frequenciesToNotes (float* values, int count);
void notesToFrequencies (float* values, int count);

// Range mappers, in place: 0..1 positions to values in min..max and back.
// Frequencies map linearly in note numbers, rates along a cube, gains along a square.
void frequencyFromNormalised (float min, float max, float* values, size_t count);
void frequencyToNormalised (float min, float max, float* values, size_t count);
void rateFromNormalised (float min, float max, float* values, size_t count);
void rateToNormalised (float min, float max, float* values, size_t count);
void gainFromNormalised (float min, float max, float* values, size_t count);
void gainToNormalised (float min, float max, float* values, size_t count);

// Process-wide exponent blocks for the rate mappers: 3 and 1/3 in every entry.
struct RateCurveExponents
{
    static constexpr size_t length = 4096;
    const float* cube = nullptr;
    const float* cubeRoot = nullptr;
};

const RateCurveExponents& rateCurveExponents();

// LFO sync rates: the period of a synced LFO is the table value x 4 quarter notes.
constexpr int numSyncRates = 18;
extern const double syncRateTable[numSyncRates];

// Text of a sync-rate index ("2/1" for 4, "1/4" for 10).
std::string syncRateToText (int index);
