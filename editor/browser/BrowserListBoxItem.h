#pragma once

#include <JuceHeader.h>

#include "engine/presets/Preset.h"

#include <memory>

// Told when the user clicks the star of a preset row.
class BrowserListBoxItemDelegate
{
public:
    virtual ~BrowserListBoxItemDelegate() = default;

    // The preset's favourite flag is already set.
    virtual void favouriteToggled (Preset* preset) = 0;
};

// The glyph at the left of a browser row: a star for a preset (filled for a favourite, and a
// toggle that flips it), a pack's symbol for a pack (not clickable). Draws only the glyph.
class BrowserItemButton final : public juce::ToggleButton
{
public:
    BrowserItemButton();
    ~BrowserItemButton() override;

    PresetEntry* entry = nullptr;  // shown; null draws nothing

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserItemButton)
};

// One row of a browser list: the glyph button and the entry's name. The row itself lets clicks
// pass to the list (which selects the row); only the glyph takes its own clicks.
class BrowserListBoxItem final : public juce::Component
{
public:
    explicit BrowserListBoxItem (BrowserListBoxItemDelegate* delegate);
    ~BrowserListBoxItem() override;

    // Shows entry (null: an empty row that paints nothing and whose glyph is hidden).
    void setEntry (PresetEntry* newEntry);

    // The glyph's click: a preset's favourite flag follows the button's toggle state.
    void itemButtonClicked (PresetEntry* clickedEntry, BrowserItemButton* clickedButton);

    void paint (juce::Graphics&) override;
    void resized() override;

    BrowserListBoxItemDelegate* delegate = nullptr;
    // The lock under which the presets' favourite flags change (the processor's preset-list
    // lock); none: flags change without one.
    juce::CriticalSection* presetLock = nullptr;
    PresetEntry* entry = nullptr;
    std::unique_ptr<BrowserItemButton> button;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserListBoxItem)
};
