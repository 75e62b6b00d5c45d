#pragma once

// Second-order filter designs (bilinear transform, prewarped at the given frequency).
enum class BiquadFilterType : int
{
    lowpass = 0,
    highpass = 1,
    bandpass = 2,
    notch = 3,
    peak = 4,
    lowShelf = 5,
    highShelf = 6,
    allpass = 7
};

// Normalised coefficients of y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2].
struct BiquadCoefficients
{
    float sampleRate = 44100.0f;
    float a1 = 0.0f, a2 = 0.0f, b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;

    // qDb is the Q in decibels (Q = 10^(qDb/20)); the shelves take their level from qDb and
    // have no Q of their own, the peak takes it from gainDb. An unknown type leaves the
    // coefficients as they are.
    void calculate (float frequency, float qDb, float gainDb, BiquadFilterType type);
};
