#pragma once

#include "toolkit/controls/OnOffContainer.h"
#include "toolkit/controls/UIContainer.h"
#include "widgets/common/WidgetParameters.h"
#include "widgets/mpe/MPECurveView.h"

#include <JuceHeader.h>

#include <memory>
#include <string>

class Parameter;

// The control around an MPECurveView: binds the curve parameter (and, when given, the mode
// parameter with a "Rel." / "Abs." toggle over the view's lower-right corner) to the state and
// listens to both (the listener, on any thread, only stores k or the mode and raises the view's
// flag; the editor's timer takes the live value and repaints through update). Dimming the control
// dims neither the view nor the toggle.
class MPECurveContainer final : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // curve may be null (of the wrong kind), which leaves the view unbound; mode null means no
    // toggle and absolute display.
    MPECurveContainer (Parameter* curve, std::string title, Parameter* mode);
    ~MPECurveContainer() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    using UIContainer::setColour;
    void setColour (juce::Colour newColour) override;
    void update() override;
    void resized() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    std::unique_ptr<MPECurveView> view;
    std::unique_ptr<OnOffContainer> modeToggle;  // null without a mode parameter

private:
    void detach();

    Parameter* curveParameter = nullptr;  // not owned
    Parameter* modeParameter = nullptr;   // not owned
    // The IDs the listener compares against, kept so that it never builds a string.
    juce::String curveID, modeID;
    ListenedParameters listened;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MPECurveContainer)
};
