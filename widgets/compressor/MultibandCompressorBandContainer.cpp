/*
 * Binds one band of the multiband compressor to the state and keeps its view current. attach looks
 * both threshold parameters up by name, hands them to the view and listens to them. The listener
 * only sets `dirty`; the parent's timer calls update, which clears the flag, copies any changed
 * live values into the view's cache and repaints when either happened. `liveValues` has to be set
 * before update runs, since update reads through it. A right-click passes the bound parameters to
 * the delegate's value-entry overlay.
 */
#include "widgets/compressor/MultibandCompressorBandContainer.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/CamelCaseToTitle.h"

#include <cmath>

namespace
{
juce::RangedAudioParameter* findInState (juce::AudioProcessorValueTreeState& state, const Parameter* parameter)
{
    // A null parameter gives null without a lookup. Otherwise the parameter's name is used as the
    // state ID, and the state's getParameter returns null when it has no such ID.
    return parameter != nullptr ? state.getParameter (juce::String (parameter->name)) : nullptr;
}
} // namespace

MultibandCompressorBandContainer::MultibandCompressorBandContainer (Parameter* lower, Parameter* upper, std::string titleToShow)
    : UIContainer (lower, std::move (titleToShow)), lowerParameter (lower), upperParameter (upper)
{
    // The view takes the container's colour as it stands at construction; later changes reach it
    // through setColour.
    view = std::make_unique<MultibandCompressorBandView>();
    view->colour = colour;
    addAndMakeVisible (*view);
}

MultibandCompressorBandContainer::~MultibandCompressorBandContainer()
{
    // Listeners are removed before the view is released, so no parameter callback reaches the
    // container while it is being torn down.
    listened.removeAll (this);
    view.reset();
}

void MultibandCompressorBandContainer::mouseDown (const juce::MouseEvent& e)
{
    // Without a delegate nothing opens, and presses that are not this container's right-clicks are
    // ignored here.
    if (delegate == nullptr || ! isRightClickForThisContainer (e))
        return;

    std::vector<ControlEditorEntry> entries;
    // Entries keep the order lower, then upper, and null parameters are skipped; with both null,
    // no overlay is requested.
    for (auto* p : { lowerParameter, upperParameter })
        if (p != nullptr)
            entries.emplace_back (juce::String (camelCaseToTitle (p->name)), p);

    if (! entries.empty())
        delegate->openControlEditor (std::move (entries));
}

void MultibandCompressorBandContainer::resized()
{
    UIContainer::resized();
    view->setBounds (getContentArea());
}

void MultibandCompressorBandContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // Dropping the old registrations first means attaching again, to this state or another, never
    // leaves earlier listeners behind.
    listened.removeAll (this);

    view->state = &state;
    view->lowerStateParameter = findInState (state, lowerParameter);
    view->upperStateParameter = findInState (state, upperParameter);
    listened.listen (state, view->lowerStateParameter, this);
    listened.listen (state, view->upperStateParameter, this);
}

void MultibandCompressorBandContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    view->colour = newColour;
}

void MultibandCompressorBandContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    view->inactive = shouldBeInactive;
}

void MultibandCompressorBandContainer::update()
{
    // Taken before paint reads the values: a change meanwhile raises it again.
    bool changed = dirty.exchange (false, std::memory_order_acquire);

    // `liveValues` points at the band's pair in the order of `cachedLive`: marker, then bar. For
    // example, with a cached 0.5 and a NaN loaded, the 0.5 stays and `changed` is not set.
    if (liveValues != nullptr)
        for (size_t i = 0; i < view->cachedLive.size(); ++i)
        {
            // A value that is not finite has no height: the last good one stays.
            const float v = liveValues[i].load (std::memory_order_relaxed);
            if (std::isfinite (v) && v != view->cachedLive[i])
            {
                view->cachedLive[i] = v;
                changed = true;
            }
        }

    // Nothing is repainted on a tick where neither a parameter nor a live value moved.
    if (changed)
        view->repaint();
}

void MultibandCompressorBandContainer::parameterChanged (const juce::String&, float)
{
    // The release store pairs with the acquire exchange in update, so values written before the
    // notification are visible when update sees the flag.
    dirty.store (true, std::memory_order_release);
}
