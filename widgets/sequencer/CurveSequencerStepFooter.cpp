/*
 * Paints the band under a curve-sequencer step: its colour over the whole band, faded to a fixed
 * low alpha when inactive, then, when showsIcon is set, a white icon for the shape read from the
 * atomic `shape`. The icon sits in a box d wide, centred across the band and spanning its middle
 * half vertically, and a shape outside 0..4 leaves the band plain.
 */
#include "widgets/sequencer/CurveSequencerStepFooter.h"

#include "toolkit/style/UIMetrics.h"

#include <algorithm>

namespace
{
constexpr juce::uint8 inactiveFillAlpha = 0x33;
constexpr float pi = juce::MathConstants<float>::pi;

// The S-curve's rise at t (0..1): 0 at the start, 1 at the end, flat at both.
float sCurve (float t) noexcept
{
    // Half a cosine period: t = 0 gives sin(−π/2) = −1, so 0; t = 0.5 gives 0.5; t = 1 gives 1.
    return std::sin (t * pi - 0.5f * pi) * 0.5f + 0.5f;
}
// The open halves of two link circles: the left one opening to the left, the right one to the
// right, each its own sub-path.
void addLinkEnds (juce::Path& icon, juce::Point<float> leftCentre, juce::Point<float> rightCentre, float radius)
{
    // JUCE measures these angles clockwise from twelve o'clock, so 0 to −π traces the left
    // circle's outer half and π to 0 the right circle's outer half.
    icon.addCentredArc (leftCentre.x, leftCentre.y, radius, radius, 0.0f, 0.0f, -pi, true);
    icon.addCentredArc (rightCentre.x, rightCentre.y, radius, radius, 0.0f, pi, 0.0f, true);
}

void addLine (juce::Path& icon, juce::Point<float> from, juce::Point<float> to)
{
    icon.startNewSubPath (from);
    icon.lineTo (to);
}
} // namespace

CurveSequencerStepFooter::CurveSequencerStepFooter()
{
    // Neither the band nor any child takes clicks, so presses go to whatever lies beneath it.
    setInterceptsMouseClicks (false, false);
}

CurveSequencerStepFooter::~CurveSequencerStepFooter() = default;

void CurveSequencerStepFooter::paint (juce::Graphics& g)
{
    g.setColour (inactive ? colour.withAlpha (inactiveFillAlpha) : colour);
    g.fillAll();

    if (showsIcon)
        drawShapeIcon (g);
}

void CurveSequencerStepFooter::drawShapeIcon (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float top = 0.25f * h;
    const float bottom = 0.75f * h;
    const float middle = 0.5f * h;
    // Example: a 40 × 20 band gives d = min(15, 20) = 15, r = 3, left = 12.5 and right = 27.5.
    const float d = std::min (0.75f * h, 0.5f * w);
    const float r = d / 5.0f;
    const float left = (w - d) / 2.0f;
    const float right = left + d;

    juce::Path icon;
    switch (shape.load (std::memory_order_relaxed))
    {
        case 0:
            icon.startNewSubPath (left, bottom);
            icon.lineTo (left, top);
            icon.lineTo (right, top);
            icon.lineTo (right, bottom);
            break;
        case 1:
            addLinkEnds (icon, { left, middle }, { right, middle }, r);
            addLine (icon, { right, middle }, { left, middle });
            break;
        case 2:
            addLine (icon, { left, bottom }, { right, top });
            break;
        case 3:
            addLine (icon, { left, top }, { right, bottom });
            break;
        case 4:
            addLinkEnds (icon, { left, bottom }, { right, top }, r);
            icon.startNewSubPath (left, bottom);
            for (int k = 0; k <= 10; ++k)
            {
                const float t = static_cast<float> (k) / 10.0f;
                // Screen y grows downwards, so moving from bottom towards top makes the curve
                // rise.
                icon.lineTo (left + t * (right - left), bottom + sCurve (t) * (top - bottom));
            }
            icon.lineTo (right, top);
            break;
        default:
            return;
    }

    g.setColour (juce::Colours::white);
    g.strokePath (icon, juce::PathStrokeType (UIMetrics::scaled (UIMetrics::lineWidth)));
}
