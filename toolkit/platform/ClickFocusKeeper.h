#pragma once

#include <JuceHeader.h>

// In a host, one click in the editor makes two requests for the X focus that race in the X
// server. The framework asks for it for the editor's window as it handles the press; the host's
// toolkit, answering the window manager's "take focus" for the same click, asks for it for a focus
// window of its own, stamped with the click's time. The server refuses a request only when its
// time is older than the last change of the focus, so when both fall in the same millisecond the
// host's wins although it stands for the earlier moment: the field that the click opened or went
// into loses the focus, no component holds it, and the keys typed next are lost (the framework
// ignores XEmbed's focus message that the host sends on).
//
// So when the focus leaves the editor because a window of the host inside the same top-level window
// took the X focus, soon after a mouse-down in the editor and while the pointer is still over it,
// the editor's window asks for the focus once more, once per mouse-down. That request is the newer
// one, the server takes it, and the framework gives the focus back to the component that had it.
// A click elsewhere, a focus moved to another top-level window or later on: the focus stays where
// the user or the host put it. Message thread only.
class ClickFocusKeeper final : private juce::MouseListener
{
public:
    // A host answers the click within milliseconds; a focus change later than this after the
    // mouse-down is the host's or the user's own doing.
    static constexpr juce::uint32 answerTimeMs = 1000;

    // Watches the mouse-downs in the editor and all its children.
    explicit ClickFocusKeeper (juce::Component& editor);
    ~ClickFocusKeeper() override;

    // From the editor whenever the keyboard focus has left it and all of its children.
    void focusLeft();

private:
    void mouseDown (const juce::MouseEvent& event) override;

    juce::Component& editor;
    bool armed = false;  // a mouse-down has not yet been answered
    juce::uint32 mouseDownTime = 0;

    JUCE_DECLARE_NON_COPYABLE (ClickFocusKeeper)
};
