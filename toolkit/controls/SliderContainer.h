#pragma once

#include "toolkit/controls/CustomSlider.h"
#include "toolkit/controls/UIContainer.h"
#include "toolkit/looks/SliderLookAndFeel.h"

#include <JuceHeader.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Parameter;
class PluginProcessor;

// A vertical bar slider bound to one parameter through the framework's slider attachment, which
// writes the host parameter (gestures and undo steps included) and follows automation. When the
// engine publishes a live value for the parameter, the control is polled on the editor's timer and
// shows it as an overlay. Unbound (a null parameter, or a name the state lacks) it still draws,
// without a value text, and moves without writing anything.
class SliderContainer : public UIContainer
{
public:
    // labels: when given, the value text is the label at the value's integer part.
    SliderContainer (Parameter* parameter, std::string title, std::vector<std::string> labels);
    ~SliderContainer() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setColour (juce::Colour newColour) override;
    using UIContainer::setColour;
    void setInactive (bool shouldBeInactive) override;
    // Shows a new live value: looks the engine's values up again (they appear with the
    // processor's first prepare) and repaints only when the value changed.
    void update() override;
    void resized() override;

    std::unique_ptr<CustomSlider> slider;
    SliderLookAndFeel lookAndFeel;
    PluginProcessor* processor = nullptr;  // not owned; set by attach
    const std::atomic<float>* displayValue = nullptr;
    const std::atomic<uint8_t>* displayFlag = nullptr;
    float lastDisplayValue = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderContainer)
};
