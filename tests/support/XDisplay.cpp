// Xlib's macros (None, Bool, Status...) clash with names elsewhere, and the framework declares its
// X classes only with Xlib's headers: this file alone includes them, without the precompiled
// header.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "support/XDisplay.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

namespace testsupport
{
namespace
{
::Display* keptDisplay = nullptr;  // never closed: it keeps the atoms alive
int pointerLock = -1;              // a lock file per display, held while this process uses the pointer
int pointerUsers = 0;

// The last stamp given to input sent through the X server, in the server's own clock: the
// monotonic clock's milliseconds.
std::atomic<std::uint64_t> lastInputTime { 0 };
} // namespace

unsigned long nextXInputTime()
{
    const auto now = static_cast<std::uint64_t> (std::chrono::duration_cast<std::chrono::milliseconds> (
                                                      std::chrono::steady_clock::now().time_since_epoch()).count());
    auto last = lastInputTime.load();
    std::uint64_t next = 0;
    do
        next = std::max (now, last + 1);
    while (! lastInputTime.compare_exchange_weak (last, next));
    // 32 bits on the wire, as the server's own stamps wrap.
    return static_cast<unsigned long> (next & 0xffffffffu);
}

bool prepareXDisplay()
{
    if (keptDisplay != nullptr)
        return true;

    keptDisplay = XOpenDisplay (nullptr);
    if (keptDisplay == nullptr)
        return false;

    const char* const atoms[] = { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS",
                                  "WM_STATE", "WM_CHANGE_STATE", "_NET_WM_PING" };
    for (const char* name : atoms)
        XInternAtom (keptDisplay, name, False);

    XSync (keptDisplay, False);
    return true;
}

bool hasXDisplay()
{
    return keptDisplay != nullptr;
}

std::string xPointerLockFile()
{
    // Every process on the display must find the same file: the system's temporary folder (the
    // tests give each process a home folder of its own).
    const char* folder = std::getenv ("TMPDIR");
    std::string name = std::string (folder != nullptr && *folder != 0 ? folder : P_tmpdir) + "/quillaro-tests-pointer";
    if (keptDisplay != nullptr)
        for (const char* c = DisplayString (keptDisplay); *c != 0; ++c)
            name += (*c == '/' || *c == ':') ? '_' : *c;
    return name;
}

namespace
{
[[noreturn]] void failToLock (const std::string& what, const std::string& name, int error)
{
    throw std::runtime_error ("cannot " + what + " " + name + ", the lock that keeps the window tests of processes on "
                              + "one display apart: " + std::strerror (error));
}

// flock needs no more than a descriptor open for reading: the file serves every user who may read
// it, whoever made it (root, say, with 0644). An existing file is opened without O_CREAT: in a
// sticky folder the system may refuse that on another user's file, even to root. A new one is made
// readable by all whatever the umask. O_NONBLOCK: a FIFO at the name would block the open.
int openLockFile (const std::string& name)
{
    for (;;)
    {
        const int existing = open (name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (existing >= 0)
            return existing;
        if (errno == EINTR)
            continue;
        if (errno != ENOENT)
            failToLock ("open", name, errno);

        const int made = open (name.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0644);
        if (made >= 0)
        {
            if (fchmod (made, 0644) != 0)
            {
                const int error = errno;
                close (made);
                failToLock ("make", name, error);
            }
            return made;
        }
        // EEXIST: another process made it meanwhile, and the next round opens that one.
        if (errno != EEXIST && errno != EINTR)
            failToLock ("make", name, errno);
    }
}
} // namespace

void takeXPointer()
{
    if (pointerUsers > 0)
    {
        ++pointerUsers;
        return;
    }

    // Closing the file (or the process ending) releases the lock.
    const auto name = xPointerLockFile();
    const int lock = openLockFile (name);
    while (flock (lock, LOCK_EX) != 0)
    {
        if (errno == EINTR)
            continue;
        const int error = errno;
        close (lock);
        failToLock ("lock", name, error);
    }
    pointerLock = lock;
    pointerUsers = 1;
}

void giveBackXPointer()
{
    if (pointerUsers == 0 || --pointerUsers > 0)
        return;

    close (pointerLock);
    pointerLock = -1;
}

void warpXPointer (int screenX, int screenY)
{
    XWarpPointer (keptDisplay, 0, DefaultRootWindow (keptDisplay), 0, 0, 0, 0, screenX, screenY);
    XSync (keptDisplay, False);
}

void makeWindowInputTransparent (void* nativeWindow)
{
    XShapeCombineRectangles (keptDisplay, reinterpret_cast<::Window> (nativeWindow), ShapeInput, 0, 0, nullptr, 0,
                             ShapeSet, Unsorted);
    XSync (keptDisplay, False);
}

void setXWindowIconic (void* nativeWindow, bool iconic)
{
    if (keptDisplay == nullptr)
        return;

    // The ICCCM's WM_STATE: the state, then the icon window (none).
    const ::Atom state = XInternAtom (keptDisplay, "WM_STATE", False);
    const long data[2] = { iconic ? IconicState : NormalState, 0 };
    XChangeProperty (keptDisplay, reinterpret_cast<::Window> (nativeWindow), state, state, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (data), 2);
    XSync (keptDisplay, False);
}

void focusOtherXWindow()
{
    if (keptDisplay == nullptr)
        return;

    static ::Window other = 0;
    if (other == 0)
    {
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True;
        const ::Window root = DefaultRootWindow (keptDisplay);
        other = XCreateWindow (keptDisplay, root, 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect, &attributes);
        XMapWindow (keptDisplay, other);
        XSync (keptDisplay, False);
    }
    XSetInputFocus (keptDisplay, other, RevertToParent, CurrentTime);
    XSync (keptDisplay, False);
}

StandInHostWindow::StandInHostWindow (int screenX, int screenY, int width, int height)
{
    if (keptDisplay == nullptr)
        return;

    // Mapped on top at a place the other processes' window tests use too: only while they keep out.
    takeXPointer();

    // Override-redirect: placed where asked even under a window manager.
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel (keptDisplay, DefaultScreen (keptDisplay));
    attributes.event_mask = PropertyChangeMask;
    window = XCreateWindow (keptDisplay, DefaultRootWindow (keptDisplay), screenX, screenY, static_cast<unsigned int> (width),
                            static_cast<unsigned int> (height), 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    // GTK's focus window: 1x1 at -1, -1, out of sight.
    focusWindow = XCreateSimpleWindow (keptDisplay, window, -1, -1, 1, 1, 0, 0, 0);
    XMapWindow (keptDisplay, focusWindow);
    XMapRaised (keptDisplay, window);
    XSync (keptDisplay, False);
}

StandInHostWindow::~StandInHostWindow()
{
    if (keptDisplay == nullptr || window == 0)
        return;

    XDestroyWindow (keptDisplay, window);
    XSync (keptDisplay, False);
    giveBackXPointer();
}

void* StandInHostWindow::getNativeHandle() const
{
    return reinterpret_cast<void*> (window);
}

void StandInHostWindow::takeFocus()
{
    if (keptDisplay == nullptr || window == 0)
        return;

    // The server's time now: the time of a property change made now.
    const ::Atom atom = XInternAtom (keptDisplay, "QUILLARO_TEST_TIME", False);
    XChangeProperty (keptDisplay, window, atom, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
    XEvent event {};
    XWindowEvent (keptDisplay, window, PropertyChangeMask, &event);

    XSetInputFocus (keptDisplay, focusWindow, RevertToParent, event.xproperty.time);
    XSync (keptDisplay, False);
}

bool StandInHostWindow::hasFocus() const
{
    if (keptDisplay == nullptr || window == 0)
        return false;

    ::Window focus = 0;
    int revertTo = 0;
    XGetInputFocus (keptDisplay, &focus, &revertTo);
    return focus == focusWindow;
}

namespace
{
// A press and a release as the X server sends them for a click, sent to the window through the
// connection given, stamped with the times given.
void sendClickEvents (::Display* display, ::Window window, int x, int y, int button, ::Time pressTime,
                      ::Time releaseTime)
{
    const ::Window root = DefaultRootWindow (display);
    ::Window child = 0;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates (display, window, root, x, y, &rootX, &rootY, &child);

    const unsigned int buttonMask = button == 3 ? Button3Mask : button == 2 ? Button2Mask : Button1Mask;
    for (const bool press : { true, false })
    {
        XEvent event {};
        auto& b = event.xbutton;
        b.type = press ? ButtonPress : ButtonRelease;
        b.display = display;
        b.window = window;
        b.root = root;
        b.time = press ? pressTime : releaseTime;
        b.x = x;
        b.y = y;
        b.x_root = rootX;
        b.y_root = rootY;
        b.state = press ? 0 : buttonMask;
        b.button = static_cast<unsigned int> (button);
        b.same_screen = True;
        XSendEvent (display, window, True, press ? ButtonPressMask : ButtonReleaseMask, &event);
    }
}

::Display* frameworkDisplay()
{
    auto* windows = juce::XWindowSystem::getInstanceWithoutCreating();
    return windows != nullptr ? windows->getDisplay() : nullptr;
}
} // namespace

void sendXClick (void* nativeWindow, int x, int y, int button)
{
    if (keptDisplay == nullptr)
        return;

    const auto pressTime = nextXInputTime();
    sendClickEvents (keptDisplay, reinterpret_cast<::Window> (nativeWindow), x, y, button, pressTime, nextXInputTime());
    XSync (keptDisplay, False);
}

void sendXClickAt (void* nativeWindow, int x, int y, int button, unsigned long time)
{
    if (keptDisplay == nullptr)
        return;

    sendClickEvents (keptDisplay, reinterpret_cast<::Window> (nativeWindow), x, y, button, time, time);
    XSync (keptDisplay, False);
}

void queueXClickInFrameworkConnection (void* nativeWindow, int x, int y, int button)
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return;

    const juce::XWindowSystemUtilities::ScopedXLock xLock;
    const auto pressTime = nextXInputTime();
    sendClickEvents (display, reinterpret_cast<::Window> (nativeWindow), x, y, button, pressTime, nextXInputTime());
    // The events come back ahead of the reply, so Xlib reads them into its queue while it waits.
    XSync (display, False);
}

unsigned long frameworkXRequestCount()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return 0;

    const juce::XWindowSystemUtilities::ScopedXLock xLock;
    return XNextRequest (display) - 1;
}

bool sendXKey (void* nativeWindow, unsigned long keysym, bool shift)
{
    if (keptDisplay == nullptr)
        return false;

    const ::KeyCode keycode = XKeysymToKeycode (keptDisplay, keysym);
    const ::KeyCode shiftKeycode = XKeysymToKeycode (keptDisplay, XK_Shift_L);
    if (keycode == 0 || shiftKeycode == 0)
        return false;
    // A keysym that is not the key's first (unshifted) one needs Shift.
    shift = shift || XkbKeycodeToKeysym (keptDisplay, keycode, 0, 0) != keysym;

    // Xlib's KeyPress, which the framework's header undefines (its own class has the name).
    constexpr int xKeyPress = 2;
    const auto window = reinterpret_cast<::Window> (nativeWindow);
    const auto send = [window] (bool press, ::KeyCode code, unsigned int state)
    {
        XEvent event {};
        auto& k = event.xkey;
        k.type = press ? xKeyPress : KeyRelease;
        k.display = keptDisplay;
        k.window = window;
        k.root = DefaultRootWindow (keptDisplay);
        k.time = nextXInputTime();
        k.state = state;
        k.keycode = code;
        k.same_screen = True;
        XSendEvent (keptDisplay, window, True, press ? KeyPressMask : KeyReleaseMask, &event);
    };

    // As the server reports them: a key's state holds the modifiers down before it.
    const unsigned int state = shift ? ShiftMask : 0;
    if (shift)
        send (true, shiftKeycode, 0);
    send (true, keycode, state);
    send (false, keycode, state);
    if (shift)
        send (false, shiftKeycode, ShiftMask);
    XSync (keptDisplay, False);
    return true;
}

void readFrameworkXEvents()
{
    auto* display = frameworkDisplay();
    if (display == nullptr)
        return;

    const juce::XWindowSystemUtilities::ScopedXLock xLock;
    XSync (display, False);
}

std::vector<unsigned int> readXWindowPixels (void* nativeWindow, int width, int height)
{
    std::vector<unsigned int> pixels;
    if (keptDisplay == nullptr || width <= 0 || height <= 0)
        return pixels;

    XSync (keptDisplay, False);
    XImage* image = XGetImage (keptDisplay, reinterpret_cast<::Window> (nativeWindow), 0, 0,
                               static_cast<unsigned int> (width), static_cast<unsigned int> (height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;

    pixels.reserve (static_cast<size_t> (width) * static_cast<size_t> (height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back (0xff000000u | static_cast<unsigned int> (XGetPixel (image, x, y) & 0xffffffu));
    XDestroyImage (image);
    return pixels;
}

namespace
{
std::vector<::Window> childrenOf (::Window window)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<::Window> result;
    if (XQueryTree (keptDisplay, window, &root, &parent, &children, &count) != 0 && children != nullptr)
        result.assign (children, children + count);
    if (children != nullptr)
        XFree (children);
    return result;
}
} // namespace

std::vector<std::pair<int, int>> xGrandchildWindowSizes (void* nativeWindow)
{
    std::vector<std::pair<int, int>> sizes;
    if (keptDisplay == nullptr)
        return sizes;

    for (auto child : childrenOf (reinterpret_cast<::Window> (nativeWindow)))
    {
        for (auto grandchild : childrenOf (child))
        {
            XWindowAttributes attributes;
            if (XGetWindowAttributes (keptDisplay, grandchild, &attributes) != 0)
                sizes.emplace_back (attributes.width, attributes.height);
        }
    }
    return sizes;
}
} // namespace testsupport
