/*
 * Builds the latched pad's control by passing x, y and the title to the container template.
 */
#include "widgets/xy/XYMidiContainer.h"

XYMidiContainer::XYMidiContainer (Parameter* x, Parameter* y, std::string titleToShow)
    : XYControlContainer<XYMidiView> (x, y, std::move (titleToShow))
{
}

XYMidiContainer::~XYMidiContainer() = default;
