#include "toolkit/controls/RadioContainer.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/ClickOnly.h"
#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/style/UIMetrics.h"

#include <cmath>

void RadioToggleButton::mouseUp (const juce::MouseEvent& e)
{
    const juce::ScopedValueSetter<bool> fromPointer (clickFromPointer, true);
    IgnoresRightPresses<juce::ToggleButton>::mouseUp (e);
}

//==============================================================================
RadioContainer::RadioContainer (Parameter* parameterToShow, std::string titleToShow, std::vector<std::string> labels)
    : UIContainer (parameterToShow, std::move (titleToShow))
{
    updateOnTimer = true;

    lookAndFeel.colour = colour;
    lookAndFeel.inactive = inactive;
    lookAndFeel.square = false;

    if (! labels.empty())
    {
        for (size_t i = 0; i < labels.size(); ++i)
            addButton (static_cast<int> (i), labels[i]);
    }
    else if (parameterToShow != nullptr && parameterToShow->textFunction != nullptr)
    {
        for (int i = static_cast<int> (parameterToShow->min); static_cast<float> (i) <= parameterToShow->max; ++i)
            addButton (i, parameterToShow->textFunction (i));
    }
}

RadioContainer::~RadioContainer()
{
    detach();

    // The look-and-feel is a member declared after the buttons: they let go of it first.
    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
    buttons.clear();
}

void RadioContainer::addButton (int index, std::string text)
{
    auto button = std::make_unique<RadioToggleButton>();
    makeClickOnly (*button);
    addAndMakeVisible (*button);
    button->setLookAndFeel (&lookAndFeel);
    button->setButtonText (juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())));
    button->setRadioGroupId (1);

    auto& added = *button;
    button->onClick = [this, &added, index] { handleButtonClick (added, index); };
    buttons.push_back (std::move (button));
}

void RadioContainer::handleButtonClick (RadioToggleButton& button, int index)
{
    // Every call, also for the siblings the radio group switches off, as each click is a step.
    beginNewUndoTransaction (parameterState);

    // Switching a button on makes the group switch the others off, which calls their callbacks
    // too: only the button the pointer clicked writes. A click from the keyboard or an
    // accessibility client switches its button on without writing, so the buttons go back to what
    // the parameter says on the next tick.
    if (! (button.isOver() && button.isClickFromPointer()))
    {
        if (rangedParameter != nullptr)
            dirty.store (true, std::memory_order_release);
        return;
    }

    const auto n = static_cast<int> (buttons.size());
    float value = static_cast<float> (index);
    if (normalised)
        value = n > 1 ? static_cast<float> (index) / static_cast<float> (n - 1) : 0.0f;  // one button: 0

    assignParameterValueAsGesture (rangedParameter, value);
}

void RadioContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    detach();
    if (parameter == nullptr)
        return;

    const juce::String id (parameter->name);
    auto* hostParameter = state.getParameter (id);
    if (hostParameter == nullptr)
        return;

    state.addParameterListener (id, this);
    rangedParameter = hostParameter;
    parameterChanged (id, state.getRawParameterValue (id)->load());
    parameterState = &state;
}

void RadioContainer::detach()
{
    if (parameterState != nullptr)
        parameterState->removeParameterListener (juce::String (parameter->name), this);

    parameterState = nullptr;
    rangedParameter = nullptr;
}

void RadioContainer::parameterChanged (const juce::String&, float newValue)
{
    receivedValue.store (newValue, std::memory_order_relaxed);
    dirty.store (true, std::memory_order_release);
}

int RadioContainer::indexForValue (float value) const
{
    const auto n = static_cast<int> (buttons.size());
    const float index = normalised ? std::round (static_cast<float> (n - 1) * value) : std::trunc (value);

    // Compared as a float, so huge values and NaN select nothing rather than overflow the cast.
    if (! (index >= 0.0f && index < static_cast<float> (n)))
        return -1;
    return static_cast<int> (index);
}

void RadioContainer::update()
{
    // The flag is taken before the value is read: a value stored meanwhile raises it again.
    if (! dirty.exchange (false, std::memory_order_acquire))
        return;

    selectedIndex = indexForValue (receivedValue.load (std::memory_order_relaxed));
    if (selectedIndex >= 0)
        buttons[static_cast<size_t> (selectedIndex)]->setToggleState (true, juce::dontSendNotification);
}

void RadioContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    lookAndFeel.colour = newColour;
}

void RadioContainer::setInactive (bool shouldBeInactive)
{
    lookAndFeel.inactive = shouldBeInactive;
    UIContainer::setInactive (shouldBeInactive);
}

void RadioContainer::resized()
{
    UIContainer::resized();

    const auto n = static_cast<int> (buttons.size());
    if (n == 0)
        return;

    const float gap = 0.5f * UIMetrics::scaled (UIMetrics::lineWidth);
    const float l = getLeftInset();
    const float r = getRightInset();
    const float t = getTopPadding();
    const float b = getBottomPadding();
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float gaps = static_cast<float> (n - 1) * gap;

    // Button sizes are whole pixels, worked out once; positions are truncated one by one.
    if (horizontal)
    {
        const int bw = static_cast<int> ((w - (l + r) - gaps) / static_cast<float> (n));
        const int bh = static_cast<int> (h - titleHeight - (t + b));
        for (int i = 0; i < n; ++i)
        {
            const auto fi = static_cast<float> (i);
            buttons[static_cast<size_t> (i)]->setBounds (static_cast<int> (fi * static_cast<float> (bw) + fi * gap + l),
                                                         static_cast<int> (t + titleHeight), bw, bh);
        }
    }
    else
    {
        const int bw = static_cast<int> (w - (l + r));
        const int bh = static_cast<int> ((h - titleHeight - (t + b) - gaps) / static_cast<float> (n));
        for (int i = 0; i < n; ++i)
        {
            const auto fi = static_cast<float> (i);
            buttons[static_cast<size_t> (i)]->setBounds (static_cast<int> ((w - static_cast<float> (bw)) * 0.5f),
                                                         static_cast<int> (t + titleHeight + fi * static_cast<float> (bh) + fi * gap),
                                                         bw, bh);
        }
    }
}
