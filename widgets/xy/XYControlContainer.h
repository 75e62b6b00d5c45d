#pragma once

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/CamelCaseToTitle.h"
#include "toolkit/controls/UIContainer.h"
#include "widgets/common/WidgetParameters.h"
#include "widgets/xy/XYControlView.h"

#include <JuceHeader.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// The control around a pad view T (an XYControlView): binds the x and y parameters to the state,
// listens to them (the listener, on any thread, only stores the pad position and raises the view's
// flag; the editor's timer repaints through update) and asks for the value-entry overlay with
// both parameters on a right-click anywhere on it, the pad included.
template <typename T>
class XYControlContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
    static_assert (std::is_base_of_v<XYControlView, T>, "the view must be a pad");

public:
    // x is the control's own parameter; either may be null (a parameter of the wrong kind), which
    // leaves that axis unbound.
    XYControlContainer (Parameter* x, Parameter* y, std::string titleToShow)
        : UIContainer (x, std::move (titleToShow))
    {
        view = std::make_unique<T>();
        updateOnTimer = true;
        addAndMakeVisible (*view);

        view->xParameter = x;
        view->yParameter = y;
        view->xRange = makeParameterRange (x);
        view->yRange = makeParameterRange (y);
    }

    ~XYControlContainer() override
    {
        detach();
        view.reset();
    }

    void attach (juce::AudioProcessorValueTreeState& state) override
    {
        detach();
        view->bind (state);
        if (! view->isBound())
            return;

        attachedState = &state;
        listen (view->xHostParameter);
        listen (view->yHostParameter);
        attachFurther (state);

        // The pad shows where its parameters stand from the start (a latched pad has no drag to
        // show it otherwise).
        for (auto* hostParameter : { view->xHostParameter, view->yHostParameter })
            if (hostParameter != nullptr)
                view->updatePositionFromParameter (hostParameter->paramID, currentValue (hostParameter));
        view->dirty.store (true, std::memory_order_release);
    }

    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        view->updatePositionFromParameter (parameterID, newValue);
        view->dirty.store (true, std::memory_order_release);
    }

    void update() override { view->update(); }

    using UIContainer::setColour;
    void setColour (juce::Colour newColour) override
    {
        UIContainer::setColour (newColour);
        view->colour = newColour;
    }

    void setInactive (bool shouldBeInactive) override
    {
        UIContainer::setInactive (shouldBeInactive);
        view->inactive = shouldBeInactive;
    }

    void resized() override
    {
        UIContainer::resized();
        view->setBounds (getContentArea());
    }

    // Right-clicks only (left presses belong to the pad): the overlay with x and y, named after
    // their IDs whatever the title.
    void mouseDown (const juce::MouseEvent& e) override
    {
        if (delegate == nullptr || ! isRightClickForThisContainer (e))
            return;

        std::vector<ControlEditorEntry> entries;
        if (view->xRange != nullptr)
            entries.emplace_back (juce::String (camelCaseToTitle (view->xRange->parameterID)), view->xParameter);
        if (view->yRange != nullptr)
            entries.emplace_back (juce::String (camelCaseToTitle (view->yRange->parameterID)), view->yParameter);

        if (! entries.empty())
            delegate->openControlEditor (std::move (entries));
    }

    std::unique_ptr<T> view;

protected:
    // For pads that bind more than x and y: called by attach once x and y are bound.
    virtual void attachFurther (juce::AudioProcessorValueTreeState&) {}

    // Registers the container as listener of the parameter (removed again on detach).
    void listen (juce::RangedAudioParameter* hostParameter)
    {
        if (attachedState != nullptr)
            listened.listen (*attachedState, hostParameter, this);
    }

private:
    void detach()
    {
        listened.removeAll (this);
        attachedState = nullptr;
        view->unbind();
    }

    juce::AudioProcessorValueTreeState* attachedState = nullptr;  // not owned
    ListenedParameters listened;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYControlContainer)
};
