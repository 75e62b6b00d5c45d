#include "product/QuillaroProcessor.h"
#include "support/ThisProgram.h"
#include "tests/engine/presets/FavouritesTestSupport.h"
#include "tests/engine/presets/UserPresetTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iterator>
#include <sys/resource.h>

// A write that comes up short (a full disk, a quota) must leave the old file as it was and be
// reported. A file-size limit makes writes come up short for any user, root included; it is set
// in a process of its own (this program started again), with the signal that would end that
// process ignored, so the writes fail as on a full disk.

namespace
{
using namespace favouritestest;
using presettest::bytesOf;
using presettest::setValue;
using presettest::temporaryFilesIn;

// Writes past `bytes` bytes of any file fail while it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        EXPECT_EQ (getrlimit (RLIMIT_FSIZE, &before), 0);
        auto limit = before;
        limit.rlim_cur = bytes;
        EXPECT_EQ (setrlimit (RLIMIT_FSIZE, &limit), 0);
    }

    ~FileSizeLimit() { setrlimit (RLIMIT_FSIZE, &before); }

private:
    struct rlimit before {};
};

// Each limit: none of a new file fits, or only its beginning (the settings file's magic number, a
// cut line, half, all but the last byte of a file as large as the old one; every new file is
// larger).
std::vector<rlim_t> limitsBelow (size_t oldSize)
{
    return { 0, 4, 30, static_cast<rlim_t> (oldSize / 2), static_cast<rlim_t> (oldSize - 1) };
}
} // namespace

// Run only by the test below, in a process of its own.
TEST (FullDiskProcess, DISABLED_WritesUnderFileSizeLimits)
{
    std::signal (SIGXFSZ, SIG_IGN);
    const auto folder = presettest::userFolder();

    // A preset saved again under the limit: the save fails with its reason, the saved file keeps
    // every byte and stays listed, and no temporary file is left.
    {
        QuillaroProcessor processor;
        setValue (processor, "EQGainLow", 3.0f);
        ASSERT_TRUE (processor.saveUserPreset ("My Test", {}).wasOk());
        const auto file = folder.getChildFile ("My Test.eq3prs");
        const auto before = bytesOf (file);

        // Categories make the new file larger than the old one.
        setValue (processor, "EQGainLow", -5.0f);
        for (const auto limit : limitsBelow (before.getSize()))
        {
            SCOPED_TRACE ("preset, limit " + juce::String (static_cast<juce::int64> (limit)));
            juce::Result result = juce::Result::ok();
            {
                const FileSizeLimit limited (limit);
                result = processor.saveUserPreset ("My Test", { "sweep", "bright" });
            }
            EXPECT_EQ (result.getErrorMessage(), "The preset file could not be written.");
            EXPECT_TRUE (bytesOf (file) == before);
            EXPECT_TRUE (temporaryFilesIn (folder).empty());
            EXPECT_NE (presettest::findPreset (processor, "MY TEST", true), nullptr);
        }

        // Room again: the same save lands.
        ASSERT_TRUE (processor.saveUserPreset ("My Test", {}).wasOk());
        EXPECT_FALSE (bytesOf (file) == before);
    }

    // Stars under the limit: each save reports the change as not written and the settings file
    // keeps every favourite, this instance's and others'; the changes stay pending and the first
    // save with room writes them all.
    writeFavouritesOnDisk ("FACTORY/KILL LOW\nFACTORY/MUD CUT\nUSER/ELSEWHERE\nOTHER PACK/SOMETHING\n");
    presettest::writeUserFile ("Elsewhere.eq3prs", presettest::presetText());
    const auto settings = settingsFile();
    const auto before = bytesOf (settings);
    {
        QuillaroProcessor processor;
        const auto limits = limitsBelow (before.getSize());
        const juce::String starred[] = { "AIR LIFT", "GENTLE WARMTH", "ISOLATE HIGHS", "KILL MID", "SMILE CURVE" };
        ASSERT_EQ (limits.size(), std::size (starred));
        for (size_t i = 0; i < limits.size(); ++i)
        {
            SCOPED_TRACE ("settings, limit " + juce::String (static_cast<juce::int64> (limits[i])));
            auto* preset = presettest::findPreset (processor, starred[i], false);
            ASSERT_NE (preset, nullptr) << starred[i];
            preset->setFavourite (true);
            {
                const FileSizeLimit limited (limits[i]);
                EXPECT_FALSE (processor.saveFavourites());

                // The browser opens meanwhile (and tries again): the stars stay.
                processor.loadFavourites();
            }
            EXPECT_TRUE (preset->isFavourite);
            EXPECT_TRUE (processor.hasPendingFavourites());
            EXPECT_TRUE (bytesOf (settings) == before);
            EXPECT_TRUE (temporaryFilesIn (settings.getParentDirectory()).empty());
        }

        EXPECT_TRUE (processor.saveFavourites());
        EXPECT_FALSE (processor.hasPendingFavourites());

        const auto saved = favouritesOnDisk();
        ASSERT_TRUE (saved.has_value());
        for (const auto& line : { juce::String ("FACTORY/KILL LOW"), juce::String ("FACTORY/MUD CUT"),
                                  juce::String ("USER/ELSEWHERE"), juce::String ("OTHER PACK/SOMETHING") })
            EXPECT_TRUE (saved->contains (line + "\n")) << line;
        for (const auto& name : starred)
            EXPECT_TRUE (saved->contains ("FACTORY/" + name + "\n")) << name;
    }
}

TEST (FullDisk, AWriteThatComesUpShortKeepsTheOldFileAndIsReported)
{
    clearFavouritesFiles();
    juce::ChildProcess process;
    ASSERT_TRUE (testsupport::startThisProgram (process, "FullDiskProcess.DISABLED_WritesUnderFileSizeLimits"));
    const auto result = testsupport::finishProgram (process);
    EXPECT_TRUE (result.finished) << result.output;
    EXPECT_EQ (result.exitCode, 0u) << result.output;
    clearFavouritesFiles();
}
