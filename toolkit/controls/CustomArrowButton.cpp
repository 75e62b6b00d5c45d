/*
 * Draws the arrow button's triangle. The constructor builds a unit triangle once, turned about its
 * centre to the button's direction. Each paint copies that path, scales it into a square sized
 * from the button's width, draws a drop shadow, then fills the arrow in arrowColour.
 * setArrowColour changes the fill after construction.
 */
#include "toolkit/controls/CustomArrowButton.h"

#include "toolkit/controls/ClickOnly.h"

namespace
{
constexpr float margin = 5.0f;  // each side of the arrow; the arrow's side is width - 2 x margin
const juce::Colour shadowColour = juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x4c));
constexpr int shadowRadius = 4;
constexpr int pressedShadowRadius = 2;
} // namespace

CustomArrowButton::CustomArrowButton (const juce::String& name, float directionInTurns, juce::Colour colour)
    : IgnoresRightPresses<juce::ArrowButton> (name, directionInTurns, colour), arrowColour (colour)
{
    makeClickOnly (*this);
    // A right-pointing triangle in the unit square. Turning it about (0.5, 0.5) keeps it inside
    // that square, so 0.5 turns points it left.
    arrowPath.addTriangle (0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    arrowPath.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::twoPi * directionInTurns,
                                                               0.5f, 0.5f));
}

CustomArrowButton::~CustomArrowButton() = default;

void CustomArrowButton::setArrowColour (juce::Colour newColour)
{
    arrowColour = newColour;
    repaint();
}

void CustomArrowButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const float shift = shouldDrawButtonAsDown ? 1.0f : 0.0f;
    // Width 30 gives a side of 20; a width of 10 or less leaves no room, and nothing is drawn.
    const float side = static_cast<float> (getWidth()) - 2.0f * margin;
    if (side <= 0.0f)
        return;

    const float top = (static_cast<float> (getHeight()) - side) * 0.5f;

    // Copied, so the stored path keeps its unit size for the next paint.
    auto arrow = arrowPath;
    arrow.applyTransform (arrow.getTransformToScaleToFit (margin + shift, top + shift, side, side, false));

    // While pressed, the shadow's radius shrinks from 4 to 2 as the arrow shifts by one pixel.
    juce::DropShadow (shadowColour, shouldDrawButtonAsDown ? pressedShadowRadius : shadowRadius, {})
        .drawForPath (g, arrow);

    g.setColour (arrowColour);
    g.fillPath (arrow);
}
