#include "widgets/mpe/MPECurveView.h"

#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/style/UIMetrics.h"

#include <cmath>

namespace
{
// At k = +-1 both formulas are 0/0 at one point; this close to 1 the curve is the limit shape
// within a fraction of a pixel.
constexpr float largestAmount = 0.999999f;
constexpr int curvePoints = 100;
constexpr float diagonalComponent = 0.7071f;
constexpr juce::uint8 curveAlpha = 0x80;
} // namespace

MPECurveView::MPECurveView() = default;

MPECurveView::~MPECurveView()
{
    gestures.endAll();
}

float MPECurveView::limitAmount (float k) noexcept
{
    return std::isfinite (k) ? juce::jlimit (-largestAmount, largestAmount, k) : 0.0f;
}

// In double precision: near k = +-1 the denominators are differences of numbers close to 2 whose
// result is about 1e-6, which single precision would get wrong by a fifth.
float MPECurveView::curve (float u, float k) noexcept
{
    const double x = u, a = limitAmount (k);
    return static_cast<float> (x * (1.0 - a) / (1.0 + a - 2.0 * a * std::abs (x)));
}

float MPECurveView::inverseCurve (float c, float k) noexcept
{
    const double y = c, a = limitAmount (k);
    return static_cast<float> (y * (1.0 + a) / (1.0 - a + 2.0 * a * std::abs (y)));
}

juce::Path MPECurveView::createCurvePath() const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const bool isRelative = relative.load (std::memory_order_relaxed);
    const float k = curveAmount.load (std::memory_order_relaxed);
    const float s = isRelative ? 0.5f : 1.0f;

    juce::Path path;
    path.startNewSubPath (0.0f, h);
    for (int i = 0; i < curvePoints; ++i)
    {
        const float x = static_cast<float> (i) / static_cast<float> (curvePoints);
        const float u = isRelative ? 2.0f * x - 1.0f : x;
        path.lineTo (w * x, (1.0f - curve (u, k)) * s * h);
    }
    path.lineTo (w, 0.0f);
    return path;
}

juce::Point<float> MPECurveView::getDotCentre() const noexcept
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const bool isRelative = relative.load (std::memory_order_relaxed);
    const float k = curveAmount.load (std::memory_order_relaxed);

    // The live value is an output of the curve: beyond the display it is shown at the edge.
    const float lowest = isRelative ? -1.0f : 0.0f;
    const float value = std::isfinite (shownValue) ? juce::jlimit (lowest, 1.0f, shownValue) : 0.0f;
    float a = inverseCurve (value, k);
    float b = value;
    if (isRelative)
    {
        a = a * 0.5f + 0.5f;
        b = b * 0.5f + 0.5f;
    }
    return { w * a, (1.0f - b) * h };
}

void MPECurveView::paint (juce::Graphics& g)
{
    const float lw = UIMetrics::scaled (UIMetrics::lineWidth);

    g.setColour (colour.withAlpha (curveAlpha));
    g.strokePath (createCurvePath(), juce::PathStrokeType ((hover ? 2.2f : 1.8f) * lw, juce::PathStrokeType::curved,
                                                           juce::PathStrokeType::rounded));

    const float diameter = 5.0f * lw;
    const auto dot = getDotCentre();
    g.setColour (colour);
    g.fillEllipse (dot.x - diameter / 2.0f, dot.y - diameter / 2.0f, diameter, diameter);

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds().toFloat(), 0.5f * lw);
}

void MPECurveView::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    dirty.store (true, std::memory_order_release);
}

void MPECurveView::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    dirty.store (true, std::memory_order_release);
}

void MPECurveView::mouseDown (const juce::MouseEvent& e)
{
    // Right presses belong to the container (the value-entry overlay); unbound, nothing is written.
    if (! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown() || state == nullptr || hostParameter == nullptr)
        return;

    gestures.endAll();
    beginNewUndoTransaction (state);
    gestures.begin (hostParameter);
    dragging = true;
    pressX = e.x;
    pressY = e.y;
    pressValue = currentValue (hostParameter);
}

void MPECurveView::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || ! e.mods.isLeftButtonDown() || hostParameter == nullptr)
        return;

    const float d = (static_cast<float> (e.x) * diagonalComponent + static_cast<float> (e.y) * diagonalComponent)
                    - (static_cast<float> (pressX) * diagonalComponent + static_cast<float> (pressY) * diagonalComponent);
    const int w = getWidth();
    const int h = getHeight();
    const float diagonal = std::sqrt (static_cast<float> (w * w + h * h));
    if (diagonal <= 0.0f)
        return;

    // The notification brings the new k back and marks the view dirty.
    assignParameterValue (hostParameter, pressValue + d / (0.5f * diagonal));
}

void MPECurveView::mouseUp (const juce::MouseEvent& e)
{
    // A right release leaves a left drag alone.
    if (! e.mods.isLeftButtonDown())
        return;

    dragging = false;
    gestures.endAll();
}
