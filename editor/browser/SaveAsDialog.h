#pragma once

#include <JuceHeader.h>

#include "editor/browser/CategoriesSelector.h"
#include "editor/browser/Dialog.h"

#include <functional>
#include <memory>
#include <vector>

// Told when the user saves under a new name.
class SaveAsDialogDelegate
{
public:
    virtual ~SaveAsDialogDelegate() = default;

    virtual void saveAsConfirmed (const juce::String& name, std::vector<juce::String> categories) = 0;
};

// Asks for the name and categories of a preset to be saved. SAVE (or Return in the name) reports
// them and hides the dialog, unless the save failed: then it stays open with the reason. CANCEL
// just hides it. The name and the categories stay between openings.
class SaveAsDialog final : public Dialog
{
public:
    explicit SaveAsDialog (SaveAsDialogDelegate* delegate);
    ~SaveAsDialog() override;

    // Reports the name and the selected categories, when there is a delegate and the name is one
    // checkName accepts (otherwise nothing happens), then hides the dialog unless the delegate
    // showed a problem meanwhile: a failed save keeps the dialog open with the typed name.
    void confirmSave();

    // Opens the dialog with problem in place of its title (a save that failed), until the name
    // is edited or the dialog is closed.
    void showProblem (const juce::String& problem);

    void resized() override;
    void visibilityChanged() override;

    std::unique_ptr<CategoriesSelector> categoriesSelector;
    SaveAsDialogDelegate* delegate = nullptr;
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::TextEditor> nameEditor;
    std::unique_ptr<juce::TextButton> saveButton;
    std::unique_ptr<juce::TextButton> cancelButton;

    // Why a name cannot be used, as a sentence for the user; empty when it can. While a name is
    // refused SAVE is disabled, Return does nothing and the title shows the reason. Unset, every
    // name of at least one character is accepted.
    std::function<juce::String (const juce::String& name)> checkName;

    static constexpr const char* title = "Save preset as...";

private:
    // The reason the current name cannot be saved (empty when it can).
    juce::String problemWithName() const;
    // SAVE and the title follow the current name (and a problem shown until the name changes).
    void updateForName();

    juce::String shownProblem;
    juce::String nameWithProblem;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveAsDialog)
};
