#include "product/QuillaroProcessor.h"
#include "support/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// The processor where a host's own threads meet the message thread's timers. Under
// ThreadSanitizer a test fails on the first unordered access.
using namespace testsupport;

namespace
{
constexpr auto generousTimeout = std::chrono::seconds (60);

bool timedOut (std::chrono::steady_clock::time_point start)
{
    return std::chrono::steady_clock::now() - start > generousTimeout;
}

// Counts the values the parameter state's timer writes into its tree on the message thread.
struct MessageThreadTreeWrites final : juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
    {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++count;
    }

    int count = 0;
};
} // namespace

// The first prepareToPlay, on a host thread, loads the default preset (which clears the undo
// history) while the state's timer on the message thread records edited values in that history.
TEST (ProcessorAcrossThreads, FirstPrepareOnAHostThreadWhileTheStateRecordsEdits)
{
    QuillaroProcessor processor;
    // The framework's timer thread starts from a message.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    auto* gain = parameter (processor, "EQGainLow");
    ASSERT_NE (gain, nullptr);

    MessageThreadTreeWrites writes;
    processor.parameterState.state.addListener (&writes);

    // Relaxed on purpose: the test adds no ordering between the two threads of its own, so only
    // what the processor and the framework order counts.
    std::atomic<bool> prepared { false };
    std::thread host ([&] {
        processor.prepareToPlay (48000.0, 512);
        prepared.store (true, std::memory_order_relaxed);
    });

    // Edits as a control makes them, each recorded by the timer, until the timer has recorded one
    // after the load.
    const auto start = std::chrono::steady_clock::now();
    int writesWhenPrepared = -1;
    for (int i = 0; ! timedOut (start); ++i)
    {
        if (writesWhenPrepared < 0 && prepared.load (std::memory_order_relaxed))
            writesWhenPrepared = writes.count;
        if (writesWhenPrepared >= 0 && writes.count > writesWhenPrepared)
            break;

        gain->setValueNotifyingHost (static_cast<float> (i % 500) / 500.0f);
        juce::Timer::callPendingTimersSynchronously();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    host.join();
    processor.parameterState.state.removeListener (&writes);

    EXPECT_GE (writesWhenPrepared, 0) << "prepareToPlay did not return";
    EXPECT_GT (writes.count, writesWhenPrepared) << "the timer recorded no edit after the load";
    ASSERT_NE (processor.currentPreset, nullptr);
    EXPECT_EQ (processor.currentPreset->name, "DEFAULT");
}
