#include "widgets/wavetable/WavetableWindow.h"

#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/style/UIMetrics.h"

#include <algorithm>
#include <cmath>

namespace
{
// The position parameter's travel, bottom edge to top edge.
constexpr float positionSpan = 100.0f;

// Stack geometry: a frame's share of the height in "3D", and the "2D" frame's half height.
constexpr float stackAmplitude = 0.38f;
constexpr float flatAmplitude = 0.45f;
} // namespace

WavetableWindow::WavetableWindow() = default;

WavetableWindow::~WavetableWindow()
{
    gestures.endAll();
}

bool WavetableWindow::hasTable() const noexcept
{
    return table != nullptr && frameCountSource != nullptr && tableChanged != nullptr && frameCountRead;
}

juce::Point<float> WavetableWindow::pointFor (float a, float v, float d) const noexcept
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    if (! threeD)
        return { w * a, (flatAmplitude * v + 0.5f) * h };

    const auto n = static_cast<float> (std::max<uint64_t> (drawnFrames, 1));
    return { w * a, ((n * d + 1.0f) / (n + 2.0f) + stackAmplitude * v / n) * h };
}

void WavetableWindow::addFrameToPath (float p, juce::Path& path) const
{
    if (table == nullptr || samplesPerFrame == 0)
        return;

    // A live position outside the table (or not a number) must not pick a frame outside it.
    p = std::isfinite (p) ? juce::jlimit (0.0f, 1.0f, p) : 0.0f;

    const uint64_t count = std::max<uint64_t> (frameCount, 1);
    const uint64_t last = count - 1;
    const auto span = static_cast<float> (std::max<uint64_t> (last, 1));
    const float q = span * p;
    const uint64_t i0 = std::min (static_cast<uint64_t> (std::floor (q)), last);
    const uint64_t i1 = std::min (static_cast<uint64_t> (std::ceil (q)), last);
    const float f = q - static_cast<float> (i0);
    const float d = 1.0f - q / span;

    const float* lower = table + i0 * samplesPerFrame;
    const float* upper = table + i1 * samplesPerFrame;
    const auto samples = static_cast<float> (samplesPerFrame);

    for (uint64_t k = 0; k < samplesPerFrame; ++k)
    {
        const float v = lower[k] * (1.0f - f) + upper[k] * f;
        const auto point = pointFor (static_cast<float> (k) / samples, v, d);
        if (k == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
}

void WavetableWindow::paint (juce::Graphics& g)
{
    const float lw = UIMetrics::scaled (UIMetrics::lineWidth);

    if (hasTable())
    {
        if (threeD)
        {
            if (stackPath.isEmpty())
            {
                // Evenly spread over the table, first frame at the bottom; a single drawn frame is
                // the first one, with no step between curves.
                const uint64_t n = std::max<uint64_t> (drawnFrames, 1);
                for (uint64_t i = 0; i < n; ++i)
                    addFrameToPath (n > 1 ? static_cast<float> (i) / static_cast<float> (n - 1) : 0.0f, stackPath);
            }
            g.setColour (colour);
            g.strokePath (stackPath, juce::PathStrokeType (lw, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }

        if (currentPath.isEmpty())
            addFrameToPath (lastPosition, currentPath);
        g.setColour (juce::Colours::white);
        g.strokePath (currentPath, juce::PathStrokeType (1.5f * lw));
    }

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds().toFloat(), 0.5f * lw);
}

void WavetableWindow::resized()
{
    stackPath.clear();
    currentPath.clear();
}

void WavetableWindow::mouseDown (const juce::MouseEvent& e)
{
    // Right presses belong to the container (the value-entry overlay); unbound, nothing is written.
    if (! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown() || state == nullptr
        || positionHostParameter == nullptr)
        return;

    gestures.endAll();
    beginNewUndoTransaction (state);
    gestures.begin (positionHostParameter);
    dragging = true;
    setPositionFromMouse (e);
}

void WavetableWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
        setPositionFromMouse (e);
}

void WavetableWindow::mouseUp (const juce::MouseEvent& e)
{
    // A right release leaves a left drag alone.
    if (! e.mods.isLeftButtonDown())
        return;

    dragging = false;
    gestures.endAll();
}

void WavetableWindow::setPositionFromMouse (const juce::MouseEvent& e)
{
    if (! dragging || positionHostParameter == nullptr)
        return;

    // The parameter's range keeps a drag beyond the edges at its ends.
    assignParameterValue (positionHostParameter, (1.0f - pointerFraction (e.position.y, getHeight())) * positionSpan);
}
