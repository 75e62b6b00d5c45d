#pragma once

#include <JuceHeader.h>

#include "editor/browser/Dialog.h"

#include <memory>

// Told when the user confirms the question.
class ConfirmDialogDelegate
{
public:
    virtual ~ConfirmDialogDelegate() = default;

    virtual void dialogConfirmed (int mode) = 0;
};

// Asks before a user preset is deleted or overwritten. Only a confirmation is reported; CANCEL
// just hides the dialog. A confirmation whose action failed keeps the dialog open with the reason
// in place of the question.
class ConfirmDialog final : public Dialog
{
public:
    enum Mode
    {
        deleteMode = 0,
        overwriteMode = 1
    };

    explicit ConfirmDialog (ConfirmDialogDelegate* delegate);
    ~ConfirmDialog() override;

    // The question and the confirming button's text and outline for the mode; any other value
    // leaves both empty.
    void setMode (int newMode);

    // Shows problem in red in place of the question (the confirmed action failed) and keeps the
    // dialog open, until the mode is set again or the dialog is closed.
    void showProblem (const juce::String& problem);

    void resized() override;
    void visibilityChanged() override;

    ConfirmDialogDelegate* delegate = nullptr;
    std::unique_ptr<juce::Label> messageLabel;
    std::unique_ptr<juce::TextButton> actionButton;
    std::unique_ptr<juce::TextButton> cancelButton;
    int mode = deleteMode;

private:
    juce::String shownProblem;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmDialog)
};
