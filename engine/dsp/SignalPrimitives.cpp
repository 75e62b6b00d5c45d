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

#include "engine/dsp/SignalPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#ifndef QUILLARO_SIGNAL_PRIMITIVES_SHARED_TYPES
#define QUILLARO_SIGNAL_PRIMITIVES_SHARED_TYPES
namespace primitives
{
// A syncedPositions call as its kernels take it.
struct SyncedArguments
{
    SyncedPositions positions;
    SyncedValue value;
    double period, inversePeriod, halfPeriod;
    bool periodIsPowerOfTwo;
    // Worked out by the kernel:
    bool offsetsHeld;    // every offset has the first one's bits: one term for the block
    double offsetTerm;   // (double) ((offset[0] / 100) * period) when held
    bool withinWhole;    // every x / period of the block lies below 2^51 in magnitude
};
} // namespace primitives
#endif

HWY_BEFORE_NAMESPACE();
namespace primitives
{
namespace HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// A sample's bits, allowed to alias the floats it is copied between.
typedef uint32_t SampleBits __attribute__ ((may_alias));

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

// A product the compiler must round on its own: it cannot fuse it into a following add, whatever
// -ffp-contract a build ends up with (a precompiled header, for one, can bring back the default).
template <class V>
HWY_INLINE V product (V a, V b)
{
    V p = hn::Mul (a, b);
#if defined(__GNUC__) && ! defined(__clang__)
    asm ("" : "+x" (p.raw));
#endif
    return p;
}

void exponentialKernel (const float* src, float* dst, size_t n)
{
    forEachVector (src, dst, n, [] (auto d, auto v) { return hn::Exp (d, v); });
}

// e^(v inScale) outScale, the product rounded before the exponential.
template <class D, class V>
HWY_INLINE V scaledExp (D d, V v, float inScale, float outScale)
{
    return hn::Mul (hn::Exp (d, product (v, hn::Set (d, inScale))), hn::Set (d, outScale));
}

void scaledExponentialKernel (const float* src, float inScale, float outScale, float* dst, size_t n)
{
    forEachVector (src, dst, n, [inScale, outScale] (auto d, auto v) { return scaledExp (d, v, inScale, outScale); });
}

// The side exponentials from sample from on, one scaledExponential call per job.
void finishSideExponentials (const SideExponentials& side, size_t from, size_t n)
{
    if (from < n)
        for (size_t k = 0; k < side.count; ++k)
            scaledExponentialKernel (side.src[k] + from, side.scale, 1.0f, side.dst[k] + from, n - from);
}

void cosineKernel (const float* src, float* dst, size_t n)
{
    forEachVector (src, dst, n, [] (auto d, auto v) { return hn::Cos (d, v); });
}

void scaledCosineKernel (const float* src, float scale, float offset, float* dst, size_t n)
{
    forEachVector (src, dst, n, [scale, offset] (auto d, auto v)
    {
        return hn::Cos (d, hn::Add (product (v, hn::Set (d, scale)), hn::Set (d, offset)));
    });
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

void clipKernel (const float* src, float lo, float hi, float* dst, size_t n)
{
    forEachVector (src, dst, n, [lo, hi] (auto d, auto v)
    {
        const auto low = hn::Set (d, lo);
        const auto high = hn::Set (d, hi);
        return hn::IfThenElse (hn::Lt (v, low), low, hn::IfThenElse (hn::Lt (v, high), v, high));
    });
}

void multiplyAddKernel (const float* a, const float* b, const float* c, float* dst, size_t n)
{
    const hn::ScalableTag<float> d;
    const size_t lanes = hn::Lanes (d);
    size_t i = 0;
    for (; i + lanes <= n; i += lanes)
        hn::StoreU (hn::Add (product (hn::LoadU (d, a + i), hn::LoadU (d, b + i)), hn::LoadU (d, c + i)), d, dst + i);
    const hn::CappedTag<float, 1> one;
    for (; i < n; ++i)
        hn::StoreU (hn::Add (product (hn::LoadU (one, a + i), hn::LoadU (one, b + i)), hn::LoadU (one, c + i)), one, dst + i);
}

// v - floor (v), with floor worked out as the LFO has always done it: rounding through
// 1.5 * 2^23 gives the nearest whole number, one less where that overshoots, and magnitudes of
// 2^22 and more (and NaN) count as whole already.
template <class D, class V>
HWY_INLINE V wrapUnit (D d, V v)
{
    const V magic = hn::Set (d, 12582912.0f);
    const V rounded = hn::Sub (hn::Add (v, magic), magic);
    const V floored = hn::Sub (rounded, hn::IfThenElse (hn::Gt (rounded, v), hn::Set (d, 1.0f), hn::Zero (d)));
    return hn::Sub (v, hn::IfThenElse (hn::Lt (hn::Abs (v), hn::Set (d, 4194304.0f)), floored, v));
}

void wrappedRampKernel (float start, float increment, float* dst, size_t n)
{
    const hn::ScalableTag<float> d;
    const size_t lanes = hn::Lanes (d);
    const auto step = hn::Set (d, increment);
    const auto first = hn::Set (d, start);
    size_t i = 0;
    for (; i + lanes <= n; i += lanes)
    {
        const auto index = hn::Iota (d, static_cast<float> (i));
        hn::StoreU (wrapUnit (d, hn::Add (first, product (index, step))), d, dst + i);
    }
    const hn::CappedTag<float, 1> one;
    for (; i < n; ++i)
    {
        const auto index = hn::Set (one, static_cast<float> (i));
        hn::StoreU (wrapUnit (one, hn::Add (hn::Set (one, start), product (index, hn::Set (one, increment)))), one, dst + i);
    }
}

// The clip of clipKernel, one vector.
template <class D, class V>
HWY_INLINE V clipVector (D d, V v, float lo, float hi)
{
    const auto low = hn::Set (d, lo);
    const auto high = hn::Set (d, hi);
    return hn::IfThenElse (hn::Lt (v, low), low, hn::IfThenElse (hn::Lt (v, high), v, high));
}

void clippedRampKernel (float start, float step, float lo, float hi, float* dst, size_t n)
{
    const hn::ScalableTag<float> d;
    const size_t lanes = hn::Lanes (d);
    size_t i = 0;
    for (; i + lanes <= n; i += lanes)
    {
        const auto index = hn::Iota (d, static_cast<float> (i));
        hn::StoreU (clipVector (d, hn::Sub (hn::Set (d, start), product (index, hn::Set (d, step))), lo, hi), d, dst + i);
    }
    const hn::CappedTag<float, 1> one;
    for (; i < n; ++i)
    {
        const auto index = hn::Set (one, static_cast<float> (i));
        hn::StoreU (clipVector (one, hn::Sub (hn::Set (one, start), product (index, hn::Set (one, step))), lo, hi), one, dst + i);
    }
}

void wrappedSumKernel (const float* a, const float* b, float c, float* dst, size_t n)
{
    forEachVectorPair (a, b, dst, n, [c] (auto x, auto y)
    {
        const hn::DFromV<decltype (x)> d;
        return wrapUnit (d, hn::Add (hn::Add (x, y), hn::Set (d, c)));
    });
}

// floor (v) for doubles as the synced LFO has always worked it out: rounding through 1.5 * 2^52
// gives the nearest whole number, one less where that overshoots, and magnitudes of 2^51 and more
// (and NaN) count as whole already.
template <class D, class V>
HWY_INLINE V wholeBelow (D d, V v)
{
    const V magic = hn::Set (d, 6755399441055744.0);
    const V rounded = hn::Sub (hn::Add (v, magic), magic);
    const V floored = hn::IfThenElse (hn::Gt (rounded, v), hn::Sub (rounded, hn::Set (d, 1.0)), rounded);
    return hn::IfThenElse (hn::Lt (hn::Abs (v), hn::Set (d, 2251799813685248.0)), floored, v);
}

enum class SyncedOffsets
{
    none,
    held,     // one term for every sample
    perSample
};

// One vector of samples from index i on, in double lanes (index holds i, i + 1, ...); the
// offsets and results are floats. Where every x / period of the block lies below 2^51 in
// magnitude, the rounding floor gives what Floor gives (but never -0), so Floor takes its place.
template <SyncedValue kValue, bool kPowerOfTwo, SyncedOffsets kOffsets, bool kWithinWhole, class D>
HWY_INLINE void syncedVector (D d, size_t i, hn::Vec<D> index, const SyncedArguments& a, float* dst)
{
    using V = hn::Vec<D>;
    const hn::Rebind<float, D> df;
    const auto& p = a.positions;

    V x = hn::Add (hn::Add (hn::Set (d, p.start), product (index, hn::Set (d, p.step))), hn::Set (d, p.shift));
    if constexpr (kOffsets == SyncedOffsets::perSample)
    {
        const auto shift = product (hn::Div (hn::LoadU (df, p.offset + i), hn::Set (df, 100.0f)), hn::Set (df, p.period));
        x = hn::Add (x, hn::PromoteTo (d, shift));
    }
    else if constexpr (kOffsets == SyncedOffsets::held)
    {
        x = hn::Add (x, hn::Set (d, a.offsetTerm));
    }

    const auto divide = [&] (V v)
    {
        if constexpr (kPowerOfTwo)
            return product (v, hn::Set (d, a.inversePeriod));
        else
            return hn::Div (v, hn::Set (d, a.period));
    };
    V whole;
    if constexpr (kWithinWhole)
        whole = hn::Add (hn::Floor (divide (x)), hn::Zero (d)); // + 0 turns a floor of -0 into 0, as rounding gives it
    else
        whole = wholeBelow (d, divide (x));
    const V r = hn::Sub (x, product (hn::Set (d, a.period), whole));

    V result;
    if constexpr (kValue == SyncedValue::firstHalf)
        result = hn::IfThenElse (hn::Le (r, hn::Set (d, a.halfPeriod)), hn::Set (d, 1.0), hn::Set (d, -1.0));
    else if constexpr (kValue == SyncedValue::secondHalf)
        result = hn::IfThenElse (hn::Gt (r, hn::Set (d, a.halfPeriod)), hn::Set (d, 1.0), hn::Zero (d));
    else
        result = divide (r);
    hn::StoreU (hn::DemoteTo (df, result), df, dst + i);
}

template <SyncedValue kValue, bool kPowerOfTwo, SyncedOffsets kOffsets, bool kWithinWhole>
void runSyncedPositions (const SyncedArguments& given, float* dst, size_t n)
{
    const SyncedArguments arguments = given; // a local copy stays in registers across the stores
    const hn::ScalableTag<double> d;
    const size_t lanes = hn::Lanes (d);
    auto index = hn::Iota (d, 0.0);
    const auto step = hn::Set (d, static_cast<double> (lanes));
    size_t i = 0;
    for (; i + lanes <= n; i += lanes, index = hn::Add (index, step))
        syncedVector<kValue, kPowerOfTwo, kOffsets, kWithinWhole> (d, i, index, arguments, dst);
    const hn::CappedTag<double, 1> one;
    for (; i < n; ++i)
        syncedVector<kValue, kPowerOfTwo, kOffsets, kWithinWhole> (one, i, hn::Set (one, static_cast<double> (i)), arguments, dst);
}

template <SyncedValue kValue, bool kPowerOfTwo, SyncedOffsets kOffsets>
void runSyncedPositions (const SyncedArguments& a, float* dst, size_t n)
{
    if (a.withinWhole)
        runSyncedPositions<kValue, kPowerOfTwo, kOffsets, true> (a, dst, n);
    else
        runSyncedPositions<kValue, kPowerOfTwo, kOffsets, false> (a, dst, n);
}

template <SyncedValue kValue, bool kPowerOfTwo>
void runSyncedPositions (const SyncedArguments& a, float* dst, size_t n)
{
    if (a.positions.offset == nullptr)
        runSyncedPositions<kValue, kPowerOfTwo, SyncedOffsets::none> (a, dst, n);
    else if (a.offsetsHeld)
        runSyncedPositions<kValue, kPowerOfTwo, SyncedOffsets::held> (a, dst, n);
    else
        runSyncedPositions<kValue, kPowerOfTwo, SyncedOffsets::perSample> (a, dst, n);
}

template <SyncedValue kValue>
void runSyncedPositions (const SyncedArguments& a, float* dst, size_t n)
{
    if (a.periodIsPowerOfTwo)
        runSyncedPositions<kValue, true> (a, dst, n);
    else
        runSyncedPositions<kValue, false> (a, dst, n);
}

// Whether every offset has the first one's bits.
bool offsetsHeld (const float* offset, size_t n)
{
    const hn::ScalableTag<uint32_t> d;
    const size_t lanes = hn::Lanes (d);
    uint32_t first;
    std::memcpy (&first, offset, sizeof (first));
    const auto* bits = reinterpret_cast<const SampleBits*> (offset);
    auto differs = hn::Zero (d);
    size_t i = 0;
    for (; i + lanes <= n; i += lanes)
        differs = hn::Or (differs, hn::Xor (hn::LoadU (d, bits + i), hn::Set (d, first)));
    uint32_t differsTail = 0;
    for (; i < n; ++i)
        differsTail |= bits[i] ^ first;
    return differsTail == 0 && hn::AllTrue (d, hn::Eq (differs, hn::Zero (d)));
}

void syncedPositionsKernel (const SyncedArguments& given, float* dst, size_t n)
{
    SyncedArguments arguments = given;
    const auto& p = arguments.positions;

    // Offsets that all have the first one's bits give every sample the same term.
    arguments.offsetsHeld = p.offset != nullptr && offsetsHeld (p.offset, n);
    if (arguments.offsetsHeld)
        arguments.offsetTerm = static_cast<double> ((p.offset[0] / 100.0f) * p.period);

    // How far from zero x can get in this block, with room to spare for rounding; offsets that
    // change within the block (an automated offset) keep the rounding floor.
    const double period = arguments.period;
    const double reach = std::abs (p.start) + std::abs (p.step) * static_cast<double> (n) + std::abs (p.shift)
                         + std::abs (arguments.offsetTerm);
    arguments.withinWhole = (p.offset == nullptr || arguments.offsetsHeld) && std::isfinite (reach) && period != 0.0
                            && std::isfinite (period) && reach / std::abs (period) < 1125899906842624.0; // 2^50

    switch (arguments.value)
    {
        case SyncedValue::firstHalf: runSyncedPositions<SyncedValue::firstHalf> (arguments, dst, n); break;
        case SyncedValue::secondHalf: runSyncedPositions<SyncedValue::secondHalf> (arguments, dst, n); break;
        case SyncedValue::fraction: default: runSyncedPositions<SyncedValue::fraction> (arguments, dst, n); break;
    }
}

void scaledSineKernel (const float* src, float scale, float* dst, size_t n)
{
    forEachVector (src, dst, n, [scale] (auto d, auto v) { return hn::Sin (d, product (v, hn::Set (d, scale))); });
}

void multiplyAddScalarKernel (const float* a, float x, const float* b, float* dst, size_t n)
{
    const hn::ScalableTag<float> d;
    const size_t lanes = hn::Lanes (d);
    size_t i = 0;
    for (; i + lanes <= n; i += lanes)
        hn::StoreU (hn::Add (product (hn::LoadU (d, a + i), hn::Set (d, x)), hn::LoadU (d, b + i)), d, dst + i);
    const hn::CappedTag<float, 1> one;
    for (; i < n; ++i)
        hn::StoreU (hn::Add (product (hn::LoadU (one, a + i), hn::Set (one, x)), hn::LoadU (one, b + i)), one, dst + i);
}

void scaleAndAccumulateKernel (float* signal, const float* scale, float depth, float* target, size_t n)
{
    const hn::ScalableTag<float> d;
    const size_t lanes = hn::Lanes (d);
    size_t i = 0;
    for (; i + lanes <= n; i += lanes)
    {
        const auto scaled = product (hn::LoadU (d, signal + i), hn::LoadU (d, scale + i));
        hn::StoreU (scaled, d, signal + i);
        hn::StoreU (hn::Add (product (scaled, hn::Set (d, depth)), hn::LoadU (d, target + i)), d, target + i);
    }
    const hn::CappedTag<float, 1> one;
    for (; i < n; ++i)
    {
        const auto scaled = product (hn::LoadU (one, signal + i), hn::LoadU (one, scale + i));
        hn::StoreU (scaled, one, signal + i);
        hn::StoreU (hn::Add (product (scaled, hn::Set (one, depth)), hn::LoadU (one, target + i)), one, target + i);
    }
}

void scaleAndOffsetKernel (const float* src, float scale, float offset, float* dst, size_t n)
{
    forEachVector (src, dst, n, [scale, offset] (auto d, auto v)
    {
        return hn::Add (product (v, hn::Set (d, scale)), hn::Set (d, offset));
    });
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

#if HWY_TARGET == HWY_SCALAR
// One lane per vector: the sections and filters run one after another instead.
void biquadSectionsKernel (BiquadSection* const* sections, float* const* buffers, size_t count, size_t n,
                           const SideExponentials* side)
{
    for (size_t k = 0; k < count; ++k)
        sections[k]->process (buffers[k], buffers[k], n);
    if (side != nullptr)
        finishSideExponentials (*side, 0, n);
}

void crossoverLanesKernel (const CrossoverLaneChannel* channels, int numChannels, const CrossoverLaneTaps* taps,
                           size_t n, size_t subBlockLength, size_t phase, float*, const SideSections* side)
{
    processCrossoversFilterByFilter (channels, numChannels, taps, n, subBlockLength, phase);
    if (side != nullptr)
        for (size_t k = 0; k < side->count; ++k)
            side->sections[k]->process (side->buffers[k], side->buffers[k], n);
}
#else
//==============================================================================
// Crossover lanes. A vector holds one channel's four filters (4 lanes) or two channels' (8 lanes,
// channel 0 in the lower half). The scratch keeps every step's output vector, 8 floats a step,
// channel c's four lanes at 4 c: the midLowpass lanes read the midHighpass lane back from it.
// Only Mul, Add and Sub are used and every product is rounded on its own (see product), so no
// target fuses them: every lane rounds exactly as the scalar section below does.

// rows[k] lane j becomes rows[j] lane k.
template <class D, class V>
HWY_INLINE void transpose4 (D d, V (&rows)[4])
{
    const V t0 = hn::InterleaveLower (d, rows[0], rows[1]);
    const V t1 = hn::InterleaveLower (d, rows[2], rows[3]);
    const V t2 = hn::InterleaveUpper (d, rows[0], rows[1]);
    const V t3 = hn::InterleaveUpper (d, rows[2], rows[3]);
    rows[0] = hn::ConcatLowerLower (d, t1, t0);
    rows[1] = hn::ConcatUpperUpper (d, t1, t0);
    rows[2] = hn::ConcatLowerLower (d, t3, t2);
    rows[3] = hn::ConcatUpperUpper (d, t3, t2);
}

// Side sections that run along with the crossover lanes (see SideSections), four lanes of one
// vector, one step per crossover step on the samples transposed into steps, 4 floats a sample.
struct SideLanes
{
    using D = hn::FixedTag<float, 4>;
    using V = hn::Vec<D>;
    HWY_ALIGN float b0[4], b1[4], b2[4], a1[4], a2[4];
    V s1, s2;
    float* steps;
};


enum class LaneSteps
{
    inputsOnly, // the first steps of a call: the midLowpass lane has nothing to take yet
    all,
    feedOnly    // the last steps: only the midLowpass lane still has samples to run
};

template <size_t kLanes>
HWY_INLINE hn::Vec<hn::FixedTag<float, kLanes>> loadLanes (const float* first, const float* second)
{
    if constexpr (kLanes == 8)
    {
        const hn::FixedTag<float, 4> d4;
        return hn::Combine (hn::FixedTag<float, kLanes>(), hn::LoadU (d4, second), hn::LoadU (d4, first));
    }
    else
    {
        (void) second;
        return hn::LoadU (hn::FixedTag<float, kLanes>(), first);
    }
}

template <size_t kLanes>
HWY_INLINE void storeLanes (hn::Vec<hn::FixedTag<float, kLanes>> v, float* first, float* second)
{
    if constexpr (kLanes == 8)
    {
        const hn::FixedTag<float, 4> d4;
        hn::StoreU (hn::LowerHalf (d4, v), d4, first);
        hn::StoreU (hn::UpperHalf (d4, v), d4, second);
    }
    else
    {
        (void) second;
        hn::StoreU (v, hn::FixedTag<float, kLanes>(), first);
    }
}

// Steps [from, to) with fixed taps. Per lane and section this is BiquadSection::process:
//   y = b0 x + s1;  s1 = (b1 x - a1 y) + s2;  s2 = b2 x - a2 y.
// Each step's outputs go straight from its stored vector to the band buffers of the channels a
// and b (the same channel with four lanes).
template <LaneSteps mode, bool b2IsB0, bool kSide, size_t kLanes, class V, class M>
HWY_INLINE void runLaneSteps (size_t from, size_t to, const CrossoverLaneChannel& a, const CrossoverLaneChannel& b,
                              float* steps, M feedLanes, V b0, V b1, V b2, V a1, V a2,
                              V (&s1)[crossover::numSections], V (&s2)[crossover::numSections], SideLanes& side)
{
    const hn::FixedTag<float, kLanes> d;
    const hn::FixedTag<float, 4> d4;
    constexpr size_t lag = crossover::lag;
    constexpr size_t secondLanes = kLanes == 8 ? 4 : 0;

    const float* const inA = a.input;
    const float* const inB = b.input;
    float* const lowA = a.low;
    float* const highA = a.high;
    float* const midA = a.mid;
    float* const lowB = b.low;
    float* const highB = b.high;
    float* const midB = b.mid;

    // The side sections' memory in locals for the loop.
    typename SideLanes::V sideS1, sideS2;
    if constexpr (kSide)
    {
        sideS1 = side.s1;
        sideS2 = side.s2;
    }

    for (size_t i = from; i < to; ++i)
    {
        V x;
        if constexpr (mode != LaneSteps::feedOnly)
        {
            if constexpr (kLanes == 8)
                x = hn::Combine (d, hn::Set (d4, inB[i]), hn::Set (d4, inA[i]));
            else
            {
                (void) inB;
                (void) d4;
                x = hn::Set (d, inA[i]);
            }
        }
        if constexpr (mode != LaneSteps::inputsOnly)
        {
            // The midHighpass lane's output of step i - lag, into the midLowpass lane.
            const V feed = hn::Broadcast<1> (hn::LoadU (d, steps + (i - lag) * 8));
            if constexpr (mode == LaneSteps::all)
                x = hn::IfThenElse (feedLanes, feed, x);
            else
                x = feed;
        }
        else
        {
            (void) feedLanes;
        }

        if constexpr (kSide && mode != LaneSteps::feedOnly)
        {
            // One step of the side sections on sample i: BiquadSection::process per lane. Its
            // recurrence overlaps the crossovers' instead of running after them.
            const SideLanes::D d4s;
            const auto sx = hn::LoadU (d4s, side.steps + i * 4);
            const auto sy = hn::Add (product (hn::Load (d4s, side.b0), sx), sideS1);
            sideS1 = hn::Add (hn::Sub (product (hn::Load (d4s, side.b1), sx), product (hn::Load (d4s, side.a1), sy)), sideS2);
            sideS2 = hn::Sub (product (hn::Load (d4s, side.b2), sx), product (hn::Load (d4s, side.a2), sy));
            hn::StoreU (sy, d4s, side.steps + i * 4);
        }
        else
        {
            (void) side;
        }

        for (int s = 0; s < crossover::numSections; ++s)
        {
            // With b2 equal to b0 (lowpass and highpass designs), b2 x is b0 x to the bit.
            const V b0x = product (b0, x);
            const V y = hn::Add (b0x, s1[s]);
            s1[s] = hn::Add (hn::Sub (product (b1, x), product (a1, y)), s2[s]);
            s2[s] = hn::Sub (b2IsB0 ? b0x : product (b2, x), product (a2, y));
            x = y;
        }

        // The outputs are copied as bits through integer registers: as floats, every copy would
        // take a slot on the vector adders' ports, which the sections keep busy.
        float* row = steps + i * 8;
        hn::StoreU (x, d, row);
        const auto* bits = reinterpret_cast<const SampleBits*> (row);
        if constexpr (mode != LaneSteps::feedOnly)
        {
            reinterpret_cast<SampleBits*> (lowA)[i] = bits[0];
            reinterpret_cast<SampleBits*> (highA)[i] = bits[2];
            if constexpr (kLanes == 8)
            {
                reinterpret_cast<SampleBits*> (lowB)[i] = bits[secondLanes];
                reinterpret_cast<SampleBits*> (highB)[i] = bits[secondLanes + 2];
            }
        }
        if constexpr (mode != LaneSteps::inputsOnly)
        {
            reinterpret_cast<SampleBits*> (midA)[i - lag] = bits[3];
            if constexpr (kLanes == 8)
                reinterpret_cast<SampleBits*> (midB)[i - lag] = bits[secondLanes + 3];
        }
        (void) lowB;
        (void) highB;
        (void) midB;
    }

    if constexpr (kSide)
    {
        side.s1 = sideS1;
        side.s2 = sideS2;
    }
    else
    {
        (void) sideS1;
        (void) sideS2;
    }
}

// Channels first and first + kLanes / 4 - 1 through all their steps, the side sections (if any)
// along with them.
template <size_t kLanes, bool kSide>
HWY_INLINE void runCrossoverLanes (const CrossoverLaneChannel* channels, size_t first, size_t numChannels,
                                   const CrossoverLaneTaps* taps, size_t n, size_t subBlockLength, size_t phase, float* scratch,
                                   const SideSections* sideSections)
{
    using D = hn::FixedTag<float, kLanes>;
    using V = hn::Vec<D>;
    constexpr int numSections = crossover::numSections;
    constexpr size_t lag = crossover::lag;

    const D d;
    const hn::FixedTag<float, 4> d4;
    const size_t second = kLanes == 8 ? first + 1 : first;
    const CrossoverLaneChannel& a = channels[first];
    const CrossoverLaneChannel& b = channels[second];
    float* steps = scratch + 4 * first;

    const auto feedLanes4 = hn::Eq (hn::Iota (d4, 0.0f), hn::Set (d4, 3.0f));
    const auto laneIndex = hn::Iota (d, 0.0f);
    auto feedLanes = hn::Eq (laneIndex, hn::Set (d, 3.0f));
    if constexpr (kLanes == 8)
        feedLanes = hn::Or (feedLanes, hn::Eq (laneIndex, hn::Set (d, 7.0f)));

    V s1[numSections], s2[numSections];
    for (int s = 0; s < numSections; ++s)
    {
        s1[s] = loadLanes<kLanes> (a.state->s1[s], b.state->s1[s]);
        s2[s] = loadLanes<kLanes> (a.state->s2[s], b.state->s2[s]);
    }

    // The side sections' samples, transposed into step vectors after the crossovers' scratch.
    SideLanes side {};
    if constexpr (kSide)
    {
        const SideLanes::D d4s;
        HWY_ALIGN float c0[4] = {}, c1[4] = {}, c2[4] = {}, e1[4] = {}, e2[4] = {}, m1[4] = {}, m2[4] = {};
        const size_t count = sideSections->count;
        for (size_t k = 0; k < count; ++k)
        {
            const auto* section = sideSections->sections[k];
            c0[k] = section->b0;
            c1[k] = section->b1;
            c2[k] = section->b2;
            e1[k] = section->a1;
            e2[k] = section->a2;
            m1[k] = section->delay[0];
            m2[k] = section->delay[1];
        }
        for (size_t k = 0; k < 4; ++k)
        {
            side.b0[k] = c0[k];
            side.b1[k] = c1[k];
            side.b2[k] = c2[k];
            side.a1[k] = e1[k];
            side.a2[k] = e2[k];
        }
        side.s1 = hn::Load (d4s, m1);
        side.s2 = hn::Load (d4s, m2);
        side.steps = scratch + crossover::stepsSize (n);

        size_t gathered = 0;
        for (; gathered + 4 <= n; gathered += 4)
        {
            SideLanes::V rows[4];
            for (size_t k = 0; k < 4; ++k)
                rows[k] = k < count ? hn::LoadU (d4s, sideSections->buffers[k] + gathered) : hn::Zero (d4s);
            transpose4 (d4s, rows);
            for (size_t j = 0; j < 4; ++j)
                hn::StoreU (rows[j], d4s, side.steps + (gathered + j) * 4);
        }
        for (size_t k = 0; k < 4; ++k)
            for (size_t j = gathered; j < n; ++j)
                side.steps[j * 4 + k] = k < count ? sideSections->buffers[k][j] : 0.0f;
    }
    else
    {
        (void) sideSections;
    }

    // Taps for a stretch: the input lanes from sub-block k, the midLowpass lane from feedK.
    using TapArray = const float (CrossoverLaneTaps::*)[crossover::numFilters];
    const auto tapsOf = [&] (TapArray member, size_t k, size_t feedK)
    {
        const auto forChannel = [&] (size_t c)
        {
            return hn::IfThenElse (feedLanes4, hn::LoadU (d4, taps[feedK * numChannels + c].*member),
                                   hn::LoadU (d4, taps[k * numChannels + c].*member));
        };
        if constexpr (kLanes == 8)
            return hn::Combine (d, forChannel (second), forChannel (first));
        else
            return forChannel (first);
    };

    // Stretches of steps within which the taps and the set of running lanes stay the same. At
    // step i the input lanes take sample i, the midLowpass lane sample i - lag.
    const size_t end = n + lag;
    size_t i = 0;
    while (i < end)
    {
        const bool inputsRun = i < n;
        const bool feedRuns = i >= lag;
        if (! inputsRun && ! feedRuns)
        {
            i = lag;
            continue;
        }

        const size_t inputBlock = inputsRun ? (i + phase) / subBlockLength : 0;
        const size_t feedBlock = feedRuns ? (i - lag + phase) / subBlockLength : 0;
        size_t next = end;
        if (inputsRun)
            next = std::min (next, std::min (n, (inputBlock + 1) * subBlockLength - phase));
        if (feedRuns)
            next = std::min (next, (feedBlock + 1) * subBlockLength - phase + lag);
        else
            next = std::min (next, lag);

        const size_t k = inputsRun ? inputBlock : feedBlock;
        const size_t feedK = feedRuns ? feedBlock : inputBlock;
        const V b0 = tapsOf (&CrossoverLaneTaps::b0, k, feedK);
        const V b1 = tapsOf (&CrossoverLaneTaps::b1, k, feedK);
        const V b2 = tapsOf (&CrossoverLaneTaps::b2, k, feedK);
        const V a1 = tapsOf (&CrossoverLaneTaps::a1, k, feedK);
        const V a2 = tapsOf (&CrossoverLaneTaps::a2, k, feedK);

        const hn::RebindToSigned<D> di;
        const bool b2IsB0 = hn::AllTrue (di, hn::Eq (hn::BitCast (di, b0), hn::BitCast (di, b2)));

        if (inputsRun && feedRuns)
        {
            if (b2IsB0)
                runLaneSteps<LaneSteps::all, true, kSide, kLanes> (i, next, a, b, steps, feedLanes, b0, b1, b2, a1, a2, s1, s2, side);
            else
                runLaneSteps<LaneSteps::all, false, kSide, kLanes> (i, next, a, b, steps, feedLanes, b0, b1, b2, a1, a2, s1, s2, side);
        }
        else
        {
            // The idle lanes compute along; their memory is put back afterwards.
            V kept1[numSections], kept2[numSections];
            for (int s = 0; s < numSections; ++s)
            {
                kept1[s] = s1[s];
                kept2[s] = s2[s];
            }

            if (inputsRun)
                runLaneSteps<LaneSteps::inputsOnly, false, kSide, kLanes> (i, next, a, b, steps, feedLanes, b0, b1, b2, a1, a2, s1, s2, side);
            else
                runLaneSteps<LaneSteps::feedOnly, false, kSide, kLanes> (i, next, a, b, steps, feedLanes, b0, b1, b2, a1, a2, s1, s2, side);

            for (int s = 0; s < numSections; ++s)
            {
                s1[s] = inputsRun ? hn::IfThenElse (feedLanes, kept1[s], s1[s]) : hn::IfThenElse (feedLanes, s1[s], kept1[s]);
                s2[s] = inputsRun ? hn::IfThenElse (feedLanes, kept2[s], s2[s]) : hn::IfThenElse (feedLanes, s2[s], kept2[s]);
            }
        }
        i = next;
    }

    for (int s = 0; s < numSections; ++s)
    {
        storeLanes<kLanes> (s1[s], a.state->s1[s], b.state->s1[s]);
        storeLanes<kLanes> (s2[s], a.state->s2[s], b.state->s2[s]);
    }

    if constexpr (kSide)
    {
        const SideLanes::D d4s;
        const size_t count = sideSections->count;
        size_t scattered = 0;
        for (; scattered + 4 <= n; scattered += 4)
        {
            SideLanes::V rows[4];
            for (size_t j = 0; j < 4; ++j)
                rows[j] = hn::LoadU (d4s, side.steps + (scattered + j) * 4);
            transpose4 (d4s, rows);
            for (size_t k = 0; k < count; ++k)
                hn::StoreU (rows[k], d4s, sideSections->buffers[k] + scattered);
        }
        for (size_t k = 0; k < count; ++k)
            for (size_t j = scattered; j < n; ++j)
                sideSections->buffers[k][j] = side.steps[j * 4 + k];

        HWY_ALIGN float m1[4], m2[4];
        hn::Store (side.s1, d4s, m1);
        hn::Store (side.s2, d4s, m2);
        for (size_t k = 0; k < count; ++k)
        {
            sideSections->sections[k]->delay[0] = m1[k];
            sideSections->sections[k]->delay[1] = m2[k];
        }
    }
}

// Up to kLanes sections, one per lane. The samples are gathered into step vectors and scattered
// back in separate passes over stretches of the block: a vector built from just-stored scalars
// would stall every step, and the recurrence is what should set the pace.
//
// With side exponentials, a vector of each job is worked out after every vector's worth of steps:
// the recurrence leaves the vector units idle most of the time, and the exponentials fill it.
// Returns how many samples of the side jobs are done (a whole number of vectors).
template <size_t kLanes, bool kSide>
HWY_INLINE size_t runBiquadSections (BiquadSection* const* sections, float* const* buffers, size_t count, size_t n,
                                     const SideExponentials* side)
{
    const hn::ScalableTag<float> ds;
    const size_t sideLanes = hn::Lanes (ds);
    size_t sideDone = 0;

    using D = hn::FixedTag<float, kLanes>;
    using V = hn::Vec<D>;
    const D d;
    constexpr size_t stretch = 128;

    HWY_ALIGN float b0[kLanes] = {}, b1[kLanes] = {}, b2[kLanes] = {}, a1[kLanes] = {}, a2[kLanes] = {};
    HWY_ALIGN float s1[kLanes] = {}, s2[kLanes] = {};
    for (size_t k = 0; k < count; ++k)
    {
        b0[k] = sections[k]->b0;
        b1[k] = sections[k]->b1;
        b2[k] = sections[k]->b2;
        a1[k] = sections[k]->a1;
        a2[k] = sections[k]->a2;
        s1[k] = sections[k]->delay[0];
        s2[k] = sections[k]->delay[1];
    }

    const V c0 = hn::Load (d, b0), c1 = hn::Load (d, b1), c2 = hn::Load (d, b2), d1 = hn::Load (d, a1), d2 = hn::Load (d, a2);
    V m1 = hn::Load (d, s1), m2 = hn::Load (d, s2);

    // Left uninitialised: zeroing 2 KiB per call cost more than the short blocks' filtering.
    // Every row is written before it is read, lanes without a section with zeros.
    HWY_ALIGN float steps[stretch * kLanes];
    for (size_t start = 0; start < n; start += stretch)
    {
        const size_t length = std::min (stretch, n - start);
        size_t gathered = 0;
        if constexpr (kLanes == 4)
        {
            // Four samples of each section at a time, turned into four step vectors.
            for (; gathered + 4 <= length; gathered += 4)
            {
                V rows[4];
                for (size_t k = 0; k < 4; ++k)
                    rows[k] = k < count ? hn::LoadU (d, buffers[k] + start + gathered) : hn::Zero (d);
                transpose4 (d, rows);
                for (size_t j = 0; j < 4; ++j)
                    hn::Store (rows[j], d, steps + (gathered + j) * kLanes);
            }
        }
        for (size_t k = 0; k < kLanes; ++k)
        {
            const float* in = k < count ? buffers[k] + start : nullptr;
            for (size_t i = gathered; i < length; ++i)
                steps[i * kLanes + k] = in != nullptr ? in[i] : 0.0f;
        }

        for (size_t i = 0; i < length; ++i)
        {
            const V x = hn::Load (d, steps + i * kLanes);
            const V y = hn::Add (product (c0, x), m1);
            m1 = hn::Add (hn::Sub (product (c1, x), product (d1, y)), m2);
            m2 = hn::Sub (product (c2, x), product (d2, y));
            hn::Store (y, d, steps + i * kLanes);

            if constexpr (kSide)
            {
                if (start + i + 1 >= sideDone + sideLanes)
                {
                    for (size_t k = 0; k < side->count; ++k)
                        hn::StoreU (scaledExp (ds, hn::LoadU (ds, side->src[k] + sideDone), side->scale, 1.0f), ds, side->dst[k] + sideDone);
                    sideDone += sideLanes;
                }
            }
        }

        size_t scattered = 0;
        if constexpr (kLanes == 4)
        {
            for (; scattered + 4 <= length; scattered += 4)
            {
                V rows[4];
                for (size_t j = 0; j < 4; ++j)
                    rows[j] = hn::Load (d, steps + (scattered + j) * kLanes);
                transpose4 (d, rows);
                for (size_t k = 0; k < count; ++k)
                    hn::StoreU (rows[k], d, buffers[k] + start + scattered);
            }
        }
        for (size_t k = 0; k < count; ++k)
        {
            float* out = buffers[k] + start;
            for (size_t i = scattered; i < length; ++i)
                out[i] = steps[i * kLanes + k];
        }
    }

    hn::Store (m1, d, s1);
    hn::Store (m2, d, s2);
    for (size_t k = 0; k < count; ++k)
    {
        sections[k]->delay[0] = s1[k];
        sections[k]->delay[1] = s2[k];
    }
    (void) side;
    return sideDone;
}

template <size_t kLanes>
HWY_INLINE size_t runBiquadSectionsWith (BiquadSection* const* sections, float* const* buffers, size_t count, size_t n,
                                         const SideExponentials* side)
{
    if (side != nullptr && side->count > 0)
        return runBiquadSections<kLanes, true> (sections, buffers, count, n, side);
    return runBiquadSections<kLanes, false> (sections, buffers, count, n, nullptr);
}

void biquadSectionsKernel (BiquadSection* const* sections, float* const* buffers, size_t count, size_t n,
                           const SideExponentials* side)
{
    // The side jobs go along with the first group of sections; whatever is left comes after.
    size_t sideDone = 0;
    while (count > 0)
    {
        size_t group = std::min<size_t> (count, 4);
        size_t done = 0;
#if HWY_TARGET == HWY_AVX2
        if (count > 4)
        {
            group = std::min<size_t> (count, 8);
            done = runBiquadSectionsWith<8> (sections, buffers, group, n, side);
        }
        else
#endif
            done = runBiquadSectionsWith<4> (sections, buffers, group, n, side);

        if (side != nullptr)
        {
            sideDone = done;
            finishSideExponentials (*side, sideDone, n);
            side = nullptr;
        }
        sections += group;
        buffers += group;
        count -= group;
    }
    if (side != nullptr)
        finishSideExponentials (*side, 0, n);
}

template <size_t kLanes>
HWY_INLINE void runCrossoverLanesWith (const CrossoverLaneChannel* channels, size_t first, size_t numChannels,
                                       const CrossoverLaneTaps* taps, size_t n, size_t subBlockLength, size_t phase,
                                       float* scratch, const SideSections* side)
{
    if (side != nullptr && side->count > 0)
        runCrossoverLanes<kLanes, true> (channels, first, numChannels, taps, n, subBlockLength, phase, scratch, side);
    else
        runCrossoverLanes<kLanes, false> (channels, first, numChannels, taps, n, subBlockLength, phase, scratch, nullptr);
}

void crossoverLanesKernel (const CrossoverLaneChannel* channels, int numChannels, const CrossoverLaneTaps* taps,
                           size_t n, size_t subBlockLength, size_t phase, float* scratch, const SideSections* side)
{
    const auto count = static_cast<size_t> (numChannels);
#if HWY_TARGET == HWY_AVX2
    if (count == 2)
        runCrossoverLanesWith<8> (channels, 0, count, taps, n, subBlockLength, phase, scratch, side);
    else
#endif
        // The first channel's run takes the side sections along.
        for (size_t c = 0; c < count; ++c)
            runCrossoverLanesWith<4> (channels, c, count, taps, n, subBlockLength, phase, scratch, c == 0 ? side : nullptr);
}
#endif // HWY_TARGET == HWY_SCALAR
} // namespace HWY_NAMESPACE
} // namespace primitives
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace primitives
{
namespace
{
using UnaryFunction = void (*) (const float*, float*, size_t);
using ConstantFunction = void (*) (const float*, float, float*, size_t);
using BinaryFunction = void (*) (const float*, const float*, float*, size_t);
using CrossoverFunction = void (*) (const CrossoverLaneChannel*, int, const CrossoverLaneTaps*, size_t, size_t, size_t, float*,
                                    const SideSections*);
using SectionsFunction = void (*) (BiquadSection* const*, float* const*, size_t, size_t, const SideExponentials*);
using ClipFunction = void (*) (const float*, float, float, float*, size_t);
using MultiplyAddFunction = void (*) (const float*, const float*, const float*, float*, size_t);
using MultiplyAddScalarFunction = void (*) (const float*, float, const float*, float*, size_t);
using RampFunction = void (*) (float, float, float*, size_t);
using WrappedSumFunction = void (*) (const float*, const float*, float, float*, size_t);
using ScaledExponentialFunction = void (*) (const float*, float, float, float*, size_t);
using ScaledCosineFunction = void (*) (const float*, float, float, float*, size_t);
using ClippedRampFunction = void (*) (float, float, float, float, float*, size_t);
using AccumulateFunction = void (*) (float*, const float*, float, float*, size_t);
using SyncedFunction = void (*) (const SyncedArguments&, float*, size_t);
using ScaledSineFunction = void (*) (const float*, float, float*, size_t);

struct Kernels
{
    const char* name;
    UnaryFunction exponential, cosine, squareRoot, square;
    ConstantFunction multiplyConstant, addConstant, divideConstant;
    BinaryFunction add, subtract, multiply;
    CrossoverFunction crossoverLanes;
    SectionsFunction biquadSections;
    ClipFunction clip, scaleAndOffset;
    MultiplyAddFunction multiplyAdd;
    MultiplyAddScalarFunction multiplyAddScalar;
    RampFunction wrappedRamp;
    WrappedSumFunction wrappedSum;
    ScaledExponentialFunction scaledExponential;
    ScaledCosineFunction scaledCosine;
    ClippedRampFunction clippedRamp;
    AccumulateFunction scaleAndAccumulate;
    SyncedFunction syncedPositions;
    ScaledSineFunction scaledSine;
};

#define QUILLARO_KERNELS(in, label)                                                           \
    Kernels { label, &in (exponentialKernel), &in (cosineKernel), &in (squareRootKernel),      \
              &in (squareKernel), &in (multiplyConstantKernel), &in (addConstantKernel),       \
              &in (divideConstantKernel), &in (addKernel), &in (subtractKernel),               \
              &in (multiplyKernel), &in (crossoverLanesKernel), &in (biquadSectionsKernel), &in (clipKernel),        \
              &in (scaleAndOffsetKernel), &in (multiplyAddKernel), &in (multiplyAddScalarKernel),                    \
              &in (wrappedRampKernel), &in (wrappedSumKernel), &in (scaledExponentialKernel),     \
              &in (scaledCosineKernel), &in (clippedRampKernel),                                 \
              &in (scaleAndAccumulateKernel), &in (syncedPositionsKernel), &in (scaledSineKernel) }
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

void clip (const float* src, float lo, float hi, float* dst, size_t n) { kernels().clip (src, lo, hi, dst, n); }
void scaleAndOffset (const float* src, float scale, float offset, float* dst, size_t n) { kernels().scaleAndOffset (src, scale, offset, dst, n); }
void multiplyAdd (const float* a, const float* b, const float* c, float* dst, size_t n) { kernels().multiplyAdd (a, b, c, dst, n); }
void multiplyAddScalar (const float* a, float x, const float* b, float* dst, size_t n) { kernels().multiplyAddScalar (a, x, b, dst, n); }
void wrappedRamp (float start, float increment, float* dst, size_t n) { kernels().wrappedRamp (start, increment, dst, n); }
void wrappedSum (const float* a, const float* b, float c, float* dst, size_t n) { kernels().wrappedSum (a, b, c, dst, n); }
void scaledExponential (const float* src, float inScale, float outScale, float* dst, size_t n) { kernels().scaledExponential (src, inScale, outScale, dst, n); }
void scaledCosine (const float* src, float scale, float offset, float* dst, size_t n) { kernels().scaledCosine (src, scale, offset, dst, n); }
void clippedRamp (float start, float step, float lo, float hi, float* dst, size_t n) { kernels().clippedRamp (start, step, lo, hi, dst, n); }
void scaleAndAccumulate (float* signal, const float* scale, float depth, float* target, size_t n) { kernels().scaleAndAccumulate (signal, scale, depth, target, n); }
void scaledSine (const float* src, float scale, float* dst, size_t n) { kernels().scaledSine (src, scale, dst, n); }

void syncedPositions (const SyncedPositions& positions, SyncedValue value, float* dst, size_t n)
{
    if (n == 0)
        return;
    // Dividing by a power of two and multiplying by its inverse give the same result, and the
    // straight (not dotted or triplet) sync rates are powers of two.
    // A positive power of two: a normal number without mantissa bits, or a subnormal with one.
    uint32_t bits;
    std::memcpy (&bits, &positions.period, sizeof (bits));
    const uint32_t exponentField = bits >> 23, mantissa = bits & 0x7fffffu; // a sign makes the field 256 or more
    const bool powerOfTwo = (exponentField > 0 && exponentField < 255 && mantissa == 0)
                            || (exponentField == 0 && mantissa != 0 && (mantissa & (mantissa - 1)) == 0);
    const auto period = static_cast<double> (positions.period);

    kernels().syncedPositions ({ positions, value, period, 1.0 / period, static_cast<double> (positions.period * 0.5f), powerOfTwo,
                                 false, 0.0, false },
                               dst, n);
}

void add (const float* a, const float* b, float* dst, size_t n) { kernels().add (a, b, dst, n); }
void subtract (const float* a, const float* b, float* dst, size_t n) { kernels().subtract (a, b, dst, n); }
void multiply (const float* a, const float* b, float* dst, size_t n) { kernels().multiply (a, b, dst, n); }

void squareInPlace (float* v, size_t n) { kernels().square (v, v, n); }
void squareRoot (const float* src, float* dst, size_t n) { kernels().squareRoot (src, dst, n); }
void exponential (const float* src, float* dst, size_t n) { kernels().exponential (src, dst, n); }
void cosine (const float* src, float* dst, size_t n) { kernels().cosine (src, dst, n); }

void processCrossoverLanes (const CrossoverLaneChannel* channels, int numChannels, const CrossoverLaneTaps* taps,
                            size_t n, size_t subBlockLength, size_t phase, float* scratch, const SideSections* side)
{
    if (n == 0 || numChannels < 1 || numChannels > 2 || subBlockLength == 0)
        return;
    kernels().crossoverLanes (channels, numChannels, taps, n, subBlockLength, phase, scratch,
                              side != nullptr && side->count > 0 ? side : nullptr);
}

void processBiquadSections (BiquadSection* const* sections, float* const* buffers, size_t count, size_t n)
{
    if (n > 0 && count > 0)
        kernels().biquadSections (sections, buffers, count, n, nullptr);
}

void processBiquadSections (BiquadSection* const* sections, float* const* buffers, size_t count, size_t n,
                            const SideExponentials& side)
{
    if (n > 0 && (count > 0 || side.count > 0))
        kernels().biquadSections (sections, buffers, count, n, side.count > 0 ? &side : nullptr);
}

void* allocateAligned (size_t bytes)
{
    const size_t rounded = (bytes + 63) & ~static_cast<size_t> (63);
    return std::aligned_alloc (64, rounded == 0 ? 64 : rounded);
}

void freeAligned (void* block) { std::free (block); }

//==============================================================================
// The biquad code stays out of the per-target namespaces: it is compiled once for the base
// instruction set, where the compiler cannot fuse a multiply and an add, so the section and
// the cascade below give bit-identical results on every machine (and serve as the reference of
// the crossover lanes above).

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

float BiquadSection::firstOutput (float x) const { return b0 * x + delay[0]; }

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

void processCrossoversFilterByFilter (const CrossoverLaneChannel* channels, int numChannels, const CrossoverLaneTaps* taps,
                                      size_t n, size_t subBlockLength, size_t phase)
{
    using namespace crossover;
    const auto count = static_cast<size_t> (numChannels);
    for (size_t c = 0; c < count; ++c)
    {
        const auto& channel = channels[c];
        float* const outputs[numFilters] = { channel.low, channel.mid, channel.high, channel.mid };
        const float* const inputs[numFilters] = { channel.input, channel.input, channel.input, channel.mid };

        // midHighpass (lane 1) writes the mid band first; midLowpass (lane 3) then filters it.
        for (const int f : { 0, 1, 2, 3 })
        {
            BiquadSection sections[numSections];
            BiquadSection* pointers[numSections];
            for (int s = 0; s < numSections; ++s)
            {
                sections[s].delay[0] = channel.state->s1[s][f];
                sections[s].delay[1] = channel.state->s2[s][f];
                pointers[s] = &sections[s];
            }

            for (size_t position = 0, k = 0; position < n; ++k)
            {
                const size_t length = std::min (n - position, (k + 1) * subBlockLength - phase - position);
                const auto& t = taps[k * count + c];
                for (auto& section : sections)
                {
                    section.b0 = t.b0[f];
                    section.b1 = t.b1[f];
                    section.b2 = t.b2[f];
                    section.a1 = t.a1[f];
                    section.a2 = t.a2[f];
                }
                processBiquadCascade (pointers, numSections, inputs[f] + position, outputs[f] + position, length);
                position += length;
            }

            for (int s = 0; s < numSections; ++s)
            {
                channel.state->s1[s][f] = sections[s].delay[0];
                channel.state->s2[s][f] = sections[s].delay[1];
            }
        }
    }
}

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
