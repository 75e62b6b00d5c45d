/*
 * Shows one parameter's snapped 0..1 value as a filled column and edits it by mouse. A left press
 * ends any leftover gesture, opens an undo transaction and notes whether the value is above its
 * range start; a drag past the threshold writes the pointer's height, and a release without a drag
 * writes the opposite end. The gesture is begun on the first write and ended on release. The
 * listener only raises `dirty`, which update turns into a repaint on the next tick.
 */
#include "widgets/sequencer/StepSequencerStep.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/style/UIMetrics.h"
#include "widgets/sequencer/TriggerFade.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr juce::uint8 fillAlpha = 0x66;
// Vertical movement, as a share of the step's height, below which a press stays a click.
constexpr float dragThreshold = 0.005f;
} // namespace

StepSequencerStep::StepSequencerStep (Parameter* parameterToUse)
    : UIContainer (parameterToUse, parameterToUse != nullptr ? parameterToUse->name : std::string()),
      stepParameter (parameterToUse)
{
    showTitle = false;
    titleHeight = 0.0f;
    titleLabel->setVisible (false);
    // The step has no visible children: its own presses should arrive once, not again as its
    // listener.
    removeMouseListener (this);
}

StepSequencerStep::~StepSequencerStep()
{
    gestures.endAll();
    listened.removeAll (this);
}

void StepSequencerStep::attach (juce::AudioProcessorValueTreeState& stateToUse)
{
    // Attaching again drops the old listener and any open gesture and clears pressed, so a press
    // under way across the attach writes nothing more.
    listened.removeAll (this);
    gestures.endAll();
    pressed = false;

    state = &stateToUse;
    stateParameter = stepParameter != nullptr ? stateToUse.getParameter (juce::String (stepParameter->name)) : nullptr;
    listened.listen (stateToUse, stateParameter, this);
    // Raised so the next tick paints the newly bound value.
    dirty.store (true, std::memory_order_release);
}

void StepSequencerStep::parameterChanged (const juce::String&, float)
{
    dirty.store (true, std::memory_order_release);
}

void StepSequencerStep::update()
{
    if (triggerActive)
    {
        // Repainted on every tick of the fade, including the one that ends it, so alpha 0 is
        // drawn.
        advanceTriggerFade (triggerActive, triggerFrame, triggerAlpha, triggerFrames);
        repaint();
    }
    if (dirty.exchange (false, std::memory_order_acquire))
        repaint();
}

float StepSequencerStep::getNormalisedValue() const
{
    if (stateParameter == nullptr)
        return 0.0f;

    const auto& range = stateParameter->getNormalisableRange();
    // Example: a range 0..10 with interval 1 and a normalised 0.43 gives 4.3, snapped to 4, shown
    // as 0.4.
    return range.convertTo0to1 (range.snapToLegalValue (range.convertFrom0to1 (stateParameter->getValue())));
}

void StepSequencerStep::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        UIContainer::mouseDown (e);
        return;
    }
    if (stateParameter == nullptr)
        return;

    gestures.endAll();
    beginNewUndoTransaction (state);
    pressed = true;
    dragged = false;
    wasOn = currentValue (stateParameter) > stateParameter->getNormalisableRange().start;
}

void StepSequencerStep::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressed || e.mods.isRightButtonDown() || getHeight() <= 0)
        return;

    const auto height = static_cast<float> (getHeight());
    // With a 200-pixel step a 1-pixel move (0.005) stays a click and a 2-pixel move starts a drag.
    if (static_cast<float> (std::abs (e.getDistanceFromDragStartY())) / height <= dragThreshold)
        return;

    dragged = true;
    // The top of the step is 1 and the bottom 0: y = 50 of 200 writes 0.75, and positions outside
    // the step clamp.
    write (juce::jlimit (0.0f, 1.0f, 1.0f - e.position.y / height));
}

void StepSequencerStep::mouseUp (const juce::MouseEvent& e)
{
    if (! pressed || e.mods.isRightButtonDown())
        return;

    pressed = false;
    if (! dragged)
        write (wasOn ? 0.0f : 1.0f);
    gestures.endAll();
}

void StepSequencerStep::write (float normalised)
{
    gestures.begin (stateParameter);
    assignParameterValue (stateParameter, stateParameter->convertFrom0to1 (normalised));
}

void StepSequencerStep::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    if (stateParameter != nullptr)
    {
        const float n = getNormalisedValue();
        g.setColour (colour.withAlpha (fillAlpha));
        g.fillRect (juce::Rectangle<float> (0.0f, (1.0f - n) * h, w, n * h));
    }

    g.setColour (colour);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), UIMetrics::getLineWidth());

    g.setColour (triggerHighlight (triggerAlpha));
    g.fillAll();
}
