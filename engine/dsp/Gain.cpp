#include "engine/dsp/Gain.h"

#include "engine/dsp/SignalPrimitives.h"

#include <algorithm>
#include <cmath>

namespace
{
// Whether every value equals the first; in chunks the compiler vectorises, stopping at the first
// chunk that differs (a ramp differs in its first chunk).
bool holdsOneValue (const float* values, size_t n)
{
    const float first = values[0];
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

void Gain::process (float* buffer, size_t numSamples, int channel, const GainParameters& params)
{
    if (! params.gain.useBuffer)
    {
        const auto factor = static_cast<float> (std::exp (static_cast<double> (params.gain.value) * 0.11512925));
        primitives::multiplyConstant (buffer, factor, buffer, numSamples);
        return;
    }

    // In pieces of the work buffer's size, so a longer call never writes past its end.
    for (size_t position = 0; position < numSamples; position += SampleBuffer::capacity)
    {
        const size_t length = std::min (SampleBuffer::capacity, numSamples - position);
        const float* gains = params.gain.buffer + position;

        // A finished ramp hands over a buffer of one value: one factor, the very value the
        // per-sample path would give each sample, saves the exponentials.
        const float first = gains[0];
        if (holdsOneValue (gains, length))
        {
            const float exponent = first * decibelsToExponent;
            float factor;
            primitives::exponential (&exponent, &factor, 1);
            primitives::multiplyConstant (buffer + position, factor, buffer + position, length);
            continue;
        }

        primitives::multiplyConstant (gains, decibelsToExponent, work.get(), length);
        primitives::exponential (work.get(), work.get(), length);
        primitives::multiply (buffer + position, work.get(), buffer + position, length);
    }
}
