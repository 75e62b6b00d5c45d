#pragma once

#include <JuceHeader.h>

// One guide line of the curve sequencer's grid: a value of the curve area, its label and how
// strongly it is drawn.
struct CurveSequencerGridLine
{
    CurveSequencerGridLine (float lineValue, juce::String lineLabel, float lineAlpha)
        : value (lineValue), label (std::move (lineLabel)), alpha (lineAlpha)
    {
    }

    float value = 0.0f;
    juce::String label;
    bool labelBelow = false;
    float alpha = 0.4f;
};
