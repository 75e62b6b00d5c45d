#include "widgets/compressor/CompressorWindow.h"

#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/style/UIMetrics.h"

#include <algorithm>
#include <cmath>

namespace
{
// Levels map -60 dB .. 0 dB onto 0 .. 1 along both axes.
constexpr float decibelSpan = 60.0f;
constexpr float halfSqrtTwo = 0.7071f;
constexpr juce::uint8 levelBarAlpha = 0x33;
// A point of the curve lies this far beyond the window at most: the window looks the same, and
// the renderer is never handed coordinates that take it long to place (a huge live value would
// stall every paint).
constexpr double farOutside = 10000.0;

// A point of the curve in double precision: products of any two finite live values stay finite.
struct CurvePoint
{
    double x, y;
};

class CurveReach
{
public:
    CurveReach (double width, double height) noexcept : w (width), h (height) {}

    bool contains (CurvePoint p) const noexcept
    {
        return p.x >= -farOutside && p.x <= w + farOutside && p.y >= -farOutside && p.y <= h + farOutside;
    }

    juce::Point<float> clamped (CurvePoint p) const noexcept
    {
        return { static_cast<float> (std::clamp (p.x, -farOutside, w + farOutside)),
                 static_cast<float> (std::clamp (p.y, -farOutside, h + farOutside)) };
    }

    // The end of a straight line from `from` (already placed) towards `to`: where the line leaves
    // the reach when `to` lies beyond it, so that the part on view keeps its direction.
    juce::Point<float> lineEnd (juce::Point<float> from, CurvePoint to) const noexcept
    {
        const CurvePoint start { from.x, from.y };
        if (contains (to) || ! contains (start))
            return clamped (to);

        double share = 1.0;
        auto limit = [&share] (double a, double b, double low, double high)
        {
            if (b > high)
                share = std::min (share, (high - a) / (b - a));
            else if (b < low)
                share = std::min (share, (low - a) / (b - a));
        };
        limit (start.x, to.x, -farOutside, w + farOutside);
        limit (start.y, to.y, -farOutside, h + farOutside);
        return clamped ({ start.x + share * (to.x - start.x), start.y + share * (to.y - start.y) });
    }

private:
    double w, h;
};

// The 0..1 value of a parameter, or `fallback` without one.
float normalisedOf (const juce::RangedAudioParameter* parameter, float fallback) noexcept
{
    return parameter != nullptr ? parameter->getValue() : fallback;
}

void writeNormalised (juce::RangedAudioParameter* parameter, float normalised)
{
    if (parameter != nullptr)
        assignParameterValue (parameter, parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
}
} // namespace

CompressorWindow::CompressorWindow()
{
    colour = UIColours::blue;
}

CompressorWindow::~CompressorWindow()
{
    gestures.endAll();
}

bool CompressorWindow::updateLiveValues()
{
    bool changed = false;
    for (size_t i = 0; i < liveValues.size(); ++i)
    {
        if (liveValues[i] == nullptr)
            continue;

        const float v = liveValues[i]->load (std::memory_order_relaxed);
        // A value that is not finite would put the curve nowhere: the last good one stays.
        if (std::isfinite (v) && v != cachedValues[i])
        {
            cachedValues[i] = v;
            changed = true;
        }
    }
    return changed;
}

void CompressorWindow::mouseDown (const juce::MouseEvent& e)
{
    // Right presses belong to the container (the value-entry overlay).
    if (! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown())
        return;
    if (state == nullptr || (firstStateParameter == nullptr && secondStateParameter == nullptr))
        return;

    gestures.endAll();
    beginNewUndoTransaction (state);
    gestures.begin (firstStateParameter);
    gestures.begin (secondStateParameter);
    dragging = true;

    pressPosition = e.getPosition();
    firstStart = normalisedOf (firstStateParameter, 0.0f);
    secondStart = normalisedOf (secondStateParameter, 1.0f);
}

void CompressorWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || ! e.mods.isLeftButtonDown())
        return;

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float diagonal = std::sqrt (w * w + h * h);
    if (diagonal <= 0.0f)
        return;

    const auto p = e.getPosition();
    // Towards the upper right one full diagonal is 1; towards the lower right half a diagonal.
    const float along = static_cast<float> ((p.x - p.y) - (pressPosition.x - pressPosition.y)) * halfSqrtTwo / diagonal;
    const float across = static_cast<float> ((p.x + p.y) - (pressPosition.x + pressPosition.y)) * halfSqrtTwo / (diagonal / 2.0f);

    writeNormalised (firstStateParameter, firstStart + along);
    writeNormalised (secondStateParameter, secondStart + across);
}

void CompressorWindow::mouseUp (const juce::MouseEvent& e)
{
    // A right release leaves a left drag alone.
    if (! dragging || ! e.mods.isLeftButtonDown())
        return;

    dragging = false;
    gestures.endAll();
}

void CompressorWindow::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float lw = UIMetrics::scaled (UIMetrics::lineWidth);

    // Unity diagonal, dashes and gaps of equal length.
    juce::Path diagonal;
    diagonal.startNewSubPath (0.0f, h);
    diagonal.lineTo (w, 0.0f);
    const juce::PathStrokeType thin (0.5f * lw);
    const float dashLength = 5.0f * lw;
    juce::Path dashed;
    thin.createDashedStroke (dashed, diagonal, &dashLength, 1);
    g.setColour (juce::Colours::white);
    g.strokePath (dashed, thin);

    drawTransferCurve (g);
}

void CompressorWindow::drawTransferCurve (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float lw = UIMetrics::scaled (UIMetrics::lineWidth);

    const double t = (static_cast<double> (cachedValues[thresholdDb]) + decibelSpan) / decibelSpan;
    const double k = static_cast<double> (cachedValues[kneeDb]) / decibelSpan;
    const double s = cachedValues[slope];
    const double m = h * static_cast<double> (cachedValues[makeUpDb]) / decibelSpan;

    const CurveReach reach (w, h);
    const auto start = reach.clamped ({ 0.0, h - m });
    const auto kneeStart = reach.lineEnd (start, { w * (t - k), (1.0 - (t - k)) * h - m });
    const auto kneeEnd = reach.clamped ({ (t + k) * w, (1.0 - t - k * s) * h - m });
    const auto end = reach.lineEnd (kneeEnd, { w, (1.0 - t) * (1.0 - s) * h - m });

    juce::Path curve;
    curve.startNewSubPath (start);
    curve.lineTo (kneeStart);
    curve.quadraticTo (reach.clamped ({ w * t, (1.0 - t) * h - m }), kneeEnd);
    curve.lineTo (end);
    g.setColour (colour);
    g.strokePath (curve, juce::PathStrokeType (lw));

    curve.lineTo (w, h);
    curve.lineTo (0.0f, h);
    curve.closeSubPath();
    const juce::Rectangle<float> frame (0.0f, 0.0f, w, h);
    g.setColour (juce::Colours::white);
    g.drawRect (frame, 0.5f * lw);

    // Only what lies under the curve shows from here on.
    g.reduceClipRegion (curve);
    const double shown = cachedValues[level];
    const double filled = 1.0 - std::clamp ((1.0 - (shown - 20.0) / 80.0) * 1.5, 0.0, 1.0);
    if (filled > 0.01)
    {
        g.setColour (colour.withAlpha (levelBarAlpha));
        g.fillRect (0.0f, 0.0f, static_cast<float> (w * filled), h);
    }

    g.setColour (juce::Colours::white);
    g.drawRect (frame, 0.5f * lw);
}
