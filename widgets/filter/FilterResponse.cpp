/*
 * Implements the shared filter-view helpers: clamping frequency and resonance to the drawn span,
 * taking the kernel's live values, mapping pixel columns to frequencies on a 12 Hz, 11-octave log
 * axis and decibels to heights, placing handles, designing biquads at the fixed rate, converting
 * magnitudes to decibels, formatting readouts and drawing the curves.
 */
#include "widgets/filter/FilterResponse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace FilterResponse
{
float clampFrequency (float frequency) noexcept
{
    // Written so that a NaN lands on the lowest frequency.
    return frequency > lowestFrequency ? std::min (frequency, highestFrequency) : lowestFrequency;
}

bool takeLiveValue (float value, float& shown) noexcept
{
    // An infinity becomes NaN too, so a shown value 60 that receives +inf becomes NaN and returns
    // true, while NaN following NaN returns false.
    const float taken = std::isfinite (value) ? value : std::numeric_limits<float>::quiet_NaN();
    if (taken == shown || (! isLiveValue (taken) && ! isLiveValue (shown)))
        return false;

    shown = taken;
    return true;
}

float clampResonance (float resonanceDb) noexcept
{
    // A NaN fails the comparison and lands on -24 dB.
    return resonanceDb > -rangeDb ? std::min (resonanceDb, rangeDb) : -rangeDb;
}

double columnFrequency (int column, int width) noexcept
{
    if (width <= 0)
        return lowestFrequency;

    // Width 110, column 55 gives 5.5 octaves, 12 x 2^5.5 ≈ 543 Hz; columns past the width clamp to
    // the highest frequency.
    const double octaves = static_cast<double> (column) * static_cast<double> (numOctaves) / static_cast<double> (width);
    const double f = lowestFrequency * std::exp2 (octaves);
    return std::clamp (f, static_cast<double> (lowestFrequency), static_cast<double> (highestFrequency));
}

float yForDb (double db, float height) noexcept
{
    // Maps 0 dB to half the height, +24 dB to 0 and -24 dB to the full height.
    return static_cast<float> (height - height / (2.0 * rangeDb) * (rangeDb + db));
}

juce::Point<int> handlePosition (float frequency, float resonanceDb, float width, float height) noexcept
{
    const float f = clampFrequency (frequency);
    const float q = clampResonance (resonanceDb);
    // The inverse of columnFrequency, so 543 Hz in a 110-pixel view lands on x 55; the casts below
    // truncate toward zero.
    const float x = width * std::log2 (f / lowestFrequency) / static_cast<float> (numOctaves);
    const float y = height - height / (2.0f * rangeDb) * (q + rangeDb);
    return { static_cast<int> (x), static_cast<int> (y) };
}

BiquadCoefficients design (float frequency, float resonanceDb, BiquadFilterType type) noexcept
{
    BiquadCoefficients c;
    c.sampleRate = designRate;
    c.calculate (clampFrequency (frequency), clampResonance (resonanceDb), 0.0f, type);
    return c;
}

double decibels (double magnitude, double floorDb) noexcept
{
    // A zero magnitude gives minus infinity, which the floor comparison below replaces.
    const double db = 20.0 * std::log10 (magnitude);
    // Also takes a NaN to the floor.
    return db > floorDb ? db : floorDb;
}

juce::String fixed (float value, int decimals)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.*f", decimals, static_cast<double> (value));
    return juce::String (text);
}

void drawCurves (juce::Graphics& g, const juce::Path& response, const juce::Path* modulated, juce::Colour colour,
                 bool dimmed, float height, float lineWidth)
{
    if (modulated != nullptr)
    {
        // Each channel is halved and the alpha fixed at 0x66, so the modulated fill stays darker
        // than the response.
        const juce::Colour halfBright (static_cast<juce::uint8> (colour.getRed() / 2),
                                       static_cast<juce::uint8> (colour.getGreen() / 2),
                                       static_cast<juce::uint8> (colour.getBlue() / 2), static_cast<juce::uint8> (0x66));
        g.setColour (halfBright);
        g.fillPath (*modulated);
    }

    const juce::Colour top = dimmed ? colour.withAlpha (static_cast<juce::uint8> (0x66)) : colour;
    const juce::Colour bottom = colour.withAlpha (static_cast<juce::uint8> (dimmed ? 0x1A : 0x66));
    // The gradient runs from mid-height, the 0 dB line, to the bottom edge.
    g.setGradientFill (juce::ColourGradient (top, 0.0f, height / 2.0f, bottom, 0.0f, height, false));
    g.fillPath (response);

    const juce::PathStrokeType stroke (lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    // Stroked before the response so the full-white response line lies on top where both overlap.
    if (modulated != nullptr)
    {
        g.setColour (juce::Colours::white.withAlpha (static_cast<juce::uint8> (0x80)));
        g.strokePath (*modulated, stroke);
    }

    g.setColour (juce::Colours::white);
    g.strokePath (response, stroke);
}
} // namespace FilterResponse
