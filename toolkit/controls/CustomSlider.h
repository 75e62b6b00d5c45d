#pragma once

#include "toolkit/controls/IgnoresRightPresses.h"

#include <JuceHeader.h>

// The toolkit's slider: only presses without the right button move it.
class CustomSlider final : public IgnoresRightPresses<juce::Slider>
{
public:
    CustomSlider() = default;
    ~CustomSlider() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSlider)
};
