#pragma once

#include "toolkit/controls/UIContainer.h"
#include "widgets/common/WidgetParameters.h"
#include "widgets/filter/DoubleFilterView.h"

#include <JuceHeader.h>

#include <memory>
#include <string>

class Parameter;

// The control around a DoubleFilterView: binds its six parameters (lowpass frequency, resonance
// and on/off, then the same for the highpass) and its two switches to the state, and listens to
// the six (the listener, on any thread, only stores values and raises the view's flag; the
// editor's timer repaints through update). The lowpass switch and handle take the control's
// colour brightened, the highpass ones darkened. A right-click asks for the value-entry overlay
// with the control's own parameter.
class DoubleFilterContainer final : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // Any parameter may be null (of the wrong kind), which leaves its part unbound.
    DoubleFilterContainer (Parameter* lowpassFrequency, Parameter* lowpassResonance, Parameter* lowpassOn,
                           Parameter* highpassFrequency, Parameter* highpassResonance, Parameter* highpassOn,
                           std::string title);
    ~DoubleFilterContainer() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    using UIContainer::setColour;
    void setColour (juce::Colour newColour) override;
    void update() override;
    void resized() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    std::unique_ptr<DoubleFilterView> view;

private:
    void detach();

    ListenedParameters listened;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleFilterContainer)
};
