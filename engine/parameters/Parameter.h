#pragma once

#include "engine/parameters/ParameterRamp.h"
#include "engine/parameters/ParameterTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// Common head of every value the engine, the host and the editor share.
class ParameterBase
{
public:
    ParameterBase (int id, std::string name, int numDisplayValues);
    virtual ~ParameterBase() = default;

    ParameterBase (const ParameterBase&) = delete;
    ParameterBase& operator= (const ParameterBase&) = delete;

    const int id;                // dense id, the index in the parameter list's id table
    const std::string name;      // also the host parameter ID and the preset key
    const int numDisplayValues;  // display values the kernel keeps for it
};

// The live state of a parameter. Parameter changes may arrive on any thread while the audio
// thread renders, so a new ramp target is posted as one atomic word and moved into the ramp by
// the rendering thread; the ramp itself is only ever touched by that thread.
class ParameterValue
{
public:
    ParameterValue (bool hasRamp, bool roundToInt);

    // Any thread: the newest target (in processing units) and its ramp length. Replaces a
    // target that has not been taken yet.
    void postTarget (float target, uint64_t rampSamples) noexcept;

    // Rendering thread: aims the ramp at the posted target, if any. True when there was one.
    bool applyPendingTarget() noexcept;

    bool hasPendingTarget() const noexcept { return pendingTarget.load (std::memory_order_acquire) != 0; }

    std::unique_ptr<ParameterRamp> ramp;   // null for discrete parameters
    std::atomic<float> value { 0.0f };     // current value of a discrete parameter
    const bool roundToInt;                 // ramp targets are rounded to whole numbers
    std::atomic<bool> assigned { false };  // the kernel has been given a value for it

private:
    // Bit 63: a target is waiting; bits 32..62: ramp length; bits 0..31: the target's bits.
    std::atomic<uint64_t> pendingTarget { 0 };
};

// A ranged value with a unit, host range mappers, display text and (unless discrete) a ramp.
class Parameter : public ParameterBase
{
public:
    Parameter (int id, std::string name, ParameterDescriptor descriptor, float defaultValue);
    ~Parameter() override;

    // Display text of a value given in display units.
    virtual std::string getText (float value) const;

    // Fixed-point text; ranges within (-1, 1) always get 2 decimals and lose the leading zero.
    std::string formatNumber (float value, int decimals) const;

    bool isDiscrete() const noexcept { return hasFlag (flags, ParameterFlags::discrete); }

    const float min;
    const float max;
    const float defaultValue;
    const ParameterUnit unit;
    const ParameterFlags flags;
    const float scale;
    const std::vector<float> valueList;
    const std::vector<ModulationDestination>* const choices;
    const RangeMapper fromNormalised;
    const RangeMapper toNormalised;
    const TextFunction textFunction;

    const std::unique_ptr<ParameterValue> value;
};

// A display-only value: floats the kernel writes for the editor to show (the LFO meters keep one
// per channel; other effect types' views read more). No range, no text, never a host parameter.
class ParameterUI : public ParameterBase
{
public:
    static constexpr int defaultDisplayValueCount = 2;

    // A negative count keeps no values.
    ParameterUI (int id, std::string name, int numDisplayValues = defaultDisplayValueCount);
};
