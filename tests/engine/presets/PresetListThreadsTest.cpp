#include "product/QuillaroProcessor.h"
#include "tests/engine/presets/UserPresetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace presettest;

// Hosts restore and prepare on threads of their own while the message thread sorts, rescans and
// re-marks the preset list. Each round makes a fresh processor, lets a host thread restore
// states naming presets (re-preparing in between) while the message thread does its list work,
// and checks that every restored name was found and the list came out whole and in order.
namespace
{
struct MessageThreadWork
{
    const char* name;
    void (*beforeHostStarts) (QuillaroProcessor&);
    void (*whileHostRuns) (QuillaroProcessor&);
};

void PrintTo (const MessageThreadWork& work, std::ostream* os) { *os << work.name; }

const MessageThreadWork messageThreadWork[] = {
    // Reversed first, so the sort has all of the list to move.
    { "FirstBlockBookkeeping",
      [] (QuillaroProcessor& p) { std::reverse (p.presets.begin(), p.presets.end()); },
      [] (QuillaroProcessor& p) { p.performFirstBlockBookkeeping(); } },
    // Replaces every user record, as saving or deleting a user preset does.
    { "UserPresetRescans",
      [] (QuillaroProcessor&) {},
      [] (QuillaroProcessor& p) { for (int i = 0; i < 3; ++i) p.rescanUserPresets(); } },
    // Unmarks and marks every favourite, changing the records' pack memberships.
    { "FavouritesReloads",
      [] (QuillaroProcessor&) {},
      [] (QuillaroProcessor& p) { for (int i = 0; i < 3; ++i) p.loadFavourites(); } },
};

juce::String presetNameIn (const juce::MemoryBlock& block)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    return xml != nullptr ? xml->getStringAttribute ("PresetName") : juce::String();
}

struct NamedState
{
    juce::String name;
    juce::MemoryBlock block;
};

class PresetListAcrossThreads : public ::testing::TestWithParam<MessageThreadWork>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (userFolder().getParentDirectory().deleteRecursively());
        PluginProcessor::getSettingsFileLocation().deleteFile();

        for (int i = 0; i < 12; ++i)
            writeUserFile ("Thread Test " + juce::String (i).paddedLeft ('0', 2) + ".eq3prs",
                           presetText ({ { "EQGainLow", -12.0 + i } }));

        // Some favourites, factory and user, so each reload has marks to change.
        QuillaroProcessor reference;
        for (size_t i = 1; i < reference.presets.size(); i += 3)
            reference.presets[i]->setFavourite (true);
        reference.saveFavourites();

        // States naming presets from all over the list, as saved by a host.
        for (size_t i = 0; i < reference.presets.size(); i += 2)
        {
            const auto name = reference.presets[i]->name;
            ASSERT_TRUE (reference.selectPresetByName (name, true)) << name;
            NamedState state { name, {} };
            reference.getStateInformation (state.block);
            ASSERT_EQ (presetNameIn (state.block), name);
            states.push_back (std::move (state));
        }

        for (auto* preset : reference.presets)
            allNames.push_back (preset->name);
        std::sort (allNames.begin(), allNames.end());
    }

    void TearDown() override
    {
        userFolder().getParentDirectory().deleteRecursively();
        PluginProcessor::getSettingsFileLocation().deleteFile();
    }

    // The host thread: the first preparation (which loads the default preset), then restores
    // and re-preparations, at least one pass over the states and on until the message thread
    // has finished. Returns what went wrong.
    std::vector<std::string> runHost (QuillaroProcessor& processor, std::atomic<bool>& started, const std::atomic<bool>& messageThreadDone) const
    {
        std::vector<std::string> problems;
        started = true;
        processor.prepareToPlay (48000.0, 512);

        for (size_t i = 0; i < states.size() || ! messageThreadDone.load(); ++i)
        {
            const auto& state = states[i % states.size()];
            processor.setStateInformation (state.block.getData(), static_cast<int> (state.block.getSize()));
            if (! processor.restoredPresetFound)
                problems.push_back ("restoring " + state.name.toStdString() + " did not find the preset");

            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            if (presetNameIn (saved) != state.name)
                problems.push_back ("restored " + state.name.toStdString() + ", saved " + presetNameIn (saved).toStdString());

            processor.prepareToPlay (48000.0, 512);
        }
        return problems;
    }

    std::vector<NamedState> states;
    std::vector<juce::String> allNames;
};
} // namespace

TEST_P (PresetListAcrossThreads, HostCallsFindEveryRestoredPresetWhileTheMessageThreadRewritesTheList)
{
    const auto& work = GetParam();

    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        QuillaroProcessor processor;
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        work.beforeHostStarts (processor);

        std::atomic<bool> started { false }, messageThreadDone { false };
        std::vector<std::string> problems;
        std::thread host ([&] { problems = runHost (processor, started, messageThreadDone); });

        while (! started.load())
            std::this_thread::yield();
        work.whileHostRuns (processor);
        messageThreadDone = true;
        host.join();

        for (const auto& problem : problems)
            ADD_FAILURE() << problem;

        EXPECT_TRUE (std::is_sorted (processor.presets.begin(), processor.presets.end(), comparePresets));
        auto names = namesOf (processor.presets);
        std::sort (names.begin(), names.end());
        EXPECT_EQ (names, allNames) << "every preset once";
    }
}

INSTANTIATE_TEST_SUITE_P (MessageThread, PresetListAcrossThreads, ::testing::ValuesIn (messageThreadWork),
                          [] (const auto& info) { return std::string (info.param.name); });

// A host saves the state again and again while the message thread deletes the current preset:
// every state names that preset, as it was or, once deleted, as modified; none of them names
// "Default" while the deleted preset's values play.
TEST (PresetDeleteAcrossThreads, EveryStateSavedMeanwhileNamesTheDeletedPreset)
{
    ASSERT_TRUE (userFolder().getParentDirectory().deleteRecursively());
    PluginProcessor::getSettingsFileLocation().deleteFile();
    QuillaroProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        const juce::String name = "Going " + juce::String (round);
        writeUserFile (name + ".eq3prs", presetText ({ { "EQGainLow", -6.0 } }));
        processor.rescanUserPresets();
        ASSERT_TRUE (processor.selectPresetByName (name, true));

        std::atomic<bool> started { false }, deleted { false };
        std::vector<std::string> problems;
        std::thread host ([&]
        {
            started = true;
            for (bool last = false; ! last;)
            {
                last = deleted.load();
                juce::MemoryBlock saved;
                processor.getStateInformation (saved);
                if (presetNameIn (saved) != name.toUpperCase())
                    problems.push_back ("saved as " + presetNameIn (saved).toStdString());
            }
        });

        while (! started.load())
            std::this_thread::yield();
        EXPECT_TRUE (processor.deleteUserPreset (processor.currentPreset).wasOk());
        deleted = true;
        host.join();

        for (const auto& problem : problems)
            ADD_FAILURE() << problem;
    }

    userFolder().getParentDirectory().deleteRecursively();
}
