/*
 * Declares the filter pad's container, which passes frequency, resonance and title to its generic
 * base.
 */
#include "widgets/filter/FilterContainer.h"

FilterContainer::FilterContainer (Parameter* frequency, Parameter* resonance, std::string titleToShow)
    : XYControlContainer<FilterView> (frequency, resonance, std::move (titleToShow))
{
}

FilterContainer::~FilterContainer() = default;
