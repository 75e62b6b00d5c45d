// The vector kernels below are compiled once per instruction set by Highway's foreach_target,
// which re-includes this file; everything outside the per-target namespace sits in HWY_ONCE.
#ifndef QUILLARO_SIGNAL_PRIMITIVES_FIRST_PASS
#define QUILLARO_SIGNAL_PRIMITIVES_FIRST_PASS
// AVX-512 is left out on purpose: blocks are short (64 to 4096 samples), it costs clock speed
// on some processors, and leaving it out gives AVX-512 machines the same results as AVX2 ones.
#define HWY_DISABLED_TARGETS (HWY_AVX3 | HWY_AVX3_DL)
// The SSE4 path needs no carry-less multiply or AES; don't demand them from the processor.
#define HWY_DISABLE_PCLMUL_AES 1
#endif

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/dsp/SignalPrimitives.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>
#include <hwy/contrib/math/math-inl.h>

#include <cstddef>

HWY_BEFORE_NAMESPACE();
namespace primitives
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// Whole vectors; a remainder is covered by one more whole vector that ends at the last element,
// computed before the loop so that an in-place call still reads its original input, and stored
// after it (where it overlaps, both give each element the same value). A call shorter than one
// vector goes one lane at a time. The lane count never changes an element's arithmetic, so an
// element's result does not depend on its position or on the call's length.
template <class Op>
HWY_INLINE void forEachVector (const float* src, float* dst, size_t n, const Op& op)
{
    const hn::ScalableTag<float> d;
    const size_t lanes = hn::Lanes (d);
    if (n < lanes)
    {
        const hn::CappedTag<float, 1> one;
        for (size_t i = 0; i < n; ++i)
            hn::StoreU (op (one, hn::LoadU (one, src + i)), one, dst + i);
        return;
    }

    const size_t whole = n - n % lanes;
    if (whole == n)
    {
        for (size_t i = 0; i < n; i += lanes)
            hn::StoreU (op (d, hn::LoadU (d, src + i)), d, dst + i);
        return;
    }

    const auto last = op (d, hn::LoadU (d, src + n - lanes));
    for (size_t i = 0; i < whole; i += lanes)
        hn::StoreU (op (d, hn::LoadU (d, src + i)), d, dst + i);
    hn::StoreU (last, d, dst + n - lanes);
}

template <class Op>
HWY_INLINE void forEachVectorPair (const float* a, const float* b, float* dst, size_t n, const Op& op)
{
    const hn::ScalableTag<float> d;
    const size_t lanes = hn::Lanes (d);
    if (n < lanes)
    {
        const hn::CappedTag<float, 1> one;
        for (size_t i = 0; i < n; ++i)
            hn::StoreU (op (hn::LoadU (one, a + i), hn::LoadU (one, b + i)), one, dst + i);
        return;
    }

    const size_t whole = n - n % lanes;
    if (whole == n)
    {
        for (size_t i = 0; i < n; i += lanes)
            hn::StoreU (op (hn::LoadU (d, a + i), hn::LoadU (d, b + i)), d, dst + i);
        return;
    }

    const auto last = op (hn::LoadU (d, a + n - lanes), hn::LoadU (d, b + n - lanes));
    for (size_t i = 0; i < whole; i += lanes)
        hn::StoreU (op (hn::LoadU (d, a + i), hn::LoadU (d, b + i)), d, dst + i);
    hn::StoreU (last, d, dst + n - lanes);
}

void exponentialKernel (const float* src, float* dst, size_t n)
{
    forEachVector (src, dst, n, [] (auto d, auto v) { return hn::Exp (d, v); });
}

void cosineKernel (const float* src, float* dst, size_t n)
{
    forEachVector (src, dst, n, [] (auto d, auto v) { return hn::Cos (d, v); });
}

void squareRootKernel (const float* src, float* dst, size_t n)
{
    forEachVector (src, dst, n, [] (auto, auto v) { return hn::Sqrt (v); });
}

void squareKernel (const float* src, float* dst, size_t n)
{
    forEachVector (src, dst, n, [] (auto, auto v) { return hn::Mul (v, v); });
}

void multiplyConstantKernel (const float* src, float c, float* dst, size_t n)
{
    forEachVector (src, dst, n, [c] (auto d, auto v) { return hn::Mul (v, hn::Set (d, c)); });
}

void addConstantKernel (const float* src, float c, float* dst, size_t n)
{
    forEachVector (src, dst, n, [c] (auto d, auto v) { return hn::Add (v, hn::Set (d, c)); });
}

void divideConstantKernel (const float* src, float c, float* dst, size_t n)
{
    forEachVector (src, dst, n, [c] (auto d, auto v) { return hn::Div (v, hn::Set (d, c)); });
}

void addKernel (const float* a, const float* b, float* dst, size_t n)
{
    forEachVectorPair (a, b, dst, n, [] (auto x, auto y) { return hn::Add (x, y); });
}

void subtractKernel (const float* a, const float* b, float* dst, size_t n)
{
    forEachVectorPair (a, b, dst, n, [] (auto x, auto y) { return hn::Sub (y, x); });
}

void multiplyKernel (const float* a, const float* b, float* dst, size_t n)
{
    forEachVectorPair (a, b, dst, n, [] (auto x, auto y) { return hn::Mul (x, y); });
}
} // namespace HWY_NAMESPACE
} // namespace primitives
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#include "engine/dsp/SignalPrimitives.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace primitives
{
namespace
{
using UnaryFunction = void (*) (const float*, float*, size_t);
using ConstantFunction = void (*) (const float*, float, float*, size_t);
using BinaryFunction = void (*) (const float*, const float*, float*, size_t);

struct Kernels
{
    const char* name;
    UnaryFunction exponential, cosine, squareRoot, square;
    ConstantFunction multiplyConstant, addConstant, divideConstant;
    BinaryFunction add, subtract, multiply;
};

#define QUILLARO_KERNELS(in, label)                                                           \
    Kernels { label, &in (exponentialKernel), &in (cosineKernel), &in (squareRootKernel),      \
              &in (squareKernel), &in (multiplyConstantKernel), &in (addConstantKernel),       \
              &in (divideConstantKernel), &in (addKernel), &in (subtractKernel),               \
              &in (multiplyKernel) }
#define QUILLARO_IN_AVX2(function) N_AVX2::function
#define QUILLARO_IN_SSE4(function) N_SSE4::function

#if HWY_ARCH_X86 && defined(__GNUC__)
// Older clang cannot ask for F16C; every processor with AVX2 has it.
bool supportsF16C()
{
#if defined(__clang__) && __clang_major__ < 16
    return true;
#else
    return __builtin_cpu_supports ("f16c");
#endif
}
#endif

// One choice per process, from what the processor and the operating system support, so a
// machine always takes the same path and gives the same results.
Kernels chooseKernels()
{
#if HWY_ARCH_X86 && defined(__GNUC__)
    __builtin_cpu_init();
#if (HWY_TARGETS & HWY_AVX2)
    if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma") && __builtin_cpu_supports ("bmi")
        && __builtin_cpu_supports ("bmi2") && supportsF16C())
        return QUILLARO_KERNELS (QUILLARO_IN_AVX2, "AVX2");
#endif
#if (HWY_TARGETS & HWY_SSE4)
    if (__builtin_cpu_supports ("sse4.2") && __builtin_cpu_supports ("sse4.1") && __builtin_cpu_supports ("ssse3"))
        return QUILLARO_KERNELS (QUILLARO_IN_SSE4, "SSE4");
#endif
#endif
    return QUILLARO_KERNELS (HWY_STATIC_DISPATCH, hwy::TargetName (HWY_STATIC_TARGET));
}

const Kernels& kernels()
{
    static const Kernels chosen = chooseKernels();
    return chosen;
}
} // namespace

void initialise() { (void) kernels(); }

const char* codePathName() { return kernels().name; }

void fill (float value, float* dst, size_t n) { std::fill (dst, dst + n, value); }
void zero (float* dst, size_t n)
{
    if (n > 0)
        std::memset (dst, 0, n * sizeof (float));
}

void copy (const float* src, float* dst, size_t n)
{
    if (src != dst && n > 0)
        std::memmove (dst, src, n * sizeof (float));
}

void multiplyConstant (const float* src, float c, float* dst, size_t n) { kernels().multiplyConstant (src, c, dst, n); }
void addConstant (const float* src, float c, float* dst, size_t n) { kernels().addConstant (src, c, dst, n); }
void divideConstant (const float* src, float c, float* dst, size_t n) { kernels().divideConstant (src, c, dst, n); }

void add (const float* a, const float* b, float* dst, size_t n) { kernels().add (a, b, dst, n); }
void subtract (const float* a, const float* b, float* dst, size_t n) { kernels().subtract (a, b, dst, n); }
void multiply (const float* a, const float* b, float* dst, size_t n) { kernels().multiply (a, b, dst, n); }

void squareInPlace (float* v, size_t n) { kernels().square (v, v, n); }
void squareRoot (const float* src, float* dst, size_t n) { kernels().squareRoot (src, dst, n); }
void exponential (const float* src, float* dst, size_t n) { kernels().exponential (src, dst, n); }
void cosine (const float* src, float* dst, size_t n) { kernels().cosine (src, dst, n); }

void* allocateAligned (size_t bytes)
{
    const size_t rounded = (bytes + 63) & ~static_cast<size_t> (63);
    return std::aligned_alloc (64, rounded == 0 ? 64 : rounded);
}

void freeAligned (void* block) { std::free (block); }

//==============================================================================
// The biquad code stays out of the per-target namespaces: it is compiled once for the base
// instruction set, where the compiler cannot fuse a multiply and an add, so the section and
// the cascade below give bit-identical results on every machine.

void BiquadSection::initialise (const float* taps, const float* delayLine)
{
    b0 = taps[0];
    b1 = taps[1];
    b2 = taps[2];
    a1 = taps[4];
    a2 = taps[5];
    delay[0] = delayLine != nullptr ? delayLine[0] : 0.0f;
    delay[1] = delayLine != nullptr ? delayLine[1] : 0.0f;
}

void BiquadSection::getDelayLine (float* delayLine) const
{
    delayLine[0] = delay[0];
    delayLine[1] = delay[1];
}

void BiquadSection::process (const float* src, float* dst, size_t n)
{
    const float c0 = b0, c1 = b1, c2 = b2, d1 = a1, d2 = a2;
    float s1 = delay[0], s2 = delay[1];
    for (size_t i = 0; i < n; ++i)
    {
        const float x = src[i];
        const float y = c0 * x + s1;
        s1 = c1 * x - d1 * y + s2;
        s2 = c2 * x - d2 * y;
        dst[i] = y;
    }
    delay[0] = s1;
    delay[1] = s2;
}

namespace
{
// numSections sections, each sample through all of them before the next sample. Each section
// does exactly the arithmetic of BiquadSection::process, in the same order, so the output is
// the same as running the sections one after another over the whole block; the sections'
// independent recurrences overlap in the processor instead of running back to back.
template <int numSections>
void processCascadeOf (BiquadSection* const* sections, const float* src, float* dst, size_t n)
{
    float c0[numSections], c1[numSections], c2[numSections], d1[numSections], d2[numSections];
    float s1[numSections], s2[numSections];
    for (int k = 0; k < numSections; ++k)
    {
        c0[k] = sections[k]->b0;
        c1[k] = sections[k]->b1;
        c2[k] = sections[k]->b2;
        d1[k] = sections[k]->a1;
        d2[k] = sections[k]->a2;
        s1[k] = sections[k]->delay[0];
        s2[k] = sections[k]->delay[1];
    }

    for (size_t i = 0; i < n; ++i)
    {
        float x = src[i];
        for (int k = 0; k < numSections; ++k)
        {
            const float y = c0[k] * x + s1[k];
            s1[k] = c1[k] * x - d1[k] * y + s2[k];
            s2[k] = c2[k] * x - d2[k] * y;
            x = y;
        }
        dst[i] = x;
    }

    for (int k = 0; k < numSections; ++k)
    {
        sections[k]->delay[0] = s1[k];
        sections[k]->delay[1] = s2[k];
    }
}
} // namespace

void processBiquadCascade (BiquadSection* const* sections, size_t numSections, const float* src, float* dst, size_t n)
{
    if (n == 0)
        return;

    if (numSections == 0)
    {
        copy (src, dst, n);
        return;
    }

    // Groups of up to four; a later group reads what the earlier one wrote.
    while (numSections > 0)
    {
        const size_t group = std::min<size_t> (numSections, 4);
        switch (group)
        {
            case 1: processCascadeOf<1> (sections, src, dst, n); break;
            case 2: processCascadeOf<2> (sections, src, dst, n); break;
            case 3: processCascadeOf<3> (sections, src, dst, n); break;
            default: processCascadeOf<4> (sections, src, dst, n); break;
        }
        sections += group;
        numSections -= group;
        src = dst;
    }
}
} // namespace primitives

#endif // HWY_ONCE
