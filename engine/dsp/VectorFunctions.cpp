#include "engine/dsp/VectorFunctions.h"

#include "engine/dsp/SampleBuffer.h"

#include <algorithm>
#include <cmath>

void multiplyAdd (const float* a, const float* b, const float* c, float* out, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i];
}

void multiplyAddScalar (const float* a, float x, const float* b, float* out, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = x * a[i] + b[i];
}

void scaleAndOffset (const float* in, float scale, float offset, float* out, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = in[i] * scale + offset;
}

void clip (const float* in, float lo, float hi, float* out, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = in[i] < lo ? lo : std::min (hi, in[i]);
}

void fractionalPart (float* v, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        v[i] = v[i] - std::floor (v[i]);
}

void minimum (const float* a, const float* b, float* out, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = std::min (a[i], b[i]);
}

float clampFloat (float value, float lo, float hi) noexcept { return std::min (hi, std::max (value, lo)); }

float* allocateFilledBuffer (float value)
{
    auto* block = new float[SampleBuffer::capacity];
    std::fill (block, block + SampleBuffer::capacity, value);
    return block;
}

float randomUnit (RandomGenerator& rng) noexcept { return static_cast<float> (rng.next()) / 32767.0f; }

float randomFloat (RandomGenerator& rng, float min, float max) noexcept { return randomUnit (rng) * (max - min) + min; }
