/*
 * Draws the guide lines, step separators and frame above the curve sequencer's steps, and turns
 * left-button presses into parameter writes. The constructor makes one hidden label per guide
 * line, and paint places or hides each label from the height it computes for that line. mouseDown
 * opens an undo transaction and records the column and whether the press began in the footer band.
 * mouseDrag then draws values or copies the pressed column's shape, and mouseUp cycles the shape
 * on a footer click and ends every gesture. Edits reach the screen through the steps' dirty flags.
 */
#include "widgets/sequencer/CurveSequencerGrid.h"

#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIMetrics.h"
#include "widgets/sequencer/CurveSequencerStep.h"

#include <algorithm>
#include <cmath>

namespace
{
// Lower bound for visibleRange wherever it divides, so a zero range cannot blow up positions.
constexpr float minimumVisibleRange = 0.01f;
constexpr int maximumSteps = 16;
} // namespace

CurveSequencerGrid::CurveSequencerGrid()
{
    lines = { { 1.0f, "1", 0.4f },         { 0.75f, "3/4", 0.4f },        { 0.6666667f, "2/3", 0.4f },
              { 0.5f, "1/2", 0.4f },       { 0.33333334f, "1/3", 0.4f },  { 0.25f, "1/4", 0.4f },
              { 0.0f, "0", 0.4f } };

    for (const auto& line : lines)
    {
        auto label = std::make_unique<juce::Label> (juce::String(), line.label);
        label->setJustificationType (juce::Justification::right);
        // Labels take no clicks, so presses over them still reach the grid.
        label->setInterceptsMouseClicks (false, false);
        addChildComponent (*label);
        labels.push_back (std::move (label));
    }
}

CurveSequencerGrid::~CurveSequencerGrid()
{
    gestures.endAll();
}

int CurveSequencerGrid::getColumnCount() const
{
    const int available = std::min (maximumSteps, static_cast<int> (steps.size()));
    // Example: 16 steps and stepCount 20 give 16; no steps give 1.
    return juce::jlimit (1, std::max (1, available), stepCount);
}

float CurveSequencerGrid::getValueAreaHeight() const
{
    return static_cast<float> (getHeight()) * valueAreaFraction;
}

int CurveSequencerGrid::stepIndexAt (juce::Point<int> position) const
{
    const int columns = getColumnCount();
    if (getWidth() <= 0)
        return 0;

    // Example: width 320 and 16 columns put x = 100 in column 5; a drag left of the grid clamps to
    // 0.
    const double column = std::floor (static_cast<double> (position.x) / getWidth() * columns);
    return static_cast<int> (juce::jlimit (0.0, static_cast<double> (columns - 1), column));
}

CurveSequencerStep* CurveSequencerGrid::stepAt (int column) const
{
    if (column < 0 || column >= static_cast<int> (steps.size()))
        return nullptr;
    return steps[static_cast<size_t> (column)];
}

float CurveSequencerGrid::displayedPosition (float lineValue) const
{
    // With topValue 1 and visibleRange 0.5, a line at 0.75 shows at 0.5; a range of 1 leaves every
    // value in place.
    return (lineValue - topValue) / std::max (minimumVisibleRange, visibleRange) + topValue;
}

void CurveSequencerGrid::mouseDown (const juce::MouseEvent& e)
{
    // Right presses belong to the container (the value-entry overlay).
    if (state == nullptr || ! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown())
        return;

    // Gestures of an earlier press end before the new transaction, so this press's writes undo
    // together.
    gestures.endAll();
    beginNewUndoTransaction (state);
    pressed = true;
    pressPosition = e.getPosition();
    // Decided once per press: later drags stay in that mode even if they leave the band.
    footerPress = e.position.y > getValueAreaHeight();
    pressedStep = stepIndexAt (pressPosition);
}

void CurveSequencerGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressed || state == nullptr || ! e.mods.isLeftButtonDown())
        return;

    const int column = stepIndexAt (e.getPosition());
    auto* step = stepAt (column);
    if (step == nullptr)
        return;

    if (footerPress)
    {
        auto* source = stepAt (pressedStep);
        // The pressed column is the source, so dragging back over it writes nothing.
        if (column == pressedStep || source == nullptr || step->shapeStateParameter == nullptr)
            return;

        // Crossing a step that already has the shape is no edit: no gesture either.
        const int copied = source->shape.load (std::memory_order_relaxed);
        if (! wouldChangeParameter (step->shapeStateParameter, static_cast<float> (copied)))
            return;
        // Stored locally first, so the step shows the shape before the host's notification
        // arrives.
        step->shape.store (copied, std::memory_order_relaxed);
        gestures.begin (step->shapeStateParameter);
        assignParameterValue (step->shapeStateParameter, static_cast<float> (copied));
        return;
    }

    const float area = getValueAreaHeight();
    if (step->valueStateParameter == nullptr || area <= 0.0f)
        return;

    // y grows downwards: in an area 200 high, y = 50 gives 0.75.
    float v = juce::jlimit (0.0f, 1.0f, (area - e.position.y) / area);
    if (snapToLines)
    {
        // The nearest line's displayed position replaces v: unzoomed, 0.7 is 0.033 from 2/3 and
        // 0.05 from 3/4, so it becomes 2/3.
        float best = 1.0f;
        float snapped = 1.0f;
        for (const auto& line : lines)
        {
            const float position = displayedPosition (line.value);
            const float distance = std::abs (position - v);
            if (distance < best)
            {
                best = distance;
                snapped = position;
            }
        }
        v = snapped;
    }

    step->value.store (v, std::memory_order_relaxed);
    gestures.begin (step->valueStateParameter);
    assignParameterValue (step->valueStateParameter, step->denormalise (v));
    // Shows where the parameter stands (a snapped or unchanged value included).
    step->value.store (step->normalise (currentValue (step->valueStateParameter)), std::memory_order_relaxed);
    // Release store read by the container's acquire exchange, which repaints the step on its next
    // update.
    step->dirty.store (true, std::memory_order_release);
}

void CurveSequencerGrid::mouseUp (const juce::MouseEvent& e)
{
    // A right release leaves a left press alone.
    if (! pressed || ! e.mods.isLeftButtonDown())
        return;

    pressed = false;
    // Only a release over the pressed column counts as a click; a footer drag ending elsewhere
    // does not cycle the shape.
    if (footerPress && state != nullptr && stepIndexAt (e.getPosition()) == pressedStep)
    {
        auto* step = stepAt (pressedStep);
        if (step != nullptr && step->shapeStateParameter != nullptr)
        {
            const int current = step->shape.load (std::memory_order_relaxed);
            // Shapes cycle 0 to 4, then back: 4 becomes 0.
            const int next = current >= 4 ? 0 : current + 1;
            step->shape.store (next, std::memory_order_relaxed);
            gestures.begin (step->shapeStateParameter);
            assignParameterValue (step->shapeStateParameter, static_cast<float> (next));
        }
    }
    footerPress = false;
    gestures.endAll();
}

void CurveSequencerGrid::resized()
{
    auto font = getEmbeddedFont();
    // Label text is 6% of the height; labels are changed only when the font differs, which spares
    // repaints.
    font.setHeight (0.06f * static_cast<float> (getHeight()));
    labelFont = font;

    for (auto& label : labels)
    {
        if (label->getFont() != labelFont)
        {
            label->setFont (labelFont);
            label->repaint();
        }
    }
}

void CurveSequencerGrid::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const float area = getValueAreaHeight();
    const float range = std::max (minimumVisibleRange, visibleRange);
    const float fontHeight = labelFont.getHeight();
    const auto white = juce::Colours::white;

    // Guide lines; their labels are placed here, where their heights are known.
    juce::Path combined;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const auto& line = lines[i];
        auto& label = *labels[i];
        // With topValue 1 and range 1, a line at 0.25 lies 0.75 of the way down the curve area;
        // lines below it, in the footer band, are skipped and their labels hidden.
        const float y = (topValue - line.value) * area / range + (1.0f - topValue) * area;
        if (y > area)
        {
            label.setVisible (false);
            continue;
        }

        juce::Path path;
        path.startNewSubPath (0.0f, y);
        path.lineTo (width, y);
        if (combinedLines)
        {
            combined.addPath (path);
        }
        else
        {
            g.setColour (white.withAlpha (line.alpha * 0.8f));
            g.strokePath (path, juce::PathStrokeType (0.5f));
        }

        label.setVisible (true);
        // The two-font-height label box starts at the line when labelBelow is set, and otherwise
        // 1.5 font heights above it.
        const float top = line.labelBelow ? y : y - 1.5f * fontHeight;
        label.setBounds (0, static_cast<int> (top), getWidth(), static_cast<int> (2.0f * fontHeight));
    }
    if (combinedLines && ! lines.empty())
    {
        // All lines in one stroke, with the first line's strength.
        g.setColour (white.withAlpha (lines.front().alpha * 0.8f));
        g.strokePath (combined, juce::PathStrokeType (0.5f));
    }

    // Step separators and the footer band's top edge.
    const float thin = UIMetrics::scaled (UIMetrics::lineWidth) * 0.5f;
    const int columns = getColumnCount();
    juce::Path separators;
    for (int i = 0; i < columns; ++i)
    {
        // Column separators begin at the left edge; the frame below supplies the right one.
        const float x = static_cast<float> (i) * width / static_cast<float> (columns);
        separators.startNewSubPath (x, 0.0f);
        separators.lineTo (x, height);
    }
    separators.startNewSubPath (0.0f, area);
    separators.lineTo (width, area);
    g.setColour (white);
    g.strokePath (separators, juce::PathStrokeType (thin));

    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, width, height), thin);
}
