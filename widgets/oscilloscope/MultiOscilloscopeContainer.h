#pragma once

#include "toolkit/controls/UIContainer.h"
#include "widgets/oscilloscope/MultiCurvesComponent.h"

#include <JuceHeader.h>

#include <memory>
#include <string>

class ParameterUI;

// The oscilloscope: one animated field of curves filling the control inside its paddings, with
// no title strip. The curves run on their own frame timer; a click on them pauses or resumes
// them.
class MultiOscilloscopeContainer final : public UIContainer
{
public:
    MultiOscilloscopeContainer (ParameterUI* parameter, std::string title);
    ~MultiOscilloscopeContainer() override;

    void attach (juce::AudioProcessorValueTreeState&) override {}
    void resized() override;
    // Repaints the container once when dirty.
    void update() override;

    std::unique_ptr<MultiCurvesComponent> curves;
    bool dirty = false;  // message thread only

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiOscilloscopeContainer)
};
