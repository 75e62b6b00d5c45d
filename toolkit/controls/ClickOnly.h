#pragma once

#include <JuceHeader.h>

// A control used with the mouse alone never takes the keyboard focus, not even when clicked: keys
// then reach the one field that wants them (the value entry) or nothing, never a button that a
// stray Return would press. Its window's focus is left as it was.
inline void makeClickOnly (juce::Component& control)
{
    control.setWantsKeyboardFocus (false);
    control.setMouseClickGrabsKeyboardFocus (false);
}
