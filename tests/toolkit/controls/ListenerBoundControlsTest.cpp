#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "support/ControlTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "toolkit/controls/DoubleSliderContainer.h"
#include "toolkit/controls/RadioContainer.h"

#include <thread>

namespace
{
using namespace testsupport;

// Parameter notifications reach the radio and the crossover on whatever thread sets the value,
// the audio thread included; so do the editor's band-mute flags. What runs there must not
// allocate.
TEST (ListenerBoundControls, AllocateNothingWhenNotifiedOnAnotherThread)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;

    RadioContainer bus (p.parameter ("EQOutputLow"), "output bus", { "1", "2", "3" });
    DoubleSliderContainer crossover (p.parameter ("EQLowFrequency"), p.parameter ("EQHighFrequency"), "", {});
    bus.attach (p.state());
    crossover.attach (p.state());

    // Looked up here: building the IDs' strings would allocate on the writing thread.
    auto& busParameter = p.host ("EQOutputLow");
    auto& lowParameter = p.host ("EQLowFrequency");
    auto& highParameter = p.host ("EQHighFrequency");
    auto set = [] (juce::RangedAudioParameter& parameter, float value)
    {
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    };
    auto writeEverything = [&] (float step)
    {
        set (busParameter, step);
        set (lowParameter, 100.0f * (step + 1.0f));
        set (highParameter, 3000.0f * (step + 1.0f));
    };

    size_t allocations = 99;
    std::thread automation ([&]
    {
        writeEverything (0.0f);  // the first notification may set up what the framework keeps
        ScopedAllocationCounter counter;
        for (float step : { 1.0f, 2.0f, 0.0f })
        {
            writeEverything (step);
            crossover.setMutedBands (step == 1.0f, step == 2.0f, step == 0.0f);
        }
        allocations = counter.count();
    });
    automation.join();

    EXPECT_EQ (allocations, 0u);

    // And what they stored arrives.
    bus.update();
    EXPECT_TRUE (bus.buttons[0]->getToggleState());
    EXPECT_TRUE (crossover.view->isBandMuted (2));
    EXPECT_FALSE (crossover.view->isBandMuted (0));
    float position = 0.0f;
    positionFromFrequency (p.valueOf ("EQHighFrequency"), &position, *crossover.view->highRange);
    EXPECT_EQ (crossover.view->highPosition.load(), position);
}
} // namespace
