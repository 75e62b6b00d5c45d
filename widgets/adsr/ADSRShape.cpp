/*
 * Builds the envelope outline from the four stage values and paints it as a faint off-white fill
 * under a darker off-white stroke one scaled line width wide.
 */
#include "widgets/adsr/ADSRShape.h"

#include "toolkit/style/UIColours.h"
#include "toolkit/style/UIMetrics.h"

namespace
{
constexpr juce::uint8 fillAlpha = 0x33;
constexpr float outlineShade = 0.3f;
} // namespace

ADSRShape::ADSRShape()
{
    setInterceptsMouseClicks (false, false);
}

ADSRShape::~ADSRShape() = default;

juce::Path ADSRShape::makeOutline (float width, float height) const
{
    // Example: width 400, height 100, attack 0.5, decay 0.5, sustain 0.6, release 0.5 give q =
    // 100, the peak at x 50, the decay end at (100, 40), the plateau end at (200, 40) and the
    // release end at (300, 100).
    const float q = width / 4.0f;
    const float level = (1.0f - sustain) * height;
    const float x1 = q * attack + q * decay;
    const float x2 = x1 + q;

    juce::Path outline;
    outline.startNewSubPath (0.0f, height);
    outline.lineTo (q * attack, 0.0f);
    outline.lineTo (x1, level);
    outline.lineTo (x2, level);
    outline.lineTo (x2 + (width - x2) * release, height);
    outline.closeSubPath();
    return outline;
}

void ADSRShape::paint (juce::Graphics& g)
{
    const auto outline = makeOutline (static_cast<float> (getWidth()), static_cast<float> (getHeight()));

    g.setColour (UIColours::offWhite.withAlpha (fillAlpha));
    g.fillPath (outline);

    g.setColour (UIColours::offWhite.darker (outlineShade));
    g.strokePath (outline, juce::PathStrokeType (UIMetrics::scaled (UIMetrics::lineWidth), juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::rounded));
}
