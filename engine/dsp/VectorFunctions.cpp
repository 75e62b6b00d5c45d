#include "engine/dsp/VectorFunctions.h"

#include "engine/dsp/SampleBuffer.h"
#include "engine/dsp/SignalPrimitives.h"

#include <algorithm>
#include <cmath>

// The vector layer rounds these exactly as the plain loops would, a whole vector at a time.
void multiplyAdd (const float* a, const float* b, const float* c, float* out, size_t n)
{
    primitives::multiplyAdd (a, b, c, out, n);
}

void multiplyAddScalar (const float* a, float x, const float* b, float* out, size_t n)
{
    primitives::multiplyAddScalar (a, x, b, out, n);
}

void scaleAndOffset (const float* in, float scale, float offset, float* out, size_t n)
{
    primitives::scaleAndOffset (in, scale, offset, out, n);
}

void clip (const float* in, float lo, float hi, float* out, size_t n)
{
    // The vector layer's clip does exactly this, a whole vector at a time.
    primitives::clip (in, lo, hi, out, n);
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
