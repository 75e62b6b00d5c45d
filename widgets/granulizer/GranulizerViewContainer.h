#pragma once

#include "toolkit/controls/UIContainer.h"
#include "widgets/granulizer/GrainsComponent.h"
#include "widgets/granulizer/GranulizerViewBackground.h"

#include <JuceHeader.h>

#include <memory>
#include <string>

class ParameterUI;

// The granulizer display: grains flying above a floor grid, in the content area below the title.
// Binds to no parameter and takes no input; the grains layer animates itself, so the editor's
// timer has nothing to do for it.
class GranulizerViewContainer final : public UIContainer
{
public:
    GranulizerViewContainer (ParameterUI* parameter, std::string title);
    ~GranulizerViewContainer() override;

    void attach (juce::AudioProcessorValueTreeState&) override {}
    void paint (juce::Graphics&) override {}
    void resized() override;

    // The floor first, the grains over it.
    std::unique_ptr<GranulizerViewBackground> background;
    std::unique_ptr<GrainsComponent> grains;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GranulizerViewContainer)
};
