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

// The window just below the root that holds the window (with a reparenting window manager, its
// frame); 0 when the server knows no such window.
::Window topLevelWindowOf (::Display* display, ::Window window)
{
    auto* x = juce::X11Symbols::getInstance();
    while (window != 0)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (x->xQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            x->xFree (children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
    return 0;
}

bool isAFrameworkWindow (::Window window)
{
    auto* windows = juce::XWindowSystem::getInstance();
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (windows->isParentWindowOf (reinterpret_cast<::Window> (juce::ComponentPeer::getPeer (i)->getNativeHandle()), window))
            return true;
    return false;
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

bool hostWindowTookFocusUnderPointer (void* nativeWindow)
{
    auto* display = frameworkDisplay();
    const auto window = reinterpret_cast<::Window> (nativeWindow);
    if (display == nullptr || window == 0)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock xLock;

    ::Window focus = 0;
    int revertTo = 0;
    x->xGetInputFocus (display, &focus, &revertTo);
    if (focus == None || focus == PointerRoot || isAFrameworkWindow (focus))
        return false;

    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, pointerX = 0, pointerY = 0;
    unsigned int buttons = 0;
    XWindowAttributes attributes {};
    if (x->xQueryPointer (display, window, &root, &child, &rootX, &rootY, &pointerX, &pointerY, &buttons) == False
        || x->xGetWindowAttributes (display, window, &attributes) == 0
        || pointerX < 0 || pointerY < 0 || pointerX >= attributes.width || pointerY >= attributes.height)
        return false;

    const auto topLevel = topLevelWindowOf (display, window);
    return topLevel != 0 && topLevelWindowOf (display, focus) == topLevel;
}
} // namespace windowSystem

#else

namespace windowSystem
{
bool hasQueuedEvents() { return false; }
void handleQueuedEvents() {}
bool hostWindowTookFocusUnderPointer (void*) { return false; }
} // namespace windowSystem

#endif
