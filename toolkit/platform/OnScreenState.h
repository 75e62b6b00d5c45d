#pragma once

#include <JuceHeader.h>

// Whether what a component draws could be seen: the component and every parent visible, and its
// window not minimised. An editor in no window at all (drawn into an image) counts as shown.
//
// The framework's isShowing asks the X server on every call whether the window is minimised: a
// request that waits for its reply, which leaves the input arriving meanwhile in Xlib's queue
// (QueuedEventsPump.h). Here the visibility comes from the components themselves and the
// minimised state is kept: read again when the framework reports a change (a new window, a
// change of visibility, which it also sends when it notices a window minimised), and, for a window
// a user minimises by hand (one on the taskbar, as the standalone app's), at most once every
// recheckIntervalMs, since the framework sends nothing on Linux when a window manager minimises
// it. A window inside another (a plug-in's view in its host's window) is never asked about. Message
// thread only.
class OnScreenState final : private juce::ComponentMovementWatcher
{
public:
    static constexpr juce::uint32 recheckIntervalMs = 1000;

    explicit OnScreenState (juce::Component& component);

    bool isOnScreen();
    // Whether the last isOnScreen asked the window system.
    bool askedWindowSystem() const noexcept { return asked; }

private:
    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override { stale = true; }
    void componentVisibilityChanged() override { stale = true; }

    juce::Component& component;
    bool stale = true;
    bool minimised = false;
    bool asked = false;
    juce::uint32 lastAskedMs = 0;
};
