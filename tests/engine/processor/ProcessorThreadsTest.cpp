#include "engine/kernel/DSPKernel.h"
#include "engine/parameters/ParameterList.h"
#include "engine/presets/PresetParser.h"
#include "engine/processor/PluginProcessor.h"
#include "product/QuillaroProcessor.h"
#include "support/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

// The processor where a host's own threads meet the message thread's timers: a first
// prepareToPlay that loads the default preset, and a processor built on a host thread. Under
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

//==============================================================================
namespace
{
// A processor whose second parameter maps positions to values slowly on a thread that builds it:
// the parameter state's constructor converts its default there after it has started its timer,
// added the first parameter and not yet the second, so the build stays in between long enough
// for that timer to come due on a message thread that runs its timers.
thread_local bool buildingSlowly = false;

void slowFromNormalised (float min, float max, float* values, size_t count)
{
    if (buildingSlowly)
        std::this_thread::sleep_for (std::chrono::milliseconds (250));
    for (size_t i = 0; i < count; ++i)
        values[i] = min + (max - min) * values[i];
}

void linearToNormalised (float min, float max, float* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        values[i] = (values[i] - min) / (max - min);
}

class TwoParameterList final : public ParameterList
{
public:
    TwoParameterList()
    {
        parametersById.resize (2, nullptr);
        addParameter (0, "Amount", ParameterDescriptor(), 0.5f);
        ParameterDescriptor slowAmount;
        slowAmount.fromNormalised = slowFromNormalised;
        slowAmount.toNormalised = linearToNormalised;
        addParameter (1, "SlowAmount", slowAmount, 0.5f);
    }

    std::vector<int> getParameterGroup() const override { return {}; }
};

class TwoParameterKernel final : public DSPKernel
{
public:
    TwoParameterKernel() { parameterList = std::make_unique<TwoParameterList>(); }
    void discreteParameterChanged (int, float) override {}
    void customHook() override {}
};

class SlowlyBuiltProcessor final : public PluginProcessor
{
public:
    SlowlyBuiltProcessor()
        : PluginProcessor (new TwoParameterKernel(), "slowlybuilt", nullptr, 0, "", new PresetParser(), stereo())
    {
    }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

private:
    static BusesProperties stereo()
    {
        const auto set = juce::AudioChannelSet::stereo();
        return BusesProperties().withInput ("Input", set, true).withOutput ("Output", set, true);
    }
};
} // namespace

// Two host threads build processors at once while the message thread keeps running its timers:
// no timer of a parameter state runs before that state is whole.
TEST (ProcessorAcrossThreads, BuiltOnHostThreadsWhileTheMessageThreadRunsTimers)
{
    constexpr int numBuilders = 2;
    std::unique_ptr<SlowlyBuiltProcessor> processors[numBuilders];
    std::atomic<int> built { 0 };
    std::vector<std::thread> hosts;
    for (auto& processor : processors)
        hosts.emplace_back ([&processor, &built] {
            buildingSlowly = true;
            processor = std::make_unique<SlowlyBuiltProcessor>();
            buildingSlowly = false;
            built.fetch_add (1);
        });

    const auto start = std::chrono::steady_clock::now();
    while (built.load() < numBuilders && ! timedOut (start))
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    EXPECT_EQ (built.load(), numBuilders) << "a build did not finish";
    for (auto& host : hosts)
        host.join();

    // Whole: the state's timer writes an edited value into its tree.
    for (auto& processor : processors)
    {
        ASSERT_NE (processor, nullptr);
        auto* amount = parameter (*processor, "SlowAmount");
        ASSERT_NE (amount, nullptr);
        amount->setValueNotifyingHost (0.25f);
        const auto valueInTree = [&processor] {
            return static_cast<float> (processor->parameterState.state.getChildWithProperty ("id", "SlowAmount")
                                           .getProperty ("value", -1.0f));
        };
        const auto flushStart = std::chrono::steady_clock::now();
        while (valueInTree() != 0.25f && ! timedOut (flushStart))
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        EXPECT_EQ (valueInTree(), 0.25f);
    }
}
