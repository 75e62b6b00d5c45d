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

    // The same design with Q and V (10^(|level|/20)) already worked out by qFactor and
    // levelFactor from the same qDb, gainDb and type: a filter whose frequency alone moves
    // keeps them instead of taking two powers at every redesign.
    void calculate (float frequency, float qDb, float gainDb, BiquadFilterType type, float Q, float V);

    // And with the prewarped K for the frequency at this sampleRate (prewarp) worked out too, so
    // filters that share a frequency take the tangent once.
    void calculatePrewarped (float K, float qDb, float gainDb, BiquadFilterType type, float Q, float V);

    // A lowpass and a highpass at the same prewarped frequency and Q, as two calculatePrewarped
    // calls would give them (sampleRate aside), their shared terms worked out once.
    static void calculateLowpassAndHighpass (float K, float Q, BiquadCoefficients& lowpass, BiquadCoefficients& highpass);

    // |H| at the angular frequency x pi, so x is the frequency as a fraction of the Nyquist
    // frequency of sampleRate; in double precision from the float coefficients.
    double magnitudeAt (double x) const;

    static float qFactor (float qDb);
    static float levelFactor (float qDb, float gainDb, BiquadFilterType type);
    // K = tan (pi frequency / sampleRate), the quotient in double precision, the tangent in single.
    static float prewarp (float frequency, float sampleRate);
};
