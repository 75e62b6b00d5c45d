#pragma once

#include "toolkit/style/UIColours.h"

#include <JuceHeader.h>

#include <atomic>

// The band under a curve-sequencer step that shows the step's shape as a small white icon over the
// step's colour. It takes no mouse input of its own (the grid above it edits).
class CurveSequencerStepFooter final : public juce::Component
{
public:
    CurveSequencerStepFooter();
    ~CurveSequencerStepFooter() override;

    void paint (juce::Graphics& g) override;

    // 0 flat, 1 ramp, 2 rise, 3 fall, 4 S-curve; written by the step's listener on any thread.
    std::atomic<int> shape { 0 };
    juce::Colour colour = UIColours::blue;
    bool inactive = false;
    // Without a shape parameter the band stays empty.
    bool showsIcon = true;

private:
    void drawShapeIcon (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerStepFooter)
};
