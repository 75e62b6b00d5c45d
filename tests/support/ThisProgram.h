#pragma once

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <cstdlib>

// This test program started again as a process of its own on the same home folder, to run one
// step that must not run in the test's own process: a second process holding a lock, or one with
// a file-size limit. The step is a DISABLED_ test, so the normal run skips it.
namespace testsupport
{
inline juce::String environmentValue (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? juce::String (value) : juce::String();
}

// environment: "NAME=value" entries for the step, given through env so that this process's own
// environment stays untouched while other threads run.
inline bool startThisProgram (juce::ChildProcess& process, const juce::String& test, const juce::StringArray& environment = {})
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    juce::StringArray command { "env", "QUILLARO_TEST_HOME=" + home.getFullPathName() };
    command.addArray (environment);
    command.addArray (juce::StringArray { program, "--gtest_filter=" + test, "--gtest_also_run_disabled_tests" });
    return process.start (command);
}

struct FinishedProgram
{
    bool finished = false;
    juce::uint32 exitCode = 0;
    juce::String output;
};

inline FinishedProgram finishProgram (juce::ChildProcess& process)
{
    // Generous: a hang fails here, not a slow machine.
    FinishedProgram result;
    result.finished = process.waitForProcessToFinish (300000);
    if (! result.finished)
        process.kill();
    result.output = process.readAllProcessOutput();
    result.exitCode = process.getExitCode();
    return result;
}

// Runs one step in a process of its own to its end: a failure carries the step's own output.
inline ::testing::AssertionResult ranThisProgram (const juce::String& test)
{
    juce::ChildProcess process;
    if (! startThisProgram (process, test))
        return ::testing::AssertionFailure() << "could not start " << test;
    const auto result = finishProgram (process);
    if (! result.finished || result.exitCode != 0)
        return ::testing::AssertionFailure() << test << (result.finished ? " failed" : " did not end") << ":\n" << result.output;
    return ::testing::AssertionSuccess();
}

// Waits for a file another process creates to say where it is; false when it never came.
inline bool waitForFile (const juce::File& file)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 120000;
    while (! file.exists() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (5);
    return file.exists();
}
} // namespace testsupport
