#include <JuceHeader.h>
#include <gtest/gtest.h>

// The framework's message manager and GUI singletons live for the whole test run, on the
// main thread, as they do in a host.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
