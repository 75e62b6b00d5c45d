#pragma once

#include <JuceHeader.h>

// The number of the mouse press being delivered now, for telling a press delivered again (to a
// component that listens to itself and its children) from a new one. The framework counts each
// press once, before it delivers it, so every delivery of one press reads the same number and no
// two presses share one, whatever their times and wherever their components were built. Read it
// in mouseDown, on the message thread.
inline int currentPressNumber() noexcept
{
    return juce::Desktop::getInstance().getMouseButtonClickCounter();
}
