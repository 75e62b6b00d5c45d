#include "product/QuillaroProcessor.h"
#include "support/FileCapabilities.h"
#include "support/RenameStandIn.h"
#include "support/ThisProgram.h"
#include "tests/engine/presets/FavouritesTestSupport.h"
#include "tests/engine/presets/UserPresetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// What the one checked write path promises for both of the user's files, a preset and the
// settings file: a write that cannot land whole leaves every byte and says so; a write that lands
// keeps the file's permission bits and its symbolic link; a file this user may not write is not
// replaced.

namespace
{
using namespace favouritestest;
using presettest::bytesOf;
using presettest::temporaryFilesIn;

const juce::String threeFavourites = "FACTORY/KILL LOW\nFACTORY/MUD CUT\nFACTORY/SMILE CURVE\n";

// One of the user's files, made once and then overwritten through the plug-in, each time with
// other bytes.
struct UserFile
{
    const char* what;
    juce::File file;
    std::function<void (PluginProcessor&)> make;
    // Whether the plug-in says the new content landed; why not, when it says.
    std::function<bool (PluginProcessor&, juce::String& reason)> overwrite;
};

std::vector<UserFile> userFiles()
{
    const auto preset = presettest::userFolder().getChildFile ("My Test.eq3prs");
    const auto saveAgain = [] (PluginProcessor& processor, juce::String& reason)
    {
        auto* parameter = processor.parameterState.getParameter ("EQGainLow");
        presettest::setValue (processor, "EQGainLow", parameter->convertFrom0to1 (parameter->getValue()) > 0.0f ? -4.0f : 4.0f);
        const auto result = processor.saveUserPreset ("My Test", {});
        reason = result.getErrorMessage();
        return result.wasOk();
    };
    const auto toggleStar = [] (PluginProcessor& processor, juce::String&)
    {
        auto* preset = presettest::findPreset (processor, "AIR LIFT", false);
        EXPECT_NE (preset, nullptr);
        preset->setFavourite (! preset->isFavourite);
        return processor.saveFavourites();
    };

    return {
        { "a preset", preset, [] (PluginProcessor& processor) { ASSERT_TRUE (processor.saveUserPreset ("My Test", {}).wasOk()); },
          saveAgain },
        { "the settings file", settingsFile(), [] (PluginProcessor& processor)
          {
              writeFavouritesOnDisk (threeFavourites);
              processor.loadFavourites();
          },
          toggleStar },
    };
}

bool isLink (const juce::File& file)
{
    struct stat info {};
    return lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
}

class CheckedWrite : public ::testing::Test
{
protected:
    void SetUp() override { clearAll(); }
    void TearDown() override { clearAll(); }

    static void clearAll()
    {
        clearFavouritesFiles();
        elsewhere().deleteRecursively();
    }

    // Where a linked file is kept, away from the folders the plug-in knows.
    static juce::File elsewhere()
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("kept elsewhere");
    }
};
} // namespace

// Some file systems (some network mounts) refuse to replace a file by rename. The write fails and
// says so; the framework's fallback deleted the old file and copied the new one with unchecked
// writes, which on a full disk left it cut short.
TEST_F (CheckedWrite, ARefusedRenameFailsTheWriteAndKeepsEveryByte)
{
    for (const auto& userFile : userFiles())
    {
        SCOPED_TRACE (userFile.what);
        clearAll();
        QuillaroProcessor processor;
        userFile.make (processor);
        const auto before = bytesOf (userFile.file);

        juce::String reason;
        bool landed = false;
        {
            const testsupport::ScopedRenameStandIn refused (testsupport::refusedRename);
            landed = userFile.overwrite (processor, reason);
        }
        EXPECT_FALSE (landed);
        EXPECT_TRUE (bytesOf (userFile.file) == before);
        EXPECT_TRUE (temporaryFilesIn (userFile.file.getParentDirectory()).empty());
    }
}

TEST_F (CheckedWrite, AnOverwriteKeepsThePermissionBits)
{
    for (const auto& userFile : userFiles())
    {
        for (const mode_t bits : { 0600, 0640, 0664 })
        {
            SCOPED_TRACE (juce::String (userFile.what) + ", mode " + juce::String (std::to_string (bits / 64) + std::to_string (bits / 8 % 8) + std::to_string (bits % 8)));
            clearAll();
            QuillaroProcessor processor;
            userFile.make (processor);
            ASSERT_EQ (chmod (userFile.file.getFullPathName().toRawUTF8(), bits), 0);
            const auto before = bytesOf (userFile.file);

            juce::String reason;
            EXPECT_TRUE (userFile.overwrite (processor, reason)) << reason;
            EXPECT_FALSE (bytesOf (userFile.file) == before);
            EXPECT_EQ (testsupport::permissionBitsOf (userFile.file), bits);
        }
    }
}

// A preset or settings file kept elsewhere and linked in: the file it points to is replaced and
// the link stays, however it is written (absolute, relative, through another link, or to a file
// not made yet).
TEST_F (CheckedWrite, ALinkedFileIsReplacedAndTheLinkKept)
{
    struct Link
    {
        const char* what;
        std::function<juce::File (const juce::File& path, const juce::File& kept)> link; // the linked file
    };
    const auto makeLink = [] (const juce::String& to, const juce::File& path)
    { EXPECT_EQ (symlink (to.toRawUTF8(), path.getFullPathName().toRawUTF8()), 0) << path.getFullPathName(); };
    const Link links[] = {
        { "absolute", [&] (const juce::File& path, const juce::File& kept)
          {
              makeLink (kept.getFullPathName(), path);
              return kept;
          } },
        { "relative, through a second link", [&] (const juce::File& path, const juce::File& kept)
          {
              const auto middle = elsewhere().getChildFile ("middle");
              makeLink (kept.getFileName(), middle);
              makeLink (middle.getRelativePathFrom (path.getParentDirectory()), path);
              return kept;
          } },
        { "to a file not made yet", [&] (const juce::File& path, const juce::File& kept)
          {
              EXPECT_TRUE (kept.deleteFile());
              makeLink (kept.getFullPathName(), path);
              return kept;
          } },
    };

    for (const auto& userFile : userFiles())
    {
        for (const auto& link : links)
        {
            SCOPED_TRACE (juce::String (userFile.what) + ", link " + link.what);
            clearAll();
            QuillaroProcessor processor;
            userFile.make (processor);
            ASSERT_TRUE (elsewhere().createDirectory());
            const auto kept = elsewhere().getChildFile (userFile.file.getFileName());
            ASSERT_TRUE (userFile.file.moveFileTo (kept));
            const auto linked = link.link (userFile.file, kept);
            const auto before = linked.existsAsFile() ? bytesOf (linked) : juce::MemoryBlock();

            juce::String reason;
            EXPECT_TRUE (userFile.overwrite (processor, reason)) << reason;
            EXPECT_TRUE (isLink (userFile.file));
            ASSERT_TRUE (linked.existsAsFile());
            EXPECT_FALSE (bytesOf (linked) == before);
            EXPECT_TRUE (bytesOf (userFile.file) == bytesOf (linked));
            EXPECT_TRUE (temporaryFilesIn (userFile.file.getParentDirectory()).empty());
            EXPECT_TRUE (temporaryFilesIn (linked.getParentDirectory()).empty());
        }
    }
}

// Run only by the test below, in a process of its own without root's way past permissions.
TEST (UnprivilegedWriteProcess, DISABLED_AFileThisUserMayNotWrite)
{
    ASSERT_TRUE (testsupport::dropFileCapabilities());

    for (const auto& userFile : userFiles())
    {
        SCOPED_TRACE (userFile.what);
        clearFavouritesFiles();
        QuillaroProcessor processor;
        userFile.make (processor);
        ASSERT_EQ (chmod (userFile.file.getFullPathName().toRawUTF8(), 0444), 0);
        const auto before = bytesOf (userFile.file);

        juce::String reason;
        EXPECT_FALSE (userFile.overwrite (processor, reason));
        EXPECT_TRUE (bytesOf (userFile.file) == before);
        EXPECT_EQ (testsupport::permissionBitsOf (userFile.file), 0444u);
        if (userFile.file == settingsFile())
            EXPECT_TRUE (processor.hasPendingFavourites());
        else
            EXPECT_EQ (reason, "The preset file is read-only.");
    }
    clearFavouritesFiles();
}

TEST_F (CheckedWrite, AFileThisUserMayNotWriteIsNotReplaced)
{
    EXPECT_TRUE (testsupport::ranThisProgram ("UnprivilegedWriteProcess.DISABLED_AFileThisUserMayNotWrite"));
}

// Two instances save the same new name at nearly the same moment: the other's file lands between
// this save's write and its rescan. This save is not reported as done, and it keeps the values it
// wrote instead of taking up the other's.
TEST_F (CheckedWrite, ASaveThatAnotherInstanceOverwroteAtOnceIsReportedAsAClash)
{
    QuillaroProcessor mine, other;
    presettest::setValue (mine, "EQGainLow", 4.0f);
    presettest::setValue (other, "EQGainLow", -6.0f);
    const auto mineValue = presettest::rawValue (mine, "EQGainLow");

    juce::Result otherResult = juce::Result::fail ("not saved");
    juce::Result result = juce::Result::ok();
    {
        const testsupport::ScopedRenameStandIn otherLandsRightAfter ([&] (const char* from, const char* to)
        {
            const int renamed = testsupport::systemRename (from, to);
            if (renamed == 0 && otherResult.failed())
                otherResult = other.saveUserPreset ("My Test", {});
            return renamed;
        });
        result = mine.saveUserPreset ("My Test", {});
    }

    ASSERT_TRUE (otherResult.wasOk()) << otherResult.getErrorMessage();
    EXPECT_EQ (result.getErrorMessage(), "Another instance saved a preset under this name at the same time.");
    EXPECT_EQ (presettest::rawValue (mine, "EQGainLow"), mineValue);

    // Without another save meanwhile, the same save is done and keeps its values.
    presettest::setValue (mine, "EQGainLow", 2.0f);
    const auto savedValue = presettest::rawValue (mine, "EQGainLow");
    EXPECT_TRUE (mine.saveUserPreset ("My Test", {}).wasOk());
    EXPECT_EQ (presettest::rawValue (mine, "EQGainLow"), savedValue);
}
