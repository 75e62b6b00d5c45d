#pragma once

#include <cstddef>

// The engine's vector layer. Every operation takes a sample count (at most 4096 in the engine)
// and may run in place (dst may equal any source).
namespace primitives
{
// Picks the fastest code path for this processor (once per process; a machine always takes the
// same path, so its results are reproducible); cheap, called at every kernel prepare.
void initialise();
const char* codePathName(); // the path taken, for diagnostics

void fill (float value, float* dst, size_t n);
void zero (float* dst, size_t n);
void copy (const float* src, float* dst, size_t n);

void multiplyConstant (const float* src, float c, float* dst, size_t n); // dst = src * c
void addConstant (const float* src, float c, float* dst, size_t n);      // dst = src + c
void divideConstant (const float* src, float c, float* dst, size_t n);   // dst = src / c, c != 0

void add (const float* a, const float* b, float* dst, size_t n);      // dst = a + b
void subtract (const float* a, const float* b, float* dst, size_t n); // dst = b - a (second minus first)
void multiply (const float* a, const float* b, float* dst, size_t n); // dst = a * b

void squareInPlace (float* v, size_t n);                          // v = v * v
void squareRoot (const float* src, float* dst, size_t n);         // dst = sqrt (src), src >= 0
void exponential (const float* src, float* dst, size_t n);        // dst = e^src, within 1 ulp
void cosine (const float* src, float* dst, size_t n);             // dst = cos (src), within 3 ulp, |src| <= 39000

// 64-byte aligned blocks, released with freeAligned.
void* allocateAligned (size_t bytes);
void freeAligned (void* block);

// One biquad section in transposed direct form II:
//   y[n] = b0 x[n] + s1
//   s1   = b1 x[n] - a1 y[n] + s2
//   s2   = b2 x[n] - a2 y[n]
// which is y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2].
// Its two delay values can be read and loaded, so coefficients can change between sub-blocks
// without clearing the filter's memory.
struct BiquadSection
{
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float delay[2] = { 0.0f, 0.0f };

    // taps in the order b0, b1, b2, a0, a1, a2 (a0 is 1); delayLine may be null for zeros.
    void initialise (const float* taps, const float* delayLine);
    void getDelayLine (float* delayLine) const;
    void process (const float* src, float* dst, size_t n);
};

// Runs numSections sections in series over n samples in one pass: the result and the sections'
// delay lines end up bit-identical to calling process on each section in turn.
void processBiquadCascade (BiquadSection* const* sections, size_t numSections, const float* src, float* dst, size_t n);
} // namespace primitives
