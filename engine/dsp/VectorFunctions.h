#pragma once

#include "engine/dsp/RandomGenerator.h"

#include <cstddef>

// The engine's shared vector helpers. All work in place (out may equal any input).
void multiplyAdd (const float* a, const float* b, const float* c, float* out, size_t n);   // a*b + c
void multiplyAddScalar (const float* a, float x, const float* b, float* out, size_t n);    // x*a + b
void scaleAndOffset (const float* in, float scale, float offset, float* out, size_t n);    // in*scale + offset
void clip (const float* in, float lo, float hi, float* out, size_t n);                     // lo if in < lo, else min (hi, in)
void fractionalPart (float* v, size_t n);                                                  // v - floor (v)
void minimum (const float* a, const float* b, float* out, size_t n);

float clampFloat (float value, float lo, float hi) noexcept;

// A new block of 4096 floats, each set to value; the caller owns it (delete[]).
float* allocateFilledBuffer (float value);

// 0..1 on the generator's 0..32767 scale, in single precision.
float randomUnit (RandomGenerator& rng) noexcept;
float randomFloat (RandomGenerator& rng, float min, float max) noexcept;
