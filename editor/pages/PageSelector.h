#pragma once

#include "editor/pages/PageSelectorDelegate.h"
#include "toolkit/looks/ButtonLookAndFeel.h"

#include <JuceHeader.h>

#include <memory>
#include <string>
#include <vector>

// The row of page tabs between the header and the pages: one toggle per page, equal widths,
// exactly one on (one radio group). A click reports the tab's index to the delegate.
class PageSelector final : public juce::Component
{
public:
    explicit PageSelector (PageSelectorDelegate* delegate);
    ~PageSelector() override;

    // Appends one tab per name (earlier tabs stay) and turns tab selectedIndex on, silently.
    void setPages (std::vector<std::string> pageNames, int selectedIndex);

    void resized() override;

    PageSelectorDelegate* delegate = nullptr;  // not owned; may be null
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    ButtonLookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageSelector)
};
