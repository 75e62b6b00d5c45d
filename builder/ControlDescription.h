#pragma once

#include "builder/ContainerType.h"

#include <JuceHeader.h>

#include <string>
#include <vector>

// What a design says about one parameter's control: its kind, title, further parameters (by index
// in the kernel's parameter list), labels, separator ticks and colours. `colour` is the colour of
// the section that shows the control, written by the editor; copies carry it along.
struct ControlDescription
{
    // No control (type -1): what a design's map gives for a parameter it does not describe.
    ControlDescription() = default;

    // Leaves `colour` at its default until the editor writes the section's colour.
    ControlDescription (std::string titleToShow, int containerType, std::vector<int> extraParameterIndices,
                        std::vector<std::string> labelsToShow, std::vector<bool> separatorTicks,
                        std::vector<juce::Colour> coloursToUse)
        : title (std::move (titleToShow)),
          type (containerType),
          extraParameters (std::move (extraParameterIndices)),
          labels (std::move (labelsToShow)),
          separators (std::move (separatorTicks)),
          colours (std::move (coloursToUse))
    {
    }

    std::string title;
    int type = ContainerType::none;     // a ContainerType code
    std::vector<int> extraParameters;   // e.g. the high crossover of a double slider
    std::vector<std::string> labels;    // value labels, button texts or icon names, by kind
    std::vector<bool> separators { false, false };  // ticks at the left and right edge
    std::vector<juce::Colour> colours;  // a double slider's zones, a drop-down's items
    juce::Colour colour { 0xff000000 };
};
