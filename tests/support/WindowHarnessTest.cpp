/*
 * Tests that WindowHarness delivers mouse, wheel and key input the way the framework delivers a
 * user's, and that it counts repaints. Recorder logs each mouse callback with its kind, target,
 * position, modifiers and time. Panel puts one Recorder inside its area as a child and attaches a
 * second as a listener to itself and all nested children, so a test can compare what the child
 * gets with what a parent's listener hears. KeyTarget logs every key it is handed and uses only
 * the codes it lists. Each test declares its components before the harness, so they outlive it.
 */
#include <gtest/gtest.h>

#include "support/WindowHarness.h"
#include "support/XDisplay.h"

#include <set>

namespace
{
using testsupport::WindowHarness;

// Records what the framework delivers to it and to its mouse listeners.
struct Recorder final : juce::Component
{
    // One logged callback; time is eventTime in milliseconds, so tests can check how far apart
    // successive presses are.
    struct Event
    {
        juce::String kind;
        // The event's eventComponent: for the nested listener it is the child the event is about,
        // not the listener, which the right-click test checks.
        juce::Component* target;
        juce::Point<int> position;  // in the receiving component's coordinates
        juce::ModifierKeys mods;
        juce::int64 time;
    };

    void record (const juce::String& kind, const juce::MouseEvent& e)
    {
        events.push_back ({ kind, e.eventComponent, e.getPosition(), e.mods, e.eventTime.toMilliseconds() });
    }

    void mouseEnter (const juce::MouseEvent& e) override { record ("enter", e); }
    void mouseExit (const juce::MouseEvent& e) override { record ("exit", e); }
    void mouseDown (const juce::MouseEvent& e) override { record ("down", e); }
    void mouseDrag (const juce::MouseEvent& e) override
    {
        record ("drag", e);
        // The press point to the current point, rounded to whole pixels; the drag test compares it
        // with the length of a (130, 60) offset, about 143.
        lastDragDistance = e.getDistanceFromDragStart();
    }
    void mouseUp (const juce::MouseEvent& e) override
    {
        record ("up", e);
        wasDragged = e.mouseWasDraggedSinceMouseDown();
    }
    void mouseDoubleClick (const juce::MouseEvent& e) override { record ("double", e); }
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
    {
        record ("wheel", e);
        wheelDeltaY = wheel.deltaY;
    }

    // Only the kinds, in the order they arrived, so a test can compare a whole sequence at once.
    std::vector<juce::String> kinds() const
    {
        std::vector<juce::String> k;
        for (const auto& e : events)
            k.push_back (e.kind);
        return k;
    }

    std::vector<Event> events;
    int lastDragDistance = 0;
    bool wasDragged = false;
    float wheelDeltaY = 0.0f;
};

// A parent listening to all its nested children, the way a control's container does.
struct Panel final : juce::Component
{
    // The child spans (50, 20) to (150, 80) in the panel: a panel point (70, 30) is (20, 10) in
    // the child; `true` makes the listener hear the events of every nested child too.
    Panel()
    {
        addAndMakeVisible (child);
        child.setBounds (50, 20, 100, 60);
        addMouseListener (&listener, true);
        setSize (200, 100);
    }
    // The base Component's destructor runs after the members are destroyed, so the listener is
    // detached while it still exists.
    ~Panel() override { removeMouseListener (&listener); }

    Recorder child;
    Recorder listener;
};

TEST (WindowHarness, ARightClickReachesTheChildUnderThePointerAndTheParentsListener)
{
    Panel panel;
    WindowHarness window (panel);

    // Inside the child, and the pointer stays there, so the child logs enter, down and up but no
    // exit.
    window.rightClick ({ 70, 30 });

    const std::vector<juce::String> expected { "enter", "down", "up" };
    EXPECT_EQ (panel.child.kinds(), expected);
    ASSERT_EQ (panel.child.events.size(), 3u);
    EXPECT_EQ (panel.child.events[1].position, juce::Point<int> (20, 10)) << "in the child's coordinates";
    EXPECT_TRUE (panel.child.events[1].mods.isRightButtonDown());
    EXPECT_FALSE (panel.child.events[1].mods.isLeftButtonDown());

    // The nested listener hears the same events, about the child.
    ASSERT_FALSE (panel.listener.events.empty());
    // Index 1 because the listener, like the child, first hears the enter.
    const auto& down = panel.listener.events[1];
    EXPECT_EQ (down.kind, "down");
    EXPECT_EQ (down.target, &panel.child);
    EXPECT_TRUE (down.mods.isRightButtonDown());
}

TEST (WindowHarness, ADragSendsDownDragsAndUpToTheComponentItStartedOn)
{
    Panel panel;
    WindowHarness window (panel);

    // It leaves the child: the drag still goes to the child, in its coordinates.
    window.drag ({ 60, 30 }, { 190, 90 }, 4);

    // Four steps from (60, 30) to (190, 90) drag through (92.5, 45), (125, 60), (157.5, 75) and
    // (190, 90); the end lies outside the child, so an exit follows the up.
    const std::vector<juce::String> expected { "enter", "down", "drag", "drag", "drag", "drag", "up", "exit" };
    EXPECT_EQ (panel.child.kinds(), expected);
    // The last drag, at (190, 90) in the panel, minus the child's origin (50, 20).
    EXPECT_EQ (panel.child.events[5].position, juce::Point<int> (140, 70));
    EXPECT_EQ (panel.child.lastDragDistance, juce::roundToInt (juce::Point<float> (130, 60).getDistanceFromOrigin()));
    EXPECT_TRUE (panel.child.wasDragged);
    EXPECT_TRUE (panel.child.events[2].mods.isLeftButtonDown());
}

TEST (WindowHarness, HoverReachesTheButtonsOverStateAndAClickItsHandler)
{
    juce::TextButton button ("GO");
    button.setSize (80, 30);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    WindowHarness window (button);

    // No event has been sent yet, so the button has not been hovered.
    EXPECT_FALSE (button.isOver());
    window.moveTo ({ 40, 15 });
    EXPECT_TRUE (button.isOver());
    EXPECT_FALSE (button.isDown());

    window.press ({ 40, 15 });
    EXPECT_TRUE (button.isDown());
    window.release ({ 40, 15 });
    EXPECT_EQ (clicks, 1);
    // Still over it after the release: the framework asks the X server where the pointer is, and
    // the harness moved the real pointer there.
    EXPECT_TRUE (button.isOver());

    // Past the button's 80-pixel width.
    window.moveTo ({ 100, 15 });
    EXPECT_FALSE (button.isOver());

    // Pressed inside, released outside: no click.
    window.press ({ 40, 15 });
    // Released outside the button's bounds, so onClick does not run.
    window.release ({ 100, 15 });
    EXPECT_EQ (clicks, 1);
}

TEST (WindowHarness, WheelAndDoubleClickReachTheComponentUnderThePointer)
{
    // How many entries of one kind the recorder logged.
    auto countOf = [] (const Recorder& r, const char* kind) {
        const auto kinds = r.kinds();
        return std::count (kinds.begin(), kinds.end(), juce::String (kind));
    };

    {
        Panel panel;
        WindowHarness window (panel);

        // One wheel notch in the framework's units.
        window.wheel ({ 100, 50 }, 0.15f);
        EXPECT_EQ (panel.child.kinds().back(), "wheel");
        EXPECT_FLOAT_EQ (panel.child.wheelDeltaY, 0.15f);

        window.doubleClick ({ 100, 50 });
        EXPECT_EQ (countOf (panel.child, "down"), 2);
        EXPECT_EQ (countOf (panel.child, "double"), 1);
    }

    // Two separate clicks are not a double click.
    Panel panel;
    WindowHarness window (panel);
    // The harness stamps separate presses a second apart, past the double-click timeout, so these
    // stay two single clicks.
    window.click ({ 100, 50 });
    window.click ({ 100, 50 });
    EXPECT_EQ (countOf (panel.child, "down"), 2);
    EXPECT_EQ (countOf (panel.child, "double"), 0);
}

// A window shown right after another goes on from that one's last event: were its clock to
// start again at the current millisecond, its press could repeat an earlier press's time, which
// no real press does.
TEST (WindowHarness, EventTimesMoveForwardFromOneWindowToTheNext)
{
    std::vector<juce::int64> presses;
    // Three windows in turn with 3, 1 and 1 right clicks, five presses in all; each harness is
    // destroyed before the next one is made.
    for (const int clicks : { 3, 1, 1 })
    {
        Panel panel;
        WindowHarness window (panel);
        for (int i = 0; i < clicks; ++i)
            window.rightClick ({ 100, 50 });
        for (const auto& e : panel.child.events)
            if (e.kind == "down")
                presses.push_back (e.time);
    }

    ASSERT_EQ (presses.size(), 5u);
    for (size_t i = 1; i < presses.size(); ++i)
        EXPECT_GT (presses[i] - presses[i - 1], juce::MouseEvent::getDoubleClickTimeout()) << "press " << i;
}

// Input sent through the X server as fast as it goes, all read before any is handled: every event
// still comes later than the one before, as the server stamps a user's input. A key's release and
// its next press in one millisecond would pass for the key repeating, and the release be lost.
TEST (WindowHarness, InputSentThroughXInOneBurstIsStampedLaterEachTime)
{
    // Uses every key; keyStateChanged with isKeyDown false counts the releases.
    struct KeyCounter final : juce::Component
    {
        bool keyPressed (const juce::KeyPress&) override
        {
            ++presses;
            return true;
        }
        bool keyStateChanged (bool isKeyDown) override
        {
            releases += isKeyDown ? 0 : 1;
            return true;
        }
        int presses = 0, releases = 0;
    };

    Panel panel;
    KeyCounter keys;
    keys.setWantsKeyboardFocus (true);
    keys.setBounds (0, 0, 40, 20);
    panel.addAndMakeVisible (keys);
    WindowHarness window (panel);
    // The window must hold the display's focus first, or grabKeyboardFocus does not take effect.
    ASSERT_TRUE (window.takeKeyboardFocus());
    keys.grabKeyboardFocus();

    constexpr int count = 20;
    // Input goes straight to the X window, not through the harness, so nothing is handled until
    // deliverXEvents reads the whole burst.
    auto* native = window.getPeer().getNativeHandle();
    for (int i = 0; i < count; ++i)
        testsupport::sendXClick (native, 100, 50, 1);
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE (testsupport::sendXKey (native, 'a', false));
    window.deliverXEvents();

    std::vector<juce::int64> times;
    for (const auto& e : panel.child.events)
        if (e.kind == "down" || e.kind == "up")
            times.push_back (e.time);
    ASSERT_EQ (times.size(), 2u * count);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GT (times[i], times[i - 1]) << "event " << i;

    EXPECT_EQ (keys.presses, count);
    // A release for every press: none was taken for the key repeating.
    EXPECT_EQ (keys.releases, count);
    panel.removeChildComponent (&keys);
}

TEST (WindowHarness, OnlyOneWindowAtATime)
{
    Panel first, second;
    WindowHarness window (first);
    // The first harness is still alive, so a second one in this process throws.
    EXPECT_THROW (WindowHarness another (second), std::logic_error);
}

TEST (WindowHarness, CountsTheRepaintsThatReachAComponent)
{
    Panel panel;
    juce::TextButton button ("GO");
    button.setBounds (0, 0, 40, 20);
    panel.addAndMakeVisible (button);
    WindowHarness window (panel);
    window.watchRepaints (panel.child);
    window.watchRepaints (button);

    EXPECT_EQ (window.getRepaintCount (panel.child), 0) << "nothing happened yet";

    // Each repaint() call counts once, whatever area it covers: two calls give 2.
    panel.child.repaint();
    panel.child.repaint (0, 0, 5, 5);
    EXPECT_EQ (window.getRepaintCount (panel.child), 2);
    EXPECT_EQ (window.getRepaintCount (button), 0);

    // The button repaints itself when the pointer enters it, not when the pointer moves elsewhere.
    window.resetRepaintCounts();
    // Inside the panel but outside both the button (0 to 40, 0 to 20) and the child (50 to 150, 20
    // to 80).
    window.moveTo ({ 100, 90 });
    EXPECT_EQ (window.getRepaintCount (button), 0);
    // Inside the button only, so the child gets no repaint.
    window.moveTo ({ 20, 10 });
    EXPECT_GE (window.getRepaintCount (button), 1);
    EXPECT_EQ (window.getRepaintCount (panel.child), 0);

    panel.removeChildComponent (&button);
}
} // namespace

namespace
{
// Logs the keys it is given; uses only those listed in `uses`.
struct KeyTarget final : juce::Component
{
    // Logs the key whatever it is, and reports it used only when its code is in `uses`.
    bool keyPressed (const juce::KeyPress& key) override
    {
        keys.push_back (key);
        return uses.count (key.getKeyCode()) > 0;
    }
    std::vector<juce::KeyPress> keys;
    std::set<int> uses;
};

TEST (WindowHarnessKeys, AKeyGoesToTheTargetThenUpItsParentsUntilOneUsesIt)
{
    // Keys go to the given target and up through its parents, not by position, so middle and inner
    // need no size.
    KeyTarget outer, middle, inner;
    outer.setSize (200, 100);
    outer.addAndMakeVisible (middle);
    middle.addAndMakeVisible (inner);
    middle.uses = { 'b' };
    outer.uses = { 'a', 'b' };
    WindowHarness window (outer);

    // 'a' passes inner and middle and is used by outer; 'b' stops at middle; 'c' is used by none,
    // so all three log it and pressKey returns false.
    EXPECT_TRUE (window.pressKey (inner, juce::KeyPress ('a')));
    EXPECT_TRUE (window.pressKey (inner, juce::KeyPress ('b')));
    EXPECT_FALSE (window.pressKey (inner, juce::KeyPress ('c')));

    EXPECT_EQ (inner.keys.size(), 3u);
    EXPECT_EQ (middle.keys.size(), 3u);
    ASSERT_EQ (outer.keys.size(), 2u) << "'b' stopped at the middle one";
    EXPECT_EQ (outer.keys[0], juce::KeyPress ('a'));
    EXPECT_EQ (outer.keys[1], juce::KeyPress ('c'));
}

TEST (WindowHarnessKeys, TypingDeliversEachCharacterWithTheHeldModifiersAndItsMessages)
{
    juce::TextEditor editor;
    editor.setSize (200, 30);
    std::vector<juce::String> changes;
    int returns = 0;
    editor.onTextChange = [&] { changes.push_back (editor.getText()); };
    editor.onReturnKey = [&] { ++returns; };
    WindowHarness window (editor);

    const juce::String eAcute (juce::CharPointer_UTF8 ("\xc3\xa9"));
    // One key press per character, each giving its own text change.
    window.type (editor, "ab");
    window.type (editor, eAcute);
    EXPECT_EQ (changes, (std::vector<juce::String> { "a", "ab", "ab" + eAcute })) << "one change per key, as typed";

    // The editor reports Return through a message, which pressKey dispatches before it returns.
    window.pressKey (editor, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (returns, 1) << "Return arrives as a message, dispatched before pressKey returns";

    KeyTarget target;
    target.setSize (10, 10);
    editor.addAndMakeVisible (target);
    // Stays held for the following keys, so the typed 'X' carries Shift.
    window.setModifierKeys (juce::ModifierKeys::shiftModifier);
    window.type (target, "X");
    ASSERT_EQ (target.keys.size(), 1u);
    EXPECT_TRUE (target.keys[0].getModifiers().isShiftDown());
    EXPECT_EQ (target.keys[0].getTextCharacter(), 'X');
    editor.removeChildComponent (&target);
}

TEST (WindowHarnessKeys, TheWindowCanTakeTheKeyboardFocusForFocusTests)
{
    // A plain component with no size of its own but the one set here.
    juce::Component panel;
    juce::TextButton button ("GO");
    panel.setSize (200, 100);
    button.setBounds (10, 10, 50, 20);
    panel.addAndMakeVisible (button);
    WindowHarness window (panel);

    ASSERT_TRUE (window.takeKeyboardFocus());
    button.grabKeyboardFocus();
    // false: the button itself must have the focus, not just one of its children.
    EXPECT_TRUE (button.hasKeyboardFocus (false));
    panel.removeChildComponent (&button);
}
} // namespace
