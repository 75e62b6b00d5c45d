/*
 * Links a DoubleSliderView to the parameter state. The constructor gives the view its ranges,
 * parameters and zone colours. attach binds each side that the state holds and registers this
 * object as a listener. parameterChanged turns each value into a thumb position, stores it
 * atomically and raises the view's flag last. update runs on the editor's timer and repaints once
 * per raised flag. detach clears the view's pointers, so the destructor calls it before resetting
 * the view.
 */
#include "toolkit/controls/DoubleSliderContainer.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/CamelCaseToTitle.h"

DoubleSliderContainer::DoubleSliderContainer (Parameter* low, Parameter* high, std::string titleToShow,
                                              std::vector<juce::Colour> colours)
    : UIContainer (low, std::move (titleToShow))
{
    view = std::make_unique<DoubleSliderView>();
    // Opts into the timer's update calls, which do the repainting.
    updateOnTimer = true;
    addAndMakeVisible (*view);

    view->lowParameter = low;
    view->highParameter = high;
    // A null side gets no range, so attach leaves it unbound and the value-entry overlay leaves it
    // out.
    if (low != nullptr)
        view->lowRange = std::make_unique<ParameterRange> (*low);
    if (high != nullptr)
        view->highRange = std::make_unique<ParameterRange> (*high);

    view->colours = std::move (colours);
}

DoubleSliderContainer::~DoubleSliderContainer()
{
    detach();
    view.reset();
}

void DoubleSliderContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // Re-attaching first drops the old listeners, so no ID is listened to twice.
    detach();

    // Each side binds when the state has its parameter; an unbound side writes nothing and shows
    // no value.
    auto bind = [&state] (const std::unique_ptr<ParameterRange>& range, juce::String& id) -> juce::RangedAudioParameter*
    {
        if (range == nullptr)
            return nullptr;

        auto* hostParameter = state.getParameter (juce::String (range->parameterID));
        // The ID is recorded only when the state has the parameter. Detach and parameterChanged
        // then skip a side the state lacks.
        if (hostParameter != nullptr)
            id = hostParameter->paramID;
        return hostParameter;
    };

    view->lowRangedParameter = bind (view->lowRange, lowID);
    view->highRangedParameter = bind (view->highRange, highID);
    // With neither side found, nothing is listened to and attachedState stays null.
    if (view->lowRangedParameter == nullptr && view->highRangedParameter == nullptr)
        return;

    attachedState = &state;
    for (const auto* id : { &lowID, &highID })
        if (id->isNotEmpty())
            state.addParameterListener (*id, this);
    view->parameterState = &state;

    // Sends the current values through the listener path, so the thumbs show them before any
    // change arrives.
    for (const auto* id : { &lowID, &highID })
        if (id->isNotEmpty())
            parameterChanged (*id, state.getRawParameterValue (*id)->load());
}

void DoubleSliderContainer::detach()
{
    if (attachedState != nullptr)
        for (const auto* id : { &lowID, &highID })
            if (id->isNotEmpty())
                attachedState->removeParameterListener (*id, this);

    attachedState = nullptr;
    lowID = {};
    highID = {};
    view->parameterState = nullptr;
    view->lowRangedParameter = nullptr;
    view->highRangedParameter = nullptr;
}

void DoubleSliderContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    float position = 0.0f;
    // An empty ID never matches, so an unbound side's position is left alone. An unknown ID still
    // raises the flag.
    if (lowID.isNotEmpty() && parameterID == lowID)
    {
        positionFromFrequency (newValue, &position, *view->lowRange);
        view->lowPosition.store (position, std::memory_order_relaxed);
    }
    else if (highID.isNotEmpty() && parameterID == highID)
    {
        positionFromFrequency (newValue, &position, *view->highRange);
        view->highPosition.store (position, std::memory_order_relaxed);
    }

    // The release, paired with the acquire in update, makes the position stores above visible to
    // the repaint.
    view->dirty.store (true, std::memory_order_release);
}

void DoubleSliderContainer::update()
{
    // Taken before paint reads the positions: a position stored meanwhile raises it again.
    if (view->dirty.exchange (false, std::memory_order_acquire))
        view->repaint();
}

void DoubleSliderContainer::setMutedBands (bool low, bool mid, bool high) noexcept
{
    view->setMutedBands (low, mid, high);
}

void DoubleSliderContainer::setMutedBands (const std::vector<bool>& flags) noexcept
{
    // An index beyond the vector reads as false: a vector of two flags leaves the high band
    // unmuted.
    auto flag = [&flags] (size_t i) { return i < flags.size() && flags[i]; };
    view->setMutedBands (flag (0), flag (1), flag (2));
}

void DoubleSliderContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    // In paint, the inactive state dims only the middle zone.
    view->inactive = shouldBeInactive;
    view->repaint();
}

void DoubleSliderContainer::resized()
{
    UIContainer::resized();
    view->setBounds (getContentArea());
}

void DoubleSliderContainer::mouseDown (const juce::MouseEvent& e)
{
    // Left presses belong to the view.
    if (delegate == nullptr || ! isRightClickForThisContainer (e))
        return;

    // One entry per side that has a range, titled from its parameter ID ("lowFreq" becomes "LOW
    // FREQ"). The edited parameter may be null.
    std::vector<ControlEditorEntry> entries;
    for (const auto& [range, edited] : { std::make_pair (view->lowRange.get(), view->lowParameter),
                                         std::make_pair (view->highRange.get(), view->highParameter) })
        if (range != nullptr)
            entries.emplace_back (juce::String (camelCaseToTitle (range->parameterID)), edited);

    // No request is made when neither side has a range.
    if (! entries.empty())
        delegate->openControlEditor (std::move (entries));
}
