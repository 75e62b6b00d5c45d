#pragma once

#include <JuceHeader.h>

#include "toolkit/looks/PresetButtonLookAndFeel.h"

// Base of the browser's dialogs: dims everything under its own area and draws the dialog box,
// a little larger than `box`, which the subclass sets in its layout.
class Dialog : public juce::Component
{
public:
    Dialog();
    ~Dialog() override;

    void paint (juce::Graphics&) override;

    PresetButtonLookAndFeel lookAndFeel;
    juce::Rectangle<float> box;

protected:
    // Adds a dialog button: the look-and-feel's dark fill, outlined in `outline`.
    void addButton (juce::TextButton& button, juce::Colour outline);

    // Detaches lookAndFeel from every child using it; subclasses call it before their children go.
    void releaseLookAndFeel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dialog)
};
