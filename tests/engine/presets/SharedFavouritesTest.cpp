#include "product/QuillaroProcessor.h"
#include "support/ProcessorTestSupport.h"
#include "support/ThisProgram.h"
#include "tests/engine/presets/FavouritesTestSupport.h"
#include "tests/engine/presets/UserPresetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

// Instances share the settings file: in one process (one host, several instances, on the message
// thread or on host threads) and across processes (hosts that run plug-ins in processes of their
// own). Each instance's view of the favourites goes out of date as soon as another one stars or
// unstars a preset; what it changes must reach the file without undoing the others' changes.

namespace
{
using namespace favouritestest;
using NameSet = std::set<juce::String>;

Preset* presetNamed (PluginProcessor& processor, const juce::String& name)
{
    auto* preset = presettest::findPreset (processor, name, false);
    EXPECT_NE (preset, nullptr) << "no preset " << name;
    return preset;
}

// A star clicked in an instance's browser: the flag, then the save.
void star (PluginProcessor& processor, const juce::String& name, bool on = true)
{
    presetNamed (processor, name)->setFavourite (on);
    processor.saveFavourites();
}

void unstar (PluginProcessor& processor, const juce::String& name)
{
    star (processor, name, false);
}

NameSet favouriteNameSet (PluginProcessor& processor)
{
    NameSet names;
    for (auto* preset : processor.presets)
        if (preset->isFavourite)
            names.insert (preset->name);
    return names;
}

// What an instance made now finds.
NameSet favouritesOfANewInstance()
{
    QuillaroProcessor fresh;
    return favouriteNameSet (fresh);
}

// The factory presets in list order, every other one from the first or the second: two sets of
// names that share none (the tests run without user presets).
std::vector<juce::String> share (int which, int count)
{
    QuillaroProcessor reader;
    std::vector<juce::String> names;
    for (size_t i = 1 + static_cast<size_t> (which); i < reader.presets.size() && static_cast<int> (names.size()) < count; i += 2)
        names.push_back (reader.presets[i]->name);
    return names;
}

class SharedFavourites : public ::testing::Test
{
protected:
    void SetUp() override { clearFavouritesFiles(); }
    void TearDown() override { clearFavouritesFiles(); }
};
} // namespace

TEST_F (SharedFavourites, StarsFromTwoInstancesInTurnKeepEachOther)
{
    QuillaroProcessor first, second;

    // The second instance has not seen the first one's star.
    star (first, "SMILE CURVE");
    star (second, "KILL LOW");
    EXPECT_EQ (favouritesOfANewInstance(), NameSet ({ "KILL LOW", "SMILE CURVE" }));

    // The second one sees SMILE CURVE (its browser opens), then the first one unstars it: the
    // second one's next star does not bring it back.
    second.loadFavourites();
    ASSERT_TRUE (presetNamed (second, "SMILE CURVE")->isFavourite);
    unstar (first, "SMILE CURVE");
    star (second, "MUD CUT");
    EXPECT_EQ (favouritesOfANewInstance(), NameSet ({ "KILL LOW", "MUD CUT" }));

    // Unstarring in an instance that has not seen a newer star keeps that star.
    star (first, "AIR LIFT");
    unstar (second, "KILL LOW");
    EXPECT_EQ (favouritesOfANewInstance(), NameSet ({ "AIR LIFT", "MUD CUT" }));

    // Starring what another instance starred meanwhile, and unstarring what it unstarred, changes
    // nothing more.
    unstar (first, "MUD CUT");
    star (second, "AIR LIFT");
    unstar (second, "MUD CUT");
    EXPECT_EQ (favouritesOfANewInstance(), NameSet ({ "AIR LIFT" }));
}

// The destructor saves what this instance changed and has not saved yet, and the first audio block
// reloads the file: neither writes an older view over another instance's change.
TEST_F (SharedFavourites, DestructionAndTheFirstAudioBlockKeepAnotherInstancesChanges)
{
    QuillaroProcessor other;
    star (other, "KILL LOW");
    {
        QuillaroProcessor leaving;
        star (other, "SMILE CURVE");
        unstar (other, "KILL LOW");

        // Marked, not saved, when the host deletes the instance.
        presetNamed (leaving, "MUD CUT")->setFavourite (true);
    }
    EXPECT_EQ (favouritesOfANewInstance(), NameSet ({ "MUD CUT", "SMILE CURVE" }));

    QuillaroProcessor playing;
    playing.prepareToPlay (48000.0, 512);
    star (other, "AIR LIFT");

    juce::AudioBuffer<float> buffer (testsupport::hostBufferChannels (playing), 256);
    buffer.clear();
    juce::MidiBuffer midi;
    playing.processBlock (buffer, midi);
    playing.performFirstBlockBookkeeping();
    EXPECT_EQ (favouriteNameSet (playing), NameSet ({ "AIR LIFT", "MUD CUT", "SMILE CURVE" }));

    // Changed after the reload, by the other instance and then by this one.
    unstar (other, "AIR LIFT");
    star (playing, "KILL MID");
    EXPECT_EQ (favouritesOfANewInstance(), NameSet ({ "KILL MID", "MUD CUT", "SMILE CURVE" }));
}

// A star leaves the lines this instance cannot know about (a user preset another instance saved
// since this one read the folder, a pack it does not hold) and drops the lines that name nothing
// any more, as a save always did.
TEST_F (SharedFavourites, AStarKeepsLinesOfPresetsOthersListAndDropsLinesThatNameNothing)
{
    QuillaroProcessor stale;
    presettest::writeUserFile ("Fresh.eq3prs", presettest::presetText());
    writeFavouritesOnDisk ("USER/FRESH\nUSER/GONE\nFACTORY/GONE FOR GOOD\nOTHER PACK/SOMETHING\nno slash\nFACTORY/A/B\n");

    star (stale, "MUD CUT");
    EXPECT_EQ (favouritesOnDisk(), "FACTORY/MUD CUT\nUSER/FRESH\nOTHER PACK/SOMETHING\n");
}

// Instances used from host threads of their own save at the same time.
TEST_F (SharedFavourites, InstancesSavingOnTwoThreadsAtOnceKeepEveryStar)
{
    const std::vector<std::vector<juce::String>> shares { share (0, 12), share (1, 12) };
    QuillaroProcessor first, second;
    QuillaroProcessor* instances[] = { &first, &second };

    std::atomic<int> ready { 0 };
    std::vector<std::thread> threads;
    for (size_t i = 0; i < 2; ++i)
    {
        threads.emplace_back ([&, i]
        {
            ++ready;
            while (ready.load() < 2)
                std::this_thread::yield();
            for (const auto& name : shares[i])
                star (*instances[i], name);
        });
    }
    for (auto& thread : threads)
        thread.join();

    NameSet expected;
    for (const auto& names : shares)
        expected.insert (names.begin(), names.end());
    EXPECT_EQ (favouritesOfANewInstance(), expected);
}

//==============================================================================
// Two processes on one home folder. The test program starts itself twice more, each time running
// only the step below, which stars its own share of presets; both wait for each other after they
// read the favourites, so each one's view is out of date for all of the other one's stars.

namespace
{
const char* const shareVariable = "QUILLARO_FAVOURITES_SHARE";
const char* const meetingVariable = "QUILLARO_FAVOURITES_MEETING";
constexpr int presetsPerProcess = 10;
} // namespace

// Run only by the test below, in a process of its own.
TEST (SharedFavouritesProcess, DISABLED_StarsItsShare)
{
    const auto which = testsupport::environmentValue (shareVariable);
    const auto meeting = juce::File (testsupport::environmentValue (meetingVariable));
    ASSERT_TRUE (which == "0" || which == "1");
    ASSERT_TRUE (meeting.isDirectory());

    const auto names = share (which.getIntValue(), presetsPerProcess);
    QuillaroProcessor processor;

    ASSERT_TRUE (meeting.getChildFile ("ready-" + which).create());
    ASSERT_TRUE (testsupport::waitForFile (meeting.getChildFile (which == "0" ? "ready-1" : "ready-0")))
        << "the other process never came";

    for (const auto& name : names)
        star (processor, name);
}

TEST_F (SharedFavourites, TwoProcessesStarringInTurnKeepEveryStar)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto meeting = home.getChildFile ("favourites-meeting");
    ASSERT_TRUE (meeting.deleteRecursively());
    ASSERT_TRUE (meeting.createDirectory());

    juce::ChildProcess processes[2];
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE (testsupport::startThisProgram (processes[i], "SharedFavouritesProcess.DISABLED_StarsItsShare",
                                                    { juce::String (shareVariable) + "=" + juce::String (i),
                                                      juce::String (meetingVariable) + "=" + meeting.getFullPathName() }));

    for (auto& process : processes)
    {
        const auto result = testsupport::finishProgram (process);
        EXPECT_TRUE (result.finished) << result.output;
        EXPECT_EQ (result.exitCode, 0u) << result.output;
    }

    NameSet expected;
    for (int i = 0; i < 2; ++i)
        for (const auto& name : share (i, presetsPerProcess))
            expected.insert (name);
    ASSERT_EQ (expected.size(), 2u * presetsPerProcess);
    EXPECT_EQ (favouritesOfANewInstance(), expected);
    meeting.deleteRecursively();
}
