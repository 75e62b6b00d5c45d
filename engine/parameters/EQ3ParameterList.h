/*
 * Declares the equaliser's descriptor set, which adds eleven named descriptors beside the standard
 * table, and its parameter list, whose constructor fills an id table of fixed size.
 */
#pragma once

#include "engine/parameters/ParameterDescriptors.h"
#include "engine/parameters/ParameterList.h"

// The standard descriptors followed by the equaliser's own.
struct EQ3ParameterDescriptors : public ParameterDescriptors
{
    EQ3ParameterDescriptors();

    ParameterDescriptor bandGain;
    ParameterDescriptor crossoverFrequency;
    ParameterDescriptor lfoADestination;
    ParameterDescriptor lfoBDestination;
    ParameterDescriptor syncMode;
    ParameterDescriptor freeRate;
    ParameterDescriptor syncRate;
    ParameterDescriptor stereoPhase;
    ParameterDescriptor offset;
    ParameterDescriptor shape;
    ParameterDescriptor outputBus;
};

// The 29 parameters of the modulated three-band equaliser.
class EQ3ParameterList : public ParameterList
{
public:
    // Size of the id table; the constructor gives each of ids 0 to 28 exactly one entry.
    static constexpr int numParameterIds = 29;

    EQ3ParameterList();

    std::vector<int> getParameterGroup() const override;
    std::vector<int> getNonRandomizedParameterIds() const override;
    bool isEnabled() const override { return true; }
};
