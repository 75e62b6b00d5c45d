// The framework's X classes (its display, its X lock, its Xlib entry points) are declared only
// with Xlib's headers, whose macros clash with names elsewhere: this file alone includes them,
// without the precompiled header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "toolkit/platform/WindowSystem.h"

#if JUCE_LINUX || JUCE_BSD
// The event loop's entry for running a descriptor's handler, which hosts' run loops use too.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace windowSystem
{
namespace
{
::Display* frameworkDisplay()
{
    auto* windows = juce::XWindowSystem::getInstanceWithoutCreating();
    return windows != nullptr ? windows->getDisplay() : nullptr;
}
} // namespace

bool hasQueuedEvents()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return false;

    const juce::XWindowSystemUtilities::ScopedXLock xLock;
    return juce::X11Symbols::getInstance()->xEventsQueued (display, QueuedAlready) > 0;
}

void handleQueuedEvents()
{
    auto* display = frameworkDisplay();
    if (display == nullptr || ! hasQueuedEvents())
        return;

    // The handler reads and dispatches every event until Xlib's queue and the connection are empty.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (juce::X11Symbols::getInstance()->xConnectionNumber (display));
}
} // namespace windowSystem

#else

namespace windowSystem
{
bool hasQueuedEvents() { return false; }
void handleQueuedEvents() {}
} // namespace windowSystem

#endif
