#include "widgets/granulizer/GranulizerViewBackground.h"

#include "toolkit/style/UIColours.h"
#include "widgets/granulizer/GranulizerPerspective.h"

namespace
{
constexpr float floorY = -4.0f;
constexpr float nearZ = 0.1f;
constexpr float farZ = 14.0f;
constexpr float gridLineWidth = 0.5f;
} // namespace

GranulizerViewBackground::GranulizerViewBackground()
{
    // The grains layer above is transparent and repaints 30 times a second, which repaints the
    // floor under it each time: keep the drawn floor as an image (redrawn after a resize).
    setBufferedToImage (true);
}

GranulizerViewBackground::~GranulizerViewBackground() = default;

void GranulizerViewBackground::resized()
{
    gridPath.clear();
}

void GranulizerViewBackground::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    auto line = [&] (float x0, float z0, float x1, float z1)
    {
        gridPath.startNewSubPath (GranulizerPerspective::project (x0, floorY, z0, w, h));
        gridPath.lineTo (GranulizerPerspective::project (x1, floorY, z1, w, h));
    };

    if (gridPath.isEmpty())
    {
        // Lines away from the viewer, from below the view to the horizon's side of the floor.
        for (int j = -8; j <= 8; ++j)
        {
            const auto x = 3.0f * static_cast<float> (j);
            line (x, nearZ, x, farZ);
        }
        // Lines across, every two units of depth.
        for (int i = 1; i <= 7; ++i)
        {
            const auto z = 2.0f * static_cast<float> (i);
            line (-24.0f, z, 24.0f, z);
        }
    }

    g.setColour (UIColours::blue.darker (0.4f));
    g.strokePath (gridPath, juce::PathStrokeType (gridLineWidth));
}
