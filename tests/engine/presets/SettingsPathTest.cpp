#include "engine/presets/PresetParser.h"
#include "product/QuillaroProcessor.h"
#include "tests/engine/presets/FavouritesTestSupport.h"
#include "tests/engine/presets/UserPresetTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Opening a pipe to read waits until something opens it to write. A pipe where the settings file
// or a preset should be must hold up nothing: an instance is built, its favourites load, a star
// is kept pending as for any file that cannot be read.

namespace
{
using namespace favouritestest;

// A hang guard: after a generous time it opens the pipes to write, which frees a reader waiting
// in its open, and remembers that it had to.
class PipeOpenGuard
{
public:
    explicit PipeOpenGuard (std::vector<juce::File> pipesToWatch) : pipes (std::move (pipesToWatch))
    {
        thread = std::thread ([this]
        {
            const auto deadline = juce::Time::getMillisecondCounter() + 20000;
            while (! stop.load() && juce::Time::getMillisecondCounter() < deadline)
                juce::Thread::sleep (10);

            while (! stop.load())
            {
                for (const auto& pipe : pipes)
                {
                    const int fd = open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0)
                    {
                        freedAReader = true;
                        close (fd);
                    }
                }
                juce::Thread::sleep (10);
            }
        });
    }

    ~PipeOpenGuard() { finish(); }

    // Whether a reader had to be freed.
    bool finish()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
        return freedAReader.load();
    }

private:
    const std::vector<juce::File> pipes;
    std::atomic<bool> stop { false }, freedAReader { false };
    std::thread thread;
};

bool isPipe (const juce::File& file)
{
    struct stat info {};
    return lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
}
} // namespace

TEST (SettingsPath, APipeInPlaceOfTheSettingsFileOrAPresetHoldsUpNothing)
{
    clearFavouritesFiles();
    const auto settings = settingsFile();
    const auto preset = presettest::userFolder().getChildFile ("Piped.eq3prs");
    ASSERT_TRUE (settings.getParentDirectory().createDirectory());
    ASSERT_TRUE (preset.getParentDirectory().createDirectory());
    ASSERT_EQ (mkfifo (settings.getFullPathName().toRawUTF8(), 0644), 0);
    ASSERT_EQ (mkfifo (preset.getFullPathName().toRawUTF8(), 0644), 0);

    PipeOpenGuard guard ({ settings, preset });
    {
        QuillaroProcessor processor;
        processor.loadFavourites();
        EXPECT_TRUE (favouriteNames (processor).empty());

        auto* airLift = presettest::findPreset (processor, "AIR LIFT", false);
        ASSERT_NE (airLift, nullptr);
        airLift->setFavourite (true);
        EXPECT_FALSE (processor.saveFavourites());
        EXPECT_TRUE (processor.hasPendingFavourites());
        EXPECT_TRUE (airLift->isFavourite);

        EXPECT_FALSE (readPresetText (preset).has_value());
    }
    EXPECT_FALSE (guard.finish()) << "a reader waited in its open";
    EXPECT_TRUE (isPipe (settings));
    EXPECT_TRUE (isPipe (preset));

    settings.deleteFile();
    clearFavouritesFiles();
}
