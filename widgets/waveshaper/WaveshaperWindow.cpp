/*
 * Draws a waveshaper's transfer curve over axis and ±1 grid lines, plus a level line while the
 * vertical parameter is bound, and turns a left drag into edits of two parameters. Each paint
 * recomputes the axis positions from the size and displayRange, builds the grid only when it is
 * empty (resized clears it), and rebuilds the curve by sampling curveValue across the visible
 * range. bind looks both host parameters up only when both are set; a press opens an undo
 * transaction and gestures on both, drags write offsets from the press values, and a left release
 * ends the gestures.
 */
#include "widgets/waveshaper/WaveshaperWindow.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/style/UIMetrics.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// With 100 per side the curve has 201 samples from −displayRange to +displayRange, plus its two
// end points.
constexpr int pointsEachSide = 100;
// The vertical parameter's change for a drag of one curve unit.
constexpr float verticalPerUnit = 100.0f;
// A point near a pole of a shape is drawn this far beyond the view at most: the view looks the
// same, and the rasteriser is never handed coordinates it cannot place.
constexpr float farOutside = 10000.0f;

bool isFinite (float x, float y) noexcept
{
    return std::isfinite (x) && std::isfinite (y);
}

// A coordinate that a straight line across the view can be drawn at.
bool isNearView (float coordinate, float extent) noexcept
{
    return coordinate >= -farOutside && coordinate <= extent + farOutside;
}

// Shapes whose formula holds on -1 .. 1 only, outside it at these values.
float beyondOne (float x, float belowMinusOne, float aboveOne) noexcept
{
    // Odd shapes continue as −1 below the interval and 1 above it; even ones use 1 on both sides
    // directly.
    return x < -1.0f ? belowMinusOne : aboveOne;
}
} // namespace

WaveshaperWindow::WaveshaperWindow() = default;

WaveshaperWindow::~WaveshaperWindow()
{
    gestures.endAll();
}

void WaveshaperWindow::bind (juce::AudioProcessorValueTreeState& stateToUse)
{
    gestures.endAll();
    dragging = false;
    state = &stateToUse;
    verticalHostParameter = nullptr;
    horizontalHostParameter = nullptr;
    // Both or neither: with one missing, both host pointers stay null and presses edit nothing.
    if (verticalParameter == nullptr || horizontalParameter == nullptr)
        return;

    verticalHostParameter = stateToUse.getParameter (juce::String (verticalParameter->name));
    horizontalHostParameter = stateToUse.getParameter (juce::String (horizontalParameter->name));
}

float WaveshaperWindow::curveValue (float x) const
{
    const bool inside = std::abs (x) <= 1.0f;
    // Used by shapes 2 and 3: shapeFactor 0 gives k = 0.5 and 1 gives 10.5.
    const float k = 10.0f * shapeFactor + 0.5f;
    float b = 0.0f;

    switch (shape)
    {
        case 0:
            b = inside ? x : beyondOne (x, -1.0f, 1.0f);
            break;
        case 1:
            // At x = 1 this gives 1.5 × (1 − 1/3) = 1 with a flat slope, meeting the constant
            // continuation smoothly.
            b = inside ? 1.5f * (x - x * x * x / 3.0f) : beyondOne (x, -1.0f, 1.0f);
            break;
        case 2:
            b = std::tanh (k * x) / std::tanh (k);
            break;
        case 3:
            b = x > 0.0f ? 1.0f - std::exp (-k * x) : std::exp (k * x) - 1.0f;
            break;
        case 4:
            b = std::sin (x * pi / 2.0f);
            break;
        case 5:
            // Shapes 5 to 8 are the Chebyshev polynomials T2 to T5, each 1 at x = 1.
            b = inside ? 2.0f * x * x - 1.0f : 1.0f;
            break;
        case 6:
            b = inside ? 4.0f * x * x * x - 3.0f * x : beyondOne (x, -1.0f, 1.0f);
            break;
        case 7:
            b = inside ? 8.0f * x * x * x * x - 8.0f * x * x + 1.0f : 1.0f;
            break;
        case 8:
            b = inside ? 16.0f * x * x * x * x * x - 20.0f * x * x * x + 5.0f * x : beyondOne (x, -1.0f, 1.0f);
            break;
        case 9:
        {
            const float q = -0.98f * shapeFactor;
            // shapeFactor 0 gives q = 0 and b = x; shapeFactor 1 gives q = −0.98, mapping x = 0.5
            // to 0.99 and x = 1 to 1.
            b = (1.0f - q) * x / (q - 2.0f * q * std::abs (x) + 1.0f);
            break;
        }
        default:
            return std::numeric_limits<float>::quiet_NaN();
    }

    // foldFrequency 0 gives a rate of 0.1 and foldFrequency 1 gives 5.1; foldAmount 0 leaves b
    // unchanged.
    const auto foldRate = static_cast<float> (5.0 * static_cast<double> (foldFrequency) + 0.1);
    return b + 0.3f * foldAmount * std::sin (foldRate * b * 5.0f * pi);
}

void WaveshaperWindow::resized()
{
    // Clearing the grid makes the next paint rebuild it for the new size; the level and curve
    // paths are rebuilt each paint anyway.
    gridPath.clear();
    levelPath.clear();
    curvePath.clear();
}

void WaveshaperWindow::computeAxes()
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float range = displayRange;

    centreX = 0.5f * w;
    centreY = 0.5f * h;
    // Example: 400 wide with displayRange 2 puts the centre at 200, −1 at 100 and +1 at 300; on
    // the vertical axis +1 lies above the centre.
    minusOneX = centreX - w / (2.0f * range);
    plusOneX = centreX + w / (2.0f * range);
    minusOneY = centreY + h / (2.0f * range);
    plusOneY = centreY - h / (2.0f * range);
}

void WaveshaperWindow::buildCurve()
{
    curvePath.clear();
    const float range = displayRange;
    // A displayRange that is zero, negative or NaN, or an unknown shape, leaves the curve empty.
    if (! (range > 0.0f) || shape < 0 || shape > 9)
        return;

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float xScale = w / (2.0f * range);
    const float yScale = h / (2.0f * range);

    // A point that is not finite is left out and the curve starts again after it.
    bool broken = true;
    auto addPoint = [&] (float x, float y)
    {
        if (! isFinite (x, y))
        {
            broken = true;
            return;
        }

        // Only y is clamped, since x runs from 0 to the width by construction.
        y = juce::jlimit (-farOutside, h + farOutside, y);
        if (broken)
            curvePath.startNewSubPath (x, y);
        else
            curvePath.lineTo (x, y);
        broken = false;
    };

    // The first and last samples land on the view's edges, so the path opens with a vertical
    // segment from the −1 level and closes with one to the +1 level.
    addPoint (0.0f, minusOneY);
    for (int i = -pointsEachSide; i <= pointsEachSide; ++i)
    {
        const float x = static_cast<float> (i) * range / static_cast<float> (pointsEachSide);
        addPoint (centreX + x * xScale, centreY - curveValue (x) * yScale);
    }
    addPoint (w, plusOneY);
}

void WaveshaperWindow::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float lw = UIMetrics::scaled (UIMetrics::lineWidth);
    const auto white = juce::Colours::white;

    computeAxes();

    if (gridPath.isEmpty())
    {
        // The ±1 lines fall away when the range leaves them nowhere near the view.
        auto vertical = [&] (float x)
        {
            if (isNearView (x, w))
            {
                gridPath.startNewSubPath (x, 0.0f);
                gridPath.lineTo (x, h);
            }
        };
        auto horizontal = [&] (float y)
        {
            if (isNearView (y, h))
            {
                gridPath.startNewSubPath (0.0f, y);
                gridPath.lineTo (w, y);
            }
        };
        vertical (centreX);
        horizontal (centreY);
        vertical (minusOneX);
        horizontal (minusOneY);
        vertical (plusOneX);
        horizontal (plusOneY);
    }
    g.setColour (UIColours::grey);
    g.strokePath (gridPath, juce::PathStrokeType (0.5f * lw, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    levelPath.clear();
    if (verticalHostParameter != nullptr)
    {
        // The level is placed in curve units like the curve: level 0.5 in a 200-pixel view with
        // displayRange 2 lies at 100 − 25 = 75.
        const float y = centreY - level * h / (2.0f * displayRange);
        if (isNearView (y, h))
        {
            levelPath.startNewSubPath (0.0f, y);
            levelPath.lineTo (w, y);
            g.setColour (white);
            g.strokePath (levelPath, juce::PathStrokeType (lw));
        }
    }

    buildCurve();
    g.setColour (UIColours::accent (colour, inactive));
    g.strokePath (curvePath, juce::PathStrokeType (1.5f * lw, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (white);
    g.drawRect (getLocalBounds().toFloat(), 0.5f * lw);
}

//==============================================================================
void WaveshaperWindow::mouseDown (const juce::MouseEvent& e)
{
    // Right presses belong to the container (the value-entry overlay).
    if (e.mods.isRightButtonDown() || ! e.mods.isLeftButtonDown())
        return;

    gestures.endAll();
    dragging = false;
    // Without both host parameters the press stops here with dragging false, so drags and the
    // release do nothing.
    if (state == nullptr || verticalHostParameter == nullptr || horizontalHostParameter == nullptr)
        return;

    beginNewUndoTransaction (state);
    gestures.begin (verticalHostParameter);
    gestures.begin (horizontalHostParameter);
    dragging = true;
    pressPoint = e.getPosition();
    // Drags write offsets from these press values, so repeated drag events do not accumulate.
    pressVerticalValue = currentValue (verticalHostParameter);
    pressHorizontalValue = currentValue (horizontalHostParameter);
}

void WaveshaperWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || ! e.mods.isLeftButtonDown())
        return;

    // Pixels per curve unit upwards and per two curve units across; a range without a scale
    // moves nothing.
    const float yScale = static_cast<float> (getHeight()) / (2.0f * displayRange);
    const float xScale = static_cast<float> (getWidth()) / displayRange;
    if (! (yScale > 0.0f && xScale > 0.0f && std::isfinite (yScale) && std::isfinite (xScale)))
        return;

    const auto moved = e.getPosition() - pressPoint;
    // Example: 200 pixels high with displayRange 2 gives 50 pixels per unit, so 25 pixels up adds
    // 0.5 × 100 = 50; 400 wide gives 200, so 100 pixels right adds 0.5.
    assignParameterValue (verticalHostParameter, pressVerticalValue - static_cast<float> (moved.y) / yScale * verticalPerUnit);
    assignParameterValue (horizontalHostParameter, pressHorizontalValue + static_cast<float> (moved.x) / xScale);
}

void WaveshaperWindow::mouseUp (const juce::MouseEvent& e)
{
    // A right release leaves a left drag alone.
    if (! dragging || ! e.mods.isLeftButtonDown())
        return;

    dragging = false;
    gestures.endAll();
}
