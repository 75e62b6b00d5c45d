/*
 * Makes one StepSequencerStep per parameter, the leading one first, and lays out the first
 * stepCount of them, never more than exist, in equal columns across the content area. attach
 * passes the container's delegate and the state to every step, and update forwards each timer tick
 * to every step, which repaints only when it must.
 */
#include "widgets/sequencer/StepSequencerContainer.h"

#include "engine/parameters/Parameter.h"

#include <algorithm>

StepSequencerContainer::StepSequencerContainer (Parameter* parameter, std::vector<Parameter*> params, std::string title)
    : UIContainer (parameter, std::move (title))
{
    std::vector<Parameter*> list { parameter };
    list.insert (list.end(), params.begin(), params.end());
    for (auto* stepParameter : list)
    {
        auto step = std::make_unique<StepSequencerStep> (stepParameter);
        step->resized();
        addAndMakeVisible (*step);
        steps.push_back (std::move (step));
    }

    updateOnTimer = true;
    // The container itself ignores clicks while its steps still receive them.
    setInterceptsMouseClicks (false, true);
}

StepSequencerContainer::~StepSequencerContainer()
{
    steps.clear();
}

void StepSequencerContainer::resized()
{
    UIContainer::resized();

    // Hiding every step first keeps those beyond the shown count hidden.
    for (auto& step : steps)
        step->setVisible (false);

    // Only the steps there are, however many stepCount asks for.
    const int shown = std::min (stepCount, static_cast<int> (steps.size()));
    if (shown <= 0)
        return;

    const auto area = getContentArea();
    // Example: an 800-pixel area and 16 steps give columns 50 wide, step 3 starting 150 pixels in.
    const double w = static_cast<double> (area.getWidth()) / shown;
    for (int i = 0; i < shown; ++i)
    {
        auto& step = *steps[static_cast<size_t> (i)];
        step.setBounds (static_cast<int> (i * w + area.getX()), area.getY(), static_cast<int> (w), area.getHeight());
        step.setVisible (true);
    }
}

void StepSequencerContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    for (auto& step : steps)
    {
        step->delegate = delegate;
        step->attach (state);
    }
}

void StepSequencerContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    for (auto& step : steps)
    {
        step->setColour (newColour);
        step->repaint();
    }
}

void StepSequencerContainer::update()
{
    // Only steps that changed or fade repaint; the container draws nothing that changes on its own.
    for (auto& step : steps)
        step->update();
}
