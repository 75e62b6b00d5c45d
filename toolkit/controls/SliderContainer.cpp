/*
 * Builds a vertical bar slider drawn by the container's own look-and-feel, which also holds the
 * value labels and the parameter used for the value text. attach binds the slider to the host
 * parameter through a slider attachment when the state has that parameter, finds the processor and
 * turns on timer polling. update then looks up the engine's live value on each tick and repaints
 * only when it changed. Colour and dimmed state go both to the base and to the look-and-feel.
 */
#include "toolkit/controls/SliderContainer.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/LiveValues.h"

SliderContainer::SliderContainer (Parameter* parameterToShow, std::string titleToShow, std::vector<std::string> labels)
    : UIContainer (parameterToShow, std::move (titleToShow))
{
    slider = std::make_unique<CustomSlider>();
    slider->setSliderStyle (juce::Slider::LinearVertical);
    slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 78, 30);

    lookAndFeel.colour = colour;
    slider->setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (*slider);

    lookAndFeel.valueLabels = std::move (labels);
    lookAndFeel.parameter = parameterToShow;
}

SliderContainer::~SliderContainer()
{
    // The attachment listens to the slider: it goes first.
    slider->setLookAndFeel (nullptr);
    attachment.reset();
    slider.reset();
}

void SliderContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // An unbound control asks the state for an empty name, so bound is false only through the null
    // check.
    const juce::String id = parameter != nullptr ? juce::String (parameter->name) : juce::String();
    const bool bound = parameter != nullptr && state.getParameter (id) != nullptr;

    if (bound)
    {
        attachment = std::make_unique<OwnedControlAttachment<juce::AudioProcessorValueTreeState::SliderAttachment>> (
            state, id, *slider);
    }
    else
    {
        // Its value means nothing: show no text for it.
        lookAndFeel.parameter = nullptr;
        lookAndFeel.valueLabels.clear();
        lookAndFeel.clearCachedPaths();
    }

    processor = getPluginProcessor (state);
    // Without a parameter the lookup is made for id -1.
    const auto live = findLiveValues (processor, parameter != nullptr ? parameter->id : -1);
    displayValue = live.values;
    displayFlag = live.flag;

    // The engine publishes its arrays at its first prepare, which a host may run after opening
    // the editor: a parameter it keeps values for is polled from the start.
    updateOnTimer = displayValue != nullptr || (parameter != nullptr && parameter->numDisplayValues > 0);
}

void SliderContainer::update()
{
    if (processor == nullptr || parameter == nullptr)
        return;

    // Looked up again on every tick because the engine's arrays may appear after attach; until
    // both pointers are there nothing is shown.
    const auto live = findLiveValues (processor, parameter->id);
    displayValue = live.values;
    displayFlag = live.flag;
    if (displayValue == nullptr || displayFlag == nullptr)
        return;

    const float value = displayValue->load (std::memory_order_relaxed);
    // An exact comparison: lastDisplayValue starts at 0, so a first live value of exactly 0 draws
    // nothing until the value moves.
    if (value == lastDisplayValue)
        return;

    lastDisplayValue = value;
    // The flag is read only together with a changed value.
    lookAndFeel.modulationActive = displayFlag->load (std::memory_order_relaxed) != 0;
    // The cached paths are dropped so that the next paint rebuilds them from the new modulated
    // value.
    lookAndFeel.clearCachedPaths();
    lookAndFeel.modulatedValue = value;
    repaint();
}

void SliderContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    lookAndFeel.colour = newColour;
    repaint();
}

void SliderContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    lookAndFeel.inactive = shouldBeInactive;
    repaint();
}

void SliderContainer::resized()
{
    UIContainer::resized();

    // A knob fills the whole area below the title, whatever the padding switches say.
    const bool rotary = slider->getSliderStyle() == juce::Slider::RotaryHorizontalVerticalDrag;
    const float l = rotary ? 0.0f : getLeftInset();
    const float r = rotary ? 0.0f : getRightInset();
    const float t = rotary ? 0.0f : getTopPadding();
    const float b = rotary ? 0.0f : getBottomPadding();
    const float titleArea = getTitleHeight();
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    const int sliderWidth = static_cast<int> (w - (l + r));
    // The padded height is truncated before the title is taken off, then truncated again: h 100, t
    // + b 10 and title 19.2 give 90 - 19.2 = 70.8, so 70.
    const int sliderHeight = static_cast<int> (static_cast<float> (static_cast<int> (h - (t + b))) - titleArea);
    // Centred with integer division: width 101 and slider width 93 give x 4.
    slider->setBounds ((getWidth() - sliderWidth) / 2, static_cast<int> (titleArea + t), sliderWidth, sliderHeight);
}
