#pragma once

#include <JuceHeader.h>

// Rounded buttons and the label font of the header's preset bar, the preset browser, its dialogs
// and the value-entry panels. It has no state: every colour comes from the button's own colour
// ids, so owners style their buttons with setColour and share the drawing:
//   TextButton::buttonColourId    fill
//   TextButton::buttonOnColourId  fill when pressed (text buttons) or toggled on (toggles)
//   TextButton::textColourOnId    outline of text buttons
//   TextButton::textColourOffId   outline of toggles; none when it is transparentBlack
class PresetButtonLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    PresetButtonLookAndFeel();
    ~PresetButtonLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    juce::Font getLabelFont (juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetButtonLookAndFeel)
};
