#include "support/WindowHarness.h"

#include "support/XDisplay.h"
#include "toolkit/platform/WindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

// The keysyms alone: Xlib's own headers stay in XDisplay.cpp.
#include <X11/keysym.h>

namespace testsupport
{
// Installed as the watched component's cached image: the framework tells it about every repaint
// that reaches the component (its own and its children's) and asks it to paint, which it passes
// straight on to the component's normal painting.
class WindowHarness::RepaintProbe final : public juce::CachedComponentImage
{
public:
    explicit RepaintProbe (juce::Component& c) : component (c) {}

    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); }
    bool invalidateAll() override
    {
        ++repaints;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++repaints;
        return true;
    }
    void releaseResources() override {}

    int repaints = 0;

private:
    juce::Component& component;
};

namespace
{
// The framework counts presses this close together at one place as a double click.
constexpr int doubleClickGapMs = 100;
// Separate clicks: longer apart than any double-click timeout.
constexpr int separateClickGapMs = 1000;
constexpr int eventStepMs = 5;

// Where the window sits on the screen: room for events a little outside it on every side.
const juce::Point<int> windowPosition { 100, 100 };

bool harnessExists = false;

// The time of the last event sent, one clock for every harness of the process. Event times only
// move forward, as the X server's do: a window shown in the same millisecond as the one before it
// does not repeat that window's times.
juce::int64 eventTime = 0;
} // namespace

WindowHarness::WindowHarness (juce::Component& contentToShow, int windowStyleFlags, void* hostWindow)
    : content (contentToShow)
{
    if (! hasXDisplay())
    {
        const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
        throw std::runtime_error (display.isEmpty()
                                      ? "no X display: window tests need one (run them under xvfb-run)"
                                      : ("could not connect to the X display " + display).toStdString());
    }
    if (harnessExists)
        throw std::logic_error ("one WindowHarness at a time");
    jassert (content.getParentComponent() == nullptr);

    // First: it throws when the lock cannot be held.
    takeXPointer();
    harnessExists = true;
    eventTime = std::max (eventTime, juce::Time::currentTimeMillis());

    if (content.getWidth() <= 0 || content.getHeight() <= 0)
        content.setSize (200, 100);

    window = std::make_unique<juce::Component>();
    window->addAndMakeVisible (content);
    content.setTopLeftPosition (0, 0);
    window->setBounds (juce::Rectangle<int> (content.getWidth(), content.getHeight())
                           .withPosition (hostWindow != nullptr ? juce::Point<int>() : windowPosition));
    window->addToDesktop (windowStyleFlags, hostWindow);
    window->setVisible (true);

    auto* peer = window->getPeer();
    if (peer == nullptr)
    {
        window->removeChildComponent (&content);
        giveBackXPointer();
        harnessExists = false;
        throw std::runtime_error ("the framework made no window for the component");
    }
    makeWindowInputTransparent (peer->getNativeHandle());

    // Start with the pointer outside the window.
    warpXPointer (windowPosition.x - 20, windowPosition.y - 20);
}

WindowHarness::~WindowHarness()
{
    if (buttonsDown.isAnyMouseButtonDown())
        release (lastPosition);

    for (auto& watch : watches)
        if (auto* c = watch.component.getComponent())
            c->setCachedComponentImage (nullptr);

    juce::ModifierKeys::currentModifiers = {};
    window->removeFromDesktop();
    window->removeChildComponent (&content);

    giveBackXPointer();
    harnessExists = false;
}

juce::Point<int> WindowHarness::getScreenPosition()
{
    return windowPosition;
}

juce::ComponentPeer& WindowHarness::getPeer() const
{
    return *window->getPeer();
}

juce::int64 WindowHarness::nextTime (int stepMs)
{
    eventTime += stepMs;
    return eventTime;
}

void WindowHarness::pointTo (juce::Point<float> position)
{
    const auto onScreen = (position + windowPosition.toFloat()).roundToInt();
    warpXPointer (onScreen.x, onScreen.y);
    lastPosition = position;
}

void WindowHarness::send (juce::Point<float> position, juce::ModifierKeys mods)
{
    // As the platform layer does: the pointer and the global modifier state first, then the event.
    pointTo (position);
    juce::ModifierKeys::currentModifiers = mods;
    getPeer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                eventTime);
}

void WindowHarness::moveTo (juce::Point<float> position)
{
    jassert (! buttonsDown.isAnyMouseButtonDown());  // moving with a button held is dragTo
    nextTime (eventStepMs);
    send (position, keyboardModifiers);
}

void WindowHarness::press (juce::Point<float> position, juce::ModifierKeys buttons)
{
    if (position != lastPosition)
        moveTo (position);

    buttonsDown = buttons.withOnlyMouseButtons();
    nextTime (separateClickGapMs);
    send (position, keyboardModifiers.withFlags (buttonsDown.getRawFlags()));
}

void WindowHarness::dragTo (juce::Point<float> position)
{
    jassert (buttonsDown.isAnyMouseButtonDown());
    nextTime (eventStepMs);
    send (position, keyboardModifiers.withFlags (buttonsDown.getRawFlags()));
}

void WindowHarness::release (juce::Point<float> position)
{
    if (position != lastPosition)
        dragTo (position);

    buttonsDown = {};
    nextTime (eventStepMs);
    send (position, keyboardModifiers);
}

void WindowHarness::click (juce::Point<float> position, juce::ModifierKeys buttons)
{
    press (position, buttons);
    release (position);
}

void WindowHarness::rightClick (juce::Point<float> position)
{
    click (position, juce::ModifierKeys::rightButtonModifier);
}

void WindowHarness::doubleClick (juce::Point<float> position)
{
    click (position);

    buttonsDown = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    nextTime (doubleClickGapMs);
    send (position, keyboardModifiers.withFlags (buttonsDown.getRawFlags()));
    release (position);
}

void WindowHarness::drag (juce::Point<float> from, juce::Point<float> to, int steps)
{
    press (from);
    for (int i = 1; i <= steps; ++i)
        dragTo (from + (to - from) * (static_cast<float> (i) / static_cast<float> (steps)));
    release (to);
}

void WindowHarness::wheel (juce::Point<float> position, float deltaY, float deltaX)
{
    juce::MouseWheelDetails details;
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;

    pointTo (position);
    juce::ModifierKeys::currentModifiers = keyboardModifiers.withFlags (buttonsDown.getRawFlags());
    getPeer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, nextTime (eventStepMs), details);
}

void WindowHarness::setModifierKeys (juce::ModifierKeys modifiers)
{
    keyboardModifiers = modifiers.withoutMouseButtons();
}

bool WindowHarness::pressKey (juce::Component& target, const juce::KeyPress& key)
{
    jassert (&target == &content || content.isParentOf (&target));

    juce::ModifierKeys::currentModifiers = keyboardModifiers.withFlags (buttonsDown.getRawFlags());

    bool used = false;
    for (juce::Component::SafePointer<juce::Component> c (&target); c != nullptr && ! used;
         c = c->getParentComponent())
    {
        used = c->keyPressed (key);
        if (c == nullptr)  // deleted by its own key handling
            break;
    }

    dispatchPendingMessages();
    return used;
}

void WindowHarness::type (juce::Component& target, const juce::String& text)
{
    for (auto character : text)
        pressKey (target, juce::KeyPress (static_cast<int> (character), keyboardModifiers, character));
}

bool WindowHarness::takeKeyboardFocus()
{
    window->setWantsKeyboardFocus (true);
    window->grabKeyboardFocus();
    dispatchPendingMessages();
    const bool focused = getPeer().isFocused();
    // The window's own focus event, read while the server answered, is handled now: it would
    // otherwise arrive in the middle of what the test does next (an open editor's pump hands it
    // on within 20 ms) and take the focus back to the window.
    deliverXEvents();
    return focused;
}

void WindowHarness::deliverXEvents()
{
    // Every event the server has sent so far, read with a round trip, then handled by the
    // framework's own handler for its connection: none is left to arrive after a fixed wait.
    readFrameworkXEvents();
    windowSystem::handleQueuedEvents();
    // Then the messages they posted.
    dispatchPendingMessages();
}

void WindowHarness::giveKeyboardFocusAway()
{
    focusOtherXWindow();
    deliverXEvents();
}

void WindowHarness::clickThroughX (juce::Point<int> position, int button)
{
    pointTo (position.toFloat());
    sendXClick (getPeer().getNativeHandle(), position.x, position.y, button);
    deliverXEvents();
}

void WindowHarness::clickThroughXAt (juce::Point<int> position, int button, unsigned long xTime)
{
    pointTo (position.toFloat());
    sendXClickAt (getPeer().getNativeHandle(), position.x, position.y, button, xTime);
    deliverXEvents();
}

void WindowHarness::pressKeyThroughX (const juce::KeyPress& key)
{
    unsigned long keysym = 0;
    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::tabKey)
        keysym = XK_Tab;
    else if (code == juce::KeyPress::returnKey)
        keysym = XK_Return;
    else if (code == juce::KeyPress::escapeKey)
        keysym = XK_Escape;
    else if (code == juce::KeyPress::backspaceKey)
        keysym = XK_BackSpace;
    else if (code == juce::KeyPress::deleteKey)
        keysym = XK_Delete;
    else if (const auto c = key.getTextCharacter(); c >= ' ' && c <= 0xff)
        keysym = static_cast<unsigned long> (c);  // a Latin-1 character's keysym is its code

    ASSERT_NE (keysym, 0ul) << "no X key for " << key.getTextDescription();
    ASSERT_TRUE (sendXKey (getPeer().getNativeHandle(), keysym, key.getModifiers().isShiftDown()))
        << "the keyboard has no key for " << key.getTextDescription();
    deliverXEvents();
}

void WindowHarness::typeThroughX (const juce::String& text)
{
    for (auto character : text)
        pressKeyThroughX (juce::KeyPress (static_cast<int> (character), {}, character));
}

void WindowHarness::watchRepaints (juce::Component& component)
{
    jassert (&component == &content || content.isParentOf (&component));

    auto probe = std::make_unique<RepaintProbe> (component);
    watches.push_back ({ &component, probe.get() });
    component.setCachedComponentImage (probe.release());  // the component owns it (and repaints)
    watches.back().probe->repaints = 0;
}

int WindowHarness::getRepaintCount (const juce::Component& component) const
{
    for (const auto& watch : watches)
        if (watch.component.getComponent() == &component)
            return watch.probe->repaints;

    ADD_FAILURE() << "getRepaintCount: the component is not watched (call watchRepaints first)";
    return -1;
}

void WindowHarness::resetRepaintCounts()
{
    for (auto& watch : watches)
        if (watch.component != nullptr)
            watch.probe->repaints = 0;
}
} // namespace testsupport
