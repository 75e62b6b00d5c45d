#pragma once

#include "support/MessageLoop.h"

#include <JuceHeader.h>

#include <memory>
#include <vector>

namespace testsupport
{
// Puts a component into a real window on the desktop and drives it with mouse input through the
// framework's own dispatch (juce::ComponentPeer::handleMouseEvent / handleMouseWheel): mouse
// listeners, hover, isMouseOver, child routing, drags and multiple clicks behave as they do for a
// user. Positions are in the content component's coordinates. Event times move forward from one
// event to the next, across windows too, with presses a second apart (never a double click
// unless asked for).
//
// Some of the framework asks the X server where the pointer is (Component::isMouseOver, a
// button's state after a release), so the harness moves the real pointer along with every event.
// Test processes sharing one display take turns: a harness waits until no other process has one.
// The window itself takes no real pointer events (an empty input shape): only what the test sends
// reaches it. One harness at a time per process.
//
// Needs an X display (run under xvfb-run): without one the constructor throws, failing the test.
class WindowHarness final
{
public:
    // The content keeps its size; a content without one is given 200 x 100. It must have no parent
    // and must outlive the harness (declare the harness after it). The window has the framework's
    // style flags given (juce::ComponentPeer::StyleFlags; windowAppearsOnTaskbar for a main
    // window as the standalone app's). Given a host's window (an X window id), the window is
    // embedded in it at its top left, as a host holds a plug-in's view: the host's window must then
    // sit at getScreenPosition().
    explicit WindowHarness (juce::Component& content, int windowStyleFlags = 0, void* hostWindow = nullptr);
    ~WindowHarness();

    // Where the window's top left corner is on the screen.
    static juce::Point<int> getScreenPosition();

    juce::ComponentPeer& getPeer() const;

    // The pointer moves there with no button held (hover).
    void moveTo (juce::Point<float> position);
    // Moves there, then presses `buttons` (left by default). Modifier keys held with
    // setModifierKeys stay held.
    void press (juce::Point<float> position, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier);
    // Moves with the pressed buttons held.
    void dragTo (juce::Point<float> position);
    void release (juce::Point<float> position);

    void click (juce::Point<float> position, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier);
    void rightClick (juce::Point<float> position);
    void doubleClick (juce::Point<float> position);
    // Press at `from`, move in `steps` equal steps to `to`, release there.
    void drag (juce::Point<float> from, juce::Point<float> to, int steps = 8);
    // One notch of a mouse wheel is about 0.15 in the framework's units.
    void wheel (juce::Point<float> position, float deltaY, float deltaX = 0.0f);

    // Keyboard modifiers (shift, ctrl, alt) held during the following mouse events and keys.
    void setModifierKeys (juce::ModifierKeys keyboardModifiers);

    // Keys. The X keyboard focus is shared by every test process on the display, so keys do not
    // go through it: they go to `target` (inside the content) as the framework hands a key press
    // to the focused component: the target first, then its parents, until one uses it (key
    // listeners are not consulted). Pending messages are then dispatched, as the event loop does
    // between a user's keystrokes (text editors report changes and Return through messages).
    // True when some component used the key.
    bool pressKey (juce::Component& target, const juce::KeyPress& key);
    // One key press per character, with the held modifiers.
    void type (juce::Component& target, const juce::String& text);

    // Gives the window the display's keyboard focus, so that the framework's own focus changes
    // (grabKeyboardFocus, toFront (true)) take effect, for tests of where the focus goes. Harness
    // windows of all processes take turns, so no other test window competes for it meanwhile.
    // The focus event the window gets is delivered before it returns. True when the window has it.
    bool takeKeyboardFocus();

    // Input through the X server, for tests of where the keyboard focus goes when a host's window
    // system moves it: the framework's own handling of X events runs, focus requests and all.
    // Delivers every X event the server has sent the framework so far, as the event loop does once
    // the next one arrives (the framework reads them only when its connection has something new),
    // then the messages they post. Events that come of what the framework asked of the server
    // meanwhile (the focus it asked for) are delivered by the next call. No fixed wait.
    void deliverXEvents();
    // Another window takes the display's keyboard focus, as a host's does; its events delivered.
    void giveKeyboardFocusAway();
    // A click of a mouse button (1 left, 3 right) at a position in the content, sent to the window
    // through the X server; its events, and the focus changes they bring, delivered.
    void clickThroughX (juce::Point<int> position, int button = 1);
    // The same click with its press and release stamped `xTime` (see nextXInputTime), as a program
    // that injects input in one batch stamps it: several clicks may share one time.
    void clickThroughXAt (juce::Point<int> position, int button, unsigned long xTime);
    // A key struck as a user strikes it, sent to the window through the X server and delivered: the
    // framework hands it to the focused component and its parents, and moves the keyboard focus
    // on a Tab that none of them used. Tab, Return, Escape, Backspace, Delete, or a character;
    // Shift is held where the key press has it or the character needs it. Pending messages are
    // dispatched after each key, as the event loop does between keystrokes.
    void pressKeyThroughX (const juce::KeyPress& key);
    // One key per character (Latin-1).
    void typeThroughX (const juce::String& text);

    // Counts, from now on, the repaints that reach a component: its own repaint() calls and those
    // of its children. The component must lie inside the content (the content itself included)
    // and must not be buffered to an image.
    void watchRepaints (juce::Component& component);
    int getRepaintCount (const juce::Component& component) const;
    void resetRepaintCounts();

private:
    class RepaintProbe;
    struct Watch
    {
        juce::Component::SafePointer<juce::Component> component;
        RepaintProbe* probe;
    };

    void send (juce::Point<float> position, juce::ModifierKeys mods);
    void pointTo (juce::Point<float> position);
    juce::int64 nextTime (int stepMs);

    juce::Component& content;
    std::unique_ptr<juce::Component> window;
    juce::ModifierKeys keyboardModifiers;
    juce::ModifierKeys buttonsDown;
    juce::Point<float> lastPosition { -1.0e6f, -1.0e6f };
    std::vector<Watch> watches;
};
} // namespace testsupport
