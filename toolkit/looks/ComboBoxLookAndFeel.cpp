/*
 * Paints a combo box's popup menu and chooses the fonts and the minimum column count for it. The
 * background is an opaque base under a vertical menuColour gradient. Each row is filled through
 * getItemFill at a fixed alpha and then shows either its icon or white centred text. All fonts are
 * the embedded font at the fixed heights declared in the header.
 */
#include "toolkit/looks/ComboBoxLookAndFeel.h"

#include "toolkit/style/EmbeddedFonts.h"

namespace
{
// The alpha bytes replace whatever alpha the colour has, so a dimmed control's popup looks the
// same as an active one's.
constexpr juce::uint8 backgroundTopAlpha = 0x40;
constexpr juce::uint8 backgroundBottomAlpha = 0x0d;
constexpr juce::uint8 itemAlpha = 0xb2;

juce::Font embeddedFontAt (float height)
{
    auto font = getEmbeddedFont();
    font.setHeight (height);
    return font;
}
} // namespace

ComboBoxLookAndFeel::ComboBoxLookAndFeel() = default;

ComboBoxLookAndFeel::~ComboBoxLookAndFeel() = default;

// The opaque base goes first, so the translucent gradient always lies over the same colour. The
// width is unused because the gradient only runs vertically.
void ComboBoxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int height)
{
    g.fillAll (UIColours::background);
    g.setGradientFill (juce::ColourGradient (menuColour.withAlpha (backgroundTopAlpha), 0.0f, 0.0f,
                                             menuColour.withAlpha (backgroundBottomAlpha), 0.0f,
                                             static_cast<float> (height), false));
    g.fillAll();
}

// A ticked row wins over a highlighted one. Example: (200, 100, 50) when neither ticked nor
// highlighted becomes (100, 50, 25); the alpha kept here is replaced by the caller.
juce::Colour ComboBoxLookAndFeel::getItemFill (juce::Colour colour, bool isHighlighted, bool isTicked) noexcept
{
    if (isTicked)
        return colour;

    if (isHighlighted)
        return colour.brighter (0.2f);

    return juce::Colour (static_cast<juce::uint8> (colour.getRed() / 2), static_cast<juce::uint8> (colour.getGreen() / 2),
                         static_cast<juce::uint8> (colour.getBlue() / 2), colour.getAlpha());
}

void ComboBoxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
                                             bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                             const juce::String&, const juce::Drawable* icon,
                                             const juce::Colour* textColour)
{
    // Separators, disabled items, sub-menus and shortcuts have no look of their own here.
    const auto colour = textColour != nullptr ? *textColour : menuColour;
    g.fillAll (getItemFill (colour, isHighlighted, isTicked).withAlpha (itemAlpha));

    // An icon replaces the text and is fitted, centred, into a rectangle of the row's size
    // measured from (0, 0).
    if (icon != nullptr)
    {
        icon->drawWithin (g, juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (area.getWidth()),
                                                     static_cast<float> (area.getHeight())),
                          juce::RectanglePlacement::centred, 1.0f);
        return;
    }

    g.setFont (getPopupMenuFont());
    g.setColour (juce::Colours::white);
    g.drawText (text, area, juce::Justification::centred, true);
}

void ComboBoxLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                      const juce::String& sectionName)
{
    g.setFont (getPopupMenuFont());
    g.setColour (juce::Colours::white);
    g.drawText (sectionName, area, juce::Justification::centredLeft, true);
}

juce::Font ComboBoxLookAndFeel::getPopupMenuFont()
{
    // largePopupFont switches every popup row and section header between the two heights.
    return embeddedFontAt (largePopupFont ? largePopupFontHeight : popupFontHeight);
}

juce::Font ComboBoxLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    // A fixed pixel size: it does not follow the editor's scale.
    return embeddedFontAt (comboBoxFontHeight);
}

// Example: 45 items ask for at least 45 / 20 + 1 = 3 columns, and 19 items ask for 1.
juce::PopupMenu::Options ComboBoxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& comboBox,
                                                                               juce::Label& label)
{
    // With the framework's column rule a minimum of n / 20 + 1 columns puts about 20 rows in each.
    return juce::LookAndFeel_V2::getOptionsForComboBoxPopupMenu (comboBox, label)
        .withMinimumNumColumns (comboBox.getNumItems() / itemsPerColumn + 1);
}
