#pragma once

#include "engine/dsp/BiquadCoefficients.h"

#include <JuceHeader.h>

#include <cmath>
#include <cstdint>

// What the filter views share: the fixed design rate and axes, the response path, the handle
// geometry, the readout numbers and the drawing of the curves.
namespace FilterResponse
{
// The views design their filters at this rate whatever the processor runs at.
constexpr float designRate = 44100.0f;
constexpr float lowestFrequency = 12.0f;
constexpr std::uint64_t numOctaves = 11;
constexpr float rangeDb = 24.0f;
// Just below Nyquist at the design rate, where the bilinear design still holds.
constexpr float highestFrequency = 44100.0f / 2.01f;

float clampFrequency (float frequency) noexcept;

// Takes a live value the kernel published into `shown`: a value that is not finite is no live
// value at all (kept as a NaN, which nothing draws). True when what is shown changes; two missing
// values are the same, so a NaN that stays asks for no repaint.
bool takeLiveValue (float value, float& shown) noexcept;
// Whether a value taken by takeLiveValue is one.
inline bool isLiveValue (float shown) noexcept { return ! std::isnan (shown); }
float clampResonance (float resonanceDb) noexcept;

// The frequency that pixel column i of a view w pixels wide shows: 12 Hz x 2^(11 i / w), clamped
// to the drawn span.
double columnFrequency (int column, int width) noexcept;

// The height in the view of a level in dB: the top is +24 dB, the bottom -24 dB.
float yForDb (double db, float height) noexcept;

// A handle's pixel position for a frequency and a resonance, both clamped to the drawn span
// first (a frequency of 0 Hz or a NaN has no place on a logarithmic axis).
juce::Point<int> handlePosition (float frequency, float resonanceDb, float width, float height) noexcept;

// The path of a response in dB (one point per pixel column, from the bottom-left corner, closed
// along the bottom). dbAt takes the column's frequency as a fraction of the design rate's Nyquist
// frequency; what it returns must be finite.
template <typename DbAtFraction>
juce::Path buildPath (int width, int height, DbAtFraction dbAt, bool endAtMiddle)
{
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);

    juce::Path path;
    path.startNewSubPath (0.0f, h);
    for (int i = 0; i < width; ++i)
    {
        const double x = columnFrequency (i, width) / (designRate / 2.0);
        path.lineTo (static_cast<float> (i), yForDb (dbAt (x), h));
    }
    if (endAtMiddle)
        path.lineTo (w, h / 2.0f);
    path.lineTo (w, h);
    path.closeSubPath();
    return path;
}

// The design the views draw: at 44.1 kHz, gain 0 dB, frequency and resonance clamped to the
// drawn span.
BiquadCoefficients design (float frequency, float resonanceDb, BiquadFilterType type) noexcept;

// 20 log10 of a magnitude, never below `floorDb` (a zero of the response is minus infinity).
double decibels (double magnitude, double floorDb) noexcept;

// Fixed-point text with the given decimals ("21940", "24.00").
juce::String fixed (float value, int decimals);

// Fills the modulated curve (when given), then the response with its vertical gradient (dimmed
// when asked), then strokes both, the response in white on top.
void drawCurves (juce::Graphics& g, const juce::Path& response, const juce::Path* modulated, juce::Colour colour,
                 bool dimmed, float height, float lineWidth);
} // namespace FilterResponse
