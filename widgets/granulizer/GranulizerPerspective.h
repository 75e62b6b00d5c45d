#pragma once

#include <JuceHeader.h>

#include <cmath>

namespace GranulizerPerspective
{
// Where a point (x, y, z) of the grains' space, z being the depth in front of the viewer, lands
// on a view of that width and height. A point at depth 0, or one that gives no number, lands at
// (-1, -1), just outside the view.
inline juce::Point<float> project (float x, float y, float z, float width, float height) noexcept
{
    if (z == 0.0f)
        return { -1.0f, -1.0f };

    const float px = (x / z + 1.0f) * 0.5f * width;
    const float py = (1.0f - (y / z + 1.0f) * 0.5f) * height;
    if (std::isnan (px) || std::isnan (py))
        return { -1.0f, -1.0f };

    return { px, py };
}
} // namespace GranulizerPerspective
