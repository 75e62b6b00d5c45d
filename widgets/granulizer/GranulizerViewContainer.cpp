/*
 * Holds the floor grid and the grains layer as two children, the floor added first so the grains
 * paint over it.
 */
#include "widgets/granulizer/GranulizerViewContainer.h"

#include "engine/parameters/Parameter.h"

GranulizerViewContainer::GranulizerViewContainer (ParameterUI* parameterToShow, std::string titleToShow)
    : UIContainer (parameterToShow, std::move (titleToShow))
{
    background = std::make_unique<GranulizerViewBackground>();
    grains = std::make_unique<GrainsComponent>();
    addAndMakeVisible (*background);
    addAndMakeVisible (*grains);
}

GranulizerViewContainer::~GranulizerViewContainer()
{
    grains.reset();
    background.reset();
}

void GranulizerViewContainer::resized()
{
    UIContainer::resized();
    // Both layers get the same area, so the grains' perspective lines up with the floor's.
    const auto area = getContentArea();
    background->setBounds (area);
    grains->setBounds (area);
}
