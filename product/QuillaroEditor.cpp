#include "product/QuillaroEditor.h"

#include "product/QuillaroDesign.h"
#include "builder/ContainerBuilder.h"
#include "toolkit/controls/DoubleSliderContainer.h"
#include "toolkit/controls/DropdownListContainer.h"
#include "toolkit/controls/PeakMeterContainer.h"
#include "toolkit/controls/RadioContainer.h"

#include <cmath>

namespace
{
const char* const muteIDs[3] { "EQMuteLow", "EQMuteMid", "EQMuteHigh" };

// Rounded half away from zero, as the on/off attachment reads it.
bool isOn (float value) noexcept
{
    return std::round (value) != 0.0f;
}

template <typename Control>
Control* find (std::map<int, std::unique_ptr<UIContainer>>& containers, int id)
{
    const auto found = containers.find (id);
    return found != containers.end() ? dynamic_cast<Control*> (found->second.get()) : nullptr;
}
} // namespace

QuillaroEditor::QuillaroEditor (PluginProcessor& processor)
    : Editor (processor, std::make_unique<QuillaroDesign>(), std::make_unique<ContainerBuilder>())
{
    adjustControls();

    // Only now, with every member in place, may notifications arrive. The mutes are read after
    // that, so a change made meanwhile is not lost.
    startListening();
    for (int band = 0; band < 3; ++band)
    {
        const auto* value = processor.parameterState.getRawParameterValue (muteIDs[band]);
        bandMutes[band].store (value != nullptr && isOn (value->load()));
    }
    sendMutesToCrossover();
}

QuillaroEditor::~QuillaroEditor()
{
    // A notification arriving now would reach the crossover control and the rules while they go.
    stopTimer();
    stopListening();
}

void QuillaroEditor::adjustControls()
{
    // The crossover, the mutes and the meters say what they are without a title.
    for (const int id : { 0, 8, 9, 10, 19, 28 })
    {
        if (auto* control = find<UIContainer> (containers, id))
        {
            control->showTitle = false;
            control->titleHeight = 0.0f;
            control->titleLabel->setVisible (false);
            control->resized();
        }
    }

    for (const int id : { 19, 28 })
    {
        if (auto* meter = find<PeakMeterContainer> (containers, id))
        {
            auto& view = *meter->view;
            view.stereo = true;
            view.decibels = false;
            view.bipolar = true;
            view.inverted = true;
            meter->resized();
        }
    }

    for (const int id : { 18, 27 })
        if (auto* shapes = find<RadioContainer> (containers, id))
            shapes->lookAndFeel.iconMode = true;

    for (const int id : { 5, 6, 7 })
    {
        if (auto* buses = find<RadioContainer> (containers, id))
        {
            buses->horizontal = true;
            buses->resized();
        }
    }

    for (const int id : { 2, 8, 5 })
        if (auto* control = find<UIContainer> (containers, id))
            control->setColour (QuillaroDesign::lowBandColour());
    for (const int id : { 4, 10, 7 })
        if (auto* control = find<UIContainer> (containers, id))
            control->setColour (QuillaroDesign::highBandColour());

    for (const int id : { 17, 26 })
    {
        if (auto* target = find<DropdownListContainer> (containers, id))
        {
            target->showArrows = false;
            target->previousButton->setVisible (false);
            target->nextButton->setVisible (false);
            target->resized();
            target->singleColour = true;
            // Refilled in the control's colour without a change message: a cleared list must not
            // read as a choice of "None".
            target->setItemColours ({});
        }
    }

    for (const int id : { 2, 3, 4, 8, 9, 10 })
    {
        if (auto* control = find<UIContainer> (containers, id))
        {
            control->padBottom = false;
            control->resized();
        }
    }

    if (auto* crossover = find<DoubleSliderContainer> (containers, 0))
        crossover->setVisible (true);
}

void QuillaroEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    Editor::parameterChanged (parameterID, newValue);

    for (int band = 0; band < 3; ++band)
    {
        if (parameterID == muteIDs[band])
        {
            bandMutes[band].store (isOn (newValue));
            sendMutesToCrossover();
            return;
        }
    }
}

void QuillaroEditor::sendMutesToCrossover() noexcept
{
    // The control map is complete before any notification can arrive and stays so until they stop.
    const auto found = containers.find (0);
    if (found == containers.end())
        return;
    if (auto* crossover = dynamic_cast<DoubleSliderContainer*> (found->second.get()))
        crossover->setMutedBands (bandMutes[0].load(), bandMutes[1].load(), bandMutes[2].load());
}
