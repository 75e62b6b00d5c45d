#pragma once

#include <string>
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
// (waiting for others to give it back) before it moves it, and gives it back afterwards. Taking
// it holds a lock on a file of the display's in the system's temporary folder ($TMPDIR, else
// /tmp), which every user's processes share, whoever made it; a lock that cannot be held (the
// file cannot be opened or made) throws std::runtime_error naming the file, so a test never goes
// on without it.
void takeXPointer();
void giveBackXPointer();
// That file.
std::string xPointerLockFile();

// Moves the pointer to a position on the screen and waits until the server has done so.
void warpXPointer (int screenX, int screenY);

// Gives the window (an X window id, as the framework's peer hands it out) an empty input shape:
// the X server then sends it no pointer events at all, so only input a test injects reaches it.
void makeWindowInputTransparent (void* nativeWindow);

// Marks the window (an X window id) as a window manager marks a minimised (iconic) window, or a
// shown (normal) one: its WM_STATE. A bare X server has no window manager to do it, and the
// framework reads that property to tell whether its window is minimised.
void setXWindowIconic (void* nativeWindow, bool iconic);

// Gives the display's keyboard focus to a window of the process's own (a pixel at the screen's top
// left corner, made on first use), as a host or its window manager takes the focus from a
// plug-in's window: the window that had it gets a FocusOut.
void focusOtherXWindow();

// A stand-in for a host's top-level window, made through the test's own X connection: a window at
// a place on the screen with a 1x1 focus window inside it, as a host's toolkit (GTK) has, in which
// a plug-in's window is embedded as a child (its X window id as the framework's parent window).
class StandInHostWindow final
{
public:
    StandInHostWindow (int screenX, int screenY, int width, int height);
    ~StandInHostWindow();

    void* getNativeHandle() const;

    // The host's toolkit asks for the X focus for its focus window, as it does in answer to the
    // window manager's "take focus" for a click, stamped with the X server's time now: not older
    // than the last change of the focus, so the server grants it even when the plug-in's own
    // request for the same click came in the same millisecond.
    void takeFocus();

    // Whether the host's focus window has the X focus.
    bool hasFocus() const;

    StandInHostWindow (const StandInHostWindow&) = delete;
    StandInHostWindow& operator= (const StandInHostWindow&) = delete;

private:
    unsigned long window = 0;
    unsigned long focusWindow = 0;
};

// The stamp for the next input event sent through the X server, as the server stamps real input:
// in its own clock (the monotonic clock's milliseconds) and later than every stamp before it, so
// no two events share a millisecond however fast they are sent (the framework takes a key's
// release and press with one stamp for the key repeating).
unsigned long nextXInputTime();

// Sends the window (an X window id) what the X server sends it for a click of a mouse button (1
// left, 3 right) at a position in it: a press, then a release, each stamped with nextXInputTime.
// The framework's own handling of X input runs, which asks for its window's focus on every press,
// as it does for a user's click.
void sendXClick (void* nativeWindow, int x, int y, int button);
// The same click with its press and release stamped `time`, as a program that injects input in
// one batch stamps every event of it.
void sendXClickAt (void* nativeWindow, int x, int y, int button, unsigned long time);

// Sends the window (an X window id) a click as sendXClick does, but through the framework's own
// connection, then waits for the X server's reply to a request, as the framework's pointer polls
// and focus queries do: the click's events come back while Xlib waits and stay in its queue, and
// the connection has nothing new to read. Message thread.
void queueXClickInFrameworkConnection (void* nativeWindow, int x, int y, int button);

// How many requests the framework's connection has sent so far: every request counts, those that
// wait for the X server's reply among them. 0 without a connection.
unsigned long frameworkXRequestCount();

// Sends the window (an X window id) what the X server sends it for a key struck while it has the
// keyboard focus: a press and a release of the key that types `keysym` (an X keysym: a Latin-1
// character's code, or XK_Tab and the like). Shift goes down before and up after it when `shift`
// is set or the keysym needs it (capitals). The framework's own key handling runs: its key
// codes, its modifier keys, and what it does with a key that no component used (Tab moves the
// keyboard focus). Each event is stamped with nextXInputTime. False when the keyboard has no key
// for the keysym.
bool sendXKey (void* nativeWindow, unsigned long keysym, bool shift);

// A round trip on the framework's own connection: afterwards Xlib's queue holds every event the X
// server had sent it before, however late the server got round to writing them. Message thread.
void readFrameworkXEvents();

// The pixels the X server shows for a window (its children's included) as 0xAARRGGBB, row by row;
// empty when the window cannot be read (unmapped, or no display). The window must be on screen
// and not covered by another.
std::vector<unsigned int> readXWindowPixels (void* nativeWindow, int width, int height);

// The sizes (width, height) the X server has for the windows two levels below a window (an X
// window id): for a host's window around a plug-in's view, the plug-in's own windows inside the
// framework's embedding window. Empty without a display.
std::vector<std::pair<int, int>> xGrandchildWindowSizes (void* nativeWindow);
} // namespace testsupport
