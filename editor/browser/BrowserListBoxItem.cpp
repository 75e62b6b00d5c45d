/*
 * Draws one browser row and its glyph button, and turns a click on a preset's star into a change
 * of that preset's favourite flag. The row and its button share the same entry pointer, which
 * setEntry sets. setEntry also decides from the entry's kind whether the glyph is hidden, inert or
 * clickable. When the star is clicked, the toggle state flips first; onClick then calls
 * itemButtonClicked, which writes the flag under the optional preset lock and tells the delegate
 * only after the lock is released.
 */
#include "editor/browser/BrowserListBoxItem.h"

#include "QuillaroBinaryData.h"
#include "toolkit/controls/ClickOnly.h"
#include "toolkit/icons/IconPath.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIMetrics.h"

#include <optional>

namespace
{
juce::PathStrokeType outlineStroke()
{
    // The star and the pack glyphs use the same outline: the UI line width, with curved joins and
    // butt ends.
    return { UIMetrics::getLineWidth(), juce::PathStrokeType::curved, juce::PathStrokeType::butt };
}

// The 480 x 480 picture, decoded on the first paint that shows it and kept, not at every paint
// of its row.
const juce::Image& userPackImage()
{
    // A function-local static is built once, on the first call, and the standard makes that first
    // call thread-safe; later calls return the same image.
    static const juce::Image image = juce::ImageFileFormat::loadFrom (BinaryData::UserPackImage_png,
                                                                      static_cast<size_t> (BinaryData::UserPackImage_pngSize));
    return image;
}
} // namespace

BrowserItemButton::BrowserItemButton() = default;

BrowserItemButton::~BrowserItemButton() = default;

void BrowserItemButton::paintButton (juce::Graphics& g, bool, bool)
{
    // A null entry draws nothing; setEntry also hides the button in that case.
    if (entry == nullptr)
        return;

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    // The cast relies on kind matching the entry's real type; every other kind is treated as a
    // PresetPack below.
    if (entry->kind == PresetEntry::preset)
    {
        const auto* preset = static_cast<const Preset*> (entry);
        // The button's own state, not the mouse's arguments: hovering and pressing both dim it.
        const auto colour = (isOver() || isDown()) ? juce::Colours::white.darker (0.2f) : juce::Colours::white;
        const auto star = StarPath().getPath (0.0f, 0.0f, w, h);

        g.setColour (colour);
        // A favourite gets a filled star with an outline; any other preset gets only the outline.
        if (preset->isFavourite)
            g.fillPath (star);
        g.strokePath (star, outlineStroke());
        return;
    }

    switch (static_cast<const PresetPack*> (entry)->type)
    {
        // The all-presets pack has no glyph, so its button stays blank.
        case PresetPackType::all:
            break;

        case PresetPackType::user:
            g.drawImage (userPackImage(), getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
            break;

        case PresetPackType::favourites:
        {
            const auto star = StarPath().getPath (0.0f, 0.0f, w, h);
            g.setColour (juce::Colours::white);
            g.fillPath (star);
            g.strokePath (star, outlineStroke());
            break;
        }

        // Maker packs and ordinary packs share the same symbol.
        case PresetPackType::makerPack:
        case PresetPackType::pack:
            g.setColour (juce::Colours::white);
            g.strokePath (PresetPackPath().getPath (0.0f, 0.0f, w, h), outlineStroke());
            break;
    }
}

//==============================================================================
BrowserListBoxItem::BrowserListBoxItem (BrowserListBoxItemDelegate* itemDelegate)
    : delegate (itemDelegate), button (std::make_unique<BrowserItemButton>())
{
    // Clicks on the row reach the list's row (which selects it); the glyph takes its own.
    setInterceptsMouseClicks (false, true);
    addAndMakeVisible (*button);
    makeClickOnly (*button);
    // The lambda reads entry when the click happens, so a reused row reports its current entry.
    // The ToggleButton has already flipped its toggle state by the time onClick runs.
    button->onClick = [this] { itemButtonClicked (entry, button.get()); };
}

BrowserListBoxItem::~BrowserListBoxItem() = default;

void BrowserListBoxItem::setEntry (PresetEntry* newEntry)
{
    entry = newEntry;
    button->entry = newEntry;

    // Three cases: no entry hides the glyph, a pack shows an inert glyph, and a preset gets a
    // working star.
    if (entry == nullptr)
    {
        button->setVisible (false);
    }
    else if (entry->kind == PresetEntry::pack)
    {
        button->setVisible (true);
        // The glyph is disabled and lets clicks through, so a click on a pack's symbol reaches the
        // list and selects the row.
        button->setEnabled (false);
        button->setInterceptsMouseClicks (false, false);
    }
    else
    {
        button->setVisible (true);
        button->setEnabled (true);
        button->setInterceptsMouseClicks (true, true);
        // Rows are reused for other entries, so the toggle is set from this preset's flag; the
        // next click then flips from the right state.
        button->setToggleState (static_cast<Preset*> (entry)->isFavourite, juce::dontSendNotification);
    }

    repaint();
}

void BrowserListBoxItem::itemButtonClicked (PresetEntry* clickedEntry, BrowserItemButton* clickedButton)
{
    // Packs and null arguments are ignored; only a preset's star changes anything.
    if (clickedEntry == nullptr || clickedButton == nullptr || clickedEntry->kind != PresetEntry::preset)
        return;

    auto* preset = static_cast<Preset*> (clickedEntry);
    {
        // The flag and the pack memberships it changes are read by host threads (a preset load
        // filters the list), under the lock every other writer of them takes too.
        std::optional<juce::ScopedLock> lock;
        // The lock is taken only when one was handed in, and it is released at the end of this
        // block, before the delegate runs.
        if (presetLock != nullptr)
            lock.emplace (*presetLock);
        // The flag follows the flipped toggle: a star that was not a favourite is clicked, the
        // toggle becomes true, and setFavourite(true) is called.
        preset->setFavourite (clickedButton->getToggleState());
    }

    if (delegate != nullptr)
        delegate->favouriteToggled (preset);
}

void BrowserListBoxItem::resized()
{
    const int h = getHeight();
    // The glyph is a square inset by one pixel; with h = 20 it sits at (1, 1) and is 18 × 18.
    button->setBounds (1, 1, h - 2, h - 2);
}

void BrowserListBoxItem::paint (juce::Graphics& g)
{
    if (entry == nullptr)
        return;

    const int h = getHeight();
    g.setColour (juce::Colours::white);
    // The font height is 0.75 of the row height, kept within the framework's range; with h = 20 it
    // is 15.
    g.setFont (getEmbeddedFont().withHeight (juce::jlimit (0.1f, 10000.0f, 0.75f * static_cast<float> (h))));
    // The name starts 4 px to the right of the glyph and ends with an ellipsis if it is too long.
    // With h = 20 and a width of 200, the text box is at x 24 and is 176 wide and 18 high.
    g.drawText (entry->name, juce::Rectangle<int> (h + 4, 1, getWidth() - h - 4, h - 2),
                juce::Justification::centredLeft, true);
}
