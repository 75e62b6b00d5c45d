#pragma once

// What the editor needs of the window system beyond the framework's public calls. On Linux the
// framework talks to the X server through one connection of its own; these use that connection,
// under the framework's X lock. On other systems they do nothing. Message thread only.
namespace windowSystem
{
// True when Xlib holds events, already read from the connection, that the framework has not
// handled yet. Reads nothing from the connection and waits for nothing.
bool hasQueuedEvents();

// Has the framework handle the events Xlib holds, through its own handler for its connection, as
// its event loop does when the connection has something to read.
void handleQueuedEvents();

// True when the X keyboard focus has gone from the window (an X window id, a framework peer's) to a
// window that the framework does not own inside the same top-level window, as a host's own focus
// window, while the pointer is inside the window. Asks the X server: only from event handling.
bool hostWindowTookFocusUnderPointer (void* nativeWindow);
} // namespace windowSystem
