/*
 * Answers whether a component could be seen by walking its parents' visibility. It reads the
 * window's minimised state only when that is marked stale or, for taskbar windows, once the
 * interval has passed.
 */
#include "toolkit/platform/OnScreenState.h"

OnScreenState::OnScreenState (juce::Component& componentToWatch)
    : juce::ComponentMovementWatcher (&componentToWatch), component (componentToWatch)
{
}

bool OnScreenState::isOnScreen()
{
    // This is cleared first, so askedWindowSystem reflects only this call.
    asked = false;
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return true;

    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;

    const auto now = juce::Time::getMillisecondCounter();
    const bool userCanMinimise = (peer->getStyleFlags() & juce::ComponentPeer::windowAppearsOnTaskbar) != 0;
    if (stale || (userCanMinimise && now - lastAskedMs >= recheckIntervalMs))
    {
        minimised = peer->isMinimised();
        stale = false;
        asked = true;
        lastAskedMs = now;
    }
    return ! minimised;
}
