#pragma once

#include <functional>

namespace testsupport
{
// Delivers the messages posted so far on the message thread (and those they post in turn, up to
// the last of the earlier ones): what the event loop does before the next input arrives.
void dispatchPendingMessages();

// Runs the message loop in short slices until the condition holds, for what the framework, a
// timer or another thread hands to the message thread in its own time; true once it holds. The
// limit, a minute, only ends a wait for what never comes: however slow or busy the machine, a
// condition that comes true is seen.
bool dispatchMessagesUntil (const std::function<bool()>& condition);
} // namespace testsupport
