#pragma once

#include <JuceHeader.h>

#include <memory>
#include <string>
#include <vector>

class ParameterBase;
class UIContainer;

// Turns a control description into a control: the one place that knows every control class. It
// makes the control for a ContainerType code, casts the parameters to the kinds the class expects
// (a wrong kind arrives as null) and completes a few kinds itself. Labels reach only the slider,
// knob, waveform knob, on/off, radio and drop-down controls; colours only the double slider and
// the drop-down.
class ContainerBuilder
{
public:
    ContainerBuilder();
    virtual ~ContainerBuilder();

    // The new control, owned by the caller; null for a code outside 0..26 and for a kind this
    // build cannot make. Throws std::out_of_range, before anything is made, when `parameters`
    // holds fewer extra parameters than the kind needs (ContainerType::extraParameterNeeds).
    virtual std::unique_ptr<UIContainer> createContainer (ParameterBase* parameter, std::string title, int type,
                                                          std::vector<ParameterBase*> parameters,
                                                          std::vector<std::string> labels,
                                                          std::vector<juce::Colour> colours);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContainerBuilder)
};
