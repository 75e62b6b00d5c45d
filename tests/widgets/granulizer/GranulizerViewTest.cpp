#include "widgets/WidgetTestFixture.h"

#include "builder/ContainerType.h"
#include "widgets/granulizer/GranulizerPerspective.h"
#include "widgets/granulizer/GranulizerViewContainer.h"

#include <cmath>
#include <limits>

namespace
{
using namespace widgettest;
using namespace testsupport;

const juce::Colour transparent = juce::Colours::transparentBlack;
const juce::Colour white = juce::Colours::white;
// The floor's blue: each channel of 0xFF00B8F8 times 1 / 1.4.
const juce::Colour floorBlue { 0, 131, 177 };

// With the metrics at their start values the title strip is 1.2 px and every inset 1 px, so a
// 282 x 154 control holds its layers at (1, 3), 280 x 148.
constexpr int controlWidth = 282;
constexpr int controlHeight = 154;
const juce::Rectangle<int> layerArea { 1, 3, 280, 148 };

// A grain of thickness 1 halfway through its life (full width), with no length.
Grain grainAt (float position, float height, float depth = 0.0f, int colour = 1)
{
    Grain g;
    g.position = position;
    g.height = height;
    g.depth = depth;
    g.colourIndex = colour;
    g.size = 0.0f;
    g.thickness = 1.0f;
    g.progress = 0.5f;
    g.sharpness = 0.0f;
    return g;
}

struct Granulizer
{
    explicit Granulizer (WidgetBench& bench)
        : control (bench.make (ContainerType::granulizerView, "DisplayTwo", {}, controlWidth, controlHeight, "grains")),
          view (dynamic_cast<GranulizerViewContainer*> (control.get()))
    {
    }

    std::unique_ptr<UIContainer> control;
    GranulizerViewContainer* view;
};

//==============================================================================
TEST_F (WidgetTest, TheBuilderMakesTheGranulizerWithItsFloorUnderItsGrainsBelowTheTitle)
{
    Granulizer g (bench);
    ASSERT_NE (g.view, nullptr);
    auto& view = *g.view;

    EXPECT_EQ (view.title, "GRAINS");
    EXPECT_EQ (view.parameter, bench.base ("DisplayTwo"));
    EXPECT_FALSE (view.updateOnTimer) << "the grains animate themselves";
    EXPECT_EQ (view.background->getBounds(), layerArea);
    EXPECT_EQ (view.grains->getBounds(), layerArea);
    EXPECT_EQ (view.getIndexOfChildComponent (view.background.get()) + 1, view.getIndexOfChildComponent (view.grains.get()));
    EXPECT_TRUE (view.background->isVisible());
    EXPECT_TRUE (view.grains->isVisible());
    // The animated layer lets the floor show through it.
    EXPECT_FALSE (view.grains->isOpaque());
    EXPECT_FALSE (view.background->isOpaque());

    const std::vector<juce::Colour> palette { juce::Colour (0xffff6759), juce::Colour (0xff54bd61), juce::Colour (0xffffcc00),
                                              juce::Colour (0xff00b8f8) };
    EXPECT_EQ (view.grains->palette, palette);
    EXPECT_TRUE (view.grains->grainList.empty());

    // Grains, floor and outline together, as a user sees them.
    std::vector<Grain> list;
    for (int i = 0; i < 4; ++i)
    {
        auto grain = grainAt (-0.6f + 0.4f * static_cast<float> (i), 0.3f + 0.1f * static_cast<float> (i), 3000.0f * static_cast<float> (i), i);
        grain.size = 8000.0f;
        grain.reversed = i == 3;
        list.push_back (grain);
    }
    view.grains->setGrains (std::move (list));
    const auto image = renderAndKeep (view, testImageName());
    EXPECT_TRUE (hasInk (image, layerArea.reduced (2), transparent, 200));
}

//==============================================================================
TEST (GranulizerPerspective, APointAtDepthZeroOrWithoutANumberLandsJustOutsideTheView)
{
    using GranulizerPerspective::project;
    EXPECT_EQ (project (0.0f, 0.0f, 1.0f, 200.0f, 100.0f), juce::Point<float> (100.0f, 50.0f));
    // x = (X / Z + 1) / 2 of the width; y = 1 - (Y / Z + 1) / 2 of the height.
    EXPECT_EQ (project (1.0f, 0.5f, 2.0f, 200.0f, 100.0f), juce::Point<float> (150.0f, 37.5f));
    EXPECT_EQ (project (1.0f, 1.0f, 0.0f, 200.0f, 100.0f), juce::Point<float> (-1.0f, -1.0f));
    EXPECT_EQ (project (0.0f, 0.0f, 0.0f, 200.0f, 100.0f), juce::Point<float> (-1.0f, -1.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (project (nan, 0.0f, 1.0f, 200.0f, 100.0f), juce::Point<float> (-1.0f, -1.0f));
    EXPECT_EQ (project (0.0f, nan, 1.0f, 200.0f, 100.0f), juce::Point<float> (-1.0f, -1.0f));
}

//==============================================================================
// 147 px high puts the far end of the floor (0.642857 of the height) on row 94's centre, where a
// 0.5 px line covers half of each pixel.
TEST_F (WidgetTest, TheFloorGridEndsAtNineFourteenthsOfTheHeightInTheDarkenedBlueAndIsKeptPerSize)
{
    GranulizerViewBackground floor;
    floor.setSize (280, 147);
    EXPECT_TRUE (floor.gridPath.isEmpty());
    const auto image = renderAndKeep (floor, testImageName());

    ASSERT_FALSE (floor.gridPath.isEmpty());
    const auto bounds = floor.gridPath.getBounds();
    EXPECT_NEAR (bounds.getY(), 0.642857f * 147.0f, 1.0e-3f) << "the far ends";
    EXPECT_NEAR (bounds.getBottom(), 20.5f * 147.0f, 0.1f) << "the near ends lie far below the view";

    // The farthest line across, between two lines running away (at x = 140 and 170).
    const auto onLine = pixel (image, 155, 94);
    EXPECT_NEAR (onLine.getAlpha(), 128, 12);
    EXPECT_TRUE (coloursMatch (floorBlue, onLine.withAlpha (1.0f), 3));
    // The next lines across lie at 2/3, 0.7, 0.75 and 5/6 of the height.
    for (const float share : { 2.0f / 3.0f, 0.7f, 0.75f, 5.0f / 6.0f })
        EXPECT_TRUE (hasInk (image, { 150, static_cast<int> (share * 147.0f) - 1, 10, 3 }, transparent)) << share;
    // The sky is empty.
    EXPECT_TRUE (hasNoInk (image, { 0, 0, 280, 93 }, transparent));

    // Kept while the size stays, rebuilt for a new one.
    const auto kept = floor.gridPath;
    snapshot (floor);
    EXPECT_EQ (floor.gridPath, kept);
    floor.setSize (280, 70);
    EXPECT_TRUE (floor.gridPath.isEmpty());
    snapshot (floor);
    EXPECT_NEAR (floor.gridPath.getBounds().getY(), 0.642857f * 70.0f, 1.0e-3f);
}

//==============================================================================
TEST_F (WidgetTest, AnEmptyGrainListDrawsOnlyTheWhiteOutline)
{
    GrainsComponent grains;
    grains.setSize (120, 80);
    const auto image = renderAndKeep (grains, testImageName());

    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (119, 0), juce::Point<int> (0, 79), juce::Point<int> (119, 79),
                           juce::Point<int> (60, 0), juce::Point<int> (0, 40) })
        EXPECT_TRUE (pixelIs (image, p.x, p.y, white)) << p.x << ", " << p.y;
    EXPECT_TRUE (hasNoInk (image, { 1, 1, 118, 78 }, transparent));
}

//==============================================================================
// Each grain alone on a 200 x 100 layer with strokes scaled by 1: where its stroke lies, how wide
// and in what colour, computed from the grain's slots.
struct StrokeCase
{
    const char* what;
    Grain grain;
    bool drawn;
    juce::Point<float> from, to;
    juce::uint8 alpha;
    float width;
};

void PrintTo (const StrokeCase& c, std::ostream* os) { *os << c.what; }

Grain with (Grain g, float depth, float size, float progress, float sharpness, bool reversed, int colour = 1)
{
    g.depth = depth;
    g.size = size;
    g.progress = progress;
    g.sharpness = sharpness;
    g.reversed = reversed;
    g.colourIndex = colour;
    return g;
}

// Across 0.05 at the near plane lands at 3/4 of the width; height 0.5 (Y = 0.01) at 0.45 of the
// height.
const Grain base = grainAt (0.5f, 0.5f);

class GrainStroke : public ::testing::TestWithParam<StrokeCase>
{
};

TEST_P (GrainStroke, FollowsTheGrainsDepthSizeLifeAndColour)
{
    const auto& c = GetParam();
    const std::vector<juce::Colour> palette { juce::Colour (0xffff6759), juce::Colour (0xff54bd61), juce::Colour (0xffffcc00),
                                              juce::Colour (0xff00b8f8) };
    const auto stroke = GrainsComponent::strokeOf (c.grain, palette, 200.0f, 100.0f, 1.0f);
    ASSERT_EQ (stroke.has_value(), c.drawn);
    if (! c.drawn)
        return;

    EXPECT_NEAR (stroke->from.x, c.from.x, 1.0e-3f);
    EXPECT_NEAR (stroke->from.y, c.from.y, 1.0e-3f);
    EXPECT_NEAR (stroke->to.x, c.to.x, 1.0e-3f);
    EXPECT_NEAR (stroke->to.y, c.to.y, 1.0e-3f);
    // Within a step: 0.5 in single precision lies a hair either side of the half.
    EXPECT_NEAR (stroke->colour.getAlpha(), c.alpha, 1);
    EXPECT_EQ (stroke->colour.withAlpha (juce::uint8 (255)), palette[static_cast<size_t> (c.grain.colourIndex)]);
    EXPECT_NEAR (stroke->width, c.width, 1.0e-4f);
}

// Z0 = depth / 10000 + 0.1; the far end size / 10000 x progress further (nearer when reversed);
// alpha 1 - (Z0 - 0.1) / 10; fade window E = 1 / ((sharpness x min (sqrt (size / 2000), 1) x 10 + 1) x 2);
// width (F + 1) x thickness x 3 with F = -cos (p pi / E) in the fades, 1 between.
INSTANTIATE_TEST_SUITE_P (
    Grains, GrainStroke,
    ::testing::Values (
        StrokeCase { "depth 0 and size 0: a dot at the near plane at full alpha", with (base, 0.0f, 0.0f, 0.5f, 0.0f, false),
                     true, { 150.0f, 45.0f }, { 150.0f, 45.0f }, 255, 6.0f },
        // Z0 = 0.2, Z1 = 0.2 + 1 x 0.5: x = (0.05 / Z + 1) / 2 x 200, y = (1 - (0.01 / Z + 1) / 2) x 100.
        StrokeCase { "a stroke away from the viewer", with (base, 1000.0f, 10000.0f, 0.5f, 0.0f, false), true,
                     { 125.0f, 47.5f }, { 107.142857f, 49.285714f }, 252, 6.0f },
        StrokeCase { "a reversed stroke towards the viewer", with (base, 1000.0f, 2000.0f, 0.5f, 0.0f, true), true,
                     { 125.0f, 47.5f }, { 150.0f, 45.0f }, 252, 6.0f },
        StrokeCase { "half alpha five units deep", with (base, 50000.0f, 0.0f, 0.5f, 0.0f, false), true,
                     { 100.980392f, 49.901961f }, { 100.980392f, 49.901961f }, 128, 6.0f },
        StrokeCase { "invisible from 10.1 deep", with (base, 100000.0f, 0.0f, 0.5f, 0.0f, false), true,
                     { 100.495050f, 49.950495f }, { 100.495050f, 49.950495f }, 0, 6.0f },
        StrokeCase { "invisible beyond", with (base, 250000.0f, 0.0f, 0.5f, 0.0f, false), true,
                     { 100.199203f, 49.980080f }, { 100.199203f, 49.980080f }, 0, 6.0f },
        StrokeCase { "no width at progress 0", with (base, 0.0f, 2000.0f, 0.0f, 1.0f, false), true,
                     { 150.0f, 45.0f }, { 150.0f, 45.0f }, 255, 0.0f },
        // sqrt (2000 / 2000) x 10 = 10, E = 1 / 22: full width from p = 1 / 22 to 21 / 22.
        StrokeCase { "full width between short fades", with (base, 0.0f, 2000.0f, 0.5f, 1.0f, false), true,
                     { 150.0f, 45.0f }, { 125.0f, 47.5f }, 255, 6.0f },
        // E = 0.5 without sharpness: p = 0.25 is halfway into the swell, F = -cos (pi / 2 + pi) = 0.
        StrokeCase { "half width halfway into the swell", with (base, 0.0f, 0.0f, 0.25f, 0.0f, false), true,
                     { 150.0f, 45.0f }, { 150.0f, 45.0f }, 255, 3.0f },
        StrokeCase { "half width halfway out of the fade", with (base, 0.0f, 0.0f, 0.75f, 0.0f, false), true,
                     { 150.0f, 45.0f }, { 150.0f, 45.0f }, 255, 3.0f },
        StrokeCase { "no width at the end of its life", with (base, 0.0f, 0.0f, 1.0f, 0.0f, false), true,
                     { 150.0f, 45.0f }, { 150.0f, 45.0f }, 255, 0.0f },
        StrokeCase { "colour index 7 is not drawn", with (base, 0.0f, 0.0f, 0.5f, 0.0f, false, 7), false, {}, {}, 0, 0.0f },
        StrokeCase { "colour index 4 is not drawn", with (base, 0.0f, 0.0f, 0.5f, 0.0f, false, 4), false, {}, {}, 0, 0.0f },
        StrokeCase { "colour index -1 is not drawn", with (base, 0.0f, 0.0f, 0.5f, 0.0f, false, -1), false, {}, {}, 0, 0.0f },
        StrokeCase { "colour index 3 is the blue", with (base, 0.0f, 0.0f, 0.5f, 0.0f, false, 3), true,
                     { 150.0f, 45.0f }, { 150.0f, 45.0f }, 255, 6.0f }),
    [] (const ::testing::TestParamInfo<StrokeCase>& info) { return "case" + std::to_string (info.index); });

//==============================================================================
// The strokes as painted: round-capped in the palette colour with the depth's alpha; nothing for a
// colour outside the palette, a grain at the start of its life or one ten units deep. Each grain
// here reaches 0.1 further than its near end: from (150, 45) to (125, 47.5) at depth 0.
TEST_F (WidgetTest, GrainsArePaintedInTheirColourWithTheirDepthsAlphaAndSkippedOutsideThePalette)
{
    GrainsComponent grains;
    grains.setSize (200, 100);

    auto paintOnly = [&] (const Grain& grain, const juce::String& suffix)
    {
        grains.setGrains ({ grain });
        return renderAndKeep (grains, testImageName (suffix));
    };
    const juce::Rectangle<int> inside { 2, 2, 196, 96 };

    auto image = paintOnly (with (base, 0.0f, 2000.0f, 0.5f, 0.0f, false, 0), "-red");
    EXPECT_TRUE (pixelIs (image, 150, 45, juce::Colour (0xffff6759)));
    EXPECT_TRUE (pixelIs (image, 130, 47, juce::Colour (0xffff6759)));
    EXPECT_TRUE (hasNoInk (image, { 2, 2, 115, 96 }, transparent));
    EXPECT_TRUE (hasNoInk (image, { 2, 2, 196, 38 }, transparent));

    image = paintOnly (with (base, 50000.0f, 20000.0f, 0.5f, 0.0f, false, 2), "-half-alpha");
    EXPECT_NEAR (pixel (image, 101, 50).getAlpha(), 128, 8);
    EXPECT_TRUE (coloursMatch (juce::Colour (0xffffcc00), pixel (image, 101, 50).withAlpha (1.0f), 4));

    // In the middle across, in the last colour.
    Grain middle = base;
    middle.position = 0.0f;
    image = paintOnly (with (middle, 0.0f, 2000.0f, 0.5f, 0.0f, false, 3), "-blue");
    EXPECT_TRUE (pixelIs (image, 100, 46, juce::Colour (0xff00b8f8)));

    for (const auto& [grain, what] : { std::pair { with (base, 0.0f, 2000.0f, 0.5f, 0.0f, false, 7), "colour 7" },
                                       std::pair { with (base, 0.0f, 2000.0f, 0.5f, 0.0f, false, -3), "colour -3" },
                                       std::pair { with (base, 0.0f, 2000.0f, 0.0f, 1.0f, false, 1), "progress 0" },
                                       std::pair { with (base, 100000.0f, 2000.0f, 0.5f, 0.0f, false, 1), "10.1 deep" } })
    {
        image = paintOnly (grain, juce::String ("-") + juce::String (what).replaceCharacter (' ', '-'));
        EXPECT_TRUE (hasNoInk (image, inside, transparent)) << what;
        EXPECT_TRUE (pixelIs (image, 0, 0, white)) << what << ": the outline stays";
    }

    // Grains whose ends are not numbers are left out; the others still draw.
    const float huge = std::numeric_limits<float>::max();
    grains.setGrains ({ with (base, -1000.0f, 0.0f, 0.5f, 0.0f, false, 1), grainAt (huge, huge, 0.0f, 1),
                        with (base, 0.0f, 2000.0f, 0.5f, 0.0f, false, 1) });
    image = renderAndKeep (grains, testImageName ("-odd-grains"));
    EXPECT_TRUE (pixelIs (image, 130, 47, juce::Colour (0xff54bd61)));
}
} // namespace
