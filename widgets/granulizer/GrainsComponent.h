#pragma once

#include "widgets/granulizer/Grain.h"

#include <JuceHeader.h>

#include <optional>
#include <vector>

// The granulizer's moving layer: each grain is a short glowing stroke in perspective that swells
// at the start of its life, shrinks at its end and fades with depth. Repaints itself 30 times a
// second (every 33 ms) from construction on; the grains come from outside, on the message thread
// (paint reads them there, without a lock). Transparent, over the floor grid.
class GrainsComponent final : public juce::AnimatedAppComponent
{
public:
    // How one grain is drawn: a line in the view's pixels, its colour and its stroke width.
    struct Stroke
    {
        juce::Point<float> from, to;
        juce::Colour colour;
        float width = 0.0f;
    };

    GrainsComponent();
    ~GrainsComponent() override;

    // Nothing to advance: the grains are moved by whoever supplies them.
    void update() override {}
    void paint (juce::Graphics& g) override;
    void resized() override {}

    // Message thread only. Replaces the grains shown from the next frame on.
    void setGrains (std::vector<Grain> grains);

    // The stroke of a grain on a view of width x height with strokes scaled by lineWidth; none
    // for a colour index outside the palette.
    static std::optional<Stroke> strokeOf (const Grain& grain, const std::vector<juce::Colour>& palette, float width,
                                           float height, float lineWidth);

    std::vector<Grain> grainList;  // message thread only
    std::vector<juce::Colour> palette { juce::Colour (0xffff6759), juce::Colour (0xff54bd61), juce::Colour (0xffffcc00),
                                        juce::Colour (0xff00b8f8) };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GrainsComponent)
};
