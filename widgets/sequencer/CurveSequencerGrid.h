#pragma once

#include "widgets/common/WidgetParameters.h"
#include "widgets/sequencer/CurveSequencerGridLine.h"

#include <JuceHeader.h>

#include <memory>
#include <vector>

class CurveSequencerStep;

// Lies over the curve sequencer's steps: draws the guide lines with their labels, the step
// separators and the frame, and takes all left-button editing. A drag in the curve area draws
// values into the steps it crosses; a click on the footer band cycles that step's shape and a
// drag along the band copies the pressed step's shape to the steps it crosses. Each press is one
// undo transaction and one host gesture per parameter it writes; nothing happens before the
// container has attached the state.
class CurveSequencerGrid final : public juce::Component
{
public:
    CurveSequencerGrid();
    ~CurveSequencerGrid() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The column under a position: clamp (floor (x / width x stepCount), 0, stepCount - 1).
    int stepIndexAt (juce::Point<int> position) const;
    // The height of the curve area (the rest is the footer band).
    float getValueAreaHeight() const;
    // stepCount kept to the steps there are (at least one).
    int getColumnCount() const;

    juce::AudioProcessorValueTreeState* state = nullptr;  // not owned; null until attached
    float valueAreaFraction = 0.88f;
    bool snapToLines = false;
    std::vector<CurveSequencerStep*> steps;  // not owned
    float topValue = 1.0f;
    int stepCount = 16;
    float visibleRange = 1.0f;
    juce::Point<int> pressPosition;
    bool footerPress = false;
    int pressedStep = -1;
    std::vector<CurveSequencerGridLine> lines;
    bool combinedLines = false;
    std::vector<std::unique_ptr<juce::Label>> labels;  // one per guide line
    juce::Font labelFont;

private:
    // The step of that column, or null.
    CurveSequencerStep* stepAt (int column) const;
    // Where a value lies on the curve area, 0 at the bottom, 1 at the top.
    float displayedPosition (float lineValue) const;

    HostGestures gestures;
    bool pressed = false;  // a left press of this grid is under way

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerGrid)
};
