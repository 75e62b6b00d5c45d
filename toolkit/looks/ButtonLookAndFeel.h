#pragma once

#include "toolkit/looks/CommonLookAndFeel.h"

#include <JuceHeader.h>

// Flat text and toggle buttons in the accent colour: "ON"/"OFF" for toggles without a text of
// their own, optional custom colours, square boxes, outlines and gradients, and an icon mode in
// which the toggle's text names a small drawn shape. Owners set the members after construction.
class ButtonLookAndFeel final : public CommonLookAndFeel
{
public:
    ButtonLookAndFeel();
    ~ButtonLookAndFeel() override;

    juce::String onText { "ON" };    // a toggled-on toggle with an empty text shows this
    juce::String offText { "OFF" };  // a toggled-off toggle with an empty text shows this
    bool useCustomColours = false;
    // [0] text when on, [1] text when off, [2] fill when on, [3] fill when off and gradient base.
    juce::Colour colours[4] { juce::Colours::black, juce::Colours::black, juce::Colours::black, juce::Colours::black };
    bool square = false;           // toggle box is a centred square of side min (width, height)
    bool iconMode = false;         // the toggle's text names an icon, drawn instead of the text
    bool outline = true;           // a toggled-off toggle gets an outline
    bool gradient = false;         // a toggled-off toggle is filled with a vertical gradient
    bool fitFontToButton = false;  // text height follows the button height

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    // The icon that a text names, in a frame of boxWidth x boxHeight measured from (0, 0): LFO
    // shapes ("sin", "tri", "saw", "isaw", "sqr", "rand"), filter responses ("lowpass", "hipass",
    // "bandpass", "notch", "lowshelf") and ramps ("stop", "rampUpAndDown", "rampDown", "rampUp").
    // Names are case-sensitive; any other text gives an empty path.
    static juce::Path createIconPath (const juce::String& name, float boxWidth, float boxHeight);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonLookAndFeel)
};
