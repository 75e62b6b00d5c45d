#pragma once

#include "toolkit/style/UIColours.h"

#include <JuceHeader.h>

class Parameter;

// Base of the control look-and-feels: the owning control's accent colour, its parameter (for
// value texts) and its inactive state. Owners write the members directly; every paint reads them.
class CommonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CommonLookAndFeel();
    ~CommonLookAndFeel() override;

    juce::Colour colour = UIColours::blue;
    Parameter* parameter = nullptr;  // not owned
    bool inactive = false;           // draw the accent with alpha 0x66

    // The accent as this look-and-feel draws it.
    juce::Colour getAccent() const noexcept { return UIColours::accent (colour, inactive); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommonLookAndFeel)
};
