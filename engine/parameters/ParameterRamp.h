#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>

// A linear ramp toward the most recent target, rendered block by block into its own buffer.
// Owned by a continuous parameter; only the thread that renders touches it (the kernel hands
// new targets over through ParameterValue).
class ParameterRamp
{
public:
    static constexpr size_t bufferLength = 4096; // the largest block the engine renders at once

    ParameterRamp();

    // Aims at x over rampSamples samples, starting from wherever the ramp stands now.
    void setTarget (float x, uint64_t rampSamples, bool roundToInt);

    // Writes numSamples values (at most bufferLength) and advances the ramp by as many.
    void render (size_t numSamples);

    // True when a render of numSamples would leave the buffer as it is: idle, already filled.
    bool holdsStill (size_t numSamples) const noexcept
    {
        return remaining == 0 && constant && constantLength == std::min (numSamples, bufferLength);
    }

    // Stands at the end value at once: nothing remaining, next render refills the buffer.
    void jumpToEnd();

    float currentValue() const noexcept { return static_cast<float> (remaining) * step + endValue; }

    float target = 0.0f;        // the value most recently asked for, before rounding
    float endValue = 0.0f;
    float step = 0.0f;          // subtracted per sample
    uint64_t remaining = 0;     // samples left until endValue; 0 when idle
    bool constant = false;      // buffer already holds endValue over constantLength samples
    uint64_t constantLength = 0;
    std::unique_ptr<float[]> buffer;
    const size_t length = bufferLength;
};
