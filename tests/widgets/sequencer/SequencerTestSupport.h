#pragma once

#include "widgets/WidgetTestFixture.h"
#include "widgets/sequencer/CurveSequencerContainer.h"
#include "widgets/sequencer/StepSequencerContainer.h"

#include <string>
#include <vector>

namespace widgettest
{
// With the metrics at their start values the title strip is 1.2 px and every inset 1 px, so in a
// 322 x 206 control the grid is (1, 3) 320 x 200: sixteen columns 20 px wide.
constexpr int sequencerWidth = 322;
constexpr int sequencerHeight = 206;

inline std::string stepValueName (int step)
{
    return "StepValue" + std::to_string (step);
}

inline std::string stepShapeName (int step)
{
    return "StepShape" + std::to_string (step);
}

// The builder's extras after "StepValue0": the other fifteen values, then (with shapes) the
// sixteen shapes.
inline std::vector<std::string> curveExtras (bool withShapes)
{
    std::vector<std::string> extras;
    for (int i = 1; i < 16; ++i)
        extras.push_back (stepValueName (i));
    if (withShapes)
        for (int i = 0; i < 16; ++i)
            extras.push_back (stepShapeName (i));
    return extras;
}

inline CurveSequencerContainer& curveOf (UIContainer& control)
{
    return dynamic_cast<CurveSequencerContainer&> (control);
}

// A point of step `step`'s column at height y of the grid, in the control's coordinates.
inline juce::Point<float> onColumn (const CurveSequencerContainer& curve, int step, float y)
{
    const auto& grid = *curve.grid;
    const float column = static_cast<float> (grid.getWidth()) / 16.0f;
    return { static_cast<float> (grid.getX()) + (static_cast<float> (step) + 0.5f) * column, static_cast<float> (grid.getY()) + y };
}
} // namespace widgettest
