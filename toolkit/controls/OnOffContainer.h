#pragma once

#include "toolkit/controls/LeftClickToggleButton.h"
#include "toolkit/controls/UIContainer.h"
#include "toolkit/looks/ButtonLookAndFeel.h"

#include <JuceHeader.h>

#include <memory>
#include <string>
#include <vector>

class Parameter;

// A toggle button bound to one on/off parameter through the framework's button attachment (a
// click writes the host parameter with a gesture and an undo step). "ON"/"OFF" unless exactly two
// labels give the on and off texts. Right-clicks open the value-entry overlay and never toggle.
class OnOffContainer final : public UIContainer
{
public:
    OnOffContainer (Parameter* parameter, std::string title, std::vector<std::string> labels);
    ~OnOffContainer() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setColour (juce::Colour newColour) override;
    using UIContainer::setColour;
    void setInactive (bool shouldBeInactive) override;
    void resized() override;

    std::unique_ptr<LeftClickToggleButton> button;
    ButtonLookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnOffContainer)
};
