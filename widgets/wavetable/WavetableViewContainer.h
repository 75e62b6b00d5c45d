#pragma once

#include "toolkit/controls/LeftClickToggleButton.h"
#include "toolkit/controls/SliderContainer.h"
#include "toolkit/controls/UIContainer.h"
#include "toolkit/looks/ButtonLookAndFeel.h"
#include "widgets/wavetable/WavetableWindow.h"

#include <JuceHeader.h>

#include <atomic>
#include <memory>
#include <string>

class Parameter;

// A wavetable display with a vertical slider for the table position (the control's own
// parameter) at its right, a horizontal slider for a second parameter below it, and a "3D" / "2D"
// toggle in the corner between them. The control draws no title of its own. On each editor tick it
// takes the outside inputs (a changed table, new live values) and repaints the display when they
// moved it.
class WavetableViewContainer final : public UIContainer
{
public:
    // Either parameter may be null (of the wrong kind), which leaves its slider and its part of the
    // display unbound.
    WavetableViewContainer (Parameter* position, Parameter* second, std::string title);
    ~WavetableViewContainer() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    using UIContainer::setColour;
    void setColour (juce::Colour newColour) override;
    void setInactive (bool shouldBeInactive) override;
    void update() override;
    void resized() override;

    // The toggle's click: hands its state on to modeOut and the display, and asks for a rebuild
    // through the table-changed flag.
    void modeToggleClicked();

    std::unique_ptr<LeftClickToggleButton> toggle;
    ButtonLookAndFeel lookAndFeel;
    std::unique_ptr<WavetableWindow> window;
    std::unique_ptr<SliderContainer> positionSlider;
    std::unique_ptr<SliderContainer> secondSlider;
    // Outside input (not owned): receives the toggle state, true for "3D".
    std::atomic<bool>* modeOut = nullptr;
    Parameter* positionParameter = nullptr;  // not owned
    Parameter* secondParameter = nullptr;    // not owned

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableViewContainer)
};
