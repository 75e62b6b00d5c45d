#include "engine/dsp/Gain.h"

#include "engine/dsp/SignalPrimitives.h"

#include <algorithm>
#include <cmath>

namespace
{
// Whether every value equals the first (n > 0); in chunks the compiler vectorises, stopping at the
// first chunk that differs.
bool holdsOneValue (const float* values, size_t n)
{
    const float first = values[0];
    if (values[n - 1] != first) // a ramp still moving: decided at once
        return false;
    for (size_t start = 0; start < n; start += 64)
    {
        const size_t end = std::min (n, start + 64);
        int differs = 0;
        for (size_t i = start; i < end; ++i)
            differs |= values[i] != first ? 1 : 0;
        if (differs != 0)
            return false;
    }
    return true;
}
} // namespace

Gain::Factors Gain::factorsFor (const GainParameters& params, size_t numSamples)
{
    Factors factors;
    if (! params.gain.useBuffer)
    {
        factors.factor = static_cast<float> (std::exp (static_cast<double> (params.gain.value) * 0.11512925));
        return factors;
    }

    numSamples = std::min (numSamples, SampleBuffer::capacity);
    const float* gains = params.gain.buffer;

    // A finished ramp hands over a buffer of one value: one factor, the very value the
    // per-sample path would give each sample, saves the exponentials.
    if (holdsOneValue (gains, numSamples))
    {
        const float exponent = gains[0] * decibelsToExponent;
        primitives::exponential (&exponent, &factors.factor, 1);
        return factors;
    }

    // e^(gain * decibelsToExponent), the product rounded before the exponential (times 1: exact).
    primitives::scaledExponential (gains, decibelsToExponent, 1.0f, work.get(), numSamples);
    factors.single = false;
    factors.perSample = work.get();
    return factors;
}

void Gain::apply (const Factors& factors, float* buffer, size_t numSamples)
{
    if (factors.single)
        primitives::multiplyConstant (buffer, factors.factor, buffer, numSamples);
    else
        primitives::multiply (buffer, factors.perSample, buffer, numSamples);
}

void Gain::process (float* buffer, size_t numSamples, int channel, const GainParameters& params)
{
    if (numSamples == 0)
        return;

    // In pieces of the work buffer's size, so a longer call never writes past its end.
    for (size_t position = 0; position < numSamples; position += SampleBuffer::capacity)
    {
        const size_t length = std::min (SampleBuffer::capacity, numSamples - position);
        GainParameters piece = params;
        if (piece.gain.useBuffer)
            piece.gain.buffer += position;
        apply (factorsFor (piece, length), buffer + position, length);
    }
}
