/*
 * Checks BiquadCoefficients::calculate against the analog prototype of each filter type, evaluated
 * where the bilinear transform maps the unit circle. prototypeMagnitude gives the expected gain
 * and designedMagnitude measures the float coefficients through filterReference::magnitude at the
 * design's own rate. Further tests check closed-form coefficient identities, the attenuation of
 * four stacked crossover sections, that unknown types change nothing, the exact rounding of shelf
 * coefficients, and magnitudeAt against filterReference and known filters.
 */
#include <gtest/gtest.h>

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/FilterReference.h"

#include <cmath>
#include <complex>

namespace
{
using filterReference::decibels;
using filterReference::pi;

// The analog prototype of each design, evaluated on the bilinear transform's frequency axis:
// s = j tan (w / 2) with the cutoff at K = tan (pi f0 / fs). levelDb is the peak's gain or the
// shelves' level.
double prototypeMagnitude (BiquadFilterType type, double f0, double qDb, double levelDb, double hz, double sampleRate)
{
    // K is the prewarped cutoff: for f0 = 1000 Hz at 44100 Hz, pi * f0 / fs is about 0.0712 and K
    // is about 0.0714.
    const double K = std::tan (pi * f0 / sampleRate);
    // Q is qDb converted from decibels to a linear factor: -1.8 dB gives about 0.8128, as the
    // worked-example test asserts.
    const double Q = std::pow (10.0, qDb / 20.0);
    const double V = std::pow (10.0, std::abs (levelDb) / 20.0);
    // s = j tan (pi hz / fs) is where z = e^(jw) lands under the bilinear transform, so this can
    // be compared with the digital response at the same hz without remapping frequencies.
    const std::complex<double> s (0.0, std::tan (pi * hz / sampleRate));
    const auto s2 = s * s;
    const double KK = K * K, r2 = std::sqrt (2.0), r2V = std::sqrt (2.0 * V);
    // Shared denominator for every type except the shelves. At s = jK its real part cancels,
    // leaving j K^2 / Q.
    const auto resonant = s2 + K / Q * s + KK;

    std::complex<double> h;
    switch (type)
    {
        // At DC (s = 0) this is 1. At the cutoff (s = jK) it is KK / (j KK / Q), whose magnitude
        // is Q; the crossover test relies on that.
        case BiquadFilterType::lowpass: h = KK / resonant; break;
        case BiquadFilterType::highpass: h = s2 / resonant; break;
        case BiquadFilterType::bandpass: h = K / Q * s / resonant; break;
        case BiquadFilterType::notch: h = (s2 + KK) / resonant; break;
        case BiquadFilterType::allpass: h = (s2 - K / Q * s + KK) / resonant; break;
        case BiquadFilterType::peak:
            // At the centre the numerator is j V KK / Q, so the gain is V. A cut inverts the
            // matching boost, which is why V is built from the absolute level.
            h = (s2 + V * K / Q * s + KK) / resonant;
            if (levelDb < 0)
                h = 1.0 / h;
            break;
        case BiquadFilterType::lowShelf:
            // The denominator uses fixed root-two damping. At DC the gain is V and far above the
            // cutoff it tends to 1, so a negative level becomes a cut through the inversion.
            h = (s2 + r2V * K * s + V * KK) / (s2 + r2 * K * s + KK);
            if (levelDb < 0)
                h = 1.0 / h;
            break;
        case BiquadFilterType::highShelf:
            // The mirror of the low shelf: 1 at DC and tending to V toward Nyquist.
            h = (V * s2 + r2V * K * s + KK) / (s2 + r2 * K * s + KK);
            if (levelDb < 0)
                h = 1.0 / h;
            break;
    }
    // Only magnitude is compared, so the allpass's phase response goes unchecked.
    return std::abs (h);
}

double designedMagnitude (const BiquadCoefficients& c, double hz)
{
    return filterReference::magnitude (c.b0, c.b1, c.b2, c.a1, c.a2, hz, c.sampleRate);
}

struct DesignCase
{
    BiquadFilterType type;
    float frequency, qDb, gainDb;
    // The shelf cases set this from qDb rather than gainDb, because calculate takes a shelf's
    // level from its Q argument.
    double levelDb; // what the prototype's V comes from
};
} // namespace

TEST (BiquadCoefficients, EveryDesignMatchesItsAnalogPrototypeThroughTheBilinearTransform)
{
    const DesignCase cases[] = {
        { BiquadFilterType::lowpass, 1000.0f, -1.8f, 0.0f, 0.0 },
        { BiquadFilterType::lowpass, 12000.0f, 6.0f, 0.0f, 0.0 },
        { BiquadFilterType::highpass, 1000.0f, -1.8f, 0.0f, 0.0 },
        { BiquadFilterType::highpass, 80.0f, 3.0f, 0.0f, 0.0 },
        { BiquadFilterType::bandpass, 2500.0f, 9.0f, 0.0f, 0.0 },
        { BiquadFilterType::notch, 2500.0f, 3.0f, 0.0f, 0.0 },
        { BiquadFilterType::peak, 3000.0f, 3.0f, 9.0f, 9.0 },
        { BiquadFilterType::peak, 3000.0f, 3.0f, -12.0f, -12.0 },
        { BiquadFilterType::lowShelf, 400.0f, 6.0f, -20.0f, 6.0 },     // level from qDb, gainDb ignored
        { BiquadFilterType::lowShelf, 400.0f, -9.0f, 20.0f, -9.0 },
        { BiquadFilterType::highShelf, 6000.0f, 6.0f, -20.0f, 6.0 },
        { BiquadFilterType::highShelf, 6000.0f, -9.0f, 20.0f, -9.0 },
        { BiquadFilterType::allpass, 1500.0f, 0.0f, 0.0f, 0.0 },
    };

    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
        for (const auto& c : cases)
        {
            BiquadCoefficients coefficients;
            coefficients.sampleRate = static_cast<float> (sampleRate);
            // sampleRate is set before calculate because the coefficients are derived from it.
            coefficients.calculate (c.frequency, c.qDb, c.gainDb, c.type);

            for (const double ratio : { 0.05, 0.25, 0.5, 0.9, 1.0, 1.1, 2.0, 4.0 })
            {
                const double hz = c.frequency * ratio;
                // Frequencies near Nyquist are skipped because tan (pi hz / fs) diverges there.
                // For example, the 12 kHz lowpass at ratio 2.0 gives 24000 Hz at 44100 Hz, which
                // is above 21609 Hz.
                if (hz >= sampleRate * 0.49)
                    continue;
                const double expected = prototypeMagnitude (c.type, c.frequency, c.qDb, c.levelDb, hz, sampleRate);
                const double actual = designedMagnitude (coefficients, hz);
                // Single-precision coefficients: within 0.03 dB (poles close to z = 1 at low
                // frequencies and high rates are the least exact), tight in deep stop bands.
                EXPECT_NEAR (actual, expected, 1.0e-4 + 3.0e-3 * expected)
                    << "type " << static_cast<int> (c.type) << " f0 " << c.frequency << " at " << hz << " Hz, fs " << sampleRate;
            }
        }
}

TEST (BiquadCoefficients, WorkedExamplesHaveTheirDefiningProperties)
{
    BiquadCoefficients lowpass;
    // sampleRate is never set here, but K below uses 44100, so the expected values hold only if
    // calculate runs at 44100 Hz by default.
    lowpass.calculate (1000.0f, -1.8f, 0.0f, BiquadFilterType::lowpass);
    const double K = std::tan (pi * 1000.0 / 44100.0), Q = std::pow (10.0, -1.8 / 20.0);
    EXPECT_NEAR (Q, 0.81283, 1.0e-5);
    // The coefficients are normalised by a0 = 1 + K/Q + K^2. The lowpass numerator K^2, 2K^2, K^2
    // gives b1 = 2 b0 and b2 = b0 exactly in float.
    EXPECT_NEAR (lowpass.b0, K * K / (1.0 + K / Q + K * K), 1.0e-7);
    EXPECT_EQ (lowpass.b1, 2.0f * lowpass.b0);
    EXPECT_EQ (lowpass.b2, lowpass.b0);

    BiquadCoefficients highpass;
    highpass.calculate (1000.0f, -1.8f, 0.0f, BiquadFilterType::highpass);
    EXPECT_NEAR (highpass.b0, 1.0 / (1.0 + K / Q + K * K), 1.0e-7);
    EXPECT_EQ (highpass.b2, highpass.b0);
    EXPECT_EQ (highpass.b1, -2.0f * highpass.b0);
    // Both designs share one denominator, so their feedback coefficients must match bit for bit.
    EXPECT_EQ (highpass.a1, lowpass.a1);
    EXPECT_EQ (highpass.a2, lowpass.a2);

    // A peak at 0 dB is flat.
    BiquadCoefficients peak;
    peak.calculate (2000.0f, 6.0f, 0.0f, BiquadFilterType::peak);
    // With V = 1 the peak's numerator equals its denominator, so after normalising, b0 is 1 and
    // the other b's equal the a's.
    EXPECT_FLOAT_EQ (peak.b0, 1.0f);
    EXPECT_EQ (peak.b1, peak.a1);
    EXPECT_EQ (peak.b2, peak.a2);
    for (const double hz : { 50.0, 2000.0, 15000.0 })
        EXPECT_NEAR (designedMagnitude (peak, hz), 1.0, 1.0e-6);

    // An allpass passes every frequency at unit gain.
    BiquadCoefficients allpass;
    allpass.calculate (3000.0f, 3.0f, 0.0f, BiquadFilterType::allpass);
    // An allpass numerator is the denominator reversed, so b2 is the normalised a0 (1) and a2
    // equals b0.
    EXPECT_NEAR (allpass.b2, 1.0, 1.0e-6);
    EXPECT_EQ (allpass.a2, allpass.b0);
    for (const double hz : { 20.0, 3000.0, 20000.0 })
        EXPECT_NEAR (designedMagnitude (allpass, hz), 1.0, 1.0e-5);

    // The low shelf takes its level from the Q argument: +6 dB at DC whatever gainDb says.
    for (const float gainDb : { -24.0f, 0.0f, 24.0f })
    {
        BiquadCoefficients shelf;
        shelf.calculate (500.0f, 6.0f, gainDb, BiquadFilterType::lowShelf);
        // 0 Hz measures DC, where a low shelf reaches its full level. The 20 kHz check allows more
        // slack because the response is still settling toward unity there.
        EXPECT_NEAR (decibels (designedMagnitude (shelf, 0.0)), 6.0, 1.0e-3);
        EXPECT_NEAR (decibels (designedMagnitude (shelf, 20000.0)), 0.0, 0.05);
    }
}

TEST (BiquadCoefficients, FourCrossoverSectionsAreAbout7Point2DbDownAtTheCutoff)
{
    // Analytically a bilinear lowpass is Q at its prewarped cutoff, so -1.8 dB per section.
    for (const double sampleRate : { 44100.0, 48000.0 })
        for (const float cutoff : { 100.0f, 1000.0f, 8000.0f })
        {
            // Per section the prototype is Q at the cutoff, or -1.8 dB, and four sections give
            // exactly -7.2 dB.
            const double prototype = prototypeMagnitude (BiquadFilterType::lowpass, cutoff, -1.8, 0.0, cutoff, sampleRate);
            EXPECT_NEAR (4.0 * decibels (prototype), -7.2, 1.0e-9);

            BiquadCoefficients lowpass;
            lowpass.sampleRate = static_cast<float> (sampleRate);
            lowpass.calculate (cutoff, -1.8f, 0.0f, BiquadFilterType::lowpass);
            EXPECT_NEAR (4.0 * decibels (designedMagnitude (lowpass, cutoff)), -7.2, 0.01) << cutoff << " Hz";

            // The lowpass is copied so the highpass keeps the same sampleRate. At s = jK the
            // highpass's magnitude is also K^2 / (K^2 / Q) = Q.
            BiquadCoefficients highpass = lowpass;
            highpass.calculate (cutoff, -1.8f, 0.0f, BiquadFilterType::highpass);
            EXPECT_NEAR (4.0 * decibels (designedMagnitude (highpass, cutoff)), -7.2, 0.01) << cutoff << " Hz";
        }
}

TEST (BiquadCoefficients, AnUnknownTypeLeavesTheCoefficientsAlone)
{
    BiquadCoefficients c;
    // Bandpass first sets a known state. Values 8 and -1 lie outside the types the switch in
    // prototypeMagnitude names, and each must leave every coefficient as it was.
    c.calculate (1000.0f, 0.0f, 0.0f, BiquadFilterType::bandpass);
    const BiquadCoefficients before = c;
    c.calculate (2000.0f, 3.0f, 6.0f, static_cast<BiquadFilterType> (8));
    c.calculate (2000.0f, 3.0f, 6.0f, static_cast<BiquadFilterType> (-1));
    EXPECT_EQ (c.b0, before.b0);
    EXPECT_EQ (c.b1, before.b1);
    EXPECT_EQ (c.b2, before.b2);
    EXPECT_EQ (c.a1, before.a1);
    EXPECT_EQ (c.a2, before.a2);
}

TEST (BiquadCoefficients, ShelvesUseDoublePrecisionOnlyForTheRootTwoProducts)
{
    // The low shelf's denominator rows in double, rounded once; the rest in single precision.
    BiquadCoefficients shelf;
    shelf.sampleRate = 48000.0f;
    shelf.calculate (700.0f, 4.0f, 0.0f, BiquadFilterType::lowShelf);

    // Repeats the expected arithmetic in float for K and KK and in double for the root-two terms,
    // so each result rounds exactly as the design should. EXPECT_EQ demands bit-identical floats.
    const float K = std::tan (static_cast<float> (pi * 700.0 / 48000.0));
    const float KK = K * K;
    const float n = static_cast<float> (1.0 / (1.0 + std::sqrt (2.0) * K + KK));
    const float V = std::pow (10.0f, 4.0f / 20.0f);
    // Computed in double and rounded to float once, after multiplying by n.
    EXPECT_EQ (shelf.a2, static_cast<float> ((1.0 - std::sqrt (2.0) * K + KK) * n));
    EXPECT_EQ (shelf.b1, 2.0f * (V * KK - 1.0f) * n);
    EXPECT_EQ (shelf.a1, 2.0f * (KK - 1.0f) * n);
}

TEST (BiquadCoefficients, MagnitudeAtAFractionOfNyquistMatchesAComplexEvaluationOfTheTransferFunction)
{
    // Designs across the types and the span the filter views draw, at their fixed 44.1 kHz and at
    // another rate; fractions of Nyquist from the views' lowest frequency up to Nyquist itself.
    const DesignCase designs[] = {
        { BiquadFilterType::lowpass, 1000.0f, 0.0f, 0.0f, 0.0 },
        { BiquadFilterType::lowpass, 21940.2985f, 24.0f, 0.0f, 0.0 },
        { BiquadFilterType::highpass, 12.0f, -24.0f, 0.0f, 0.0 },
        { BiquadFilterType::highpass, 5000.0f, 12.0f, 0.0f, 0.0 },
        { BiquadFilterType::bandpass, 300.0f, 6.0f, 0.0f, 0.0 },
        { BiquadFilterType::notch, 1000.0f, 0.0f, 0.0f, 0.0 },
        { BiquadFilterType::peak, 2000.0f, 3.0f, -18.0f, 0.0 },
        { BiquadFilterType::lowShelf, 200.0f, 9.0f, 0.0f, 0.0 },
        { BiquadFilterType::highShelf, 8000.0f, -9.0f, 0.0f, 0.0 },
        { BiquadFilterType::allpass, 700.0f, 3.0f, 0.0f, 0.0 },
    };
    // 12 / 22050 and 1000 / 22050 are 12 Hz and 1 kHz at 44.1 kHz. 0 is DC and 1 is Nyquist
    // itself.
    const double fractions[] = { 0.0, 12.0 / 22050.0, 0.001, 0.01, 1000.0 / 22050.0, 0.1, 0.25, 0.5, 0.75, 0.99, 1.0 };

    for (const double sampleRate : { 44100.0, 96000.0 })
        for (const auto& d : designs)
        {
            BiquadCoefficients c;
            c.sampleRate = static_cast<float> (sampleRate);
            c.calculate (d.frequency, d.qDb, d.gainDb, d.type);

            for (const double x : fractions)
            {
                // A fraction x of Nyquist is x * fs / 2 in Hz. For example, 0.5 at 96000 Hz is
                // 24000 Hz.
                const double expected = filterReference::magnitude (c.b0, c.b1, c.b2, c.a1, c.a2, x * sampleRate / 2.0, sampleRate);
                // Both in double from the same float coefficients: only rounding separates them.
                EXPECT_NEAR (c.magnitudeAt (x), expected, 1.0e-9 + 1.0e-9 * expected)
                    << "type " << static_cast<int> (d.type) << " f0 " << d.frequency << " at x = " << x << ", fs " << sampleRate;
            }
        }
}

TEST (BiquadCoefficients, MagnitudeAtKnowsTheExactValuesOfSimpleFilters)
{
    // A pure delay and a two-tap average: |H| = 1 everywhere, and |cos (w / 2)|.
    struct Case
    {
        BiquadCoefficients c;
        double x, expected;
    };
    BiquadCoefficients delay;
    // Only b1 set makes H = z^-1, a pure one-sample delay with unit magnitude at every frequency.
    delay.b1 = 1.0f;
    BiquadCoefficients average;
    // H = 0.5 + 0.5 z^-1 has magnitude |cos (w / 2)| with w = pi x: 1 at DC, cos (pi / 4) at x =
    // 0.5, 0 at Nyquist.
    average.b0 = 0.5f;
    average.b1 = 0.5f;
    // A notch's zero: exactly 0 at its centre, where a dB axis meets minus infinity.
    BiquadCoefficients zero;
    zero.b0 = 1.0f;
    // H = 1 + z^-2 has magnitude 2 |cos w|: 2 at DC and 0 at x = 0.5, where w = pi / 2.
    zero.b2 = 1.0f;

    const Case cases[] = {
        { delay, 0.3, 1.0 },  { average, 0.0, 1.0 }, { average, 0.5, std::cos (pi / 4.0) },
        { average, 1.0, 0.0 }, { zero, 0.5, 0.0 },    { zero, 0.0, 2.0 },
    };
    // The 1e-12 tolerance expects these closed forms to within double rounding, including an exact
    // zero where a dB axis would go to minus infinity.
    for (const auto& c : cases)
        EXPECT_NEAR (c.c.magnitudeAt (c.x), c.expected, 1.0e-12) << "x = " << c.x;
}
