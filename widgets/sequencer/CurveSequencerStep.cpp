/*
 * Draws one step of the curve sequencer: its curve segment with fill, a value marker, the playhead
 * dot and the trigger highlight, with the shape footer as a child below. bind finds the step's
 * host parameters, copies the value range and current values, and registers this step as a
 * listener. parameterChanged, which may run on any thread, only stores into atomics and raises
 * dirty; the container's update does the repainting. The value is kept normalised to 0..1 against
 * rangeMin..rangeMax.
 */
#include "widgets/sequencer/CurveSequencerStep.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/style/UIMetrics.h"
#include "widgets/sequencer/TriggerFade.h"

#include <cmath>

namespace
{
constexpr juce::uint8 inactiveCurveAlpha = 0x33;
constexpr juce::uint8 markerAlpha = 0xB2;
constexpr float pi = juce::MathConstants<float>::pi;
} // namespace

int shapeFromValue (float value) noexcept
{
    // NaN counts as shape 0; other values are clamped to 0..4 and rounded: 2.6 gives 3, -1 gives
    // 0, 7 gives 4.
    if (std::isnan (value))
        return 0;

    return static_cast<int> (std::lround (juce::jlimit (0.0f, 4.0f, value)));
}

CurveSequencerStep::CurveSequencerStep (int stepIndex, Parameter* valueParameterToUse, Parameter* shapeParameterToUse)
    : valueParameter (valueParameterToUse), shapeParameter (shapeParameterToUse), index (stepIndex)
{
    footer = std::make_unique<CurveSequencerStepFooter>();
    footer->showsIcon = shapeParameter != nullptr;
    addAndMakeVisible (*footer);

    valueRange = makeParameterRange (valueParameter);
    shapeRange = makeParameterRange (shapeParameter);
}

CurveSequencerStep::~CurveSequencerStep()
{
    // Listeners are removed while the step still exists.
    unbind();
}

void CurveSequencerStep::bind (juce::AudioProcessorValueTreeState& stateToUse)
{
    // Binding again first drops the listeners and parameters of any earlier state.
    unbind();

    valueStateParameter = findHostParameter (stateToUse, valueRange.get());
    shapeStateParameter = findHostParameter (stateToUse, shapeRange.get());
    state = &stateToUse;

    // Set before the listeners exist: they read them on any thread.
    if (valueStateParameter != nullptr)
    {
        const auto& range = valueStateParameter->getNormalisableRange();
        rangeMin = range.start;
        rangeMax = range.end;
        valueID = valueStateParameter->paramID;
        // Relies on rangeMin and rangeMax having just been set.
        value.store (normalise (currentValue (valueStateParameter)), std::memory_order_relaxed);
    }
    if (shapeStateParameter != nullptr)
    {
        shapeID = shapeStateParameter->paramID;
        const int current = shapeFromValue (currentValue (shapeStateParameter));
        shape.store (current, std::memory_order_relaxed);
        footer->shape.store (current, std::memory_order_relaxed);
    }
    footer->showsIcon = shapeStateParameter != nullptr;

    listened.listen (stateToUse, valueStateParameter, this);
    listened.listen (stateToUse, shapeStateParameter, this);
    // Makes the first update paint the values just read.
    dirty.store (true, std::memory_order_release);
}

void CurveSequencerStep::unbind()
{
    listened.removeAll (this);
    state = nullptr;
    valueStateParameter = nullptr;
    shapeStateParameter = nullptr;
    valueID = {};
    shapeID = {};
}

float CurveSequencerStep::normalise (float valueInOwnUnits) const noexcept
{
    const float span = rangeMax - rangeMin;
    // A zero span gives 0 rather than dividing by zero. Example: range 0..10 maps 2.5 to 0.25, and
    // denormalise maps it back.
    return span != 0.0f ? (valueInOwnUnits - rangeMin) / span : 0.0f;
}

float CurveSequencerStep::denormalise (float position) const noexcept
{
    return rangeMin + position * (rangeMax - rangeMin);
}

void CurveSequencerStep::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (valueID.isNotEmpty() && parameterID == valueID)
    {
        value.store (normalise (newValue), std::memory_order_relaxed);
    }
    else if (shapeID.isNotEmpty() && parameterID == shapeID)
    {
        const int newShape = shapeFromValue (newValue);
        shape.store (newShape, std::memory_order_relaxed);
        footer->shape.store (newShape, std::memory_order_relaxed);
    }
    // Raised on any notification, matched or not, so update repaints after each one.
    dirty.store (true, std::memory_order_release);
}

void CurveSequencerStep::resized()
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // Example: height 100 and fraction 0.88 give a curve area 88 high and a footer from 88, 12
    // high.
    curveArea = { 0.0f, 0.0f, w, valueAreaFraction * h };
    footer->setBounds (0, static_cast<int> (valueAreaFraction * h), getWidth(),
                       static_cast<int> ((1.0f - valueAreaFraction) * h));
}

void CurveSequencerStep::paint (juce::Graphics& g)
{
    if (valueStateParameter != nullptr)
        drawCurve (g);

    // The trigger highlight is filled over the whole step after the curve.
    g.setColour (triggerHighlight (triggerAlpha));
    g.fillAll();

    if (valueStateParameter == nullptr || inactive)
        return;

    drawValueMarker (g);

    // The container sets -1 on a step the playhead has left, which hides the dot here.
    if (playPosition >= 0.0f)
    {
        const float w = curveArea.getWidth();
        const float h = curveArea.getHeight();
        const float d = 8.0f * UIMetrics::scaled (UIMetrics::lineWidth);
        g.setColour (colour);
        g.fillEllipse (w * playPosition - d / 2.0f, (1.0f - liveValue) * h - d / 2.0f, d, d);
    }
}

void CurveSequencerStep::drawCurve (juce::Graphics& g)
{
    const float w = curveArea.getWidth();
    const float h = curveArea.getHeight();
    const auto y = [h] (float v) { return (1.0f - v) * h; };

    const float v = value.load (std::memory_order_relaxed);
    const int s = shape.load (std::memory_order_relaxed);
    // Start a and end b by shape: 0 stays flat at the value, 1 and 4 go to the next step's start,
    // 2 rises to the top, and 3 falls from the top to the value.
    float a = v;
    float b = v;
    if (s == 1 || s == 4)
        b = nextValue;
    else if (s == 2)
        b = 1.0f;
    else if (s == 3)
        a = 1.0f;

    juce::Path curve;
    curve.startNewSubPath (0.0f, y (a));
    if (s == 4)
    {
        for (int k = 0; k <= 20; ++k)
        {
            const float t = static_cast<float> (k) / 20.0f;
            // A half cosine from 0 to 1: t = 0 gives 0, t = 0.5 gives 0.5 and t = 1 gives 1, so
            // the curve eases out of a and into b over 21 points.
            const float rise = std::sin (t * pi - 0.5f * pi) * 0.5f + 0.5f;
            curve.lineTo (t * w, ((1.0f - rise) * (1.0f - a) + rise * (1.0f - b)) * h);
        }
    }
    curve.lineTo (w, y (b));

    g.setColour (inactive ? colour.withAlpha (inactiveCurveAlpha) : colour);
    // The outline is stroked before the path is closed down to the baseline, so the fill's edges
    // are not stroked.
    g.strokePath (curve, juce::PathStrokeType (1.5f * UIMetrics::scaled (UIMetrics::lineWidth)));

    const float base = (1.0f - baseline) * h;
    curve.lineTo (w, base);
    curve.lineTo (0.0f, base);
    curve.closeSubPath();

    const juce::uint8 upper = inactive ? 51 : 128;
    const juce::uint8 lower = inactive ? 13 : 51;
    // The fill fades from half height to the bottom of the curve area, and is lighter when
    // inactive.
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (upper), 0.0f, h / 2.0f, colour.withAlpha (lower), 0.0f, h, false));
    g.fillPath (curve);
}

void CurveSequencerStep::drawValueMarker (juce::Graphics& g)
{
    const float w = curveArea.getWidth();
    const float h = curveArea.getHeight();
    const float centre = (1.0f - value.load (std::memory_order_relaxed)) * h;
    // Example: spread 0.2 in an area 100 high draws a bar from 10 below the value to 10 above it.
    const float half = spread * h / 2.0f;
    const float thickness = 8.0f * UIMetrics::scaled (UIMetrics::lineWidth);

    g.setColour (colour.brighter (0.3f).withAlpha (markerAlpha));
    // A stroke of no length draws nothing: the unspread marker is its round cap, a dot.
    if (half <= 0.0f)
    {
        g.fillEllipse (w / 2.0f - thickness / 2.0f, centre - thickness / 2.0f, thickness, thickness);
        return;
    }

    juce::Path marker;
    marker.startNewSubPath (w / 2.0f, centre + half);
    marker.lineTo (w / 2.0f, centre - half);
    g.strokePath (marker, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
