/*
 * Builds the curve sequencer from its parameter list and keeps its sixteen steps, the grid over
 * them and the playhead in step. The constructor gives each step its value parameter and, with a
 * 32-entry list, its shape parameter, and hands the grid raw pointers to the steps; attach binds
 * both to the state. Each update moves the playhead first. It then repaints every step whose dirty
 * flag is up and passes that step's value through stepValueChanged, so the step before it ends
 * where it starts.
 */
#include "widgets/sequencer/CurveSequencerContainer.h"

#include "engine/parameters/Parameter.h"
#include "widgets/sequencer/TriggerFade.h"

#include <cmath>

namespace
{
constexpr size_t withShapes = 32;
constexpr float valueAreaWithShapes = 0.88f;
} // namespace

// Examples: 2.5 gives 2; 0.3 floors to 0, then 1.2 floors to 1; 0.05 stays under 1 even times 16,
// so 16; -0.5 floors to -1, which is raised to 1.
int curveSequencerGroupSize (float grouping) noexcept
{
    if (! std::isfinite (grouping))
        grouping = 1.0f;

    // Taken in floating point and kept to 1..16 before the conversion.
    for (const float factor : { 1.0f, 4.0f, 16.0f })
    {
        const float size = std::floor (juce::jlimit (-1.0f, 16.0f, grouping * factor));
        if (size != 0.0f)
            return juce::jlimit (1, 16, static_cast<int> (size));
    }
    return 16;
}

CurveSequencerContainer::CurveSequencerContainer (Parameter* parameter, std::vector<Parameter*> params, std::string title)
    : UIContainer (parameter, std::move (title))
{
    grid = std::make_unique<CurveSequencerGrid>();

    std::vector<Parameter*> list { parameter };
    list.insert (list.end(), params.begin(), params.end());
    // With 16 to 31 entries no step gets a shape, no footer band is reserved and entries past the
    // 16th go unused.
    const bool hasShapes = list.size() == withShapes;
    valueAreaFraction = hasShapes ? valueAreaWithShapes : 1.0f;

    for (int i = 0; i < numSteps; ++i)
    {
        const auto at = static_cast<size_t> (i);
        Parameter* value = at < list.size() ? list[at] : nullptr;
        Parameter* shape = hasShapes ? list[numSteps + at] : nullptr;
        auto step = std::make_unique<CurveSequencerStep> (i, value, shape);
        step->delegate = this;
        step->valueAreaFraction = valueAreaFraction;
        grid->steps.push_back (step.get());
        addAndMakeVisible (*step);
        steps.push_back (std::move (step));
    }

    // Added last: above the steps, painting over them and taking every press.
    grid->valueAreaFraction = valueAreaFraction;
    addAndMakeVisible (*grid);
    updateOnTimer = true;
}

CurveSequencerContainer::~CurveSequencerContainer()
{
    // The grid's pointer list is emptied first, so it never refers to a destroyed step.
    grid->steps.clear();
    steps.clear();
    grid.reset();
}

int CurveSequencerContainer::getShownStepCount() const noexcept
{
    return juce::jlimit (1, numSteps, stepCount);
}

void CurveSequencerContainer::paint (juce::Graphics&)
{
    // The steps and the grid draw everything.
}

void CurveSequencerContainer::resized()
{
    UIContainer::resized();

    const auto area = getContentArea();
    grid->stepCount = getShownStepCount();
    grid->setBounds (area);

    const int shown = getShownStepCount();
    // Left edges are floored and widths rounded up, so neighbours overlap by up to a pixel instead
    // of leaving a gap: width 100 with 3 shown gives x 0, 33, 66, each 34 wide.
    const double w = static_cast<double> (area.getWidth()) / shown;
    for (int i = 0; i < numSteps; ++i)
    {
        auto& step = *steps[static_cast<size_t> (i)];
        step.setBounds (static_cast<int> (std::floor (w * i) + area.getX()), area.getY(), static_cast<int> (std::ceil (w)),
                        area.getHeight());
        // Steps past the shown count are laid out beyond the area's right edge and hidden.
        step.setVisible (i < shown);
    }
}

void CurveSequencerContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    grid->state = &state;
    for (auto& step : steps)
        step->bind (state);
}

void CurveSequencerContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    for (auto& step : steps)
    {
        step->colour = newColour;
        step->footer->colour = newColour;
        step->footer->repaint();
    }
    recolourGroups();
}

void CurveSequencerContainer::recolourGroups()
{
    const auto base = colour;
    const auto alternate = base.darker (0.3f);
    const int size = curveSequencerGroupSize (stepGrouping);
    for (auto& step : steps)
    {
        // With group size 4, steps 0-3 take the base colour, 4-7 the darker one, and 8-11 the base
        // again.
        const bool odd = (step->index / size) % 2 != 0;
        step->colour = odd ? alternate : base;
        step->footer->colour = step->colour;
        step->repaint();
        step->footer->repaint();
    }
}

void CurveSequencerContainer::setInactive (bool shouldBeInactive)
{
    // The container draws nothing of its own: only the steps and footers are repainted.
    inactive = shouldBeInactive;
    for (auto& step : steps)
    {
        step->inactive = shouldBeInactive;
        step->footer->inactive = shouldBeInactive;
        step->repaint();
        step->footer->repaint();
    }
}

void CurveSequencerContainer::update()
{
    // Runs first, so the flags it raises are handled in this same pass.
    updatePlayhead();

    for (auto& step : steps)
    {
        // The acquire exchange pairs with the release stores of the listeners and the grid, so
        // values written before the flag are seen here; clearing the flag shows each change once.
        if (step->dirty.exchange (false, std::memory_order_acquire))
        {
            step->repaint();
            step->footer->repaint();
            if (step->delegate != nullptr)
                step->delegate->stepValueChanged (step->index, step->value.load (std::memory_order_relaxed));
        }
        else if (! inactive && step->triggerActive)
        {
            // A step with a change this tick does not advance its fade in that tick.
            advanceTriggerFade (step->triggerActive, step->triggerFrame, step->triggerAlpha, step->triggerFrames);
            step->repaint();
        }
    }
}

void CurveSequencerContainer::updatePlayhead()
{
    if (inactive || liveValues == nullptr)
        return;

    const float p = liveValues[0].load (std::memory_order_relaxed);
    const float v = liveValues[1].load (std::memory_order_relaxed);
    // Positions outside the shown steps, and values that are not numbers, are ignored.
    if (! std::isfinite (p) || ! std::isfinite (v) || p < 0.0f || p >= static_cast<float> (getShownStepCount()))
        return;

    // Example: p = 5.25 puts the dot on step 5, a quarter of the way across.
    const float whole = std::floor (p);
    auto* step = steps[static_cast<size_t> (whole)].get();
    // The step the playhead left loses its dot (-1 hides it); a position rejected above leaves the
    // last dot in place.
    if (highlightedStep != nullptr && highlightedStep != step)
    {
        highlightedStep->playPosition = -1.0f;
        highlightedStep->dirty.store (true, std::memory_order_release);
    }

    const float fraction = p - whole;
    if (step->playPosition != fraction || step->liveValue != v)
    {
        step->playPosition = fraction;
        step->liveValue = v;
        step->dirty.store (true, std::memory_order_release);
    }
    highlightedStep = step;
}

void CurveSequencerContainer::stepValueChanged (int stepIndex, float value)
{
    const int shown = getShownStepCount();
    if (stepIndex < 0 || stepIndex >= numSteps)
        return;

    // Step 0's predecessor is the last shown step, closing the curve into a loop: with 8 shown, a
    // change to step 0 sets step 7's end.
    const int previous = stepIndex == 0 ? shown - 1 : stepIndex - 1;
    auto& before = *steps[static_cast<size_t> (previous)];
    // Shape 3 starts a step at the top, so the step before then ends at 1 whatever the value.
    const bool fallsFromTop = steps[static_cast<size_t> (stepIndex)]->shape.load (std::memory_order_relaxed) == 3;
    before.nextValue = fallsFromTop ? 1.0f : value;
    before.repaint();
}

void CurveSequencerContainer::mouseDown (const juce::MouseEvent& e)
{
    if (delegate == nullptr || ! e.mods.isRightButtonDown())
        return;

    const auto position = e.getEventRelativeTo (grid.get()).getPosition();
    auto& step = *steps[static_cast<size_t> (grid->stepIndexAt (position))];
    // Below the curve area lies the footer band, where a press picks the shape parameter.
    const bool onFooter = static_cast<float> (position.y) > grid->getValueAreaHeight();

    // Only a parameter the state holds: the overlay would write nothing to another.
    Parameter* chosen = onFooter ? step.shapeParameter : step.valueParameter;
    const auto* host = onFooter ? step.shapeStateParameter : step.valueStateParameter;
    const auto* range = onFooter ? step.shapeRange.get() : step.valueRange.get();
    if (chosen == nullptr || host == nullptr || range == nullptr || ! isRightClickForThisContainer (e))
        return;

    delegate->openControlEditor ({ ControlEditorEntry (juce::String (range->parameterID), chosen) });
}
