/*
 * Measures the engine's vector maths and biquad filtering against plain loops. runUnary feeds each
 * candidate function one fixed input of range(0) samples on every iteration and reports samples
 * per second. The exp, cosine and square-root inputs match the ranges those functions are called
 * on. The optional SLEEF candidates are wrapped in 4- and 8-lane loops, and the 8-lane ones skip
 * without AVX2 and FMA. The biquad cases compare a scalar loop, the engine's section, four
 * sections run one by one, and the cascade in a single pass.
 */
#include <benchmark/benchmark.h>

#include "engine/dsp/SignalPrimitives.h"

#include <cmath>
#include <vector>

#if QUILLARO_BENCH_WITH_SLEEF
#include <immintrin.h>
// SLEEF was the other candidate for the vector maths; it is measured here only, never linked
// into the engine. Its 8-lane functions are declared by hand: sleef.h hides them unless the
// whole file is compiled for AVX.
extern "C" __m128 Sleef_expf4_u10 (__m128);
extern "C" __m128 Sleef_cosf4_u10 (__m128);
extern "C" __m128 Sleef_sqrtf4_u05 (__m128);
extern "C" __m256 Sleef_expf8_u10 (__m256);
extern "C" __m256 Sleef_cosf8_u10 (__m256);
extern "C" __m256 Sleef_cosf8_u35 (__m256);
extern "C" __m256 Sleef_sqrtf8_u05 (__m256);
#endif

// Samples per second of the engine's vector functions, each beside a plain scalar loop over
// the C library, on 4096-sample blocks (the engine's largest) and on 64-sample sub-blocks.
namespace
{
enum class Input
{
    gainExponents, // dB * 0.11512925 for -60..+24 dB
    lfoPhases,     // 2 pi [0, 1) - pi / 2
    unitRange      // 0..1
};

// u runs from 0 up to (n - 1) / n, so the upper end of each range is approached but not reached.
// At u = 0, gainExponents gives -60 * 0.11512925 = -6.907755 and lfoPhases gives -1.5707964.
std::vector<float> makeInput (Input kind, size_t n)
{
    std::vector<float> v (n);
    for (size_t i = 0; i < n; ++i)
    {
        const float u = static_cast<float> (i) / static_cast<float> (n);
        v[i] = kind == Input::gainExponents ? (-60.0f + 84.0f * u) * 0.11512925f
             : kind == Input::lfoPhases     ? 6.2831855f * u - 1.5707964f
                                            : u;
    }
    return v;
}

// The input stays the same on every iteration. ClobberMemory keeps the compiler from dropping or
// merging the writes to out between iterations.
template <typename Function>
void runUnary (benchmark::State& state, Input kind, Function function)
{
    const auto n = static_cast<size_t> (state.range (0));
    const auto in = makeInput (kind, n);
    std::vector<float> out (n);
    for (auto _ : state)
    {
        function (in.data(), out.data(), n);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
    // kIsRate divides the processed sample count by the elapsed time, giving samples per second.
    state.counters["samples/s"] = benchmark::Counter (static_cast<double> (state.iterations() * n), benchmark::Counter::kIsRate);
}

void scalarExp (const float* s, float* d, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        d[i] = std::exp (s[i]);
}
void scalarCos (const float* s, float* d, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        d[i] = std::cos (s[i]);
}
void scalarSqrt (const float* s, float* d, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        d[i] = std::sqrt (s[i]);
}

void BM_ExpScalar (benchmark::State& s) { runUnary (s, Input::gainExponents, scalarExp); }
void BM_ExpEngine (benchmark::State& s) { runUnary (s, Input::gainExponents, primitives::exponential); }
void BM_CosScalar (benchmark::State& s) { runUnary (s, Input::lfoPhases, scalarCos); }
void BM_CosEngine (benchmark::State& s) { runUnary (s, Input::lfoPhases, primitives::cosine); }
void BM_SqrtScalar (benchmark::State& s) { runUnary (s, Input::unitRange, scalarSqrt); }
void BM_SqrtEngine (benchmark::State& s) { runUnary (s, Input::unitRange, primitives::squareRoot); }

#if QUILLARO_BENCH_WITH_SLEEF
// Processes whole groups of four samples only. Both registered sizes, 64 and 4096, are multiples
// of four and of eight, so every sample is covered.
template <__m128 (*function) (__m128)>
void sleef4 (const float* s, float* d, size_t n)
{
    for (size_t i = 0; i + 4 <= n; i += 4)
        _mm_storeu_ps (d + i, function (_mm_loadu_ps (s + i)));
}
template <__m256 (*function) (__m256)>
__attribute__ ((target ("avx2,fma"))) void sleef8 (const float* s, float* d, size_t n)
{
    for (size_t i = 0; i + 8 <= n; i += 8)
        _mm256_storeu_ps (d + i, function (_mm256_loadu_ps (s + i)));
}

void BM_ExpSleef4 (benchmark::State& s) { runUnary (s, Input::gainExponents, sleef4<Sleef_expf4_u10>); }
// Checks the running CPU, and on a CPU without AVX2 and FMA marks the benchmark skipped, so no
// 8-lane instructions execute there.
bool skipWithoutAvx2 (benchmark::State& s)
{
    if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma"))
        return false;
    s.SkipWithError ("needs AVX2");
    return true;
}

void BM_ExpSleef8 (benchmark::State& s) { if (! skipWithoutAvx2 (s)) runUnary (s, Input::gainExponents, sleef8<Sleef_expf8_u10>); }
void BM_CosSleef4 (benchmark::State& s) { runUnary (s, Input::lfoPhases, sleef4<Sleef_cosf4_u10>); }
void BM_CosSleef8 (benchmark::State& s) { if (! skipWithoutAvx2 (s)) runUnary (s, Input::lfoPhases, sleef8<Sleef_cosf8_u10>); }
void BM_CosSleef8LowAccuracy (benchmark::State& s) { if (! skipWithoutAvx2 (s)) runUnary (s, Input::lfoPhases, sleef8<Sleef_cosf8_u35>); }
void BM_SqrtSleef4 (benchmark::State& s) { runUnary (s, Input::unitRange, sleef4<Sleef_sqrtf4_u05>); }
void BM_SqrtSleef8 (benchmark::State& s) { if (! skipWithoutAvx2 (s)) runUnary (s, Input::unitRange, sleef8<Sleef_sqrtf8_u05>); }
#endif

//==============================================================================
// One lowpass section (1 kHz at 48 kHz), and a cascade of four.
primitives::BiquadSection makeSection()
{
    const float taps[6] = { 0.0039160f, 0.0078320f, 0.0039160f, 1.0f, -1.8153396f, 0.8310036f };
    primitives::BiquadSection section;
    section.initialise (taps, nullptr);
    return section;
}

// Transposed direct form II: each output is b0 x plus the first delay, and both delays are then
// updated from x and y. The lambda owns a mutable copy of the section, so its delay state carries
// over from one iteration to the next.
void BM_BiquadSectionScalar (benchmark::State& state)
{
    // The textbook loop over the section's members, as a plain compiler sees it.
    runUnary (state, Input::unitRange, [section = makeSection()] (const float* s, float* d, size_t n) mutable
    {
        for (size_t i = 0; i < n; ++i)
        {
            const float x = s[i];
            const float y = section.b0 * x + section.delay[0];
            section.delay[0] = section.b1 * x - section.a1 * y + section.delay[1];
            section.delay[1] = section.b2 * x - section.a2 * y;
            d[i] = y;
        }
    });
}

void BM_BiquadSectionEngine (benchmark::State& state)
{
    runUnary (state, Input::unitRange, [section = makeSection()] (const float* s, float* d, size_t n) mutable
    {
        section.process (s, d, n);
    });
}

void BM_FourSectionsOneByOne (benchmark::State& state)
{
    // Four copies of one section, each with its own delay state.
    std::vector<primitives::BiquadSection> sections (4, makeSection());
    runUnary (state, Input::unitRange, [&sections] (const float* s, float* d, size_t n)
    {
        // Only the first section reads the input. The other three filter d in place, so d ends up
        // holding the output of the whole cascade.
        sections[0].process (s, d, n);
        for (size_t k = 1; k < sections.size(); ++k)
            sections[k].process (d, d, n);
    });
}

void BM_FourSectionsInOnePass (benchmark::State& state)
{
    std::vector<primitives::BiquadSection> sections (4, makeSection());
    // processBiquadCascade takes the four sections through pointers and runs them over the block
    // in one call.
    primitives::BiquadSection* pointers[4] = { &sections[0], &sections[1], &sections[2], &sections[3] };
    runUnary (state, Input::unitRange, [&pointers] (const float* s, float* d, size_t n)
    {
        primitives::processBiquadCascade (pointers, 4, s, d, n);
    });
}
} // namespace

// Appends the two registered sizes, 64 and 4096, to each BENCHMARK line below.
#define QUILLARO_SIZES ->Arg (64)->Arg (4096)

BENCHMARK (BM_ExpScalar) QUILLARO_SIZES;
BENCHMARK (BM_ExpEngine) QUILLARO_SIZES;
BENCHMARK (BM_CosScalar) QUILLARO_SIZES;
BENCHMARK (BM_CosEngine) QUILLARO_SIZES;
BENCHMARK (BM_SqrtScalar) QUILLARO_SIZES;
BENCHMARK (BM_SqrtEngine) QUILLARO_SIZES;
#if QUILLARO_BENCH_WITH_SLEEF
BENCHMARK (BM_ExpSleef4) QUILLARO_SIZES;
BENCHMARK (BM_ExpSleef8) QUILLARO_SIZES;
BENCHMARK (BM_CosSleef4) QUILLARO_SIZES;
BENCHMARK (BM_CosSleef8) QUILLARO_SIZES;
BENCHMARK (BM_CosSleef8LowAccuracy) QUILLARO_SIZES;
BENCHMARK (BM_SqrtSleef4) QUILLARO_SIZES;
BENCHMARK (BM_SqrtSleef8) QUILLARO_SIZES;
#endif
BENCHMARK (BM_BiquadSectionScalar) QUILLARO_SIZES;
BENCHMARK (BM_BiquadSectionEngine) QUILLARO_SIZES;
BENCHMARK (BM_FourSectionsOneByOne) QUILLARO_SIZES;
BENCHMARK (BM_FourSectionsInOnePass) QUILLARO_SIZES;
