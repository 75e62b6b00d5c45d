/*
 * Wraps one text button in a control with no title strip: the button fills the content area, uses
 * the container's ButtonLookAndFeel and forwards clicks to clickListener. The control's colour
 * becomes the button's fill, and its inactive state becomes the look-and-feel's flag.
 */
#include "widgets/button/SimpleButtonContainer.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/ClickOnly.h"

SimpleButtonContainer::SimpleButtonContainer (Parameter* parameterToShow, std::string titleToShow)
    : UIContainer (parameterToShow, titleToShow)
{
    showTitle = false;
    titleHeight = 0.0f;
    titleLabel->setVisible (false);

    button = std::make_unique<IgnoresRightPresses<juce::TextButton>>();
    makeClickOnly (*button);
    button->setButtonText (juce::String::fromUTF8 (titleToShow.data(), static_cast<int> (titleToShow.size())));
    button->setLookAndFeel (&lookAndFeel);
    // Clicks go through buttonClicked without registering a listener, so clickListener can be set
    // or replaced at any time after construction.
    button->onClick = [this] { buttonClicked (button.get()); };
    addAndMakeVisible (*button);

    // The accent until the editor recolours it (the framework's own fill is a dark grey).
    setColour (colour);
    resized();
}

SimpleButtonContainer::~SimpleButtonContainer()
{
    // lookAndFeel is declared after button and so is destroyed before it: the button drops its
    // pointer first.
    button->setLookAndFeel (nullptr);
    button.reset();
}

void SimpleButtonContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    button->setColour (juce::TextButton::buttonColourId, newColour);
}

void SimpleButtonContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    lookAndFeel.inactive = shouldBeInactive;
}

void SimpleButtonContainer::buttonClicked (juce::Button* clicked)
{
    if (clickListener != nullptr)
        clickListener->buttonClicked (clicked);
}

void SimpleButtonContainer::resized()
{
    UIContainer::resized();
    // No title strip: the content area starts at the top padding.
    button->setBounds (getContentArea());
}
