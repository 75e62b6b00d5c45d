#pragma once

#include "engine/parameters/ParameterTypes.h"

#include <array>

// The 23 standard descriptors, built whenever a parameter list is constructed.
struct ParameterDescriptors
{
    static constexpr size_t numStandard = 23;

    ParameterDescriptors();
    virtual ~ParameterDescriptors() = default;

    const ParameterDescriptor& operator[] (size_t index) const { return standard[index]; }

    std::array<ParameterDescriptor, numStandard> standard;
};
