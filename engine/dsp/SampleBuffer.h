#pragma once

#include <cstddef>
#include <memory>

// The engine's fixed-size block buffer: 4096 floats, zeroed at creation. No engine call
// renders more than this many samples at once.
struct SampleBuffer
{
    static constexpr size_t capacity = 4096;

    SampleBuffer() : data (new float[capacity]()) {}

    float* get() noexcept { return data.get(); }
    const float* get() const noexcept { return data.get(); }
    float& operator[] (size_t i) noexcept { return data[i]; }
    float operator[] (size_t i) const noexcept { return data[i]; }

    std::unique_ptr<float[]> data;
    const size_t size = capacity;
};
