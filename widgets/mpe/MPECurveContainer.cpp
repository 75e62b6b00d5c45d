/*
 * Connects a curve parameter and an optional mode parameter to an MPECurveView. attach finds the
 * host parameters by name, listens to them and seeds the view's atomics; parameterChanged stores
 * each new value and raises the view's dirty flag; update, on the editor timer, also polls the
 * live value and repaints only when that flag was raised. detach undoes attach and runs before
 * every re-attach and in the destructor.
 */
#include "widgets/mpe/MPECurveContainer.h"

#include "engine/parameters/Parameter.h"

#include <cmath>

namespace
{
// The toggle covers this share of the view at its lower-right corner.
constexpr float toggleLeft = 0.8f, toggleTop = 0.7f, toggleWidth = 0.2f, toggleHeight = 0.3f;

bool isRelativeMode (float value) noexcept
{
    // Rounded, so 0.4 counts as not relative and 0.6 as relative.
    return std::round (value) != 0.0f;
}

juce::RangedAudioParameter* findByName (juce::AudioProcessorValueTreeState& state, const Parameter* parameter)
{
    // The Parameter's name is used as the state's parameter ID; a null parameter or an unknown
    // name gives null, and attach then skips that part.
    return parameter != nullptr ? state.getParameter (juce::String (parameter->name)) : nullptr;
}
} // namespace

MPECurveContainer::MPECurveContainer (Parameter* curve, std::string titleToShow, Parameter* mode)
    : UIContainer (curve, std::move (titleToShow)), curveParameter (curve), modeParameter (mode)
{
    view = std::make_unique<MPECurveView>();
    updateOnTimer = true;
    addAndMakeVisible (*view);

    if (mode != nullptr)
    {
        // The toggle shares this container's title but hides it, so its control fills the whole
        // corner given to it.
        modeToggle = std::make_unique<OnOffContainer> (mode, title, std::vector<std::string> { "Rel.", "Abs." });
        modeToggle->titleHeight = 0.0f;
        modeToggle->showTitle = false;
        modeToggle->titleLabel->setVisible (false);
        modeToggle->resized();
        addAndMakeVisible (*modeToggle);
    }
}

MPECurveContainer::~MPECurveContainer()
{
    // The listeners go before the view they write to.
    detach();
    modeToggle.reset();
    view.reset();
}

void MPECurveContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // Clears listeners left on a previous state before the new ones are registered.
    detach();
    view->state = &state;

    if (auto* curveHost = findByName (state, curveParameter))
    {
        curveID = curveHost->paramID;
        listened.listen (state, curveHost, this);
        view->hostParameter = curveHost;
        // The curve shows the value it has now, not only after its next change.
        view->curveAmount.store (currentValue (curveHost), std::memory_order_relaxed);
    }
    // Looked up even when the host parameter was not found; it may stay null, and update then
    // skips polling.
    view->liveValue = findLiveValue (state, curveParameter);

    if (modeToggle != nullptr)
    {
        modeToggle->attach (state);
        if (auto* modeHost = findByName (state, modeParameter))
        {
            modeID = modeHost->paramID;
            listened.listen (state, modeHost, this);
            view->relative.store (isRelativeMode (currentValue (modeHost)), std::memory_order_relaxed);
        }
    }

    // Forces one repaint on the next tick so the seeded values are shown; the release pairs with
    // the acquire exchange in update.
    view->dirty.store (true, std::memory_order_release);
}

void MPECurveContainer::detach()
{
    listened.removeAll (this);
    curveID = {};
    modeID = {};
    view->state = nullptr;
    view->hostParameter = nullptr;
    view->liveValue = nullptr;
}

void MPECurveContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    // The empty-ID checks keep an unattached container from matching anything. Only atomic stores
    // are made here, since a parameter listener may be called off the message thread.
    if (curveID.isNotEmpty() && parameterID == curveID)
        view->curveAmount.store (newValue, std::memory_order_relaxed);
    else if (modeToggle != nullptr && modeID.isNotEmpty() && parameterID == modeID)
        view->relative.store (isRelativeMode (newValue), std::memory_order_relaxed);
    else
        return;

    view->dirty.store (true, std::memory_order_release);
}

void MPECurveContainer::update()
{
    if (view->liveValue != nullptr)
    {
        const float live = view->liveValue->load (std::memory_order_relaxed);
        // NaN never equals itself, so without the second test a NaN live value would trigger a
        // repaint on every tick.
        if (live != view->shownValue && ! (std::isnan (live) && std::isnan (view->shownValue)))
        {
            view->shownValue = live;
            view->dirty.store (true, std::memory_order_relaxed);
        }
    }

    // Taken before paint reads the values: one stored meanwhile raises it again.
    if (view->dirty.exchange (false, std::memory_order_acquire))
        view->repaint();
}

void MPECurveContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    view->colour = newColour;
    if (modeToggle != nullptr)
        modeToggle->setColour (newColour);
}

void MPECurveContainer::resized()
{
    UIContainer::resized();

    // The view's box sits between the side insets, below the title and top padding, and above the
    // bottom padding.
    const float l = getLeftInset();
    const float x0 = l;
    const float y0 = titleHeight + getTopPadding();
    const float width = static_cast<float> (getWidth()) - (l + getRightInset());
    const float height = static_cast<float> (getHeight()) - titleHeight - (getTopPadding() + getBottomPadding());

    auto place = [] (juce::Component& c, float x, float y, float w, float h)
    {
        c.setBounds (static_cast<int> (x), static_cast<int> (y), static_cast<int> (w), static_cast<int> (h));
    };
    place (*view, x0, y0, width, height);
    // Example: with a 200 x 100 box, the toggle lands 160 right of and 70 below its corner, sized
    // 40 x 30.
    if (modeToggle != nullptr)
        place (*modeToggle, toggleLeft * width + x0, toggleTop * height + y0, toggleWidth * width, toggleHeight * height);
}
