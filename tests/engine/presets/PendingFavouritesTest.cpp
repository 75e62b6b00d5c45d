#include "engine/presets/SettingsFile.h"
#include "product/QuillaroProcessor.h"
#include "support/FileCapabilities.h"
#include "support/RenameStandIn.h"
#include "support/ThisProgram.h"
#include "tests/engine/presets/FavouritesTestSupport.h"
#include "tests/engine/presets/UserPresetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// A star that cannot be written now (the settings file cannot be read, another process holds its
// lock) is not lost and not written over the others' favourites: it stays pending, shown as
// marked, and the next save that can be made writes it.

namespace
{
using namespace favouritestest;
const juce::String threeFavourites = "FACTORY/KILL LOW\nFACTORY/MUD CUT\nFACTORY/SMILE CURVE\n";

void star (PluginProcessor& processor, const juce::String& name)
{
    auto* preset = presettest::findPreset (processor, name, false);
    ASSERT_NE (preset, nullptr) << name;
    preset->setFavourite (true);
}

// What sits at a path, to show that nothing replaced it.
struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    bool operator== (const Identity& other) const
    {
        return device == other.device && inode == other.inode && mode == other.mode && size == other.size;
    }
};

Identity identityOf (const juce::File& file)
{
    struct stat info {};
    EXPECT_EQ (lstat (file.getFullPathName().toRawUTF8(), &info), 0) << file.getFullPathName();
    return { info.st_dev, info.st_ino, info.st_mode, info.st_size };
}

// A Unix socket at the path: it exists, but opening it fails for every user.
bool bindSocketAt (const juce::File& file)
{
    const int fd = socket (AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto path = file.getFullPathName();
    if (path.getNumBytesAsUTF8() >= sizeof (address.sun_path))
    {
        close (fd);
        return false;
    }
    std::strcpy (address.sun_path, path.toRawUTF8());
    const bool bound = bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;
    close (fd);
    return bound;
}

class PendingFavourites : public ::testing::Test
{
protected:
    void SetUp() override { clearFavouritesFiles(); }

    void TearDown() override
    {
        // Whatever a failed case left in the file's place (the framework takes a socket for a
        // folder).
        unlink (settingsFile().getFullPathName().toRawUTF8());
        rmdir (settingsFile().getFullPathName().toRawUTF8());
        settingsFile().getSiblingFile ("kept while unreadable").deleteFile();
        clearFavouritesFiles();
    }
};
} // namespace

// The file is there, but reading it fails at that moment (an I/O error, changed permissions).
TEST_F (PendingFavourites, AStarWhileTheFileCannotBeReadIsWrittenOnceItCanBe)
{
    const auto settings = settingsFile();
    const auto aside = settings.getSiblingFile ("kept while unreadable");

    struct Case
    {
        const char* what;
        bool needsAnUnprivilegedUser; // root reads a file whatever its permissions
        std::function<bool()> spoil, mend;
    };
    const auto putBack = [&] { return unlink (settings.getFullPathName().toRawUTF8()) == 0 && aside.moveFileTo (settings); };
    const Case cases[] = {
        // Opened, then every read fails with an I/O error (the first page of this process's own
        // memory is never mapped).
        { "a link to a file whose reads fail", false,
          [&] { return settings.moveFileTo (aside) && juce::File ("/proc/self/mem").createSymbolicLink (settings, false); },
          putBack },
        { "a socket in its place, which cannot be opened", false,
          [&] { return settings.moveFileTo (aside) && bindSocketAt (settings); },
          putBack },
        { "a folder in its place", false,
          [&] { return settings.moveFileTo (aside) && settings.createDirectory().wasOk(); },
          [&] { return rmdir (settings.getFullPathName().toRawUTF8()) == 0 && aside.moveFileTo (settings); } },
        { "no permission to read it", true,
          [&] { return chmod (settings.getFullPathName().toRawUTF8(), 0) == 0; },
          [&] { return chmod (settings.getFullPathName().toRawUTF8(), 0644) == 0; } },
    };

    for (const auto& c : cases)
    {
        if (c.needsAnUnprivilegedUser && geteuid() == 0)
            continue;

        SCOPED_TRACE (c.what);
        clearFavouritesFiles();
        writeFavouritesOnDisk (threeFavourites);
        QuillaroProcessor processor;
        ASSERT_EQ (favouriteNames (processor), Names ({ "FACTORY/KILL LOW", "FACTORY/MUD CUT", "FACTORY/SMILE CURVE" }));

        ASSERT_TRUE (c.spoil());
        const auto spoilt = identityOf (settings);

        star (processor, "AIR LIFT");
        EXPECT_FALSE (processor.saveFavourites());
        EXPECT_TRUE (processor.hasPendingFavourites());
        EXPECT_TRUE (identityOf (settings) == spoilt) << "nothing replaced what cannot be read";

        // The browser opens meanwhile: no favourites can be read, but the star is still shown.
        processor.loadFavourites();
        EXPECT_EQ (favouriteNames (processor), Names ({ "FACTORY/AIR LIFT" }));
        EXPECT_TRUE (identityOf (settings) == spoilt);

        // Readable again: the next load (as when the browser opens) shows every favourite and
        // writes the star beside the others.
        ASSERT_TRUE (c.mend());
        processor.loadFavourites();
        EXPECT_FALSE (processor.hasPendingFavourites());
        EXPECT_EQ (favouritesOnDisk(), "FACTORY/AIR LIFT\n" + threeFavourites);
        EXPECT_EQ (favouriteNames (processor),
                   Names ({ "FACTORY/AIR LIFT", "FACTORY/KILL LOW", "FACTORY/MUD CUT", "FACTORY/SMILE CURVE" }));
    }
}

//==============================================================================
// Another process holds the settings file's lock: this program started again, holding it until
// told to let go.

namespace
{
const char* const meetingVariable = "QUILLARO_LOCK_MEETING";

// This program started again, holding the settings file's lock from construction until release.
class LockHoldingProcess
{
public:
    LockHoldingProcess()
    {
        EXPECT_TRUE (meeting.deleteRecursively());
        EXPECT_TRUE (meeting.createDirectory());
        EXPECT_TRUE (testsupport::startThisProgram (holder, "SettingsLockProcess.DISABLED_HoldsTheLockUntilReleased",
                                                    { juce::String (meetingVariable) + "=" + meeting.getFullPathName() }));
        held = testsupport::waitForFile (meeting.getChildFile ("held"));
        EXPECT_TRUE (held) << holder.readAllProcessOutput();
    }

    ~LockHoldingProcess()
    {
        release();
        meeting.deleteRecursively();
    }

    void release()
    {
        if (released)
            return;
        released = true;
        EXPECT_TRUE (meeting.getChildFile ("release").create());
        const auto result = testsupport::finishProgram (holder);
        EXPECT_TRUE (result.finished) << result.output;
        EXPECT_EQ (result.exitCode, 0u) << result.output;
    }

    bool held = false;

private:
    const juce::File meeting = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("lock-meeting");
    juce::ChildProcess holder;
    bool released = false;
};

juce::MemoryBlock settingsBytes()
{
    juce::MemoryBlock bytes;
    EXPECT_TRUE (settingsFile().loadFileAsData (bytes));
    return bytes;
}
} // namespace

// Run only by the tests below, in a process of its own.
TEST (SettingsLockProcess, DISABLED_HoldsTheLockUntilReleased)
{
    const juce::File meeting (testsupport::environmentValue (meetingVariable));
    ASSERT_TRUE (meeting.isDirectory());

    const SettingsFile settings (PluginProcessor::getSettingsFileLocation());
    const SettingsFile::Lock lock (settings, 10000);
    ASSERT_TRUE (lock.isLocked());
    ASSERT_TRUE (meeting.getChildFile ("held").create());
    ASSERT_TRUE (testsupport::waitForFile (meeting.getChildFile ("release")));
}

TEST_F (PendingFavourites, AStarWhileAnotherProcessHoldsTheLockIsWrittenAfterItLetsGo)
{
    writeFavouritesOnDisk (threeFavourites);
    const auto before = settingsBytes();

    LockHoldingProcess holder;
    ASSERT_TRUE (holder.held);

    // Built while the lock is held: the favourites are read without it.
    QuillaroProcessor processor;
    EXPECT_EQ (favouriteNames (processor), Names ({ "FACTORY/KILL LOW", "FACTORY/MUD CUT", "FACTORY/SMILE CURVE" }));

    // The click returns with the change pending and the file untouched.
    star (processor, "AIR LIFT");
    EXPECT_FALSE (processor.saveFavourites());
    EXPECT_TRUE (processor.hasPendingFavourites());
    EXPECT_TRUE (settingsBytes() == before);

    // The browser opens meanwhile: the star stays.
    processor.loadFavourites();
    EXPECT_EQ (favouriteNames (processor),
               Names ({ "FACTORY/AIR LIFT", "FACTORY/KILL LOW", "FACTORY/MUD CUT", "FACTORY/SMILE CURVE" }));
    EXPECT_TRUE (processor.hasPendingFavourites());

    // The other process lets go: the next save writes the star beside the others.
    holder.release();
    star (processor, "GENTLE WARMTH");
    EXPECT_TRUE (processor.saveFavourites());
    EXPECT_FALSE (processor.hasPendingFavourites());
    EXPECT_EQ (favouritesOnDisk(), "FACTORY/AIR LIFT\nFACTORY/GENTLE WARMTH\n" + threeFavourites);
}

// The instance ends while another process holds the lock (its disk is slow, say, and it has told
// its user that its own star is saved): the change still pending is never written without the
// lock, which could erase the other's star; it is dropped.
TEST_F (PendingFavourites, AChangeStillPendingWhenTheInstanceEndsIsNeverWrittenWithoutTheLock)
{
    writeFavouritesOnDisk (threeFavourites);
    const auto before = settingsBytes();
    {
        LockHoldingProcess holder;
        ASSERT_TRUE (holder.held);
        {
            QuillaroProcessor processor;
            processor.finalFavouritesLockWaitMilliseconds = 50;
            star (processor, "AIR LIFT");
            EXPECT_FALSE (processor.saveFavourites());
        }
        EXPECT_TRUE (settingsBytes() == before);
    }
    EXPECT_EQ (favouritesOnDisk(), threeFavourites);

    // With the lock free, the end of the instance is the last save that writes its change.
    {
        QuillaroProcessor processor;
        processor.finalFavouritesLockWaitMilliseconds = 50;
        star (processor, "AIR LIFT");
    }
    EXPECT_EQ (favouritesOnDisk(), "FACTORY/AIR LIFT\n" + threeFavourites);
}

// Two clicks on one preset while another process holds the lock: the second undoes the first,
// so nothing is pending. Another instance then changes that preset; this instance's next save
// must not undo that later click.
TEST_F (PendingFavourites, AStarAndItsUndoCancelAndNeverOverrideALaterClickElsewhere)
{
    struct Case
    {
        const char* what;
        juce::String onDiskFirst;
        bool firstClick;          // star (true) or unstar, then the opposite
        bool laterClickElsewhere; // what the other instance then does to the same preset
        juce::String onDiskAtTheEnd;
    };
    const Case cases[] = {
        { "star, unstar; then a star elsewhere", threeFavourites, true, true, "FACTORY/AIR LIFT\n" + threeFavourites },
        { "unstar, star; then an unstar elsewhere", "FACTORY/AIR LIFT\n" + threeFavourites, false, false, threeFavourites },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        clearFavouritesFiles();
        writeFavouritesOnDisk (c.onDiskFirst);
        QuillaroProcessor processor;
        auto* airLift = presettest::findPreset (processor, "AIR LIFT", false);
        ASSERT_NE (airLift, nullptr);
        {
            LockHoldingProcess holder;
            ASSERT_TRUE (holder.held);
            airLift->setFavourite (c.firstClick);
            EXPECT_FALSE (processor.saveFavourites());
            airLift->setFavourite (! c.firstClick);
            EXPECT_TRUE (processor.saveFavourites()) << "the two clicks cancel out";
            EXPECT_FALSE (processor.hasPendingFavourites());
        }

        {
            QuillaroProcessor elsewhere;
            auto* same = presettest::findPreset (elsewhere, "AIR LIFT", false);
            ASSERT_NE (same, nullptr);
            same->setFavourite (c.laterClickElsewhere);
            EXPECT_TRUE (elsewhere.saveFavourites());
        }

        // This instance's retry, as at its next click on another preset.
        EXPECT_TRUE (processor.saveFavourites());
        EXPECT_EQ (favouritesOnDisk(), c.onDiskAtTheEnd);
    }
}

// A click on the same preset made while the write of the one before it lands (the file's lock is
// held, the preset list is not) is pending afterwards and written next, not lost.
TEST_F (PendingFavourites, AClickMadeWhileTheWriteBeforeItLandsIsWrittenNext)
{
    struct Case
    {
        const char* what;
        juce::String onDiskFirst;
        bool firstClick; // star (true) or unstar; the opposite comes while it is written
    };
    const Case cases[] = {
        { "star, then unstar while it lands", threeFavourites, true },
        { "unstar, then star while it lands", "FACTORY/AIR LIFT\n" + threeFavourites, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        clearFavouritesFiles();
        writeFavouritesOnDisk (c.onDiskFirst);
        QuillaroProcessor processor;
        auto* airLift = presettest::findPreset (processor, "AIR LIFT", false);
        ASSERT_NE (airLift, nullptr);

        airLift->setFavourite (c.firstClick);
        {
            const testsupport::ScopedRenameStandIn clickMeanwhile ([&] (const char* from, const char* to)
            {
                airLift->setFavourite (! c.firstClick);
                return testsupport::systemRename (from, to);
            });
            EXPECT_FALSE (processor.saveFavourites()) << "the second click is left to write";
        }
        EXPECT_TRUE (processor.hasPendingFavourites());

        EXPECT_TRUE (processor.saveFavourites());
        EXPECT_EQ (favouritesOnDisk(), c.onDiskFirst);
        processor.loadFavourites();
        EXPECT_EQ (airLift->isFavourite, ! c.firstClick) << "the mark the user left";
    }
}

//==============================================================================
// A lock file that cannot be opened for writing (a folder in its place; a file of another user,
// left by running the program once as root) is never taken for a held lock: two processes would
// then both write at once. It counts as busy, so the star stays pending.

// Run only by the test below, in a process of its own without root's way past permissions.
TEST (UnprivilegedLockProcess, DISABLED_ALockFileThatCannotBeOpenedForWriting)
{
    ASSERT_TRUE (testsupport::dropFileCapabilities());

    const auto lockFile = settingsFile().getSiblingFile ("." + settingsFile().getFileName() + ".lock");
    struct Case
    {
        const char* what;
        std::function<bool()> spoil, mend;
    };
    const Case cases[] = {
        { "a folder in its place", [&] { return lockFile.createDirectory().wasOk(); },
          [&] { return rmdir (lockFile.getFullPathName().toRawUTF8()) == 0; } },
        { "a file this user may not write",
          [&] { return lockFile.create().wasOk() && chmod (lockFile.getFullPathName().toRawUTF8(), 0444) == 0; },
          [&] { return chmod (lockFile.getFullPathName().toRawUTF8(), 0644) == 0; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        clearFavouritesFiles();
        writeFavouritesOnDisk (threeFavourites);
        const auto before = settingsBytes();
        ASSERT_TRUE (lockFile.deleteFile());
        ASSERT_TRUE (c.spoil());

        EXPECT_FALSE (SettingsFile::Lock (SettingsFile (settingsFile()), 0).isLocked());
        QuillaroProcessor processor;
        star (processor, "AIR LIFT");
        EXPECT_FALSE (processor.saveFavourites());
        EXPECT_TRUE (processor.hasPendingFavourites());
        EXPECT_TRUE (settingsBytes() == before);

        ASSERT_TRUE (c.mend());
        EXPECT_TRUE (processor.saveFavourites());
        EXPECT_EQ (favouritesOnDisk(), "FACTORY/AIR LIFT\n" + threeFavourites);
        lockFile.deleteFile();
    }
}

TEST_F (PendingFavourites, ALockFileThatCannotBeOpenedForWritingCountsAsBusy)
{
    EXPECT_TRUE (testsupport::ranThisProgram ("UnprivilegedLockProcess.DISABLED_ALockFileThatCannotBeOpenedForWriting"));
}
