#pragma once

#include <JuceHeader.h>

#include "editor/browser/BrowserListBoxModel.h"
#include "editor/browser/CategoriesSelector.h"
#include "editor/browser/ConfirmDialog.h"
#include "editor/browser/PresetBrowserDelegate.h"
#include "editor/browser/PresetPackInfoView.h"
#include "editor/browser/SaveAsDialog.h"
#include "toolkit/looks/PresetButtonLookAndFeel.h"
#include "toolkit/panels/Overlay.h"

#include <memory>
#include <vector>

// The panel in which the user picks a preset pack and a preset, searches and filters presets,
// marks favourites, and saves, saves as or deletes user presets. It never filters or loads
// anything itself: it reports each decision to its delegate and shows the lists it is given.
class PresetBrowser final : public Overlay,
                            public BrowserListBoxModelDelegate,
                            public ConfirmDialogDelegate,
                            public SaveAsDialogDelegate,
                            public CategoriesSelectorDelegate
{
public:
    // categories: the design's category names (none: no category selector); hasPresetPacks:
    // whether the pack information panel is shown.
    PresetBrowser (std::vector<juce::String> categories, bool hasPresetPacks);
    ~PresetBrowser() override;

    void setPresetPacks (std::vector<PresetPack*> packs);
    void setPresets (std::vector<Preset*> presets);

    // Shows row as the preset list's selection and preset's state in the buttons, the category
    // outlines, the pack information and the save-as dialog. Reports nothing: only what the user
    // does in a list is reported. With a null preset only the row is selected.
    void selectPreset (int row, Preset* preset);

    void updateLists();

    // The current preset's file is gone: SAVE and DELETE have no file to act on, as in a browser
    // opened without a current preset.
    void showPresetDeleted();

    // The lock under which a star click changes a preset's favourite flag: the processor's
    // preset-list lock, which every other writer of the flags takes. Set once by the editor.
    void setPresetLock (juce::CriticalSection* lock);

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // BrowserListBoxModelDelegate
    void rowSelected (BrowserListBoxModel* model, PresetEntry* entry, int row) override;
    void favouriteToggled (Preset* preset) override;
    // ConfirmDialogDelegate
    void dialogConfirmed (int mode) override;
    // SaveAsDialogDelegate
    void saveAsConfirmed (const juce::String& name, std::vector<juce::String> categories) override;
    // CategoriesSelectorDelegate
    void categoriesChanged (std::vector<juce::String> categories) override;

    std::unique_ptr<CategoriesSelector> categoriesSelector;
    PresetBrowserDelegate* delegate = nullptr;
    bool hasPresetPacks = false;
    std::vector<juce::String> categories;
    std::unique_ptr<PresetPackInfoView> packInfoView;
    std::unique_ptr<juce::ListBox> packListBox;
    std::unique_ptr<juce::ListBox> presetListBox;
    std::unique_ptr<BrowserListBoxModel> packListModel;
    std::unique_ptr<BrowserListBoxModel> presetListModel;
    std::unique_ptr<juce::TextEditor> searchEditor;
    std::unique_ptr<juce::TextButton> saveButton;
    std::unique_ptr<juce::TextButton> saveAsButton;
    std::unique_ptr<juce::TextButton> deleteButton;
    std::unique_ptr<juce::TextButton> doneButton;
    PresetButtonLookAndFeel lookAndFeel;
    std::unique_ptr<ConfirmDialog> confirmDialog;
    std::unique_ptr<SaveAsDialog> saveAsDialog;

private:
    // Set while the browser changes a list's selection itself, so the change is not reported
    // as the user's choice.
    bool changingSelection = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
