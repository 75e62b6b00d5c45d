#pragma once

#include <cstddef>

// Adds step to value up to maxSteps times, each addition rounded exactly as value += step is,
// and stops before the first addition whose result would reach limit (result >= limit). Returns
// the number of additions made; value holds their result.
//
// Same outcome as the plain loop, bit for bit, but a run of additions that stays within one
// binade of value moves by the same rounded increment every time, so the run is taken in one go:
// a timer that counts up sample by sample costs a few operations per block instead of one
// dependent addition per sample.
size_t accumulateBelow (float& value, float step, float limit, size_t maxSteps) noexcept;
