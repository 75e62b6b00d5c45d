#include "toolkit/controls/KeepsKeyboardFocus.h"

namespace keyboardFocus
{
namespace
{
// The component that took the focus last and has not lost it since (or asked for it and has not
// had it yet). Every window of the process shares the framework's one focused component.
juce::WeakReference<juce::Component> lastTaker;

bool shouldGetTheFocusBack (juce::Component* taker, const juce::Component& given)
{
    return taker != nullptr && taker != &given && taker->isShowing() && taker->getWantsKeyboardFocus()
           && taker->getPeer() == given.getPeer();
}
} // namespace

void noteGained (juce::Component& component, juce::Component::FocusChangeType cause)
{
    // A click is the user's choice; anything else that lands here while the last taker never
    // lost the focus is the window handing back the one it had before.
    if (cause != juce::Component::focusChangedByMouseClick && shouldGetTheFocusBack (lastTaker.get(), component))
    {
        lastTaker->grabKeyboardFocus();
        return;
    }
    lastTaker = &component;
}

void holderGained (juce::Component& holder)
{
    if (shouldGetTheFocusBack (lastTaker.get(), holder))
        lastTaker->grabKeyboardFocus();
}

void noteLost (juce::Component& component)
{
    if (lastTaker.get() == &component)
        lastTaker = nullptr;
}

void request (juce::Component& component)
{
    if (! component.isShowing())
        return;

    lastTaker = &component;
    // The framework asks the window for the focus first and gives none while the window has not
    // got it.
    if (! component.hasKeyboardFocus (false))
        component.grabKeyboardFocus();
}
} // namespace keyboardFocus
