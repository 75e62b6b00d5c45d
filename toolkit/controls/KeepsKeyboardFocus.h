#pragma once

#include <JuceHeader.h>

// In a host, a click often takes the X focus away from the plug-in's window and gives it back (a
// window manager focusing the host's frame first). When its window gets the focus back, the
// framework hands it to the component that had it when the window lost it, without telling the
// component that took it in between: the field a click opened or went into then shows no caret
// and gets no keys.
//
// The components that may hold the keyboard focus note here which of them took it last. When
// another of them is given the focus while the one that took it last never lost it and is still
// on screen in the same window, the focus goes straight back to that one. Message thread only.
namespace keyboardFocus
{
// From the focusGained and focusLost of every component that may take the focus.
void noteGained (juce::Component& component, juce::Component::FocusChangeType cause);
void noteLost (juce::Component& component);

// From the focusGained of the component that holds the focus while nothing else has it (the
// editor): it takes none for itself and passes the focus on to the last taker that should have it.
void holderGained (juce::Component& holder);

// Gives the component the keyboard focus for the user's sake (a field that opened, a question
// asked), asking its window for the focus too. When the window cannot take it now, the component
// gets it as soon as the window does.
void request (juce::Component& component);
} // namespace keyboardFocus

// A framework component that keeps the keyboard focus it takes (see above).
template <typename ComponentType>
class KeepsKeyboardFocus : public ComponentType
{
public:
    using ComponentType::ComponentType;

    void focusGained (juce::Component::FocusChangeType cause) override
    {
        ComponentType::focusGained (cause);
        keyboardFocus::noteGained (*this, cause);
    }

    void focusLost (juce::Component::FocusChangeType cause) override
    {
        ComponentType::focusLost (cause);
        keyboardFocus::noteLost (*this);
    }
};
