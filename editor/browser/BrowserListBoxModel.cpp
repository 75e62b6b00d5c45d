#include "editor/browser/BrowserListBoxModel.h"

#include "toolkit/style/UIColours.h"

BrowserListBoxModel::BrowserListBoxModel() = default;

BrowserListBoxModel::~BrowserListBoxModel() = default;

bool BrowserListBoxModel::isRowInside (int row) const noexcept
{
    return row >= 0 && static_cast<size_t> (row) < items.size();
}

void BrowserListBoxModel::setItems (std::vector<PresetEntry*> entries)
{
    items = std::move (entries);
}

int BrowserListBoxModel::getNumRows()
{
    return static_cast<int> (items.size());
}

void BrowserListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (! isRowInside (row))
        return;

    if (selected)
        g.setColour (UIColours::blue);
    else
        g.setColour (UIColours::background.brighter (row % 2 == 0 ? 0.04f : 0.08f));

    // A one-pixel gap around each row.
    g.fillRect (1, 1, width - 2, height - 2);
}

juce::Component* BrowserListBoxModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    auto* item = dynamic_cast<BrowserListBoxItem*> (existing);
    if (item == nullptr)
    {
        jassert (existing == nullptr);  // the list only ever hands back what this model made
        delete existing;
        item = new BrowserListBoxItem (this);
    }

    item->presetLock = presetLock;

    // A row past the end (the list is taller than its items, or it shrank) forgets its entry:
    // the entry may be a preset the processor has since deleted.
    item->setEntry (isRowInside (row) ? items[static_cast<size_t> (row)] : nullptr);
    return item;
}

void BrowserListBoxModel::selectedRowsChanged (int lastRowSelected)
{
    // The list reports -1 when its selection is cleared (also when it shrank below the selected
    // row); there is nothing to report then.
    if (! isRowInside (lastRowSelected) || delegate == nullptr)
        return;

    delegate->rowSelected (this, items[static_cast<size_t> (lastRowSelected)], lastRowSelected);
}

void BrowserListBoxModel::favouriteToggled (Preset* preset)
{
    if (delegate != nullptr)
        delegate->favouriteToggled (preset);
}
