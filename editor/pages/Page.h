#pragma once

#include "editor/design/LayoutRecords.h"

#include <JuceHeader.h>

#include <string>
#include <vector>

// One screen of the editor's content area: sections in rows, sized by relative units. The
// design that made the sections owns them; the page only places them.
class Page : public juce::Component
{
public:
    // Entries without a section are kept for the layout but add no child.
    Page (std::vector<PageEntry> entries, std::string name);
    ~Page() override;

    void resized() override;

    std::vector<PageEntry> entries;
    std::string name;              // the page selector's tab text
    float totalWidthUnits = 0.0f;  // the widest row's sum of width units
    float totalHeightUnits = 0.0f; // the sum of the rows' heights

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Page)
};
