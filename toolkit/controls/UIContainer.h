#pragma once

#include "toolkit/controls/ControlEditorEntry.h"
#include "toolkit/controls/UIContainerDelegate.h"
#include "toolkit/style/UIColours.h"

#include <JuceHeader.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ParameterBase;

// Owns one framework parameter attachment, whatever its kind, so the base can hold it while the
// control that made it decides when it goes.
class ControlAttachment
{
public:
    virtual ~ControlAttachment() = default;
};

template <typename Attachment>
class OwnedControlAttachment final : public ControlAttachment
{
public:
    template <typename... Args>
    explicit OwnedControlAttachment (Args&&... args) : attachment (std::forward<Args> (args)...)
    {
    }

    Attachment attachment;
};

// Base of every control: a component bound to one parameter, with an optional title strip above
// its content, an accent colour, a dimmed (inactive) state, four padding switches for the
// subclasses' layouts and two optional separator ticks. The editor gives it a delegate, attaches
// it to the parameter state, recolours and dims it, and calls update from its timer when
// updateOnTimer is set. A right-click anywhere on it (title, content or any child) asks the
// delegate for the value-entry overlay.
//
// Right-clicks: the container listens to its own mouse events and to all of its children's, so
// that a press on a child control reaches mouseDown. The framework then delivers a press on the
// container's own area twice (to mouseDown, and to mouseDown again as the container's listener).
// isRightClickForThisContainer claims a press once: subclasses that replace mouseDown (the
// double slider, the widget families) call it before they make their own request, so that every
// right-click gives exactly one request wherever it lands.
class UIContainer : public juce::Component
{
public:
    UIContainer (ParameterBase* parameter, std::string title);
    ~UIContainer() override;

    // Binds the control to its parameter in the state (message thread, once).
    virtual void attach (juce::AudioProcessorValueTreeState& state) = 0;
    // Stores the accent colour (no repaint); subclasses pass it on to what draws.
    virtual void setColour (juce::Colour newColour);
    using juce::Component::setColour;
    // Stores the dimmed state and repaints; subclasses pass it on.
    virtual void setInactive (bool shouldBeInactive);
    // Called by the editor's timer when updateOnTimer is set: repaints.
    virtual void update();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    // The title, upper-cased (ASCII letters), shown in the title label without notification.
    void setTitle (std::string newTitle);

    // The UI font's height x 1.2 while the title is shown, else 0.
    float getTitleHeight() const;
    // 2 x scaled spacing when the padding switch is on, else 0.
    float getTopPadding() const;
    float getBottomPadding() const;
    // Scaled spacing when the padding switch is on, else 0.
    float getLeftInset() const;
    float getRightInset() const;
    // The area below the title inside the paddings: x = L, y = titleHeight + T,
    // W - (L + R) by H - titleHeight - (T + B), each truncated.
    juce::Rectangle<int> getContentArea() const;

    UIContainerDelegate* delegate = nullptr;  // not owned
    std::vector<bool> separators { false, false };  // ticks at the left and right edge
    bool updateOnTimer = false;
    ParameterBase* parameter = nullptr;  // not owned; may be null (the control is then unbound)
    juce::Colour colour = UIColours::blue;
    float titleHeight = 24.0f;
    bool showTitle = true;
    bool inactive = false;
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<ControlAttachment> attachment;  // made and released by the subclasses
    std::string title;
    bool padLeft = true;
    bool padRight = true;
    bool padTop = true;
    bool padBottom = true;

protected:
    // True once per right-button press: for the first delivery of that press to any container
    // that asks (the innermost one when containers nest), false for every further delivery of the
    // same press and for presses of other buttons. Ask only when about to make the request.
    bool isRightClickForThisContainer (const juce::MouseEvent& e);

    // The name a request shows for this control: the title, or the parameter's name as a title
    // when the title is empty.
    juce::String getEditorName() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UIContainer)
};
