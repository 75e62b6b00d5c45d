#pragma once

#include "toolkit/controls/PeakMeterView.h"
#include "toolkit/controls/UIContainer.h"

#include <JuceHeader.h>

#include <memory>
#include <string>

class PluginProcessor;

// Shows the live values the engine publishes for a display-only parameter (the LFO meters: one
// level per channel) as bars. No parameter binding: the editor's timer polls it, and it repaints
// only when a level or the number of bars changed. The engine's values appear with the
// processor's first prepare, which a host may run after opening the editor: until then the meter
// draws its background alone and looks for them again on every tick.
class PeakMeterContainer final : public UIContainer
{
public:
    // A mono, narrow meter on the decibel curve, without a source until attached.
    PeakMeterContainer (ParameterBase* parameter, std::string title);
    ~PeakMeterContainer() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setColour (juce::Colour newColour) override;
    using UIContainer::setColour;
    void setInactive (bool shouldBeInactive) override;
    void update() override;
    void resized() override;

    std::unique_ptr<PeakMeterView> view;
    PluginProcessor* processor = nullptr;  // not owned; set by attach

private:
    void findSource();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeakMeterContainer)
};
