#include "support/MessageLoop.h"

#include <JuceHeader.h>

#include <memory>

namespace testsupport
{
namespace
{
constexpr juce::uint32 patienceMs = 60000;
} // namespace

void dispatchPendingMessages()
{
    // The message queue is first in, first out: once a marker posted now has run, so has
    // everything posted before it.
    auto markerRan = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([markerRan] { *markerRan = true; });

    auto* messageManager = juce::MessageManager::getInstance();
    while (! *markerRan)
        messageManager->runDispatchLoopUntil (0);
}

bool dispatchMessagesUntil (const std::function<bool()>& condition)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() - start > patienceMs)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}
} // namespace testsupport
