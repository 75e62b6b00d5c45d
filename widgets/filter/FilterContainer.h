#pragma once

#include "widgets/filter/FilterView.h"
#include "widgets/xy/XYControlContainer.h"

#include <string>

// The filter-response pad: the cut-off frequency (the control's own parameter) across, the
// resonance (the first extra parameter) upwards.
class FilterContainer final : public XYControlContainer<FilterView>
{
public:
    FilterContainer (Parameter* frequency, Parameter* resonance, std::string title);
    ~FilterContainer() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterContainer)
};
