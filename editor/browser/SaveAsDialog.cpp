/*
 * Lays out a dialog box of four equal rows: title, name field, categories, then SAVE and CANCEL.
 * Each edit of the name runs updateForName. That enables SAVE only for a non-empty name that
 * checkName accepts, and shows any reason in the title in red. confirmSave hands the name and
 * categories to the delegate and closes unless showProblem ran during that call. shownProblem and
 * nameWithProblem keep a failure reported that way on screen until the name's text differs from
 * the failed one or the dialog closes.
 */
#include "editor/browser/SaveAsDialog.h"

#include "toolkit/controls/KeepsKeyboardFocus.h"
#include "toolkit/controls/TextField.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIColours.h"

SaveAsDialog::SaveAsDialog (SaveAsDialogDelegate* dialogDelegate)
    : categoriesSelector (std::make_unique<CategoriesSelector>()),
      delegate (dialogDelegate),
      titleLabel (std::make_unique<juce::Label>()),
      nameEditor (std::make_unique<TextField>()),
      saveButton (std::make_unique<juce::TextButton> ("SAVE")),
      cancelButton (std::make_unique<juce::TextButton> ("CANCEL"))
{
    categoriesSelector->singleRow = true;

    addAndMakeVisible (*titleLabel);
    addAndMakeVisible (*nameEditor);
    addAndMakeVisible (*categoriesSelector);

    titleLabel->setLookAndFeel (&lookAndFeel);
    titleLabel->setText (title, juce::dontSendNotification);
    titleLabel->setJustificationType (juce::Justification::centred);

    addButton (*cancelButton, UIColours::grey);
    addButton (*saveButton, UIColours::blue);

    nameEditor->setMultiLine (false);
    nameEditor->setJustification (juce::Justification::centredLeft);
    nameEditor->setIndents (4, 0);
    nameEditor->setColour (juce::TextEditor::backgroundColourId, UIColours::background.brighter (0.04f));
    nameEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::white);
    nameEditor->setColour (juce::TextEditor::focusedOutlineColourId, UIColours::blue);
    nameEditor->setTextToShowWhenEmpty ("ENTER PRESET NAME...", UIColours::grey);
    // Typing replaces the name kept from the previous opening.
    nameEditor->setSelectAllWhenFocused (true);

    cancelButton->onClick = [this] { setVisible (false); };
    saveButton->onClick = [this] { confirmSave(); };
    nameEditor->onReturnKey = [this] { confirmSave(); };
    nameEditor->onTextChange = [this] { updateForName(); };

    // updateForName runs on each opening and each edit, and from then on decides whether SAVE is
    // enabled.
    saveButton->setEnabled (false);
}

SaveAsDialog::~SaveAsDialog()
{
    releaseLookAndFeel();
}

juce::String SaveAsDialog::problemWithName() const
{
    const auto name = nameEditor->getText();
    // An empty name reports no problem, so the title stays plain; updateForName still disables
    // SAVE for it.
    if (name.isEmpty() || ! checkName)
        return {};
    return checkName (name);
}

void SaveAsDialog::updateForName()
{
    const auto name = nameEditor->getText();
    // Suppose saving "Bass" failed: the reason stays while the text is "Bass". Typing "Bass2"
    // clears it, and typing "Bass" again does not bring it back; only checkName's verdict shows
    // then.
    if (shownProblem.isNotEmpty() && name != nameWithProblem)
        shownProblem.clear();

    const auto problem = shownProblem.isNotEmpty() ? shownProblem : problemWithName();
    // A failure reported by the delegate does not disable SAVE, so the same name can be tried
    // again.
    saveButton->setEnabled (name.isNotEmpty() && problemWithName().isEmpty());

    if (problem.isEmpty())
    {
        titleLabel->setText (title, juce::dontSendNotification);
        // Removing the colour returns the title to its look-and-feel's colour.
        titleLabel->removeColour (juce::Label::textColourId);
    }
    else
    {
        titleLabel->setText (problem, juce::dontSendNotification);
        titleLabel->setColour (juce::Label::textColourId, UIColours::red);
    }
}

void SaveAsDialog::confirmSave()
{
    // The name is checked again here: Return arrives whether or not SAVE is enabled.
    const auto name = nameEditor->getText();
    if (delegate == nullptr || name.isEmpty() || problemWithName().isNotEmpty())
        return;

    // A save that fails reports its reason through showProblem while the delegate runs; the
    // dialog then stays open with the name and the categories as the user chose them (the
    // browser, refreshed meanwhile, may have shown another preset's).
    const auto chosen = categoriesSelector->selectedCategories;
    // Cleared first, so an empty value after the call means showProblem did not run during it.
    shownProblem.clear();
    delegate->saveAsConfirmed (name, chosen);

    if (shownProblem.isEmpty())
    {
        setVisible (false);
        return;
    }

    const auto problem = shownProblem;
    // Set without a change message, so updateForName does not run for it; showProblem then records
    // this name as the one with the problem.
    nameEditor->setText (name, false);
    categoriesSelector->setSelectedCategories (chosen);
    showProblem (problem);
}

void SaveAsDialog::showProblem (const juce::String& problem)
{
    shownProblem = problem;
    // The problem is tied to whatever name the field shows at this moment.
    nameWithProblem = nameEditor->getText();
    updateForName();
    setVisible (true);
}

void SaveAsDialog::resized()
{
    const auto W = static_cast<float> (getWidth());
    const auto H = static_cast<float> (getHeight());
    // At 800 x 600 the box is (200, 180, 400, 240): r is 60, m is 6 and rows are 54 high. The
    // categories start at y 309 and are 42 high, and the buttons are 197 wide at x 200 and 403.
    box = { 0.25f * W, 0.3f * H, W - 0.5f * W, H - 0.6f * H };

    const float r = box.getHeight() / 4.0f;  // four rows
    const float m = 0.1f * r;
    const float rowHeight = r - m;
    const auto trunc = [] (float v) { return static_cast<int> (v); };

    const int x = trunc (box.getX());
    const int width = trunc (box.getWidth());
    titleLabel->setBounds (x, trunc (box.getY() + m / 2.0f), width, trunc (rowHeight));

    nameEditor->setBounds (x, trunc (box.getY() + r + m / 2.0f), width, trunc (rowHeight));
    // Reapplied on every resize, because text already typed keeps the font it was entered with.
    nameEditor->applyFontToAllText (getEmbeddedFont().withHeight (juce::jlimit (0.1f, 10000.0f, 0.75f * r)));

    categoriesSelector->setBounds (x, trunc (box.getY() + 2.0f * r + 1.5f * m), width, trunc (r - 3.0f * m));

    const int buttonY = trunc (box.getY() + 3.0f * r + m / 2.0f);
    const int buttonWidth = trunc (box.getWidth() / 2.0f - m / 2.0f);
    saveButton->setBounds (x, buttonY, buttonWidth, trunc (rowHeight));
    cancelButton->setBounds (trunc (box.getX() + box.getWidth() / 2.0f + m / 2.0f), buttonY, buttonWidth, trunc (rowHeight));
}

void SaveAsDialog::visibilityChanged()
{
    // A reason belongs to the attempt that failed: closed, the dialog forgets it.
    if (! isVisible())
        shownProblem.clear();

    if (isVisible())
    {
        // The kept name is checked again on each opening, and a problem set by showProblem just
        // before opening survives.
        updateForName();
        // The name takes the keyboard focus with all its text selected.
        toFront (false);
        keyboardFocus::request (*nameEditor);
        nameEditor->selectAll();
    }
}
