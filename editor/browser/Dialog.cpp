/*
 * Base for the browser's dialogs. paint dims the dialog's whole area and draws a dark rounded
 * frame, 10 % larger on each side than the box that the subclass sets in resized. addButton gives
 * a button the shared styling, and releaseLookAndFeel detaches the lookAndFeel member from the
 * children that use it.
 */
#include "editor/browser/Dialog.h"

#include "toolkit/controls/ClickOnly.h"
#include "toolkit/style/UIColours.h"

#include <algorithm>

Dialog::Dialog() = default;

Dialog::~Dialog()
{
    releaseLookAndFeel();
}

void Dialog::addButton (juce::TextButton& button, juce::Colour outline)
{
    addAndMakeVisible (button);
    makeClickOnly (button);
    button.setLookAndFeel (&lookAndFeel);
    button.setColour (juce::TextButton::buttonColourId, UIColours::background.brighter (0.04f));
    button.setColour (juce::TextButton::textColourOnId, outline);
    button.setColour (juce::TextButton::buttonOnColourId, UIColours::background);
}

void Dialog::releaseLookAndFeel()
{
    // Only children that use this dialog's lookAndFeel are detached; children with any other
    // look-and-feel are left as they are.
    for (auto* child : getChildren())
        if (&child->getLookAndFeel() == &lookAndFeel)
            child->setLookAndFeel (nullptr);
}

void Dialog::paint (juce::Graphics& g)
{
    const auto corner = 0.015f * static_cast<float> (getHeight());

    g.setColour (UIColours::background.withAlpha (0.5f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), corner);

    // The frame is padded by 10 % of the box on each side; a box of 200 × 80 at (150, 160) gives a
    // frame of 240 × 96 at (130, 152). std::max keeps the size from going negative.
    const auto dx = 0.1f * box.getWidth();
    const auto dy = 0.1f * box.getHeight();
    const juce::Rectangle<float> frame (box.getX() - dx, box.getY() - dy,
                                        std::max (0.0f, box.getWidth() + 2.0f * dx),
                                        std::max (0.0f, box.getHeight() + 2.0f * dy));
    g.setColour (UIColours::blue.darker (2.0f));
    g.fillRoundedRectangle (frame, corner);
}
