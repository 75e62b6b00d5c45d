#pragma once

#include "widgets/xy/TimeStopXYControlView.h"
#include "widgets/xy/XYControlContainer.h"

// The time-stop pad's control: x and y as for the plain pad, and the stop parameter, which it
// also binds and listens to.
class TimeStopXYControlContainer final : public XYControlContainer<TimeStopXYControlView>
{
public:
    // stop may be null (a parameter of the wrong kind): the pad then never writes it.
    TimeStopXYControlContainer (Parameter* x, Parameter* y, Parameter* stop, std::string titleToShow);
    ~TimeStopXYControlContainer() override;

protected:
    void attachFurther (juce::AudioProcessorValueTreeState& state) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeStopXYControlContainer)
};
