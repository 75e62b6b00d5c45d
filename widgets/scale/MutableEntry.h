#pragma once

#include "engine/parameters/ParameterTypes.h"

#include <JuceHeader.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class UIContainer;

// How a scale selector's row shows its parameter, which is stored as 0..1: the display range,
// its default and unit, optional conversions in the engine's range-mapper form (called with a
// count of 1), and the row that is dimmed while this row's parameter stands at exactly 0.
struct MutableEntryRange
{
    float defaultValue = 0.0f;
    float rangeMin = 0.0f;
    float rangeMax = 1.0f;
    juce::String unit;
    RangeMapper fromNormalised = nullptr;  // 0..1 -> display value
    RangeMapper toNormalised = nullptr;    // display value -> 0..1
    int32_t linkedRow = -1;                // -1 or less: none
};

// A row's description: the parameter's display name and its range (not owned; may be null).
struct MutableEntry
{
    std::string name;
    MutableEntryRange* range = nullptr;
};

// The row descriptions of scale selectors, keyed by the name a selector looks them up under.
using MutableEntryMap = std::map<std::string, std::vector<MutableEntry*>>;

// One row a scale selector shows: one of its sub-controls and its share of the height.
struct Row
{
    UIContainer* component = nullptr;  // not owned
    float weight = 1.0f;
};
