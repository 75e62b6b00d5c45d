/*
 * Brings the focus back without losing the selection or the caret when the field already held it
 * or its window lost it. It replays such a gain as a direct focus change and puts back the saved
 * region, and it records whether the last loss came with its window's.
 */
#include "toolkit/controls/TextField.h"

#include "toolkit/controls/KeepsKeyboardFocus.h"

void TextField::focusGained (FocusChangeType cause)
{
    // Told again while it has the focus (its window's focus arriving), or its window is back.
    if (holdsFocus || lostWithWindow)
    {
        const auto selection = getHighlightedRegion();
        const auto caret = getCaretPosition();
        // The replayed cause keeps the framework from treating the gain as a first one.
        juce::TextEditor::focusGained (focusChangedDirectly);
        if (selection.isEmpty())
            setCaretPosition (caret);
        else
            setHighlightedRegion (selection);
    }
    else
    {
        juce::TextEditor::focusGained (cause);
    }
    holdsFocus = true;
    lostWithWindow = false;
    keyboardFocus::noteGained (*this, cause);
}

void TextField::focusLost (FocusChangeType cause)
{
    holdsFocus = false;
    auto* peer = getPeer();
    // A loss while the window still has the focus went to another component, so the next gain is a
    // fresh one.
    lostWithWindow = peer != nullptr && ! peer->isFocused();
    juce::TextEditor::focusLost (cause);
    keyboardFocus::noteLost (*this);
}
