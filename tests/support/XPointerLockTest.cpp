#include <gtest/gtest.h>

#include "support/FileCapabilities.h"
#include "support/ThisProgram.h"
#include "support/WindowHarness.h"
#include "support/XDisplay.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The lock that keeps the window tests of processes on one display apart, as a user finds its file
// after another user's run: made by someone else, and not writable, or not even readable.
namespace
{
using namespace testsupport;

// Whether another open of the file finds it locked (flock locks belong to the open, so this holds
// within one process too).
bool lockIsHeld (const std::string& name)
{
    const int other = open (name.c_str(), O_RDONLY | O_CLOEXEC);
    if (other < 0)
        return false;
    const bool held = flock (other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close (other);
    return held;
}

// Run only by the test below, in a process of its own: its temporary folder (and so its lock file)
// its own, without root's way past permissions.
TEST (XPointerLockProcess, DISABLED_HeldWhateverTheFileOrATestStopsNamingIt)
{
    ASSERT_TRUE (hasXDisplay());
    ASSERT_TRUE (dropFileCapabilities());
    const auto name = xPointerLockFile();
    ASSERT_EQ (name.rfind (environmentValue ("TMPDIR").toStdString() + "/", 0), 0u) << name;
    ASSERT_NE (access (name.c_str(), F_OK), 0) << "the folder starts empty";

    // None yet, made under a strict umask: readable by every other user's processes.
    const auto umaskBefore = umask (077);
    takeXPointer();
    umask (umaskBefore);
    EXPECT_EQ (permissionBitsOf (juce::File (name)), 0644u);
    EXPECT_TRUE (lockIsHeld (name));
    giveBackXPointer();
    EXPECT_FALSE (lockIsHeld (name)) << "given back";

    // One this user may read but not write, as root's own file is for another user.
    ASSERT_EQ (chmod (name.c_str(), 0444), 0);
    ASSERT_LT (open (name.c_str(), O_RDWR | O_CLOEXEC), 0) << "not writable here";
    takeXPointer();
    EXPECT_TRUE (lockIsHeld (name));
    giveBackXPointer();

    // One nobody may open: the test stops, and says which file and why. Again on the next window:
    // the failure left no window counted as open.
    ASSERT_EQ (chmod (name.c_str(), 0), 0);
    juce::Component content;
    for (const int attempt : { 1, 2 })
    {
        SCOPED_TRACE (attempt);
        try
        {
            WindowHarness window (content);
            ADD_FAILURE() << "a window test went on without the lock";
        }
        catch (const std::runtime_error& e)
        {
            const std::string message = e.what();
            EXPECT_NE (message.find (name), std::string::npos) << message;
            EXPECT_NE (message.find (std::strerror (EACCES)), std::string::npos) << message;
        }
    }
    EXPECT_EQ (content.getPeer(), nullptr);
    EXPECT_THROW (takeXPointer(), std::runtime_error);
    ASSERT_EQ (chmod (name.c_str(), 0644), 0);
}

TEST (XPointerLock, IsHeldWhateverTheFileOrATestStopsNamingIt)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("lock-folder");
    ASSERT_TRUE (folder.createDirectory());

    juce::ChildProcess process;
    ASSERT_TRUE (startThisProgram (process, "XPointerLockProcess.DISABLED_HeldWhateverTheFileOrATestStopsNamingIt",
                                   { "TMPDIR=" + folder.getFullPathName() }));
    const auto result = finishProgram (process);
    EXPECT_TRUE (result.finished);
    EXPECT_EQ (result.exitCode, 0u) << result.output;
    EXPECT_TRUE (result.output.contains ("[  PASSED  ] 1 test")) << result.output;
    folder.deleteRecursively();
}
} // namespace
