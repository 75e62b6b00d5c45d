#pragma once

#include <cstdint>

// One grain of a granular effect as the granulizer view draws it: ten 32-bit slots, in the order
// the effect lays them out.
struct Grain
{
    float depth = 0.0f;            // the near end lies at depth / 10000 + 0.1 in front of the viewer
    float size = 0.0f;             // the stroke reaches size / 10000 x progress further; sets the fade window too
    float position = 0.0f;         // across: X = position x 0.1
    std::int32_t colourIndex = 0;  // into GrainsComponent::palette; a grain outside it is not drawn
    float height = 0.0f;           // upwards: Y = (height - 0.5) x 0.2 + 0.01
    float thickness = 0.0f;        // stroke width factor
    float progress = 0.0f;         // of the grain's life, 0 to 1
    bool reversed = false;         // the stroke runs towards the viewer
    float sharpness = 0.0f;        // how quickly the stroke swells and shrinks
    std::uint32_t reserved = 0;    // not drawn
};

static_assert (sizeof (Grain) == 40, "a grain is ten 32-bit slots");
