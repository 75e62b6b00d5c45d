#pragma once

#include "toolkit/controls/UIContainer.h"
#include "widgets/compressor/MultibandCompressorBandContainer.h"

#include <JuceHeader.h>

#include <memory>
#include <string>
#include <vector>

class Parameter;
class ParameterUI;

// The multiband compressor: three bands side by side over the control's whole height, "LOW",
// "MID" and "HIGH", band k on the parameters 2k (lower threshold) and 2k + 1 (upper threshold).
// The display-only parameter's six live values feed the bands in pairs. Polled by the editor's
// timer, which it passes on to the bands. Its own title is kept but not shown.
class MultibandCompressorContainer final : public UIContainer
{
public:
    static constexpr int numBands = 3;

    // `params` should hold six parameters; missing or null ones leave their band's lines unbound.
    MultibandCompressorContainer (ParameterUI* display, std::vector<Parameter*> params, std::string title);
    ~MultibandCompressorContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    using UIContainer::setColour;
    void setColour (juce::Colour newColour) override;
    void setInactive (bool shouldBeInactive) override;
    void update() override;

    std::vector<std::unique_ptr<MultibandCompressorBandContainer>> bands;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandCompressorContainer)
};
