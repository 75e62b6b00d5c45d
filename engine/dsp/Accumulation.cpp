#include "engine/dsp/Accumulation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// The plain loop, one addition at a time.
size_t accumulateOneByOne (float& value, float step, float limit, size_t maxSteps) noexcept
{
    size_t done = 0;
    while (done < maxSteps)
    {
        const float next = value + step;
        if (next >= limit)
            break;
        value = next;
        ++done;
    }
    return done;
}

// The largest j >= 0 with start + j * increment < bound, or -1 when start itself is not below
// it. The bound is finite and at most 2^25 increments away, and every sum tried is exact in
// double precision.
double stepsBelow (double start, double increment, double perIncrement, double bound)
{
    if (! (start < bound))
        return -1.0;
    // A positive estimate: truncation is its floor, off by one at most through rounding.
    auto j = static_cast<double> (static_cast<int64_t> ((bound - start) * perIncrement));
    while (j > 0.0 && start + j * increment >= bound)
        j -= 1.0;
    while (start + (j + 1.0) * increment < bound)
        j += 1.0;
    return j;
}

// 2^power as a double, for powers well inside the normal range.
double powerOfTwo (int power)
{
    const uint64_t bits = static_cast<uint64_t> (power + 1023) << 52;
    double result;
    std::memcpy (&result, &bits, sizeof (result));
    return result;
}
} // namespace

size_t accumulateBelow (float& value, float step, float limit, size_t maxSteps) noexcept
{
    // Runs need a positive normal value and a positive step well below it; anything else (and
    // NaN anywhere) goes one addition at a time.
    size_t done = 0;
    while (done < maxSteps)
    {
        // The step no more than 2^28 times smaller than the value keeps every sum below exact in
        // double precision.
        const float v = value;
        if (! (v >= FLT_MIN && v < FLT_MAX && step > 0.0f && step < v && step * 268435456.0f >= v))
            return done + accumulateOneByOne (value, step, limit, maxSteps - done);

        // v lies in [2^e, 2^(e+1)), where every float is a multiple of ulp = 2^(e-23). While the
        // exact sum stays below 2^(e+1), it rounds to the nearest multiple of ulp, that is v plus
        // step rounded to a multiple of ulp: the same increment every time, unless step falls
        // exactly halfway between two multiples (then ties-to-even alternates).
        uint32_t bits;
        std::memcpy (&bits, &v, sizeof (bits));
        const int e = static_cast<int> (bits >> 23) - 127;       // v = 1.m * 2^e
        const double top = powerOfTwo (e + 1);
        const double ulp = powerOfTwo (e - 23);
        const double inUlps = static_cast<double> (step) * powerOfTwo (23 - e); // exact: a power of two
        const auto whole = static_cast<double> (static_cast<int64_t> (inUlps)); // below 2^24: exact
        if (inUlps - whole == 0.5)
            return done + accumulateOneByOne (value, step, limit, maxSteps - done);

        const double increment = (inUlps - whole < 0.5 ? whole : whole + 1.0) * ulp;
        if (increment == 0.0)
            return done + accumulateOneByOne (value, step, limit, maxSteps - done);
        const double start = static_cast<double> (v);
        const double exactStep = static_cast<double> (step);

        // Additions j = 1, 2, ... are taken while the exact sum before rounding, start + (j-1)
        // increment + step, stays below 2^(e+1), and the rounded result, start + j increment,
        // stays below both 2^(e+1) and the limit (which a NaN limit never is).
        const auto limitAsDouble = static_cast<double> (limit);
        const double bound = limitAsDouble < top ? limitAsDouble : top; // a NaN limit compares false
        const double remaining = static_cast<double> (maxSteps - done);
        const double perIncrement = 1.0 / increment;
        const double byResult = stepsBelow (start, increment, perIncrement, bound);
        const double bySum = stepsBelow (start + exactStep, increment, perIncrement, top) + 1.0;
        const double run = std::min ({ byResult, bySum, remaining });

        if (run < 1.0)
        {
            // At a binade's edge or the limit: one plain addition.
            const float next = v + step;
            if (next >= limit)
                return done;
            value = next;
            ++done;
            continue;
        }

        value = static_cast<float> (start + run * increment); // a multiple of ulp below 2^(e+1): exact
        done += static_cast<size_t> (run);
    }
    return done;
}
