#pragma once

#include "toolkit/controls/DoubleSliderView.h"
#include "toolkit/controls/UIContainer.h"

#include <JuceHeader.h>

#include <memory>
#include <string>
#include <vector>

class Parameter;

// Two frequency parameters (the crossovers) on one strip: a low and a high thumb and three zones
// (the bands), a muted band's zone dimmed. It listens to the parameter state: the listener, on
// any thread, only stores the thumb positions and raises the view's flag, and the editor's timer
// repaints through update. Drags in the view write the host parameters. A right-click asks for
// the value-entry overlay with both parameters.
class DoubleSliderContainer final : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // colours: the zones' colours, low to high (they replace the view's defaults, even when
    // fewer than three; a zone without one is not filled).
    DoubleSliderContainer (Parameter* low, Parameter* high, std::string title, std::vector<juce::Colour> colours);
    ~DoubleSliderContainer() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    using UIContainer::setColour;
    void setInactive (bool shouldBeInactive) override;
    // Repaints the view when its flag is raised.
    void update() override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    // Any thread (the editor calls it from its parameter listener), without allocating: the zones
    // drawn dimmed, low, mid, high. A missing flag in the vector form counts as not muted.
    void setMutedBands (bool low, bool mid, bool high) noexcept;
    void setMutedBands (const std::vector<bool>& flags) noexcept;

    // Any thread: the thumb position for the parameter's new value, then the view's flag.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    std::unique_ptr<DoubleSliderView> view;

private:
    void detach();

    // The IDs listened to, kept so the listener compares without building strings.
    juce::String lowID, highID;
    juce::AudioProcessorValueTreeState* attachedState = nullptr;  // not owned

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleSliderContainer)
};
