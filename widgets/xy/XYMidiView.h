#pragma once

#include "widgets/xy/XYControlView.h"

// The latched pad: always drawn, a crosshair and a thumb instead of a tint, and the point stays
// where it was released.
class XYMidiView final : public XYControlView
{
public:
    XYMidiView();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYMidiView)
};
