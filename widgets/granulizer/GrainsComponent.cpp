#include "widgets/granulizer/GrainsComponent.h"

#include "toolkit/style/UIMetrics.h"
#include "widgets/granulizer/GranulizerPerspective.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int frameRate = 30;
constexpr float pi = juce::MathConstants<float>::pi;

// Full alpha at the near plane, none ten units further away.
juce::uint8 alphaAtDepth (float nearZ) noexcept
{
    const float a = 1.0f - (nearZ - 0.1f) / 10.0f;
    if (! (a > 0.0f))
        return 0;
    if (a >= 1.0f)
        return 255;
    return static_cast<juce::uint8> (juce::roundToInt (a * 255.0f));
}

// -1 at the start and end of a grain's life, 1 between its fades; the fades are shorter the
// sharper and the larger the grain.
float swellOf (const Grain& grain) noexcept
{
    const float sizeFactor = std::min (std::sqrt (grain.size / 2000.0f), 1.0f) * 10.0f;
    const float fade = 1.0f / ((grain.sharpness * sizeFactor + 1.0f) * 2.0f);
    const float p = grain.progress;

    if (p < fade)
        return std::cos (p * pi / fade + pi);
    if (p > 1.0f - fade)
        return std::cos ((1.0f - p) * pi / fade + pi);
    return 1.0f;
}
bool isFinite (float v) noexcept
{
    return std::isfinite (v);
}

bool isFinite (juce::Point<float> p) noexcept
{
    return std::isfinite (p.x) && std::isfinite (p.y);
}
} // namespace

GrainsComponent::GrainsComponent()
{
    // The framework makes animated components opaque; this layer lets the floor show through.
    setOpaque (false);
    setFramesPerSecond (frameRate);
}

GrainsComponent::~GrainsComponent() = default;

void GrainsComponent::setGrains (std::vector<Grain> grains)
{
    JUCE_ASSERT_MESSAGE_THREAD
    grainList = std::move (grains);
}

std::optional<GrainsComponent::Stroke> GrainsComponent::strokeOf (const Grain& grain, const std::vector<juce::Colour>& palette,
                                                                  float width, float height, float lineWidth)
{
    if (grain.colourIndex < 0 || static_cast<size_t> (grain.colourIndex) >= palette.size())
        return std::nullopt;

    const float nearZ = grain.depth / 10000.0f + 0.1f;
    const float length = grain.size / 10000.0f * grain.progress;
    const float farZ = grain.reversed ? nearZ - length : nearZ + length;
    const float x = grain.position * 0.1f;
    const float y = (grain.height - 0.5f) * 0.2f + 0.01f;

    Stroke stroke;
    stroke.from = GranulizerPerspective::project (x, y, nearZ, width, height);
    stroke.to = GranulizerPerspective::project (x, y, farZ, width, height);
    stroke.colour = palette[static_cast<size_t> (grain.colourIndex)].withAlpha (alphaAtDepth (nearZ));
    stroke.width = (swellOf (grain) + 1.0f) * grain.thickness * 3.0f * lineWidth;
    return stroke;
}

void GrainsComponent::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float lineWidth = UIMetrics::scaled (UIMetrics::lineWidth);

    for (const auto& grain : grainList)
    {
        const auto stroke = strokeOf (grain, palette, w, h, lineWidth);
        // Nothing to draw for a grain out of the palette, at the very start of its life, or with
        // a width or an end that is not a number the rasteriser can take.
        if (! stroke || ! (stroke->width > 0.0f) || ! isFinite (stroke->width) || ! isFinite (stroke->from)
            || ! isFinite (stroke->to))
            continue;

        juce::Path path;
        path.startNewSubPath (stroke->from);
        path.lineTo (stroke->to);
        g.setColour (stroke->colour);
        g.strokePath (path, juce::PathStrokeType (stroke->width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds(), static_cast<int> (lineWidth));
}
