#pragma once

#include "toolkit/controls/IgnoresRightPresses.h"

#include <JuceHeader.h>

// The toolkit's toggle button: a right-click opens the value-entry overlay and never flips it.
class LeftClickToggleButton final : public IgnoresRightPresses<juce::ToggleButton>
{
public:
    LeftClickToggleButton() = default;
    ~LeftClickToggleButton() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftClickToggleButton)
};
