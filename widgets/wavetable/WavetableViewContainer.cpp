/*
 * Builds the wavetable control from a display, a vertical position slider at the right, a
 * horizontal slider for the second parameter beneath the display, and the mode toggle in the
 * corner between them; none of the four shows a title strip. attach hands the state to both
 * sliders and looks up the display's host parameters and live values. On each timer tick, update
 * consumes the table-changed flag and the live values, clears the cached paths they make stale,
 * repaints the display at most once, and then updates both sliders.
 */
#include "widgets/wavetable/WavetableViewContainer.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/style/UIMetrics.h"
#include "widgets/common/WidgetParameters.h"

#include <algorithm>
#include <cmath>

namespace
{
// Share of the content width taken by the position slider, and of its height by the second one.
constexpr float positionSliderShare = 0.11f;
constexpr float secondSliderShare = 0.09f;

void hideTitleStrip (UIContainer& control)
{
    control.showTitle = false;
    control.titleHeight = 0.0f;
    control.titleLabel->setVisible (false);
}

// The slider is laid out again after its strip is hidden, so the zero title height takes effect at
// once.
std::unique_ptr<SliderContainer> makeSlider (Parameter* parameter, const std::string& title)
{
    auto slider = std::make_unique<SliderContainer> (parameter, title, std::vector<std::string>());
    hideTitleStrip (*slider);
    slider->resized();
    return slider;
}
} // namespace

WavetableViewContainer::WavetableViewContainer (Parameter* position, Parameter* second, std::string titleToShow)
    : UIContainer (position, std::move (titleToShow))
{
    toggle = std::make_unique<LeftClickToggleButton>();
    window = std::make_unique<WavetableWindow>();
    // Both sliders get the container's title, but it never shows, because their strips are hidden.
    positionSlider = makeSlider (position, title);
    secondSlider = makeSlider (second, title);

    updateOnTimer = true;
    positionParameter = position;
    secondParameter = second;
    hideTitleStrip (*this);

    lookAndFeel.onText = "3D";
    lookAndFeel.offText = "2D";
    lookAndFeel.colour = colour;
    lookAndFeel.inactive = inactive;
    // The toggle starts on, matching the display's default threeD; dontSendNotification keeps
    // modeToggleClicked from running during construction.
    toggle->setToggleState (true, juce::dontSendNotification);
    toggle->onClick = [this] { modeToggleClicked(); };
    // lookAndFeel is a member, so the destructor detaches it from the toggle before anything is
    // torn down.
    toggle->setLookAndFeel (&lookAndFeel);

    addAndMakeVisible (*window);
    addAndMakeVisible (*positionSlider);
    addAndMakeVisible (*secondSlider);
    addAndMakeVisible (*toggle);

    // The sliders sit flush against the display and each other; only the container's own padding,
    // applied in resized, separates them from the edges.
    positionSlider->padRight = false;
    positionSlider->padTop = false;
    positionSlider->padBottom = false;
    secondSlider->padLeft = false;
    secondSlider->padRight = false;
    secondSlider->padTop = false;
    secondSlider->padBottom = false;
    secondSlider->slider->setSliderStyle (juce::Slider::LinearHorizontal);
    positionSlider->resized();
    secondSlider->resized();
}

WavetableViewContainer::~WavetableViewContainer()
{
    // The look-and-feel is detached first, then the children are released in reverse order of
    // creation.
    toggle->setLookAndFeel (nullptr);
    secondSlider.reset();
    positionSlider.reset();
    window.reset();
    toggle.reset();
}

void WavetableViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // The display needs the state to open an undo transaction on each press.
    window->state = &state;
    positionSlider->attach (state);
    secondSlider->attach (state);

    const auto positionRange = makeParameterRange (positionParameter);
    const auto secondRange = makeParameterRange (secondParameter);
    // If no host parameter is found here, the display ignores presses, because its mouseDown needs
    // positionHostParameter.
    window->positionHostParameter = findHostParameter (state, positionRange.get());
    window->secondHostParameter = findHostParameter (state, secondRange.get());
    window->positionLiveValue = findLiveValue (state, positionParameter);
    window->secondLiveValue = findLiveValue (state, secondParameter);
}

void WavetableViewContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    lookAndFeel.colour = newColour;
    window->colour = newColour;
    positionSlider->setColour (newColour);
    secondSlider->setColour (newColour);
}

void WavetableViewContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    lookAndFeel.inactive = shouldBeInactive;
    // The toggle draws from lookAndFeel.inactive, so it is repainted by hand.
    toggle->repaint();
    window->inactive = shouldBeInactive;
    positionSlider->setInactive (shouldBeInactive);
    secondSlider->setInactive (shouldBeInactive);
}

void WavetableViewContainer::modeToggleClicked()
{
    const bool on = toggle->getToggleState();
    if (modeOut != nullptr)
        modeOut->store (on, std::memory_order_release);
    // Raising the flag makes the next update clear both paths and repaint, so the stack is rebuilt
    // in the new mode.
    window->threeD = on;
    if (window->tableChanged != nullptr)
        window->tableChanged->store (true, std::memory_order_release);
}

void WavetableViewContainer::update()
{
    auto& w = *window;
    bool dirty = false;

    // Taken before the count is read: a change announced meanwhile raises it again.
    if (w.tableChanged != nullptr && w.tableChanged->exchange (false, std::memory_order_acquire))
    {
        w.stackPath.clear();
        w.currentPath.clear();
        if (w.frameCountSource != nullptr)
        {
            // A source holding 0 or less gives one frame; with maxDrawnFrames 6, a table of 40
            // frames draws 6 curves and one of 3 draws 3.
            w.frameCount = static_cast<uint64_t> (std::max (1, *w.frameCountSource));
            w.drawnFrames = std::max<uint64_t> (std::min (w.maxDrawnFrames, w.frameCount), 1);
            // This is what lets hasTable report true, so frames start to be drawn.
            w.frameCountRead = true;
        }
        dirty = true;
    }

    if (w.positionLiveValue != nullptr)
    {
        // Compared as drawn, so a value outside the table does not repaint on every tick.
        const float live = w.positionLiveValue->load (std::memory_order_relaxed);
        const float position = std::isfinite (live) ? juce::jlimit (0.0f, 1.0f, live) : 0.0f;
        if (position != w.lastPosition)
        {
            // Only the white current frame depends on the position; the stack is kept.
            w.currentPath.clear();
            w.lastPosition = position;
            dirty = true;
        }
    }

    if (w.secondLiveValue != nullptr)
    {
        const float live = w.secondLiveValue->load (std::memory_order_relaxed);
        // NaN never equals itself, so without the second test a NaN value would clear and repaint
        // on every tick.
        if (live != w.lastSecond && ! (std::isnan (live) && std::isnan (w.lastSecond)))
        {
            w.stackPath.clear();
            w.currentPath.clear();
            w.lastSecond = live;
            dirty = true;
        }
    }

    // Every input that moved triggers a single repaint.
    if (dirty)
        w.repaint();

    positionSlider->update();
    secondSlider->update();
}

void WavetableViewContainer::resized()
{
    UIContainer::resized();

    // The padding is one spacing unit horizontally and two vertically.
    const float s = UIMetrics::scaled (UIMetrics::spacing);
    const float left = padLeft ? s : 0.0f;
    const float top = padTop ? 2.0f * s : 0.0f;
    const float contentWidth = static_cast<float> (getWidth()) - (padLeft ? s : 0.0f) - (padRight ? s : 0.0f);
    const float contentHeight = static_cast<float> (getHeight()) - (padTop ? 2.0f * s : 0.0f) - (padBottom ? 2.0f * s : 0.0f);
    // For content of 200 by 100: sw is 22 and sh is 9, so the display is 178 by 91 and the
    // position slider is 22 wide to its right. The second slider sits gap below the display, 178
    // by 9, and the toggle sits beside it, 22 minus gap wide.
    const float sw = positionSliderShare * contentWidth;
    const float sh = secondSliderShare * contentHeight;
    const float gap = left;

    auto place = [] (juce::Component& c, float x, float y, float width, float height)
    {
        // The bounds are truncated to whole pixels, so adjacent edges may differ by one.
        c.setBounds (static_cast<int> (x), static_cast<int> (y), static_cast<int> (width), static_cast<int> (height));
    };
    place (*window, left, top, contentWidth - sw, contentHeight - sh);
    place (*positionSlider, left + contentWidth - sw, top, sw, contentHeight - sh);
    place (*secondSlider, left, top + contentHeight - sh + gap, contentWidth - sw, sh);
    place (*toggle, left + contentWidth - sw + gap, top + contentHeight - sh + gap, sw - gap, sh);
}
