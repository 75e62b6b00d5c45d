#pragma once

#include "toolkit/controls/IgnoresRightPresses.h"
#include "toolkit/controls/UIContainer.h"
#include "toolkit/looks/ButtonLookAndFeel.h"

#include <JuceHeader.h>

#include <memory>
#include <string>

class Parameter;

// A push button captioned with the control's title exactly as given (not upper-cased), filling
// the control inside its paddings, without a title strip. Bound to no parameter state: a click
// goes to clickListener when one is set. A right-click opens the value-entry overlay for the
// control's parameter and never clicks.
class SimpleButtonContainer final : public UIContainer, public juce::Button::Listener
{
public:
    SimpleButtonContainer (Parameter* parameter, std::string title);
    ~SimpleButtonContainer() override;

    void attach (juce::AudioProcessorValueTreeState&) override {}
    // The button's fill.
    void setColour (juce::Colour newColour) override;
    using UIContainer::setColour;
    void setInactive (bool shouldBeInactive) override;
    void resized() override;

    // Hands the click on to clickListener, if any.
    void buttonClicked (juce::Button* clicked) override;
    void buttonStateChanged (juce::Button*) override {}

    juce::Button::Listener* clickListener = nullptr;  // not owned
    std::unique_ptr<IgnoresRightPresses<juce::TextButton>> button;
    ButtonLookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleButtonContainer)
};
