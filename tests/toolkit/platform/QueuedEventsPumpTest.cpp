#include <gtest/gtest.h>

#include "support/WindowHarness.h"
#include "support/XDisplay.h"
#include "toolkit/platform/QueuedEventsPump.h"
#include "toolkit/platform/WindowSystem.h"

namespace
{
struct PressCounter final : juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    int presses = 0;
};

TEST (QueuedEventsPump, RunsWhileAnyUserExists)
{
    EXPECT_FALSE (QueuedEventsPump::isRunning());
    {
        const QueuedEventsPump::User first;
        EXPECT_TRUE (QueuedEventsPump::isRunning());
        {
            const QueuedEventsPump::User second;
        }
        EXPECT_TRUE (QueuedEventsPump::isRunning()) << "the first user still holds it";
    }
    EXPECT_FALSE (QueuedEventsPump::isRunning()) << "stopped with the last user";
}

// A click that arrives while the framework's connection waits for a reply stays in Xlib's queue:
// the event loop only wakes for a connection with something new to read.
TEST (QueuedEventsPump, AClickLeftInXlibsQueueIsHandledWithNothingElseArriving)
{
    PressCounter content;
    content.setSize (200, 100);
    testsupport::WindowHarness harness (content);
    void* const window = harness.getPeer().getNativeHandle();
    harness.deliverXEvents();

    const QueuedEventsPump::User user;
    testsupport::queueXClickInFrameworkConnection (window, 50, 50, 1);
    ASSERT_TRUE (windowSystem::hasQueuedEvents()) << "the click waits in Xlib's queue";

    EXPECT_TRUE (testsupport::dispatchMessagesUntil ([&] { return content.presses == 1; }))
        << "the pump hands the queued click to the framework";
}
} // namespace
