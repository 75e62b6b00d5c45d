#pragma once

#include "engine/parameters/ParameterTypes.h"

#include <JuceHeader.h>

class Parameter;

// One parameter handed from a control to the value-entry overlay. Controls that edit a parameter
// stored as 0..1 give overrides: the default, unit, displayed range and conversions the overlay
// uses in place of the parameter's own. Copied freely by value.
struct ControlEditorEntry
{
    ControlEditorEntry (juce::String nameToShow, Parameter* parameterToEdit)
        : name (std::move (nameToShow)), parameter (parameterToEdit)
    {
    }

    ControlEditorEntry (juce::String nameToShow, Parameter* parameterToEdit, float defaultValueToUse,
                        juce::String unitToShow, float displayedMin, float displayedMax,
                        RangeMapper toNormalisedMapper, RangeMapper fromNormalisedMapper)
        : name (std::move (nameToShow)),
          parameter (parameterToEdit),
          hasOverrides (true),
          defaultValue (defaultValueToUse),
          unit (std::move (unitToShow)),
          rangeMin (displayedMin),
          rangeMax (displayedMax),
          toNormalised (toNormalisedMapper),
          fromNormalised (fromNormalisedMapper)
    {
    }

    juce::String name;               // shown above the value
    Parameter* parameter = nullptr;  // not owned; null for a display-only parameter
    bool hasOverrides = false;       // the members below replace the parameter's own
    float defaultValue = 0.0f;
    juce::String unit;
    float rangeMin = 0.0f;
    float rangeMax = 0.0f;
    RangeMapper toNormalised = nullptr;    // typed display value -> 0..1
    RangeMapper fromNormalised = nullptr;  // 0..1 -> display value
};
