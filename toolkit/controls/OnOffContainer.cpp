/*
 * Builds a toggle button that only left-clicks flip and sets its starting state from the
 * parameter's default. attach binds it to the host parameter through the framework's button
 * attachment when the state knows the parameter's name. Colour and the inactive flag reach the
 * drawing through its own look-and-feel.
 */
#include "toolkit/controls/OnOffContainer.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/ClickOnly.h"

OnOffContainer::OnOffContainer (Parameter* parameterToShow, std::string titleToShow, std::vector<std::string> labels)
    : UIContainer (parameterToShow, std::move (titleToShow))
{
    button = std::make_unique<LeftClickToggleButton>();
    makeClickOnly (*button);
    addAndMakeVisible (*button);
    // After it is made visible: the framework resets the state of a button that becomes visible.
    const bool onByDefault = parameterToShow != nullptr && parameterToShow->defaultValue != 0.0f;
    // Any non-zero default shows as pressed; an unbound control starts released.
    button->setState (onByDefault ? juce::Button::buttonDown : juce::Button::buttonNormal);

    // Any other number of labels keeps the look-and-feel's own texts; the first label is the on
    // text.
    if (labels.size() == 2)
    {
        lookAndFeel.onText = juce::String::fromUTF8 (labels[0].data(), static_cast<int> (labels[0].size()));
        lookAndFeel.offText = juce::String::fromUTF8 (labels[1].data(), static_cast<int> (labels[1].size()));
    }

    lookAndFeel.colour = colour;
    lookAndFeel.inactive = inactive;
    button->setLookAndFeel (&lookAndFeel);
}

OnOffContainer::~OnOffContainer()
{
    // The attachment listens to the button: it goes first.
    button->setLookAndFeel (nullptr);
    attachment.reset();
    button.reset();
}

void OnOffContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    if (parameter == nullptr)
        return;

    // The host ID is the parameter's name; a name the state lacks leaves the button unattached, so
    // its clicks write nothing.
    const juce::String id (parameter->name);
    if (state.getParameter (id) != nullptr)
        attachment = std::make_unique<OwnedControlAttachment<juce::AudioProcessorValueTreeState::ButtonAttachment>> (
            state, id, *button);
}

void OnOffContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    lookAndFeel.colour = newColour;
}

void OnOffContainer::setInactive (bool shouldBeInactive)
{
    inactive = shouldBeInactive;
    lookAndFeel.inactive = shouldBeInactive;
    repaint();
}

void OnOffContainer::resized()
{
    UIContainer::resized();
    button->setBounds (getContentArea());
}
