#pragma once

#include <JuceHeader.h>

#include "editor/browser/BrowserListBoxItem.h"
#include "engine/presets/Preset.h"

#include <vector>

class BrowserListBoxModel;

// Told of the selections and favourite clicks in a browser list.
class BrowserListBoxModelDelegate
{
public:
    virtual ~BrowserListBoxModelDelegate() = default;

    // A row inside the model's items became the selected one; entry is that row's entry.
    virtual void rowSelected (BrowserListBoxModel* model, PresetEntry* entry, int row) = 0;
    virtual void favouriteToggled (Preset* preset) = 0;
};

// The rows of one browser list: packs or presets, which belong to the processor. Rows outside
// the items are neither painted nor shown, and a selection outside them is not reported.
class BrowserListBoxModel final : public juce::ListBoxModel,
                                  public BrowserListBoxItemDelegate
{
public:
    BrowserListBoxModel();
    ~BrowserListBoxModel() override;

    void setItems (std::vector<PresetEntry*> entries);

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForRow (int rowNumber, bool isRowSelected, juce::Component* existingComponentToUpdate) override;
    void selectedRowsChanged (int lastRowSelected) override;

    void favouriteToggled (Preset* preset) override;

    BrowserListBoxModelDelegate* delegate = nullptr;
    // Handed to every row (BrowserListBoxItem::presetLock).
    juce::CriticalSection* presetLock = nullptr;
    std::vector<PresetEntry*> items;

private:
    bool isRowInside (int row) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserListBoxModel)
};
