#include "product/QuillaroProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <vector>

// The module's entry function, compiled into this program as into the plug-in.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
using Build = std::future<std::unique_ptr<juce::AudioProcessor>>;

bool allReady (std::vector<Build>& builds, std::chrono::steady_clock::time_point until)
{
    for (auto& build : builds)
        if (build.wait_until (until) != std::future_status::ready)
            return false;
    return true;
}
} // namespace

// A host whose UI thread runs the module's messages has workers build instances and waits for
// them: the builds must finish while the message thread runs nothing, one at a time or several
// at once.
TEST (PluginEntry, HostThreadsBuildInstancesWhileTheMessageThreadWaitsForThem)
{
    ASSERT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());

    for (const int numBuilders : { 1, 3 })
    {
        SCOPED_TRACE (juce::String (numBuilders) + " host thread(s)");
        std::vector<Build> builds;
        for (int i = 0; i < numBuilders; ++i)
            builds.push_back (std::async (std::launch::async, [] { return std::unique_ptr<juce::AudioProcessor> (createPluginFilter()); }));

        // Blocked, as that UI thread is: a generous bound that only a build waiting for this
        // thread reaches.
        EXPECT_TRUE (allReady (builds, std::chrono::steady_clock::now() + std::chrono::seconds (60)))
            << "a build waited for the blocked message thread";

        // A build stuck that way gets its message thread back, so the test can go on.
        while (! allReady (builds, std::chrono::steady_clock::now()))
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        for (auto& build : builds)
        {
            auto instance = build.get();
            auto* processor = dynamic_cast<QuillaroProcessor*> (instance.get());
            ASSERT_NE (processor, nullptr);
            EXPECT_EQ (processor->getParameters().size(), 27);

            // Whole: a host prepares it and gets the default preset.
            processor->prepareToPlay (48000.0, 512);
            ASSERT_NE (processor->currentPreset, nullptr);
            EXPECT_EQ (processor->currentPreset->name, "DEFAULT");
        }
    }
}
