#pragma once

#include <JuceHeader.h>

// A one-line text field that keeps the keyboard focus it takes (KeepsKeyboardFocus.h) and that,
// when the focus comes back to it after its window lost it, carries on as if it had kept it: the
// selection stays and a click places the caret. A host's window manager may take the window's
// focus on every click; the framework would otherwise treat each click into the field as its
// first and select all of its text.
class TextField : public juce::TextEditor
{
public:
    using juce::TextEditor::TextEditor;

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    bool holdsFocus = false;      // between focusGained and focusLost
    bool lostWithWindow = false;  // the last loss was its window's
};
