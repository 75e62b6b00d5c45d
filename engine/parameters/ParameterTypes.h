#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ModulationDestination;

// Decides how a value is shown (Parameter::getText) and which unit is offered when a value is
// typed in. Stored as a plain 32-bit integer: values outside the named ones are legal and show
// like `plain`.
enum class ParameterUnit : int32_t
{
    plain = 0,
    integer = 1,
    onOff = 2,
    percent = 3,
    seconds = 4,
    milliseconds = 5,
    degrees = 6,
    rate = 7,
    hertz = 8,
    semitones = 9,
    decibels = 10,
    angle = 11,
    generic = 12
};

// Bit set describing how a parameter behaves.
enum class ParameterFlags : int32_t
{
    none = 0,
    discrete = 2,             // no ramp: stored at once and handed to the kernel's discrete hook
    linearFrequencyRamp = 4,  // a hertz parameter ramps in Hz rather than in semitones
    hasChoices = 8,           // goes with a choice list; the list itself is what counts
    rateInHertz = 16,         // a rate is shown in Hz rather than as a period
    storedAsText = 32         // presets store the value's text
    // 128 is carried by two standard descriptors and tested by nothing.
};

constexpr ParameterFlags operator| (ParameterFlags a, ParameterFlags b) noexcept
{
    return static_cast<ParameterFlags> (static_cast<int32_t> (a) | static_cast<int32_t> (b));
}

constexpr ParameterFlags operator& (ParameterFlags a, ParameterFlags b) noexcept
{
    return static_cast<ParameterFlags> (static_cast<int32_t> (a) & static_cast<int32_t> (b));
}

constexpr bool hasFlag (ParameterFlags flags, ParameterFlags flag) noexcept
{
    return (static_cast<int32_t> (flags) & static_cast<int32_t> (flag)) != 0;
}

// Turns 0..1 positions into values (or back), in place.
using RangeMapper = void (*) (float min, float max, float* values, size_t count);

// Makes the display text of an integer value on its own (the sync-rate names).
using TextFunction = std::string (*) (int index);

// The description a Parameter is made from; every field is copied into the parameter.
struct ParameterDescriptor
{
    float min = 0.0f;
    float max = 1.0f;
    ParameterUnit unit = ParameterUnit::plain;
    ParameterFlags flags = ParameterFlags::none;
    float scale = 1.0f;                                        // display units -> processing units
    std::vector<float> valueList;                              // when set, the value is an index into it
    const std::vector<ModulationDestination>* choices = nullptr; // not owned; outlives every parameter
    RangeMapper fromNormalised = nullptr;
    RangeMapper toNormalised = nullptr;
    TextFunction textFunction = nullptr;
};
