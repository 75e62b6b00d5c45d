/*
 * Checks the editor's band-mute flags across threads. Calls to parameterChanged from a separate
 * thread must set the atomic flags in both the editor and the crossover view without allocating.
 * On opening, the flags must start from the parameter state, and editors must open, run their
 * timer and close again and again while another thread keeps toggling the mutes and LFO A's sync.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "tests/product/ProductEditorTestSupport.h"
#include "toolkit/controls/DoubleSliderContainer.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using namespace producttest;

using QuillaroEditorThreads = ProductEditorTest;

TEST_F (QuillaroEditorThreads, AMuteNotificationAllocatesNothingAndReachesTheCrossoverOnTheNextTick)
{
    auto& e = openEditor();
    auto& crossover = control<DoubleSliderContainer> (0);
    const juce::String ids[] { "EQMuteLow", "EQMuteMid", "EQMuteHigh" };

    size_t allocations = 0;
    std::thread audio ([&] {
        // The counter's scope covers only the parameterChanged calls, so any allocation they make
        // is counted.
        ScopedAllocationCounter counter;
        for (const auto& id : ids)
            e.parameterChanged (id, 1.0f);
        e.parameterChanged (ids[1], 0.4f);  // rounds to 0: the mid band plays again
        allocations = counter.count();
    });
    // Joining before the checks makes the other thread's writes to allocations and to the flags
    // visible here.
    audio.join();

    EXPECT_EQ (allocations, 0u);
    EXPECT_TRUE (e.bandMutes[0].load());
    EXPECT_FALSE (e.bandMutes[1].load());
    EXPECT_TRUE (e.bandMutes[2].load());
    // The crossover view's own flags are read straight after the join, with no tick in between.
    EXPECT_TRUE (crossover.view->mutedBands[0].load());
    EXPECT_FALSE (crossover.view->mutedBands[1].load());
    EXPECT_TRUE (crossover.view->mutedBands[2].load());
}

TEST_F (QuillaroEditorThreads, TheMuteFlagsStartFromTheParameterState)
{
    set ("EQMuteMid", 1.0f);
    auto& e = openEditor();
    EXPECT_FALSE (e.bandMutes[0].load());
    EXPECT_TRUE (e.bandMutes[1].load());
    EXPECT_FALSE (e.bandMutes[2].load());
    EXPECT_TRUE (control<DoubleSliderContainer> (0).view->mutedBands[1].load());
    tick();
    // Control 3 is the mid band's gain, which the tick must draw inactive.
    EXPECT_TRUE (control (3).inactive);
}

TEST_F (QuillaroEditorThreads, EditorsOpenAndCloseWhileAnotherThreadTogglesTheMutes)
{
    processor();
    std::atomic<bool> running { true };
    std::atomic<int> toggles { 0 };
    std::thread automation ([&] {
        const char* ids[] { "EQMuteLow", "EQMuteMid", "EQMuteHigh", "LFOASyncMode" };
        for (int i = 0; running.load(); ++i)
        {
            // The four ids are cycled, and each full pass flips the value; i from 0 to 3 writes 0,
            // i from 4 to 7 writes 1, then 0 again.
            set (ids[i % 4], static_cast<float> ((i / 4) % 2));
            toggles.fetch_add (1);
        }
    });

    // On a busy machine, more rounds, until the other thread has had its turns beside them.
    const auto start = std::chrono::steady_clock::now();
    // At least 50 rounds always run, and more only while the other thread has made 50 or fewer
    // toggles and under a minute has passed.
    for (int round = 0; round < 50 || (toggles.load() <= 50 && std::chrono::steady_clock::now() - start < std::chrono::minutes (1)); ++round)
    {
        auto& e = openEditor();
        for (int t = 0; t < 5; ++t)
            e.timerCallback();
        closeEditor();
    }
    running.store (false);
    automation.join();

    EXPECT_GT (toggles.load(), 50);
}
} // namespace
