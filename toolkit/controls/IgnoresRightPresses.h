#pragma once

#include <JuceHeader.h>

// A framework control that a right-click leaves alone. A right-click on a control belongs to the
// container around it (the value-entry overlay), but the framework's slider starts a drag (or
// carries on with the previous one) and its buttons toggle on a press of any button: the whole
// right press (down, drags, up) is kept from the control's own handling. Mouse listeners, the
// container among them, still receive it.
template <typename ControlType>
class IgnoresRightPresses : public ControlType
{
public:
    using ControlType::ControlType;

    void mouseDown (const juce::MouseEvent& e) override
    {
        ignoringPress = e.mods.isRightButtonDown();
        if (! ignoringPress)
            ControlType::mouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! ignoringPress)
            ControlType::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! ignoringPress)
            ControlType::mouseUp (e);
        ignoringPress = false;
    }

private:
    bool ignoringPress = false;
};
