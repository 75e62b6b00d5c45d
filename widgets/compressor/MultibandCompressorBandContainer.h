#pragma once

#include "toolkit/controls/UIContainer.h"
#include "widgets/common/WidgetParameters.h"
#include "widgets/compressor/MultibandCompressorBandView.h"

#include <JuceHeader.h>

#include <atomic>
#include <memory>
#include <string>

class Parameter;

// One titled band of the multiband compressor around its MultibandCompressorBandView, bound to
// the band's lower and upper threshold parameters. It listens to both: the listener, on any
// thread, only raises a flag, and the next update repaints the view. Each update also copies the
// band's two live values when they changed. A right-click asks for the value-entry overlay with
// both parameters.
class MultibandCompressorBandContainer final : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // Either may be null (of the wrong kind); the lower one is the control's own parameter.
    MultibandCompressorBandContainer (Parameter* lower, Parameter* upper, std::string title);
    ~MultibandCompressorBandContainer() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    using UIContainer::setColour;
    void setColour (juce::Colour newColour) override;
    void setInactive (bool shouldBeInactive) override;
    void update() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // The band's two live values (marker, bar), set by the multiband control before attach; null
    // when the kernel keeps none.
    const std::atomic<float>* liveValues = nullptr;
    std::unique_ptr<MultibandCompressorBandView> view;
    Parameter* lowerParameter = nullptr;  // not owned
    Parameter* upperParameter = nullptr;  // not owned
    std::atomic<bool> dirty { false };  // a parameter changed: repaint at the next update

private:
    ListenedParameters listened;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandCompressorBandContainer)
};
