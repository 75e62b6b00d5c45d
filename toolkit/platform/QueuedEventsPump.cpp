#include "toolkit/platform/QueuedEventsPump.h"

#include "toolkit/platform/WindowSystem.h"

#include <memory>

namespace
{
int users = 0;
std::unique_ptr<QueuedEventsPump> pump;
} // namespace

QueuedEventsPump::User::User()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (users++ == 0)
        pump.reset (new QueuedEventsPump());
}

QueuedEventsPump::User::~User()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (--users == 0)
        pump.reset();
}

bool QueuedEventsPump::isRunning()
{
    return pump != nullptr && pump->isTimerRunning();
}

QueuedEventsPump::QueuedEventsPump()
{
    startTimer (intervalMs);
}

QueuedEventsPump::~QueuedEventsPump()
{
    stopTimer();
}

void QueuedEventsPump::timerCallback()
{
    // An event handled here may close the last editor, and with it this pump: nothing follows.
    windowSystem::handleQueuedEvents();
}
