#include "support/XDisplay.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <cstdlib>

// Every test runs with a fresh, empty home folder, so user presets and settings written by the
// tests never touch (or depend on) the real user's files. A test that starts this program again
// as a second process hands it its own home folder (QUILLARO_TEST_HOME), which stays its own.
static juce::File makeTemporaryHome()
{
    if (const char* shared = std::getenv ("QUILLARO_TEST_HOME"))
    {
        setenv ("HOME", shared, 1);
        unsetenv ("XDG_CONFIG_HOME");
        unsetenv ("XDG_DOCUMENTS_DIR");
        return {};
    }

    char pattern[] = "/tmp/quillaro-tests-XXXXXX";
    const char* made = mkdtemp (pattern);
    if (made == nullptr)
        return {};
    setenv ("HOME", made, 1);
    unsetenv ("XDG_CONFIG_HOME");
    unsetenv ("XDG_DOCUMENTS_DIR");
    return juce::File (made);
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const auto home = makeTemporaryHome();

    // Before the framework connects to the display: the window tests need the atoms. Without a
    // display the other tests run as usual; the window tests fail.
    testsupport::prepareXDisplay();

    int result = 0;
    {
        // The framework's message manager and GUI singletons live for the whole run, on the main
        // thread, as they do in a host.
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = RUN_ALL_TESTS();
    }

    if (home.isDirectory())
        home.deleteRecursively();
    return result;
}
