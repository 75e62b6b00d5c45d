/*
 * Shows a question before a preset is deleted or overwritten; the mode decides the text and colour
 * of the question and the button. The confirming button clears any shown problem, calls the
 * delegate, and hides the dialog only if showProblem was not called during that call. Closing the
 * dialog while a problem is shown calls setMode again, so the question comes back.
 */
#include "editor/browser/ConfirmDialog.h"

#include "toolkit/controls/KeepsKeyboardFocus.h"
#include "toolkit/style/UIColours.h"

namespace
{
// The dialog starts in delete mode with this question until setMode is called.
const char* const deleteQuestion = "Are you sure you want to delete this preset?";
const char* const overwriteQuestion = "Are you sure you want to overwrite this preset?";
} // namespace

ConfirmDialog::ConfirmDialog (ConfirmDialogDelegate* dialogDelegate)
    : delegate (dialogDelegate),
      messageLabel (std::make_unique<juce::Label>()),
      actionButton (std::make_unique<KeepsKeyboardFocus<juce::TextButton>> ("DELETE")),
      cancelButton (std::make_unique<juce::TextButton> ("CANCEL"))
{
    addAndMakeVisible (*messageLabel);
    // The label uses the dialog's lookAndFeel; the destructor detaches it through
    // releaseLookAndFeel.
    messageLabel->setLookAndFeel (&lookAndFeel);
    messageLabel->setText (deleteQuestion, juce::dontSendNotification);
    messageLabel->setJustificationType (juce::Justification::centred);

    addButton (*cancelButton, UIColours::grey);
    addButton (*actionButton, UIColours::red);
    // The answer the user asked for by opening the question takes Return and Space.
    actionButton->setWantsKeyboardFocus (true);

    // Cancel only hides the dialog; visibilityChanged then clears any reason that was shown.
    cancelButton->onClick = [this] { setVisible (false); };
    actionButton->onClick = [this] {
        if (delegate == nullptr)
            return;
        // A failed action reports its reason through showProblem while the delegate runs.
        shownProblem.clear();
        delegate->dialogConfirmed (mode);
        // No reason was reported, so the action worked and the dialog closes.
        if (shownProblem.isEmpty())
            setVisible (false);
    };
}

ConfirmDialog::~ConfirmDialog()
{
    releaseLookAndFeel();
}

void ConfirmDialog::setMode (int newMode)
{
    mode = newMode;

    juce::String action, message;
    // A mode that is neither delete nor overwrite keeps a transparent outline and an empty text.
    auto outline = juce::Colours::transparentBlack;
    if (mode == deleteMode)
    {
        action = "DELETE";
        outline = UIColours::red;
        message = deleteQuestion;
    }
    else if (mode == overwriteMode)
    {
        action = "SAVE";
        outline = UIColours::blue;
        message = overwriteQuestion;
    }

    // Setting the mode drops any shown reason; removeColour gives the label back the colour from
    // its look-and-feel instead of the red.
    shownProblem.clear();
    actionButton->setButtonText (action);
    actionButton->setColour (juce::TextButton::textColourOnId, outline);
    messageLabel->setText (message, juce::dontSendNotification);
    messageLabel->removeColour (juce::Label::textColourId);
}

void ConfirmDialog::showProblem (const juce::String& problem)
{
    shownProblem = problem;
    messageLabel->setText (problem, juce::dontSendNotification);
    messageLabel->setColour (juce::Label::textColourId, UIColours::red);
    // This keeps the dialog visible during a confirmation, or opens it if it was closed.
    setVisible (true);
}

void ConfirmDialog::resized()
{
    const auto W = static_cast<float> (getWidth());
    const auto H = static_cast<float> (getHeight());
    // The box is centred and takes 40 % of the width and 20 % of the height; a 500 × 400 dialog
    // gives a box at (150, 160) that is 200 × 80.
    box = { 0.3f * W, 0.4f * H, W - 0.6f * W, H - 0.8f * H };

    // In that example half = 40 and m = 4: the label is 38 high, the buttons start at y 204 and
    // are 98 × 36, and Cancel starts at x 252.
    const float half = box.getHeight() / 2.0f;
    const float m = 0.1f * half;
    const auto trunc = [] (float v) { return static_cast<int> (v); };

    messageLabel->setBounds (trunc (box.getX()), trunc (box.getY()), trunc (box.getWidth()), trunc (half - m / 2.0f));
    actionButton->setBounds (trunc (box.getX()), trunc (box.getY() + half + m),
                             trunc (box.getWidth() / 2.0f - m / 2.0f), trunc (half - m));
    cancelButton->setBounds (trunc (box.getX() + box.getWidth() / 2.0f + m / 2.0f), trunc (box.getY() + half + m),
                             trunc (box.getWidth() / 2.0f - m / 2.0f), trunc (half - m));
}

void ConfirmDialog::visibilityChanged()
{
    // Closed, it forgets a reason it showed.
    if (! isVisible())
    {
        // setMode with the current mode brings back that mode's question and default colour.
        if (shownProblem.isNotEmpty())
            setMode (mode);
        return;
    }

    // The keyboard focus rests on the confirming button.
    toFront (false);
    keyboardFocus::request (*actionButton);
}
