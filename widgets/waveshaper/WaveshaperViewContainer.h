#pragma once

#include "toolkit/controls/UIContainer.h"
#include "widgets/waveshaper/WaveshaperWindow.h"

#include <JuceHeader.h>

#include <memory>
#include <string>

class Parameter;

// The control around a waveshaper's transfer curve: one WaveshaperWindow over the whole control
// inside its insets, the title strip included. With both edited parameters the window moves the
// first vertically and the second horizontally; with neither it only draws. Not polled by the
// editor's timer and not a parameter listener: the curve does not depend on the parameters.
class WaveshaperViewContainer final : public UIContainer
{
public:
    // vertical and horizontal are both set or both null (a wrong kind gives null and leaves the
    // window drawing only).
    WaveshaperViewContainer (Parameter* parameter, Parameter* vertical, Parameter* horizontal, std::string title);
    ~WaveshaperViewContainer() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    using UIContainer::setColour;
    void setColour (juce::Colour newColour) override;
    void setInactive (bool shouldBeInactive) override;
    void resized() override;

    std::unique_ptr<WaveshaperWindow> window;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveshaperViewContainer)
};
