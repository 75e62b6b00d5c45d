#pragma once

#include <JuceHeader.h>

#include <vector>

// Where strokes cross one column of a picture: each run of drawn (non-transparent) pixels as its
// alpha-weighted middle, in rows from the area's top (a pixel row r counts as r + 0.5). Any
// family's views can use it for curves drawn over nothing.
namespace strokeprobe
{
inline std::vector<double> strokeCentres (const juce::Image& image, juce::Rectangle<int> area, int column,
                                          float minimumAlpha = 0.02f)
{
    std::vector<double> centres;
    double weight = 0.0, sum = 0.0;
    for (int y = area.getY(); y <= area.getBottom(); ++y)
    {
        const float alpha = y < area.getBottom() ? image.getPixelAt (area.getX() + column, y).getFloatAlpha() : 0.0f;
        if (alpha >= minimumAlpha)
        {
            weight += alpha;
            sum += alpha * (y - area.getY() + 0.5);
        }
        else if (weight > 0.0)
        {
            centres.push_back (sum / weight);
            weight = 0.0;
            sum = 0.0;
        }
    }
    return centres;
}
} // namespace strokeprobe
