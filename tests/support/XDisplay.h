#pragma once

#include <utility>
#include <vector>

namespace testsupport
{
// Opens an X connection that stays open for the whole process and interns the window-manager
// atoms that the framework looks up only if they exist: on a bare X server (Xvfb without a
// window manager) they may not, and creating a window then ends the process with BadAtom (an X
// server with no client left also forgets its interned atoms, hence the connection kept open).
// Call it once, before the framework's GUI starts (the test main does). False without a display.
bool prepareXDisplay();

// True once prepareXDisplay has connected.
bool hasXDisplay();

// The display's one pointer is shared by every test process using it. A process takes it
// (waiting for others to give it back) before it moves it, and gives it back afterwards.
void takeXPointer();
void giveBackXPointer();

// Moves the pointer to a position on the screen and waits until the server has done so.
void warpXPointer (int screenX, int screenY);

// Gives the window (an X window id, as the framework's peer hands it out) an empty input shape:
// the X server then sends it no pointer events at all, so only input a test injects reaches it.
void makeWindowInputTransparent (void* nativeWindow);

// Marks the window (an X window id) as a window manager marks a minimised (iconic) window, or a
// shown (normal) one: its WM_STATE. A bare X server has no window manager to do it, and the
// framework reads that property to tell whether its window is minimised.
void setXWindowIconic (void* nativeWindow, bool iconic);

// The pixels the X server shows for a window (its children's included) as 0xAARRGGBB, row by row;
// empty when the window cannot be read (unmapped, or no display). The window must be on screen
// and not covered by another.
std::vector<unsigned int> readXWindowPixels (void* nativeWindow, int width, int height);

// The sizes (width, height) the X server has for the windows two levels below a window (an X
// window id): for a host's window around a plug-in's view, the plug-in's own windows inside the
// framework's embedding window. Empty without a display.
std::vector<std::pair<int, int>> xGrandchildWindowSizes (void* nativeWindow);
} // namespace testsupport
