/*
 * Wraps a DoubleFilterView and binds it to the state. attach first drops any earlier binding, then
 * attaches the two switches, binds the view and, only when the view found at least one parameter,
 * listens to the view's host parameters. Each notification goes straight to the view's
 * updatePositionFromParameter, and the timer's update is forwarded to the view's update.
 */
#include "widgets/filter/DoubleFilterContainer.h"

#include "engine/parameters/Parameter.h"

namespace
{
constexpr float toggleShade = 0.2f;
}

DoubleFilterContainer::DoubleFilterContainer (Parameter* lowpassFrequency, Parameter* lowpassResonance, Parameter* lowpassOn,
                                              Parameter* highpassFrequency, Parameter* highpassResonance,
                                              Parameter* highpassOn, std::string titleToShow)
    : UIContainer (lowpassFrequency, std::move (titleToShow))
{
    view = std::make_unique<DoubleFilterView> (lowpassFrequency, lowpassResonance, lowpassOn, highpassFrequency,
                                               highpassResonance, highpassOn);
    updateOnTimer = true;
    addAndMakeVisible (*view);
    // This runs after the view exists, so the two switches already get their shades of the
    // control's colour.
    setColour (colour);
}

DoubleFilterContainer::~DoubleFilterContainer()
{
    // Listening stops and the view is unbound before it is destroyed.
    detach();
    view.reset();
}

void DoubleFilterContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    detach();

    // The switches bind themselves (each as far as the state has its parameter).
    view->lpToggle->attach (state);
    view->hpToggle->attach (state);

    view->bind (state);
    // The view leaves `state` null when no parameter was found, and then nothing is listened to.
    if (view->state == nullptr)
        return;

    for (auto* hostParameter : view->hostParameters)
        listened.listen (state, hostParameter, this);
}

void DoubleFilterContainer::detach()
{
    listened.removeAll (this);
    view->unbind();
}

void DoubleFilterContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    view->updatePositionFromParameter (parameterID, newValue);
}

void DoubleFilterContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    view->colour = newColour;
    // The highpass switch and handle are drawn darker and the lowpass ones brighter, each by 0.2.
    view->hpToggle->setColour (newColour.darker (toggleShade));
    view->lpToggle->setColour (newColour.brighter (toggleShade));
}

void DoubleFilterContainer::update()
{
    view->update();
}

void DoubleFilterContainer::resized()
{
    UIContainer::resized();
    view->setBounds (getContentArea());
}
