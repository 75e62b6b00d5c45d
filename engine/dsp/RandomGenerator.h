#pragma once

#include <atomic>
#include <cstdint>

// A lock-free generator of integers 0..32767 (the scale the engine's random values assume).
// Each kernel owns one; the audio thread (random LFO shape) and the message thread (randomise)
// may draw from it at the same time without a lock.
class RandomGenerator
{
public:
    static constexpr int maxValue = 32767;

    explicit RandomGenerator (uint64_t seedValue = 0x853c49e6748fea9bULL) noexcept : state (seedValue) {}

    void seed (uint64_t seedValue) noexcept { state.store (seedValue, std::memory_order_relaxed); }

    // 0 .. maxValue inclusive.
    int next() noexcept
    {
        // splitmix64: one atomic add per draw keeps concurrent draws distinct.
        uint64_t z = state.fetch_add (0x9e3779b97f4a7c15ULL, std::memory_order_relaxed) + 0x9e3779b97f4a7c15ULL;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return static_cast<int> ((z >> 33) % static_cast<uint64_t> (maxValue + 1));
    }

    // 0..1 inclusive, as next() / 32767 in single precision.
    float unit() noexcept { return static_cast<float> (next()) / static_cast<float> (maxValue); }

private:
    std::atomic<uint64_t> state;
};
