/*
 * Declares the latched pad's control: the container template over XYMidiView, with only its own
 * constructor and destructor added.
 */
#pragma once

#include "widgets/xy/XYControlContainer.h"
#include "widgets/xy/XYMidiView.h"

// The latched pad's control.
class XYMidiContainer final : public XYControlContainer<XYMidiView>
{
public:
    XYMidiContainer (Parameter* x, Parameter* y, std::string titleToShow);
    ~XYMidiContainer() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYMidiContainer)
};
