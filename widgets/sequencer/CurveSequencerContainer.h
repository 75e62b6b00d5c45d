#pragma once

#include "toolkit/controls/UIContainer.h"
#include "widgets/sequencer/CurveSequencerGrid.h"
#include "widgets/sequencer/CurveSequencerStep.h"
#include "widgets/sequencer/CurveSequencerStepDelegate.h"

#include <JuceHeader.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;

// Sixteen steps side by side that together draw one modulation curve: values 0..1 drawn with
// the mouse, and with 32 parameters a footer band of shapes (16 values, then 16 shapes). The grid
// lies over the steps and takes all editing; a right-click opens the value-entry overlay for the
// value or shape parameter under the pointer. The editor's timer tick repaints the steps that
// changed, keeps each step's end joined to the next step and moves the playhead.
class CurveSequencerContainer final : public UIContainer, public CurveSequencerStepDelegate
{
public:
    static constexpr int numSteps = 16;

    // `parameter` is step 0's value; `params` the further values and, when the list then holds 32
    // entries, the shapes. The builder hands over at least 16 in all.
    CurveSequencerContainer (Parameter* parameter, std::vector<Parameter*> params, std::string title);
    ~CurveSequencerContainer() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    using UIContainer::setColour;
    void setColour (juce::Colour newColour) override;
    void setInactive (bool shouldBeInactive) override;
    void update() override;

    void stepValueChanged (int stepIndex, float value) override;

    // stepCount kept to 1..16.
    int getShownStepCount() const noexcept;

    // Two live values when a source supplies them: [0] the play position in steps (integer part
    // the step, fraction the place inside it), [1] the curve's current output 0..1. Nothing in
    // this product supplies them; while null no playhead is shown.
    const std::atomic<float>* liveValues = nullptr;
    float valueAreaFraction = 1.0f;
    int stepCount = numSteps;
    float stepGrouping = 1.0f;  // colour groups (see recolourGroups); nothing here changes it
    std::unique_ptr<CurveSequencerGrid> grid;
    std::vector<std::unique_ptr<CurveSequencerStep>> steps;  // destroyed before the grid
    CurveSequencerStep* highlightedStep = nullptr;  // not owned: the step showing the playhead

private:
    void updatePlayhead();
    void recolourGroups();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerContainer)
};

// How many steps share a colour for a grouping value g: floor (g), else floor (4g), else
// floor (16g), else 16; at least 1 and at most 16 (a value that is not a number counts as 1).
int curveSequencerGroupSize (float grouping) noexcept;
