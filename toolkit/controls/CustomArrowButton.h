#pragma once

#include "toolkit/controls/IgnoresRightPresses.h"

#include <JuceHeader.h>

// A small arrow button: a filled triangle with a soft shadow, one pixel further right and down
// while pressed. The direction is in turns (0 points right, 0.5 left). A right-click belongs to
// the control around it and never steps.
class CustomArrowButton final : public IgnoresRightPresses<juce::ArrowButton>
{
public:
    CustomArrowButton (const juce::String& name, float directionInTurns, juce::Colour colour);
    ~CustomArrowButton() override;

    // Fits the triangle into a square of side width - 10, 5 px from the left edge and centred
    // vertically; the highlighted state looks like the normal one.
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The fill colour; repaints.
    void setArrowColour (juce::Colour newColour);

    juce::Colour arrowColour;
    juce::Path arrowPath;  // the unit triangle, turned to its direction

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomArrowButton)
};
