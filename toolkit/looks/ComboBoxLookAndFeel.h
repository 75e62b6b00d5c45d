#pragma once

#include "toolkit/looks/CommonLookAndFeel.h"

#include <JuceHeader.h>

// Draws the popup menu of the drop-down list: a dark background tinted from the top with the
// control's colour, rows as coloured blocks (the item's own colour, else menuColour) with white
// centred text or an icon, and about 20 rows per column. The combo box itself keeps the
// framework's drawing, with the embedded font at a fixed size. The drop-down control owns one and
// writes menuColour whenever its colour or dimmed state changes; the popup inherits it from the
// combo box.
class ComboBoxLookAndFeel final : public CommonLookAndFeel
{
public:
    ComboBoxLookAndFeel();
    ~ComboBoxLookAndFeel() override;

    //==============================================================================
    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;

    //==============================================================================
    juce::Font getComboBoxFont (juce::ComboBox& comboBox) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& comboBox, juce::Label& label) override;

    // The fill of one row before its alpha byte is set: the selected row at full colour, the
    // highlighted one brighter by 0.2, the others with each colour channel halved.
    static juce::Colour getItemFill (juce::Colour colour, bool isHighlighted, bool isTicked) noexcept;

    juce::Colour menuColour = UIColours::blue;  // the background tint and the rows without a colour
    bool largePopupFont = false;                // popup text 46 px instead of 22

    static constexpr float comboBoxFontHeight = 20.0f;
    static constexpr float popupFontHeight = 22.0f;
    static constexpr float largePopupFontHeight = 46.0f;
    static constexpr int itemsPerColumn = 20;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxLookAndFeel)
};
