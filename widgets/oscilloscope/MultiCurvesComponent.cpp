/*
 * Draws the scrolling sine curves of the oscilloscope field. The frame timer calls update, which
 * adds the elapsed milliseconds to clock, and then repaints. paint fills the faint background and
 * strokes one path per curve and layer from createCurve, the back layer first. resized must run
 * before the first paint, because it sets centreY, xStep and phaseStep, which createCurve reads.
 */
#include "widgets/oscilloscope/MultiCurvesComponent.h"

#include "toolkit/style/UIColours.h"
#include "toolkit/style/UIMetrics.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int frameRate = 60;
constexpr juce::uint8 backgroundAlpha = 13;
constexpr float darkLayerShade = 0.4f;
} // namespace

MultiCurvesComponent::MultiCurvesComponent()
{
    // Curve i takes the i-th colour; in each pair, index 0 is the bright colour and index 1 the
    // same colour darkened.
    for (const auto c : { UIColours::blue, UIColours::green, UIColours::orange, UIColours::red })
        colourSets.push_back ({ c, c.darker (darkLayerShade) });

    // The framework makes animated components opaque; this one leaves most of its area clear.
    setOpaque (false);
    setFramesPerSecond (frameRate);
}

MultiCurvesComponent::~MultiCurvesComponent() = default;

void MultiCurvesComponent::update()
{
    if (paused)
        return;

    // The wall clock can step back; the animation never does.
    clock += static_cast<float> (std::max (0, getMillisecondsSinceLastUpdate()));
}

void MultiCurvesComponent::mouseDown (const juce::MouseEvent&)
{
    // Any button toggles the pause. The timer keeps repainting while paused, but the clock is
    // frozen, so the picture stands still.
    paused = ! paused;
}

void MultiCurvesComponent::resized()
{
    centreY = static_cast<float> (getHeight() / 2);
    xStep = static_cast<float> (getWidth()) / segments;
    // Two full periods across the width.
    phaseStep = 4.0f * pi / segments;
}

juce::Colour MultiCurvesComponent::getBackgroundColour() const
{
    return UIColours::blue.darker (darkLayerShade).brighter ((30.0f - backgroundLevel) / 10.0f).withAlpha (backgroundAlpha);
}

juce::Path MultiCurvesComponent::createCurve (int n, int i) const
{
    const float amplitude = (n == 1 || uniformAmplitude) ? backAmplitude : frontAmplitude;
    // The scroll is measured in segments. With speed 5 it is sqrt(5) / 30 * 0.4, about 0.03 per
    // millisecond, so after one second the wave has moved about 30 of the 70 segments to the
    // right.
    const float offset = std::sqrt (speed) / 30.0f * clock * 0.4f;
    const float shift = 2.0f * pi
                        * (-layerSpread * static_cast<float> (n) * 0.5f
                           - curveSpread * static_cast<float> (i) * 0.5f / static_cast<float> (curveCount));

    juce::Path path;
    path.startNewSubPath (0.0f, centreY);
    // With segments at 70 this visits k = 0..70, which is 71 points, the last one at the full
    // width. An amplitude of 1 reaches the top and bottom edges.
    for (int k = 0; static_cast<float> (k) <= segments; ++k)
    {
        const float phase = shift + (static_cast<float> (k) - offset) * phaseStep;
        path.lineTo (static_cast<float> (k) * xStep, centreY + std::sin (phase) * centreY * amplitude);
    }
    path.lineTo (static_cast<float> (getWidth()), centreY);
    return path;
}

void MultiCurvesComponent::paint (juce::Graphics& g)
{
    g.fillAll (getBackgroundColour());

    const float lineWidth = UIMetrics::scaled (UIMetrics::lineWidth);
    const juce::PathStrokeType stroke ((strokeFactor + 1.0f) * lineWidth);

    // The back layer first, so the bright curves lie over the dark ones.
    for (int n = layers - 1; n >= 0; --n)
        for (int i = curveCount - 1; i >= 0; --i)
        {
            g.setColour (colourSets[static_cast<size_t> (i)][static_cast<size_t> (n)]);
            g.strokePath (createCurve (n, i), stroke);
        }

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds(), static_cast<int> (lineWidth));
}
