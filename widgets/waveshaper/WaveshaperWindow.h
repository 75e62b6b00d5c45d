#pragma once

#include "toolkit/controls/UIView.h"
#include "widgets/common/WidgetParameters.h"

#include <JuceHeader.h>

class Parameter;

// A waveshaper's transfer curve (output against input) over a grid of its axes and ±1 lines,
// displayRange curve units from the centre to each edge. The curve comes from the shape fields
// alone; the two parameters are only written: a drag up by one curve unit adds 100 to the
// vertical parameter, a drag right by two curve units adds 1 to the horizontal one, both from
// their values at the press. Each press is one undo step and one host gesture per parameter.
//
// Without both host parameters (no extra parameters, before attach, IDs the state lacks) it draws
// and ignores the mouse. Points of the curve that are not finite are left out (the curve breaks
// there), and a displayRange that is not above 0 draws no curve.
class WaveshaperWindow final : public UIView
{
public:
    WaveshaperWindow();
    ~WaveshaperWindow() override;

    // The container's attach: looks both host parameters up when both own parameters are set.
    void bind (juce::AudioProcessorValueTreeState& stateToUse);

    // The curve's output for an input, shape and fold included; NaN for a shape outside 0 ... 9.
    float curveValue (float x) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::AudioProcessorValueTreeState* state = nullptr;  // not owned; set by the container's attach
    Parameter* verticalParameter = nullptr;                // not owned
    Parameter* horizontalParameter = nullptr;              // not owned
    juce::RangedAudioParameter* verticalHostParameter = nullptr;    // not owned
    juce::RangedAudioParameter* horizontalHostParameter = nullptr;  // not owned
    int shape = 0;              // transfer shape 0 ... 9
    float level = 0.0f;         // height of the marker line, in curve units
    float shapeFactor = 1.0f;   // for shapes 2, 3 and 9
    float foldAmount = 0.0f;    // depth of the sine fold added to every shape
    float foldFrequency = 0.0f;
    float displayRange = 1.6f;  // curve units from the centre to each edge
    // Pixel positions of 0, -1 and +1 on both axes, computed by every paint.
    float centreX = 0.0f, centreY = 0.0f, minusOneX = 0.0f, plusOneX = 0.0f, minusOneY = 0.0f, plusOneY = 0.0f;
    juce::Path gridPath, levelPath, curvePath;
    juce::Point<int> pressPoint;
    float pressVerticalValue = 0.0f;
    float pressHorizontalValue = 0.0f;

private:
    void computeAxes();
    void buildCurve();

    bool dragging = false;
    HostGestures gestures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveshaperWindow)
};
