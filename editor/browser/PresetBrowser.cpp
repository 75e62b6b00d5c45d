/*
 * The preset browser overlay: a pack list, a preset list, a search field, category toggles, four
 * action buttons and two dialogs. It acts as the delegate of its list models, its selector and its
 * dialogs, and passes each user action on to its own delegate. The owner pushes data in through
 * setPresetPacks, setPresets, setPresetLock, selectPreset and showPresetDeleted. The
 * changingSelection flag is set around every selection change the code makes itself, so
 * rowSelected reports only the user's clicks.
 */
#include "editor/browser/PresetBrowser.h"

#include "toolkit/controls/ClickOnly.h"
#include "toolkit/controls/KeepsKeyboardFocus.h"
#include "toolkit/controls/TextField.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIColours.h"
#include "toolkit/style/UIMetrics.h"

#include <algorithm>

namespace
{
// Fill of buttons and fields: the background, brightened.
const juce::Colour fieldColour = UIColours::background.brighter (0.04f);
} // namespace

// Both dialogs get this browser as their delegate, so their confirmations come back through
// dialogConfirmed and saveAsConfirmed.
PresetBrowser::PresetBrowser (std::vector<juce::String> designCategories, bool withPresetPacks)
    : Overlay (0.85f),
      categoriesSelector (std::make_unique<CategoriesSelector>()),
      hasPresetPacks (withPresetPacks),
      categories (std::move (designCategories)),
      packInfoView (std::make_unique<PresetPackInfoView>()),
      packListBox (std::make_unique<KeepsKeyboardFocus<juce::ListBox>>()),
      presetListBox (std::make_unique<KeepsKeyboardFocus<juce::ListBox>>()),
      packListModel (std::make_unique<BrowserListBoxModel>()),
      presetListModel (std::make_unique<BrowserListBoxModel>()),
      searchEditor (std::make_unique<TextField>()),
      saveButton (std::make_unique<juce::TextButton> ("SAVE")),
      saveAsButton (std::make_unique<juce::TextButton> ("SAVE AS...")),
      deleteButton (std::make_unique<juce::TextButton> ("DELETE")),
      doneButton (std::make_unique<juce::TextButton> ("DONE")),
      confirmDialog (std::make_unique<ConfirmDialog> (this)),
      saveAsDialog (std::make_unique<SaveAsDialog> (this))
{
    // Without packs the info view stays off-screen logic only: it is never added, though resized
    // still gives it bounds.
    if (hasPresetPacks)
        addAndMakeVisible (*packInfoView);

    // With no categories, the selector is never shown and has no toggles; resized then gives the
    // pack list more height (t = 0.89).
    if (! categories.empty())
    {
        categoriesSelector->delegate = this;
        categoriesSelector->setCategories (categories);
        // The save-as dialog gets its own selector with the same categories.
        saveAsDialog->categoriesSelector->setCategories (categories);
        addAndMakeVisible (*categoriesSelector);
    }

    addAndMakeVisible (*searchEditor);
    searchEditor->setMultiLine (false);
    // The text is nearly as tall as the box: centred, without the default top indent, it keeps
    // clear of both edges.
    searchEditor->setJustification (juce::Justification::centredLeft);
    searchEditor->setIndents (4, 0);
    searchEditor->setColour (juce::TextEditor::backgroundColourId, fieldColour);
    searchEditor->setColour (juce::TextEditor::outlineColourId, UIColours::background);
    searchEditor->setColour (juce::TextEditor::focusedOutlineColourId, UIColours::blue);
    searchEditor->setTextToShowWhenEmpty ("SEARCH...", UIColours::grey);
    searchEditor->setSelectAllWhenFocused (true);
    // Every edit sends the whole search text to the delegate.
    searchEditor->onTextChange = [this] {
        if (delegate != nullptr)
            delegate->searchTextChanged (searchEditor->getText());
    };

    // Both lists are set up the same way, and both models report to this browser.
    for (auto [list, model] : { std::pair { packListBox.get(), packListModel.get() },
                                std::pair { presetListBox.get(), presetListModel.get() } })
    {
        addAndMakeVisible (*list);
        list->setColour (juce::ListBox::backgroundColourId, UIColours::background.withAlpha (0.7f));
        list->getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, UIColours::blue);
        model->delegate = this;
        list->setModel (model);
    }

    for (auto* button : { saveButton.get(), saveAsButton.get(), deleteButton.get(), doneButton.get() })
    {
        addAndMakeVisible (*button);
        makeClickOnly (*button);
        button->setLookAndFeel (&lookAndFeel);
        button->setColour (juce::TextButton::buttonColourId, fieldColour);
        button->setColour (juce::TextButton::textColourOnId, UIColours::blue);
        button->setColour (juce::TextButton::buttonOnColourId, UIColours::background);
    }
    // These two override the blue text colour set in the loop above.
    deleteButton->setColour (juce::TextButton::textColourOnId, UIColours::red);
    doneButton->setColour (juce::TextButton::textColourOnId, UIColours::grey);

    // Save asks for confirmation first; the answer comes back through dialogConfirmed in overwrite
    // mode.
    saveButton->onClick = [this] {
        confirmDialog->setMode (ConfirmDialog::overwriteMode);
        confirmDialog->setVisible (true);
    };
    saveAsButton->onClick = [this] { saveAsDialog->setVisible (true); };
    deleteButton->onClick = [this] {
        confirmDialog->setMode (ConfirmDialog::deleteMode);
        confirmDialog->setVisible (true);
    };
    doneButton->onClick = [this] { setVisible (false); };

    // These stay disabled until selectPreset shows a user preset.
    saveButton->setEnabled (false);
    deleteButton->setEnabled (false);

    // addChildComponent adds the dialogs without making them visible.
    addChildComponent (*confirmDialog);
    addChildComponent (*saveAsDialog);
}

PresetBrowser::~PresetBrowser()
{
    // The buttons are detached from the browser's lookAndFeel before they are destroyed.
    for (auto* button : { saveButton.get(), saveAsButton.get(), deleteButton.get(), doneButton.get() })
        button->setLookAndFeel (nullptr);

    saveAsDialog.reset();
    confirmDialog.reset();
    doneButton.reset();
    deleteButton.reset();
    saveAsButton.reset();
    saveButton.reset();
    searchEditor.reset();
    // The lists before their models: a list may still call its model while it goes.
    presetListBox.reset();
    packListBox.reset();
    presetListModel.reset();
    packListModel.reset();
    packInfoView.reset();
    categoriesSelector.reset();
}

void PresetBrowser::setPresetPacks (std::vector<PresetPack*> packs)
{
    // The packs are passed as base PresetEntry pointers; the browser does not own them.
    packListModel->setItems (std::vector<PresetEntry*> (packs.begin(), packs.end()));
    updateLists();
}

void PresetBrowser::setPresets (std::vector<Preset*> presets)
{
    presetListModel->setItems (std::vector<PresetEntry*> (presets.begin(), presets.end()));
    updateLists();
}

void PresetBrowser::setPresetLock (juce::CriticalSection* lock)
{
    presetListModel->presetLock = lock;
    packListModel->presetLock = lock;
    // Refreshing the lists makes each row copy the new lock in the model's refreshComponentForRow.
    updateLists();
}

void PresetBrowser::updateLists()
{
    // A list that shrank below its selection clears it: that is not the user's doing.
    const juce::ScopedValueSetter<bool> quietly (changingSelection, true);
    packListBox->updateContent();
    presetListBox->updateContent();
    presetListBox->repaint();
}

void PresetBrowser::selectPreset (int row, Preset* preset)
{
    {
        // The list reports a new selection as it reports a click; shown from here, it is none.
        const juce::ScopedValueSetter<bool> quietly (changingSelection, true);
        // A selection made from code is not reported back to the delegate as if the user had
        // clicked.
        presetListBox->selectRow (row);
    }

    // With no preset, only the list selection changes; the buttons, categories and pack info keep
    // their state.
    if (preset == nullptr)
        return;

    // Only user presets can be saved over or deleted.
    saveButton->setEnabled (preset->isUser);
    deleteButton->setEnabled (preset->isUser);

    for (auto& toggle : categoriesSelector->buttons)
    {
        const bool own = std::find (preset->categories.begin(), preset->categories.end(), toggle->getButtonText())
                         != preset->categories.end();
        // The categories of the preset are shown in white; the text of every other category is
        // made transparent.
        toggle->setColour (juce::TextButton::textColourOffId, own ? juce::Colours::white : juce::Colours::transparentBlack);
    }

    // The pack info changes only when the preset belongs to a pack.
    if (const auto* pack = preset->pack)
        packInfoView->setPackInfo (pack->displayName, pack->presetCount, pack->description, pack->webUrl, pack->image);

    // A preset that is not the default fills in the save-as name and categories; the default
    // preset leaves the earlier values in place.
    if (! preset->isDefault)
    {
        saveAsDialog->nameEditor->setText (preset->name, true);
        saveAsDialog->categoriesSelector->setSelectedCategories (preset->categories);
    }
}

void PresetBrowser::showPresetDeleted()
{
    saveButton->setEnabled (false);
    deleteButton->setEnabled (false);
}

void PresetBrowser::visibilityChanged()
{
    // The dialogs stay above the lists; the preset list takes the keyboard focus.
    if (isVisible())
    {
        // Later calls end up on top, so the save-as dialog is above the confirm dialog, which is
        // above the preset list.
        presetListBox->toFront (false);
        confirmDialog->toFront (false);
        saveAsDialog->toFront (false);
        keyboardFocus::request (*presetListBox);
    }
}

void PresetBrowser::paint (juce::Graphics& g)
{
    // Only the panel: the strip around it stays see-through.
    g.setColour (UIColours::blue.darker (2.0f).withAlpha (0.9f));
    // The corner radius is 1.5 % of the panel height.
    g.fillRoundedRectangle (getPanel().toFloat(), 0.015f * static_cast<float> (getPanel().getHeight()));
}

void PresetBrowser::resized()
{
    Overlay::resized();
    const auto P = getPanel();
    const auto trunc = [] (float v) { return static_cast<int> (v); };

    // e is a margin of 3 % of the panel height and f is half of it. For a 600 × 400 panel at (0,
    // 0) with packs, e = 12, f = 6, and the content R is (180, 0, 420, 400).
    const float e = 0.03f * static_cast<float> (P.getHeight());
    const float f = e / 2.0f;
    const auto px = static_cast<float> (P.getX());
    const auto py = static_cast<float> (P.getY());
    const auto pw = static_cast<float> (P.getWidth());
    const auto ph = static_cast<float> (P.getHeight());

    packInfoView->setBounds (trunc (px + f), trunc (py + f), trunc (0.3f * pw - e), trunc (ph - e));

    // The content: the panel, less its left 30 % when pack information is shown.
    auto R = P;
    if (hasPresetPacks)
        R = { trunc (px + 0.3f * pw), P.getY(), trunc (pw - 0.3f * pw), P.getHeight() };

    const auto rx = static_cast<float> (R.getX());
    const auto ry = static_cast<float> (R.getY());
    const auto rw = static_cast<float> (R.getWidth());
    const auto rh = static_cast<float> (R.getHeight());

    // In the example B = 356 and, with categories, t = 0.57.
    const float B = 0.89f * rh;  // lists and selector; the buttons take the rest
    const float t = categories.empty() ? 0.89f : 0.57f;

    // The pack list takes the left 35 % of R, less e: 147 − 12 = 135 wide and 0.57 × 356 − 6 ≈ 196
    // high.
    packListBox->setBounds (trunc (rx + f), trunc (ry + f), trunc (rw - 0.65f * rw - e), trunc (t * B - f));
    // The preset list takes the right 65 %: it starts at x 333 and is 261 wide and 350 high.
    presetListBox->setBounds (trunc (rx + rw - 0.65f * rw + f), trunc (ry + f), trunc (0.65f * rw - e), trunc (B - f));

    const int leftWidth = packListBox->getWidth();
    // The search field sits under the pack list, 0.11 × B − f high: in the example it starts at y
    // 208 and is 33 high.
    searchEditor->setBounds (trunc (rx + f), trunc (ry + t * B + f), leftWidth, trunc (0.11f * B - f));
    // The selector fills the rest of B under the search field: (1 − 0.57 − 0.11) × 356 − 6 ≈ 107
    // high.
    categoriesSelector->setBounds (trunc (rx + f), trunc (ry + (t + 0.11f) * B + f), leftWidth,
                                   trunc ((1.0f - t - 0.11f) * B - f));

    // The font is 0.75 of the search band's height, kept within the framework's limits.
    searchEditor->applyFontToAllText (getEmbeddedFont().withHeight (juce::jlimit (0.1f, 10000.0f, 0.75f * 0.11f * B)));

    // Each row is 10 % of B and at least 1 pixel high; 35 in the example.
    const int rowHeight = std::max (1, trunc (0.1f * B));
    packListBox->setRowHeight (rowHeight);
    presetListBox->setRowHeight (rowHeight);

    // The four buttons take equal quarters of R under B. In the example q = 105, button i starts
    // at x 186 + 105 × i, and each is 32 high.
    const int q = R.getWidth() / 4;
    const float s = UIMetrics::scaled (UIMetrics::spacing);
    juce::TextButton* const buttons[] = { saveButton.get(), saveAsButton.get(), deleteButton.get(), doneButton.get() };
    for (int i = 0; i < 4; ++i)
        buttons[i]->setBounds (trunc (static_cast<float> (R.getX() + (i * R.getWidth()) / 4) + f), trunc (ry + B + f),
                               trunc (static_cast<float> (q) - s - e / 4.0f), trunc (rh - B - e));

    // Both dialogs cover the whole panel and dim it while they are shown.
    confirmDialog->setBounds (P);
    saveAsDialog->setBounds (P);
}

//==============================================================================
void PresetBrowser::rowSelected (BrowserListBoxModel* model, PresetEntry* entry, int row)
{
    // Selections made from code, and list changes that clear a selection, are ignored.
    if (changingSelection)
        return;

    // Choosing a pack quietly clears the preset selection, then reports the pack to the delegate.
    if (model == packListModel.get())
    {
        {
            const juce::ScopedValueSetter<bool> quietly (changingSelection, true);
            presetListBox->deselectAllRows();
        }
        if (delegate != nullptr && entry != nullptr && entry->kind == PresetEntry::pack)
            delegate->presetPackSelected (static_cast<PresetPack*> (entry), row);
    }
    else if (model == presetListModel.get())
    {
        // A preset is reported by its row only; the owner resolves the row and calls selectPreset.
        if (delegate != nullptr)
            delegate->presetSelected (row);
    }
}

void PresetBrowser::favouriteToggled (Preset* preset)
{
    if (delegate != nullptr)
        delegate->favouriteToggled (preset);
}

void PresetBrowser::dialogConfirmed (int mode)
{
    // The preset selection is cleared quietly before the delete, so the list does not keep a row
    // for the preset that is being removed.
    if (mode == ConfirmDialog::deleteMode)
    {
        {
            const juce::ScopedValueSetter<bool> quietly (changingSelection, true);
            presetListBox->deselectAllRows();
        }
        if (delegate != nullptr)
            delegate->deleteConfirmed();
    }
    else if (mode == ConfirmDialog::overwriteMode)
    {
        if (delegate != nullptr)
            delegate->overwriteConfirmed();
    }
}

// The chosen name and categories are passed on as they are.
void PresetBrowser::saveAsConfirmed (const juce::String& name, std::vector<juce::String> chosen)
{
    if (delegate != nullptr)
        delegate->saveAsConfirmed (name, std::move (chosen));
}

// Changes to the browser's own selector are passed on to the delegate.
void PresetBrowser::categoriesChanged (std::vector<juce::String> chosen)
{
    if (delegate != nullptr)
        delegate->categoriesChanged (std::move (chosen));
}
