/*
 * Turns a frequency, a Q in decibels, a gain and a filter type into the five normalised
 * coefficients of one bilinear-transform biquad, and evaluates the magnitude of such a filter. The
 * four-argument calculate works out Q and V with qFactor and levelFactor. The six-argument one
 * turns the frequency into K with prewarp at the struct's sampleRate. calculatePrewarped then
 * writes the coefficients, so callers that already hold Q, V or K can enter further down that
 * chain.
 */
#include "engine/dsp/BiquadCoefficients.h"

#include <cmath>

// Single precision throughout, except the frequency quotient and the products with sqrt(2) in
// the shelves (a double constant), whose expressions are evaluated in double and rounded once
// when stored.
namespace
{
// The level: the peak's gain, the shelves' qDb, nothing for the other types.
float levelOf (float qDb, float gainDb, BiquadFilterType type)
{
    // Only the peak and the two shelves have a level; its sign picks the boost or cut form in
    // calculatePrewarped and its magnitude sets V.
    const bool isShelf = type == BiquadFilterType::lowShelf || type == BiquadFilterType::highShelf;
    return type == BiquadFilterType::peak ? gainDb : (isShelf ? qDb : 0.0f);
}
} // namespace

double BiquadCoefficients::magnitudeAt (double x) const
{
    constexpr double pi = 3.14159265358979323846;
    const double w = x * pi;
    // Worked case: x = 0 gives c = 1 and s = 0, so the result is |b0 + b1 + b2| / |1 + a1 + a2|,
    // the DC gain; for the lowpass both sums are 4 KK n, so the result is 1 up to rounding. x = 1
    // gives the Nyquist gain |b0 - b1 + b2| / |1 - a1 + a2|.
    const double c = std::cos (w), s = std::sin (w);
    // cos 2w and sin 2w come from the double-angle identities, giving z^2 on the unit circle
    // without a second pair of trigonometric calls.
    const double c2 = c * c - s * s, s2 = 2.0 * c * s;

    // H(z) with numerator and denominator multiplied by z^2: (b0 z^2 + b1 z + b2) / (z^2 + a1 z + a2).
    const double nRe = b0 * c2 + b1 * c + b2, nIm = b0 * s2 + b1 * s;
    const double dRe = c2 + a1 * c + a2, dIm = s2 + a1 * s;
    return std::sqrt (nRe * nRe + nIm * nIm) / std::sqrt (dRe * dRe + dIm * dIm);
}

// qDb = 0 gives Q = 1, and qDb = 20 gives Q = 10.
float BiquadCoefficients::qFactor (float qDb) { return std::pow (10.0f, qDb / 20.0f); }

float BiquadCoefficients::levelFactor (float qDb, float gainDb, BiquadFilterType type)
{
    // V depends only on the level's magnitude, so +6 dB and -6 dB both give about 1.995; types
    // without a level get V = 1.
    return std::pow (10.0f, std::abs (levelOf (qDb, gainDb, type)) / 20.0f);
}

void BiquadCoefficients::calculateLowpassAndHighpass (float K, float Q, BiquadCoefficients& lowpass, BiquadCoefficients& highpass)
{
    // The lowpass and highpass rows of calculatePrewarped, term for term.
    const float KK = K * K;
    // The denominator is the same for both types, so n, a1 and a2 are worked out once and copied
    // to both; neither output's sampleRate is written.
    const float n = 1.0f / (1.0f + K / Q + KK);
    const float a1 = 2.0f * (KK - 1.0f) * n;
    const float a2 = (1.0f - K / Q + KK) * n;

    lowpass.b0 = KK * n;
    lowpass.b1 = 2.0f * lowpass.b0;
    lowpass.b2 = lowpass.b0;
    lowpass.a1 = a1;
    lowpass.a2 = a2;

    highpass.b0 = n;
    highpass.b1 = -2.0f * n;
    highpass.b2 = n;
    highpass.a1 = a1;
    highpass.a2 = a2;
}

void BiquadCoefficients::calculate (float frequency, float qDb, float gainDb, BiquadFilterType type)
{
    calculate (frequency, qDb, gainDb, type, qFactor (qDb), levelFactor (qDb, gainDb, type));
}

float BiquadCoefficients::prewarp (float frequency, float sampleRate)
{
    constexpr double pi = 3.14159265358979323846;
    const double quotient = pi * static_cast<double> (frequency) / static_cast<double> (sampleRate);
    // Example: 1000 Hz at 44100 Hz gives a quotient of about 0.0712 and K of about 0.0714; K grows
    // without bound as frequency nears sampleRate / 2.
    return std::tan (static_cast<float> (quotient));
}

void BiquadCoefficients::calculate (float frequency, float qDb, float gainDb, BiquadFilterType type, float Q, float V)
{
    // The tangent uses this struct's sampleRate, so that field must hold the rate before this
    // call.
    calculatePrewarped (prewarp (frequency, sampleRate), qDb, gainDb, type, Q, V);
}

void BiquadCoefficients::calculatePrewarped (float K, float qDb, float gainDb, BiquadFilterType type, float Q, float V)
{
    constexpr double sqrt2 = 1.41421356237309504880;

    const float level = levelOf (qDb, gainDb, type);
    const float KK = K * K;

    switch (type)
    {
        case BiquadFilterType::lowpass:
        {
            const float n = 1.0f / (1.0f + K / Q + KK);
            b0 = KK * n;
            b1 = 2.0f * b0;
            b2 = b0;
            a1 = 2.0f * (KK - 1.0f) * n;
            a2 = (1.0f - K / Q + KK) * n;
            break;
        }
        case BiquadFilterType::highpass:
        {
            const float n = 1.0f / (1.0f + K / Q + KK);
            b0 = n;
            b1 = -2.0f * n;
            b2 = n;
            a1 = 2.0f * (KK - 1.0f) * n;
            a2 = (1.0f - K / Q + KK) * n;
            break;
        }
        case BiquadFilterType::bandpass:
        {
            const float n = 1.0f / (1.0f + K / Q + KK);
            b0 = K / Q * n;
            // b1 = 0 and b2 = -b0 put the zeros at DC and at Nyquist.
            b1 = 0.0f;
            b2 = -b0;
            a1 = 2.0f * (KK - 1.0f) * n;
            a2 = (1.0f - K / Q + KK) * n;
            break;
        }
        case BiquadFilterType::notch:
        {
            const float n = 1.0f / (1.0f + K / Q + KK);
            b0 = (1.0f + KK) * n;
            b1 = 2.0f * (KK - 1.0f) * n;
            b2 = b0;
            a1 = b1;
            a2 = (1.0f - K / Q + KK) * n;
            break;
        }
        case BiquadFilterType::peak:
        {
            // A cut swaps the boost's two quadratics, moving V from the numerator's K/Q term to
            // the denominator's, so -g dB is the inverse of +g dB. At level 0, V is 1 and the
            // numerator equals the denominator, giving unity gain.
            if (level >= 0.0f)
            {
                const float n = 1.0f / (1.0f + K / Q + KK);
                b0 = (1.0f + V * K / Q + KK) * n;
                b1 = 2.0f * (KK - 1.0f) * n;
                b2 = (1.0f - V * K / Q + KK) * n;
                a1 = b1;
                a2 = (1.0f - K / Q + KK) * n;
            }
            else
            {
                const float n = 1.0f / (1.0f + V * K / Q + KK);
                b0 = (1.0f + K / Q + KK) * n;
                b1 = 2.0f * (KK - 1.0f) * n;
                b2 = (1.0f - K / Q + KK) * n;
                a1 = b1;
                a2 = (1.0f - V * K / Q + KK) * n;
            }
            break;
        }
        case BiquadFilterType::lowShelf:
        {
            // The shelves do not use Q: their slope comes from the fixed sqrt(2) and root2V, and
            // their level comes from qDb through V. As with the peak, the cut form swaps the
            // quadratics of the boost.
            const float root2V = std::sqrt (2.0f * V);
            if (level >= 0.0f)
            {
                const float n = static_cast<float> (1.0 / (1.0 + sqrt2 * K + KK));
                b0 = (1.0f + root2V * K + V * KK) * n;
                b1 = 2.0f * (V * KK - 1.0f) * n;
                b2 = (1.0f - root2V * K + V * KK) * n;
                a1 = 2.0f * (KK - 1.0f) * n;
                a2 = static_cast<float> ((1.0 - sqrt2 * K + KK) * n);
            }
            else
            {
                const float n = 1.0f / (1.0f + root2V * K + V * KK);
                b0 = static_cast<float> ((1.0 + sqrt2 * K + KK) * n);
                b1 = 2.0f * (KK - 1.0f) * n;
                b2 = static_cast<float> ((1.0 - sqrt2 * K + KK) * n);
                a1 = 2.0f * (V * KK - 1.0f) * n;
                a2 = (1.0f - root2V * K + V * KK) * n;
            }
            break;
        }
        case BiquadFilterType::highShelf:
        {
            const float root2V = std::sqrt (2.0f * V);
            if (level >= 0.0f)
            {
                const float n = static_cast<float> (1.0 / (1.0 + sqrt2 * K + KK));
                b0 = (V + root2V * K + KK) * n;
                b1 = 2.0f * (KK - V) * n;
                b2 = (V - root2V * K + KK) * n;
                a1 = 2.0f * (KK - 1.0f) * n;
                a2 = static_cast<float> ((1.0 - sqrt2 * K + KK) * n);
            }
            else
            {
                const float n = 1.0f / (V + root2V * K + KK);
                b0 = static_cast<float> ((1.0 + sqrt2 * K + KK) * n);
                b1 = 2.0f * (KK - 1.0f) * n;
                b2 = static_cast<float> ((1.0 - sqrt2 * K + KK) * n);
                a1 = 2.0f * (KK - V) * n;
                a2 = (V - root2V * K + KK) * n;
            }
            break;
        }
        case BiquadFilterType::allpass:
        {
            const float n = 1.0f / (1.0f + K / Q + KK);
            // The numerator is the denominator in reverse order (b0 = a2, b1 = a1, b2 = 1 up to
            // rounding), so the magnitude is 1 at every frequency and only the phase moves.
            b0 = (1.0f - K / Q + KK) * n;
            b1 = 2.0f * (KK - 1.0f) * n;
            b2 = (1.0f + K / Q + KK) * n;
            a1 = b1;
            a2 = b0;
            break;
        }
        default:
            break;
    }
}
