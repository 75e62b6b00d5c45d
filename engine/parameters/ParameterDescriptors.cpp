/*
 * Fills the fixed table of 23 standard descriptors that every parameter list's descriptor set
 * starts from. Entries are reached by index, so their order is part of the contract:
 * EQ3ParameterList reads entries 0 and 6 by position. Many come in pairs that differ only in the
 * discrete flag, which decides whether a parameter built from them gets a ramp.
 */
#include "engine/parameters/ParameterDescriptors.h"

#include "engine/parameters/ValueMappers.h"

namespace
{
// Fields the helper does not take, such as the value list, choices and text function, keep their
// defaults.
ParameterDescriptor make (float min, float max, ParameterUnit unit, ParameterFlags flags = ParameterFlags::none,
                          float scale = 1.0f, RangeMapper from = nullptr, RangeMapper to = nullptr)
{
    ParameterDescriptor d;
    d.min = min;
    d.max = max;
    d.unit = unit;
    d.flags = flags;
    d.scale = scale;
    d.fromNormalised = from;
    d.toNormalised = to;
    return d;
}

// Carried by two descriptors; nothing tests it.
constexpr auto unnamedFlag128 = static_cast<ParameterFlags> (128);
} // namespace

// Entries 9 and 10 carry a scale of 0.01, the only ones here not at 1; entries 18 and 20 to 22 are
// the only ones with range mappers.
ParameterDescriptors::ParameterDescriptors()
{
    using U = ParameterUnit;
    using F = ParameterFlags;

    // The outer braces belong to std::array and the inner ones to its built-in array.
    standard = { {
        make (0.0f, 1.0f, U::onOff),                                        // 0
        make (0.0f, 1.0f, U::onOff, F::discrete),                           // 1
        make (0.0f, 1.0f, U::plain),                                        // 2
        make (0.0f, 1.0f, U::plain, F::discrete),                           // 3
        make (-1.0f, 1.0f, U::plain),                                       // 4
        make (-1.0f, 1.0f, U::plain, F::discrete),                          // 5
        make (0.0f, 100.0f, U::percent),                                    // 6
        make (0.0f, 100.0f, U::percent, F::discrete),                       // 7
        make (-100.0f, 100.0f, U::percent),                                 // 8
        make (0.0f, 100.0f, U::percent, F::none, 0.01f),                    // 9
        make (-100.0f, 100.0f, U::percent, F::none, 0.01f),                 // 10
        make (-100.0f, 100.0f, U::percent, F::discrete),                    // 11
        make (-0.5f, 0.5f, U::plain),                                       // 12
        make (-2.0f, 2.0f, U::integer),                                     // 13
        make (-12.0f, 12.0f, U::integer),                                   // 14
        make (-50.0f, 50.0f, U::percent),                                   // 15
        make (0.01f, 0.99f, U::plain),                                      // 16
        make (-180.0f, 180.0f, U::degrees),                                 // 17
        make (20.0f, 20000.0f, U::hertz, F::linearFrequencyRamp, 1.0f,
              rateFromNormalised, rateToNormalised),                        // 18
        make (-24.0f, 24.0f, U::decibels, unnamedFlag128),                  // 19
        make (0.0625f, 40.0f, U::rate, F::none, 1.0f,
              rateFromNormalised, rateToNormalised),                        // 20
        make (20.0f, 20000.0f, U::hertz, unnamedFlag128, 1.0f,
              frequencyFromNormalised, frequencyToNormalised),              // 21
        make (0.0f, 16000.0f, U::milliseconds, F::none, 1.0f,
              rateFromNormalised, rateToNormalised),                        // 22
    } };
}
