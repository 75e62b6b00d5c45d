/*
 * Owns a bar view and feeds it. attach finds the processor, findSource points the view at the
 * kernel's level array, and each timer update copies the levels that changed into the view and
 * repaints only then.
 */
#include "toolkit/controls/PeakMeterContainer.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/LiveValues.h"

#include <algorithm>

PeakMeterContainer::PeakMeterContainer (ParameterBase* parameterToShow, std::string titleToShow)
    : UIContainer (parameterToShow, std::move (titleToShow))
{
    view = std::make_unique<PeakMeterView>();
    view->colour = colour;
    updateOnTimer = true;
    addAndMakeVisible (*view);
}

PeakMeterContainer::~PeakMeterContainer()
{
    view.reset();
}

void PeakMeterContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    processor = getPluginProcessor (state);
    findSource();
}

void PeakMeterContainer::findSource()
{
    // A null parameter asks for id -1, which findLiveValues answers with nothing; at most two
    // levels are used, one per channel.
    const auto live = findLiveValues (processor, parameter != nullptr ? parameter->id : -1);
    view->levels = live.values;
    view->levelCount = live.values != nullptr ? std::min (live.count, 2) : 0;
}

void PeakMeterContainer::update()
{
    // Keeps looking on every tick until the kernel has published its arrays.
    if (view->levels == nullptr)
        findSource();

    bool changed = false;
    // A changed stereo setting repaints even when no level moved.
    if (view->stereo != view->lastStereo)
    {
        view->lastStereo = view->stereo;
        changed = true;
    }

    const int n = std::min (view->getBarCount(), view->levelCount);
    for (int i = 0; i < n; ++i)
    {
        const float level = view->levels[i].load (std::memory_order_relaxed);
        // Compared exactly: any new value repaints, and an unchanged one does not.
        if (level != view->shownLevels[i])
        {
            view->shownLevels[i] = level;
            changed = true;
        }
    }

    if (changed)
        view->repaint();
}

void PeakMeterContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    view->colour = newColour;
}

void PeakMeterContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    view->inactive = shouldBeInactive;
    view->repaint();
}

void PeakMeterContainer::resized()
{
    UIContainer::resized();
    view->setBounds (getContentArea());
}
