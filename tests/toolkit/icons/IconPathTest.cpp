/*
 * Checks the icon glyph paths against the geometry they should have in a given box. Each path is
 * walked element by element into sub-path starts, line ends and a count of closes, which are
 * compared in order or as a set, together with the path's bounds. getPath takes x, y, width and
 * height; the last test shows the result depends only on the size. Tolerances absorb
 * single-precision products and arcs flattened into short lines.
 */
#include <gtest/gtest.h>

#include "toolkit/icons/IconPath.h"

#include <memory>

namespace
{
struct SubPaths
{
    std::vector<juce::Point<float>> starts;  // where each sub-path starts
    std::vector<juce::Point<float>> lines;   // every line end, in order
    // The number of closePath elements seen.
    int closed = 0;
};

// Curve elements are skipped, so only starts, straight line ends and closes are recorded.
SubPaths walk (const juce::Path& path)
{
    SubPaths s;
    for (juce::Path::Iterator it (path); it.next();)
    {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            s.starts.push_back ({ it.x1, it.y1 });
        else if (it.elementType == juce::Path::Iterator::lineTo)
            s.lines.push_back ({ it.x1, it.y1 });
        else if (it.elementType == juce::Path::Iterator::closePath)
            ++s.closed;
    }
    return s;
}

void expectBounds (const juce::Path& path, juce::Rectangle<float> expected, float tolerance = 1e-3f)
{
    // All four edges are compared, so both position and extent must match.
    const auto b = path.getBounds();
    EXPECT_NEAR (b.getX(), expected.getX(), tolerance);
    EXPECT_NEAR (b.getY(), expected.getY(), tolerance);
    EXPECT_NEAR (b.getRight(), expected.getRight(), tolerance);
    EXPECT_NEAR (b.getBottom(), expected.getBottom(), tolerance);
}

// Single-precision products such as 0.15f * 100 land a little off the exact value.
constexpr float closeEnough = 1e-4f;

// Order-free membership within closeEnough, for paths whose element order is not pinned down.
bool contains (const std::vector<juce::Point<float>>& points, juce::Point<float> p)
{
    for (const auto& q : points)
        if (q.getDistanceFrom (p) < closeEnough)
            return true;
    return false;
}

::testing::AssertionResult pointsAre (const std::vector<juce::Point<float>>& actual,
                                      const std::vector<juce::Point<float>>& expected)
{
    // Unlike contains, this demands the same count and the same order, and the message names the
    // first point that differs.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " points, expected " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
        if (actual[i].getDistanceFrom (expected[i]) > closeEnough)
            return ::testing::AssertionFailure() << "point " << i << " is " << actual[i].toString() << ", expected "
                                                 << expected[i].toString();
    return ::testing::AssertionSuccess();
}

TEST (IconPaths, TheDieIsARoundedSquareFrom18To82WithFivePipsOfRadius2)
{
    const auto path = DicePath().getPath (0, 0, 100, 100);
    // The die spans 18 % to 82 % of a 100 box: 64 wide and tall.
    expectBounds (path, { 18, 18, 64, 64 });

    // Corner 6.4: a point just inside the square's corner lies outside the rounding.
    EXPECT_FALSE (path.contains (18.5f, 18.5f));
    // Below the rounding, at y 25, the same x is inside.
    EXPECT_TRUE (path.contains (18.5f, 25.0f));

    const auto s = walk (path);
    // The pips sit 16 from each die edge (34 = 18 + 16) and at the centre.
    for (const juce::Point<float> pip : { juce::Point<float> { 50, 50 }, { 34, 34 }, { 34, 66 }, { 66, 34 }, { 66, 66 } })
    {
        EXPECT_TRUE (contains (s.starts, pip)) << "a pip starts at its centre " << pip.toString();
        // Each pip's circle starts at its centre and then draws from the point 2 above it.
        EXPECT_TRUE (contains (s.lines, pip + juce::Point<float> (0, -2))) << "and circles it from the top, radius 2";
    }
    // A circle of radius 2 round each pip centre stays inside the die's bounds.
    for (const float c : { 34.0f, 50.0f, 66.0f })
    {
        juce::Path pip;
        pip.addCentredArc (c, c, 2, 2, 0, 0, juce::MathConstants<float>::twoPi, true);
        EXPECT_TRUE (path.getBounds().contains (pip.getBounds()));
    }
}

TEST (IconPaths, TheDieFollowsTheHeightAndCentresInAWideBox)
{
    // The size follows the height: 64 % of 50 is 32, the top at 18 % is 9, and x is centred: (200
    // − 32) / 2 = 84.
    const auto path = DicePath().getPath (0, 0, 200, 50);
    expectBounds (path, { 84, 9, 32, 32 });
}

TEST (IconPaths, TheStarIsCentredHalfTheHeightFromTheLeftAndPointsUp)
{
    // A 40 × 20 box puts the centre at x 10, half the height from the left, not at the box's
    // middle 20.
    const auto path = StarPath().getPath (0, 0, 40, 20);

    // Outer radius 7 round (10, 10): the top point straight up, the two lowest at 36 degrees off down.
    const auto b = path.getBounds();
    // Centred at x 10, with the top point 7 above y 10.
    EXPECT_NEAR (b.getCentreX(), 10.0f, 1e-3f);
    EXPECT_NEAR (b.getY(), 3.0f, 1e-3f);
    EXPECT_NEAR (b.getBottom(), 10.0f + 7.0f * std::cos (juce::degreesToRadians (36.0f)), 1e-3f);
    EXPECT_NEAR (b.getWidth(), 2.0f * 7.0f * std::sin (juce::degreesToRadians (72.0f)), 1e-3f);
    // The path starts at the top outer point, (10, 10 − 7).
    EXPECT_TRUE (pointsAre ({ walk (path).starts.front() }, { { 10, 3 } }));
    // Inner radius 3: the point between the top and the next outer point.
    EXPECT_TRUE (path.contains (10.0f, 10.0f));
    // A point at radius 3.2 along the 36° direction, just past the inner radius of 3, falls in a
    // notch outside the star.
    EXPECT_FALSE (path.contains (10.0f + 3.2f * std::sin (juce::degreesToRadians (36.0f)),
                                 10.0f - 3.2f * std::cos (juce::degreesToRadians (36.0f))));
}

TEST (IconPaths, TheUndoArrowHasAHeadAtTheTopLeftAndABodyRoundTheRightHalfCircle)
{
    const auto path = UndoPath().getPath (0, 0, 100, 100);
    // s = 40, centre (50, 50), left = top = 30, head a = 12. The arc is made of short lines.
    expectBounds (path, { 30, 24, 40, 46 }, 0.01f);

    const auto s = walk (path);
    // Head and body each start their own sub-path at the same corner (30, 30).
    ASSERT_EQ (s.starts.size(), 2u);
    EXPECT_TRUE (pointsAre (s.starts, { { 30, 30 }, { 30, 30 } }));
    EXPECT_EQ (s.closed, 1) << "the head is closed";
    // The head reaches 12 right of the corner and 6 above and below it.
    EXPECT_TRUE (contains (s.lines, { 42, 24 }));
    EXPECT_TRUE (contains (s.lines, { 42, 36 }));
    // (50, 30) is the circle's top: centre 50 with radius 20.
    EXPECT_TRUE (contains (s.lines, { 50, 30 }));
    // The body ends at the circle's bottom, y 70, left of the centre at x 36.
    EXPECT_TRUE (pointsAre ({ s.lines.back() }, { { 36, 70 } }));
}

TEST (IconPaths, TheWebLinkIsAnOpenBoxWithAnArrowToItsTopRightCorner)
{
    const auto path = WebUrlPath().getPath (0, 0, 100, 100);
    // 15 % margins on each side of a 100 box.
    expectBounds (path, { 15, 15, 70, 70 });

    const auto s = walk (path);
    // The box starts at the top middle and runs left, down, right and up to (85, 50), leaving its
    // top right open; the arrow starts at the centre.
    const std::vector<juce::Point<float>> starts { { 50, 15 }, { 50, 50 } };
    // After the box come the arrow's shaft to (85, 15) and its head, 22.5 back along the top and
    // down the right: 62.5 = 85 − 22.5 and 37.5 = 15 + 22.5.
    const std::vector<juce::Point<float>> lines { { 15, 15 }, { 15, 85 }, { 85, 85 }, { 85, 50 },
                                                  { 85, 15 }, { 62.5f, 15 }, { 85, 15 }, { 85, 37.5f } };
    EXPECT_TRUE (pointsAre (s.starts, starts));
    EXPECT_TRUE (pointsAre (s.lines, lines));
    EXPECT_EQ (s.closed, 0);
}

TEST (IconPaths, ThePresetPackIsAClosedFolderWithATab)
{
    const auto path = PresetPackPath().getPath (0, 0, 100, 100);
    // The folder spans 18 to 82 across and 25 to 75 down.
    expectBounds (path, { 18, 25, 64, 50 });

    const auto s = walk (path);
    // From (18, 25) down, right, up to y 33, back to x 50 and up to y 25; the close returns to the
    // start, so the tab is the 8 px step over the left half.
    const std::vector<juce::Point<float>> lines { { 18, 75 }, { 82, 75 }, { 82, 33 }, { 50, 33 }, { 50, 25 } };
    EXPECT_TRUE (pointsAre (s.starts, { { 18, 25 } }));
    EXPECT_TRUE (pointsAre (s.lines, lines));
    EXPECT_EQ (s.closed, 1);
}

TEST (IconPaths, EveryGlyphIgnoresThePositionItIsGiven)
{
    // One of each glyph, reached through the IconPath base.
    std::unique_ptr<IconPath> glyphs[] = { std::make_unique<DicePath>(), std::make_unique<UndoPath>(),
                                           std::make_unique<StarPath>(), std::make_unique<WebUrlPath>(),
                                           std::make_unique<PresetPackPath>() };
    for (const auto& glyph : glyphs)
    {
        const auto atOrigin = glyph->getPath (0, 0, 60, 30);
        EXPECT_FALSE (atOrigin.isEmpty());
        // The same 60 × 30 box at (25, 40) gives an identical path, so position is ignored.
        EXPECT_EQ (atOrigin, glyph->getPath (25, 40, 60, 30));
        // Even at the origin the glyph stays within its box.
        EXPECT_TRUE (juce::Rectangle<float> (0, 0, 60, 30).contains (atOrigin.getBounds()));
    }
}
} // namespace
