#include "engine/presets/UserPresetFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

// Writers that start together, as two processes (two hosts, or a host running plug-ins in
// processes of their own) saving presets into one folder at the same time. Threads stand in for
// the processes.

namespace
{
struct WriterOutcome
{
    int failed = 0;
    int wrongText = 0;
    juce::String firstWrongText;
};

// A text of its own for every write, long enough that writes overlap.
juce::String textFor (int writer, int file, int round)
{
    const juce::String line = "writer " + juce::String (writer) + " file " + juce::String (file) + " round " + juce::String (round);
    return juce::String::repeatedString (line + "\r\n", 40);
}
} // namespace

TEST (UserPresetFileWriters, EveryWriteThatSucceedsHoldsItsOwnTextAndLeavesNoTemporaryFile)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("concurrent-writers");
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.createDirectory());

    constexpr int writers = 3, filesEach = 3, rounds = 150;
    std::vector<WriterOutcome> outcomes (writers);
    std::atomic<int> ready { 0 };
    std::vector<std::thread> threads;

    for (int w = 0; w < writers; ++w)
    {
        threads.emplace_back ([&, w]
        {
            ++ready;
            while (ready.load() < writers)
                std::this_thread::yield();

            auto& outcome = outcomes[static_cast<size_t> (w)];
            for (int round = 0; round < rounds; ++round)
            {
                for (int f = 0; f < filesEach; ++f)
                {
                    const auto target = folder.getChildFile ("Writer " + juce::String (w) + " " + juce::String (f) + ".eq3prs");
                    const auto text = textFor (w, f, round);
                    if (! UserPresetFiles::writeFileAtomically (target, text))
                    {
                        ++outcome.failed;
                        continue;
                    }

                    // Nobody else writes this file: it must hold exactly what was just written.
                    const auto readBack = target.loadFileAsString();
                    if (readBack != text && outcome.wrongText++ == 0)
                        outcome.firstWrongText = readBack.substring (0, 80);
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    for (int w = 0; w < writers; ++w)
    {
        const auto& outcome = outcomes[static_cast<size_t> (w)];
        EXPECT_EQ (outcome.failed, 0) << "writer " << w;
        EXPECT_EQ (outcome.wrongText, 0) << "writer " << w << " read back: " << outcome.firstWrongText;
    }

    // Only the targets remain, each with its last text.
    std::vector<juce::String> names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.push_back (entry.getFile().getFileName());
    std::sort (names.begin(), names.end());
    std::vector<juce::String> expected;
    for (int w = 0; w < writers; ++w)
        for (int f = 0; f < filesEach; ++f)
            expected.push_back ("Writer " + juce::String (w) + " " + juce::String (f) + ".eq3prs");
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (names, expected);

    for (int w = 0; w < writers; ++w)
        for (int f = 0; f < filesEach; ++f)
            EXPECT_EQ (folder.getChildFile ("Writer " + juce::String (w) + " " + juce::String (f) + ".eq3prs").loadFileAsString(),
                       textFor (w, f, rounds - 1));

    folder.deleteRecursively();
}
