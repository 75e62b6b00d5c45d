#pragma once

#include "toolkit/controls/UIContainer.h"
#include "widgets/sequencer/StepSequencerStep.h"

#include <JuceHeader.h>

#include <memory>
#include <string>
#include <vector>

class Parameter;

// A row of step bars, one per parameter, of which the first sixteen are shown side by side (the
// rest are made and attached but stay hidden). The container itself takes no clicks; its steps
// do. The editor's timer tick passes on to the steps, which repaint when their parameter changed
// or their trigger highlight fades.
class StepSequencerContainer final : public UIContainer
{
public:
    StepSequencerContainer (Parameter* parameter, std::vector<Parameter*> params, std::string title);
    ~StepSequencerContainer() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    using UIContainer::setColour;
    void setColour (juce::Colour newColour) override;
    void update() override;

    std::vector<std::unique_ptr<StepSequencerStep>> steps;
    int stepCount = 16;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSequencerContainer)
};
