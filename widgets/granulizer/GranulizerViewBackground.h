#pragma once

#include <JuceHeader.h>

// The granulizer's floor: a grid on the plane four units below the eye, 17 lines running away
// from the viewer and 7 across, seen in perspective. The grid and its picture are made on the
// first paint at a size and kept until the next resize.
class GranulizerViewBackground final : public juce::Component
{
public:
    GranulizerViewBackground();
    ~GranulizerViewBackground() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Path gridPath;  // empty until painted at the current size

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GranulizerViewBackground)
};
