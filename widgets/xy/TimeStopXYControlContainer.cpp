/*
 * Extends the plain pad control with the stop parameter. The constructor gives the view the stop
 * parameter and its range, and attachFurther, run during attach, finds the matching host parameter
 * and listens to it.
 */
#include "widgets/xy/TimeStopXYControlContainer.h"

TimeStopXYControlContainer::TimeStopXYControlContainer (Parameter* x, Parameter* y, Parameter* stop,
                                                        std::string titleToShow)
    : XYControlContainer<TimeStopXYControlView> (x, y, std::move (titleToShow))
{
    view->stopParameter = stop;
    view->stopRange = makeParameterRange (stop);
}

TimeStopXYControlContainer::~TimeStopXYControlContainer() = default;

void TimeStopXYControlContainer::attachFurther (juce::AudioProcessorValueTreeState& state)
{
    view->stopHostParameter = findHostParameter (state, view->stopRange.get());
    listen (view->stopHostParameter);
}
