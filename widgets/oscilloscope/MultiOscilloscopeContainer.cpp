/*
 * Places one MultiCurvesComponent inside the container's insets and paddings. update repaints the
 * container only when dirty is set, and clears the flag first.
 */
#include "widgets/oscilloscope/MultiOscilloscopeContainer.h"

#include "engine/parameters/Parameter.h"

MultiOscilloscopeContainer::MultiOscilloscopeContainer (ParameterUI* parameterToShow, std::string titleToShow)
    : UIContainer (parameterToShow, std::move (titleToShow))
{
    curves = std::make_unique<MultiCurvesComponent>();
    addAndMakeVisible (*curves);
}

MultiOscilloscopeContainer::~MultiOscilloscopeContainer()
{
    // Destroys the curves before the base class destructor runs.
    curves.reset();
}

void MultiOscilloscopeContainer::resized()
{
    // No title strip: the title label keeps its empty bounds and the curves start at the top
    // padding.
    const float x = getLeftInset();
    const float y = getTopPadding();
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    // The curves span the width minus both insets: a width of 200 with insets of 10 and 10 gives
    // 180.
    curves->setBounds (static_cast<int> (x), static_cast<int> (y), static_cast<int> (w - x - getRightInset()),
                       static_cast<int> (h - y - getBottomPadding()));
}

void MultiOscilloscopeContainer::update()
{
    if (! dirty)
        return;

    dirty = false;
    repaint();
}
