#include "toolkit/platform/ClickFocusKeeper.h"

#include "toolkit/platform/WindowSystem.h"

ClickFocusKeeper::ClickFocusKeeper (juce::Component& editorToWatch) : editor (editorToWatch)
{
    editor.addMouseListener (this, true);
}

ClickFocusKeeper::~ClickFocusKeeper()
{
    editor.removeMouseListener (this);
}

void ClickFocusKeeper::mouseDown (const juce::MouseEvent&)
{
    armed = true;
    mouseDownTime = juce::Time::getMillisecondCounter();
}

void ClickFocusKeeper::focusLeft()
{
    if (! armed)
        return;

    // Whatever this loss was, the next one is not this click's.
    armed = false;
    if (juce::Time::getMillisecondCounter() - mouseDownTime > answerTimeMs)
        return;

    // The framework hands the focus back to the component that lost it once its window has the
    // focus again.
    auto* peer = editor.getPeer();
    if (peer != nullptr && windowSystem::hostWindowTookFocusUnderPointer (peer->getNativeHandle()))
        peer->grabFocus();
}
