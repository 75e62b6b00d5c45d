/*
 * Owns one WaveshaperWindow and passes the state binding, colour and inactive flag on to it.
 */
#include "widgets/waveshaper/WaveshaperViewContainer.h"

#include "engine/parameters/Parameter.h"

WaveshaperViewContainer::WaveshaperViewContainer (Parameter* parameterToShow, Parameter* vertical, Parameter* horizontal,
                                                  std::string titleToShow)
    : UIContainer (parameterToShow, std::move (titleToShow))
{
    window = std::make_unique<WaveshaperWindow>();
    // Set before any attach, since the window's bind looks both parameters up by name.
    window->verticalParameter = vertical;
    window->horizontalParameter = horizontal;
    addAndMakeVisible (*window);
}

WaveshaperViewContainer::~WaveshaperViewContainer()
{
    // The window goes in the destructor body, before the UIContainer base is torn down.
    window.reset();
}

void WaveshaperViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    window->bind (state);
}

void WaveshaperViewContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    window->colour = newColour;
}

void WaveshaperViewContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    window->inactive = shouldBeInactive;
}

void WaveshaperViewContainer::resized()
{
    UIContainer::resized();

    // Unlike the pads, the window also covers the title strip.
    const float l = getLeftInset();
    const float r = getRightInset();
    const float t = getTopPadding();
    const float b = getBottomPadding();
    // Example: a 200 × 120 control with insets of 4 and paddings of 6 gives a 192 × 108 window at
    // (4, 6).
    window->setBounds (static_cast<int> (l), static_cast<int> (t), static_cast<int> (static_cast<float> (getWidth()) - (l + r)),
                       static_cast<int> (static_cast<float> (getHeight()) - (t + b)));
}
