/*
 * Builds an envelope control as one column of sliders per parameter, the first four wired to an
 * ADSRShape that follows them through envelopeSliderChanged. resized shares the width inside the
 * insets evenly among all sliders and lays the drawing over the four envelope columns. attach
 * binds every slider and then pushes their values into the drawing once. columnAt maps a
 * right-click to a parameter by splitting the full width, insets included, into the same number of
 * parts.
 */
#include "widgets/adsr/ADSRContainer.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/LiveValues.h"
#include "toolkit/style/UIMetrics.h"

namespace
{
// The titled sliders give up half of this share of a full-width column on their left.
constexpr float titledSliderInsetShare = 0.15f * 0.5f;
} // namespace

ADSRContainer::ADSRContainer (Parameter* parameterToShow, std::vector<Parameter*> params, std::string titleToShow)
    : UIContainer (parameterToShow, std::move (titleToShow))
{
    showTitle = false;
    titleLabel->setVisible (false);
    shape = std::make_unique<ADSRShape>();

    // The attack goes first so that index i names slider i and column i alike, which mouseDown
    // relies on.
    parameters.reserve (params.size() + 1);
    parameters.push_back (parameterToShow);
    parameters.insert (parameters.end(), params.begin(), params.end());

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        auto* stageParameter = parameters[i];
        auto slider = std::make_unique<SliderContainer> (stageParameter, std::string(), std::vector<std::string>());
        slider->padLeft = false;
        slider->resized();

        if (i < numEnvelopeStages)
        {
            // The drawing above them says what they are.
            slider->showTitle = false;
            slider->titleHeight = 0.0f;
            slider->titleLabel->setVisible (false);
            slider->resized();
            // Only the first four sliders report changes; the extra sliders never touch the
            // drawing.
            slider->slider->onValueChange = [this] { envelopeSliderChanged(); };
        }
        else if (stageParameter != nullptr && stageParameter->name.find ("Velocity") != std::string::npos)
        {
            slider->setTitle ("VELOCITY");
        }

        addAndMakeVisible (*slider);
        sliders.push_back (std::move (slider));
    }

    // Last, so that it lies over the envelope sliders.
    addAndMakeVisible (*shape);
}

ADSRContainer::~ADSRContainer()
{
    // The sliders' callbacks reach the drawing: they go first.
    sliders.clear();
    shape.reset();
}

void ADSRContainer::envelopeSliderChanged()
{
    // Indexes past the slider count read as 0, so a control with fewer than four sliders draws the
    // missing stages as zero.
    auto valueOf = [this] (size_t i)
    { return i < sliders.size() ? static_cast<float> (sliders[i]->slider->getValue()) : 0.0f; };

    shape->attack = valueOf (0);
    shape->decay = valueOf (1);
    shape->sustain = valueOf (2);
    shape->release = valueOf (3);
    shape->repaint();
}

void ADSRContainer::paint (juce::Graphics& g)
{
    UIContainer::paint (g);
}

void ADSRContainer::resized()
{
    UIContainer::resized();
    if (sliders.empty())
        return;

    const float top = getTopPadding() + (showTitle ? titleHeight : 0.0f);
    const float left = getLeftInset();
    const auto width = static_cast<float> (getWidth());
    const float columns = width - left - getRightInset();
    const float bottom = static_cast<float> (getHeight()) - getBottomPadding();
    const auto n = static_cast<float> (sliders.size());
    // Example: width 400, insets 10 and 10 and six sliders give c = 380 / 6 ≈ 63.3, so slider 2 is
    // placed at x 136 and is 63 wide.
    const float c = columns / n;

    for (size_t i = 0; i < sliders.size(); ++i)
    {
        const auto column = static_cast<float> (i);
        if (i < numEnvelopeStages)
        {
            sliders[i]->setBounds (static_cast<int> (column * c + left), static_cast<int> (top), static_cast<int> (c),
                                   static_cast<int> (bottom - top));
        }
        else
        {
            // These show their own titles: the control's title strip is not added.
            const float inset = width * titledSliderInsetShare / n;
            const float y0 = getTopPadding();
            sliders[i]->setBounds (static_cast<int> (column * c + left + inset), static_cast<int> (y0),
                                   static_cast<int> (c - inset), static_cast<int> (bottom - y0));
        }
        sliders[i]->resized();
    }

    // One scaled line width below the sliders' top, and exactly as wide as the four envelope
    // columns: 4 * columns / n.
    const float shapeTop = top + UIMetrics::scaled (UIMetrics::lineWidth);
    const float stages = static_cast<float> (numEnvelopeStages);
    shape->setBounds (static_cast<int> (left), static_cast<int> (shapeTop), static_cast<int> (stages * columns / n),
                      static_cast<int> (bottom - shapeTop));
}

void ADSRContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    const auto live = findLiveValues (state, parameter);
    // The container polls on the timer when the kernel publishes live values for the attack
    // parameter or that parameter declares display values.
    updateOnTimer = live.values != nullptr || (parameter != nullptr && parameter->numDisplayValues > 0);

    for (auto& slider : sliders)
        slider->attach (state);

    // The attachments set the sliders without a change callback when the value is already there.
    envelopeSliderChanged();
}

void ADSRContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    for (auto& slider : sliders)
        slider->setColour (newColour);
}

void ADSRContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    for (auto& slider : sliders)
        slider->setInactive (shouldBeInactive);
}

void ADSRContainer::update()
{
    for (auto& slider : sliders)
        slider->update();
}

int ADSRContainer::columnAt (float x) const
{
    const auto n = sliders.size();
    const auto width = static_cast<float> (getWidth());
    // Example: width 400 and four sliders put x = 150 in column 1; a negative x falls in column 0,
    // and x at or past 400, or no sliders at all, gives -1.
    for (size_t i = 1; i <= n; ++i)
        if (x < width * static_cast<float> (i) / static_cast<float> (n))
            return static_cast<int> (i) - 1;
    return -1;
}

void ADSRContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr)
        return;

    const int column = columnAt (e.getEventRelativeTo (this).position.x);
    if (column < 0)
        return;

    auto* columnParameter = parameters[static_cast<size_t> (column)];
    // A column whose parameter is null opens nothing, and isRightClickForThisContainer decides
    // last whether the overlay is asked for.
    if (columnParameter == nullptr || ! isRightClickForThisContainer (e))
        return;

    delegate->openControlEditor ({ ControlEditorEntry (juce::String (columnParameter->name), columnParameter) });
}
