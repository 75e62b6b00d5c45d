/*
 * Implements the base of every control: the upper-cased title label, the paddings and title height
 * the subclasses lay out with, the separator ticks and the right-click request to the delegate.
 * The container listens to its own mouse events and to its children's, so mouseDown sees a press
 * anywhere in it. A press number shared by the whole file lets each right-button press be claimed
 * once across all containers.
 */
#include "toolkit/controls/UIContainer.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/CamelCaseToTitle.h"
#include "toolkit/controls/PressNumber.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIMetrics.h"

namespace
{
juce::String fromUtf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

// The number of the last right-button press claimed; message thread only, like all mouse
// handling. None yet: the first press the framework counts is 1.
int lastClaimedPress = 0;
} // namespace

UIContainer::UIContainer (ParameterBase* parameterToShow, std::string titleToShow)
    : parameter (parameterToShow)
{
    titleLabel = std::make_unique<juce::Label>();
    title = toUpperAscii (std::move (titleToShow));
    titleLabel->setText (fromUtf8 (title), juce::dontSendNotification);
    titleLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*titleLabel);

    // True also takes the children's events, which is why a press on the container's own area
    // arrives twice.
    addMouseListener (this, true);
}

UIContainer::~UIContainer()
{
    // The container was registered as its own listener, so it takes itself off before it goes.
    removeMouseListener (this);
}

void UIContainer::setColour (juce::Colour newColour)
{
    colour = newColour;
}

void UIContainer::setInactive (bool shouldBeInactive)
{
    inactive = shouldBeInactive;
    repaint();
}

void UIContainer::update()
{
    repaint();
}

void UIContainer::setTitle (std::string newTitle)
{
    title = toUpperAscii (std::move (newTitle));
    titleLabel->setText (fromUtf8 (title), juce::dontSendNotification);
}

float UIContainer::getTitleHeight() const
{
    return showTitle ? UIMetrics::getFont().getHeight() * 1.2f : 0.0f;
}

float UIContainer::getTopPadding() const
{
    return padTop ? 2.0f * UIMetrics::scaled (UIMetrics::spacing) : 0.0f;
}

float UIContainer::getBottomPadding() const
{
    return padBottom ? 2.0f * UIMetrics::scaled (UIMetrics::spacing) : 0.0f;
}

float UIContainer::getLeftInset() const
{
    return padLeft ? UIMetrics::scaled (UIMetrics::spacing) : 0.0f;
}

float UIContainer::getRightInset() const
{
    return padRight ? UIMetrics::scaled (UIMetrics::spacing) : 0.0f;
}

juce::Rectangle<int> UIContainer::getContentArea() const
{
    const float l = getLeftInset();
    const float r = getRightInset();
    const float t = getTopPadding();
    const float b = getBottomPadding();
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    // With width 200, height 100, titleHeight 24 and a scaled spacing of 4: l = r = 4 and t = b =
    // 8, giving (4, 32, 192, 52).
    return { static_cast<int> (l), static_cast<int> (titleHeight + t), static_cast<int> (w - (l + r)),
             static_cast<int> (h - titleHeight - (t + b)) };
}

void UIContainer::resized()
{
    // Nothing is updated while the title is hidden: titleHeight keeps its last value (24 at
    // first), which getContentArea and the subclasses' layouts still take off.
    if (! showTitle)
        return;

    titleHeight = getTitleHeight();
    titleLabel->setBounds (0, 0, getWidth(), static_cast<int> (titleHeight));

    auto font = getEmbeddedFont();
    // The text takes 0.8 of the strip's height.
    font.setHeight (0.8f * titleHeight);
    titleLabel->setFont (font);
}

void UIContainer::paint (juce::Graphics& g)
{
    // A separators vector with fewer than two entries counts the missing ticks as off.
    const bool left = ! separators.empty() && separators[0];
    const bool right = separators.size() > 1 && separators[1];
    if (! left && ! right)
        return;

    // The middle of the area below the title, not of the whole control.
    const float top = getTitleHeight();
    // Height 100 and title 19.2 give y = 19.2 + 80.8 x 0.5 = 59.6.
    const float y = top + (static_cast<float> (getHeight()) - top) * 0.5f;
    const float length = 0.8f * UIMetrics::scaled (UIMetrics::spacing);
    const auto width = static_cast<float> (getWidth());

    juce::Path ticks;
    if (left)
    {
        ticks.startNewSubPath (0.0f, y);
        ticks.lineTo (length, y);
    }
    if (right)
    {
        ticks.startNewSubPath (width, y);
        ticks.lineTo (width - length, y);
    }

    g.setColour (colour);
    g.strokePath (ticks, juce::PathStrokeType (1.5f * UIMetrics::scaled (UIMetrics::lineWidth),
                                               juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void UIContainer::mouseDown (const juce::MouseEvent& e)
{
    if (delegate == nullptr || parameter == nullptr || ! isRightClickForThisContainer (e))
        return;

    // The entry gets null when the parameter is a ParameterBase that is not a Parameter.
    delegate->openControlEditor ({ ControlEditorEntry (getEditorName(), dynamic_cast<Parameter*> (parameter)) });
}

bool UIContainer::isRightClickForThisContainer (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        return false;

    // Every delivery of one press reads the same number, so a second delivery finds it claimed.
    const int press = currentPressNumber();
    if (press == lastClaimedPress)
        return false;

    lastClaimedPress = press;
    return true;
}

juce::String UIContainer::getEditorName() const
{
    // A non-empty title wins; with no parameter the title is returned even when it is empty.
    if (! title.empty() || parameter == nullptr)
        return fromUtf8 (title);

    return fromUtf8 (camelCaseToTitle (parameter->name));
}
