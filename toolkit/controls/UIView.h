#pragma once

#include "toolkit/style/UIColours.h"

#include <JuceHeader.h>

// Base of the drawing views that controls own. The owning control writes the two members; the
// view's paint reads them.
class UIView : public juce::Component
{
public:
    UIView() = default;
    ~UIView() override = default;

    bool inactive = false;
    juce::Colour colour = UIColours::blue;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UIView)
};
