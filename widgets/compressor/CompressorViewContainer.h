#pragma once

#include "toolkit/controls/UIContainer.h"
#include "widgets/compressor/CompressorWindow.h"

#include <JuceHeader.h>

#include <memory>
#include <string>

class Parameter;
class ParameterUI;

// The control around a CompressorWindow: the window shows the five live values that the kernel
// keeps for the display-only parameter and edits the two parameters given with it. The builder
// sets updateOnTimer; each tick repaints the control and copies changed live values into the
// window. A right-click is the base's.
class CompressorViewContainer final : public UIContainer
{
public:
    // Any of the three may be null (of the wrong kind): no live values, or that parameter unwritten.
    CompressorViewContainer (ParameterUI* display, Parameter* first, Parameter* second, std::string title);
    ~CompressorViewContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    using UIContainer::setColour;
    void setColour (juce::Colour newColour) override;
    void update() override;

    std::unique_ptr<CompressorWindow> window;
    Parameter* firstParameter = nullptr;   // not owned
    Parameter* secondParameter = nullptr;  // not owned

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorViewContainer)
};
