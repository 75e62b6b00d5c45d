/*
 * Renders the product editor through the ProductEditorTest fixture and checks the snapshot's
 * geometry and pixels: section and control bounds, gradient and title colours, unpainted seams,
 * and ink in every visible control. One test resizes, closes and reopens the editor to check that
 * the size is kept and the sections scale. Another checks the crossover strip's colour zones on
 * either side of its two thumbs. Pixel checks take the snapshot's own coordinates, so they rely on
 * the editor having been snapshotted at the asserted size.
 */
#include <gtest/gtest.h>

#include "editor/pages/Section.h"
#include "support/ImageTestSupport.h"
#include "tests/product/ProductEditorTestSupport.h"
#include "toolkit/controls/DoubleSliderContainer.h"

namespace
{
using namespace producttest;
using namespace testsupport;
using Rect = juce::Rectangle<int>;

using QuillaroEditorPicture = ProductEditorTest;

// Section colours, from left to right: LFO A, the EQ and LFO B.
const juce::Colour orange { 0xffffa600 }, blue { 0xff00b8f8 }, yellow { 0xffffcc00 };
const juce::Colour background { 0xff1d1d1d };

// Ink in a colour close to `colour` (text pixels in a section's colour).
int pixelsNear (const juce::Image& image, Rect area, juce::Colour colour, int tolerance)
{
    // The area is half-open: its right and bottom edges are excluded, so an empty area counts 0.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isClose (colour, pixel (image, x, y), tolerance))
                ++count;
    return count;
}

TEST_F (QuillaroEditorPicture, OpensAt850By390WithTheHeaderAndTheThreeSectionsInTheirPlaces)
{
    auto& e = openEditor();
    ASSERT_EQ (e.getWidth(), 850);
    ASSERT_EQ (e.getHeight(), 390);

    // The header band is 35 units of 390 / 360, truncated.
    EXPECT_EQ (header().getBounds(), Rect (0, 0, 850, 37));
    // Section widths follow 1 / 3.1 and 1.1 / 3.1 of the width: 850 / 3.1 ≈ 274.2 gives 274, and
    // 850 × 1.1 / 3.1 ≈ 301.6 gives 301.
    EXPECT_EQ (boundsInEditor (*design().lfoASection), Rect (0, 37, 274, 352));
    EXPECT_EQ (boundsInEditor (*design().eqSection), Rect (274, 37, 301, 352));
    EXPECT_EQ (boundsInEditor (*design().lfoBSection), Rect (575, 37, 274, 352));

    // From the section and cell formulas, independently worked out.
    EXPECT_EQ (boundsInEditor (control (11)), Rect (4, 71, 79, 106)) << "LFO A's SYNC";
    EXPECT_EQ (boundsInEditor (control (19)), Rect (238, 71, 32, 316)) << "LFO A's meter";
    EXPECT_EQ (boundsInEditor (control (2)), Rect (278, 115, 98, 190)) << "the LOW gain";
    // The alternates share their cell; the crossover spans the three band columns.
    EXPECT_EQ (control (12).getBounds(), control (13).getBounds());
    EXPECT_EQ (control (21).getBounds(), control (22).getBounds());
    // Control 0 is the crossover and control 3 is one band column, with 3 pixels of slack.
    EXPECT_GT (control (0).getWidth(), 3 * control (3).getWidth() - 3);

    auto image = snapshot (e);
    saveImage (image, "QuillaroEditor");

    // Row 36 is the header's last row.
    EXPECT_TRUE (pixelIs (image, 137, 36, background)) << "the header's background";
    // The gradient's top: alpha 54 of the section colour over the background.
    EXPECT_TRUE (pixelIs (image, 2, 38, background.overlaidWith (orange.withAlpha ((juce::uint8) 54)), 3));
    EXPECT_TRUE (pixelIs (image, 276, 38, background.overlaidWith (blue.withAlpha ((juce::uint8) 54)), 3));
    EXPECT_TRUE (pixelIs (image, 577, 38, background.overlaidWith (yellow.withAlpha ((juce::uint8) 54)), 3));
    // The same gradient tops as absolute values, so a change to the section colours or to the
    // alpha can't pass silently.
    EXPECT_TRUE (coloursMatch (juce::Colour (77, 58, 23), pixel (image, 2, 38), 3));
    EXPECT_TRUE (coloursMatch (juce::Colour (23, 62, 75), pixel (image, 276, 38), 3));
    EXPECT_TRUE (coloursMatch (juce::Colour (77, 66, 23), pixel (image, 577, 38), 3));
    // The seam between two sections is left unpainted.
    EXPECT_TRUE (pixelIs (image, 273, 200, background));
    EXPECT_TRUE (pixelIs (image, 274, 200, background));

    // Each title in its section's colour.
    const std::vector<std::pair<Section*, juce::Colour>> titles {
        { design().lfoASection.get(), orange }, { design().eqSection.get(), blue }, { design().lfoBSection.get(), yellow }
    };
    for (const auto& [section, colour] : titles)
    {
        EXPECT_EQ (section->titleLabel->getText(), juce::String (section->title));
        // More than 20 pixels within a tolerance of 12 count as the title having been drawn in
        // that colour.
        EXPECT_GT (pixelsNear (image, boundsInEditor (*section->titleLabel), colour, 12), 20) << section->title;
    }

    // Every control shows something.
    for (const auto& [id, c] : e.containers)
    {
        // Hidden controls are skipped, such as the unused one of each pair of alternates sharing a
        // cell.
        if (c->isVisible())
        {
            EXPECT_TRUE (hasInk (image, boundsInEditor (*c), background, 30)) << id;
        }
    }
    // Both logos and the preset bar in the header.
    EXPECT_TRUE (hasInk (image, Rect (0, 0, 60, 37), background, 30));
    EXPECT_TRUE (hasInk (image, Rect (790, 0, 60, 37), background, 30));
}

TEST_F (QuillaroEditorPicture, AReopenedEditorKeepsTheSizeTheUserGaveItAndScalesItsSections)
{
    // 850 × 1.5 by 390 × 1.5.
    openEditor().setSize (1275, 585);
    closeEditor();

    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), 1275);
    EXPECT_EQ (e.getHeight(), 585);
    // Scale 1.5: the header band 35 x 1.5 units of 390 / 360, the sections 1 / 3.1 and 1.1 / 3.1.
    EXPECT_EQ (header().getBounds(), Rect (0, 0, 1275, 56));
    // 35 × 1.5 × 390 / 360 ≈ 56.9 truncates to 56, and 1275 / 3.1 ≈ 411.3 gives the EQ's left edge
    // at 411.
    EXPECT_EQ (boundsInEditor (*design().eqSection), Rect (411, 56, 452, 528));

    const auto image = snapshot (e);
    saveImage (image, "QuillaroEditorLargest");
    EXPECT_TRUE (pixelIs (image, 3, 58, background.overlaidWith (orange.withAlpha ((juce::uint8) 54)), 3));
    // Column 411 is the EQ's first column, so the seam stays unpainted at this scale too.
    EXPECT_TRUE (pixelIs (image, 411, 300, background));
}

TEST_F (QuillaroEditorPicture, TheCrossoverShowsItsThreeZonesAroundThumbsAtTheDefaultFrequencies)
{
    auto& e = openEditor();
    tick();
    auto& crossover = control<DoubleSliderContainer> (0);

    // 250 Hz and 2500 Hz as positions along 20 Hz .. 20 kHz in note numbers.
    EXPECT_NEAR (crossover.view->lowPosition.load(), 0.2734f, 0.0005f);
    EXPECT_NEAR (crossover.view->highPosition.load(), 0.6646f, 0.0005f);

    const auto image = snapshot (e);
    // The strip in editor coordinates, so that it can index the snapshot.
    const auto stripInEditor = e.getLocalArea (&crossover, crossover.view->getBounds());
    // Three pixels above the strip's bottom edge.
    const int y = stripInEditor.getBottom() - 3;
    // Maps a 0..1 position to a snapshot column. For example, 0.2734 on a 200-pixel strip lands 54
    // pixels from its left edge.
    const auto at = [&] (float position) { return stripInEditor.getX() + static_cast<int> (position * static_cast<float> (stripInEditor.getWidth())); };

    // Each sample sits 8 pixels to one side of a thumb: the low band's colour below 250 Hz, the
    // section's blue between the thumbs, and the high band's colour above 2500 Hz.
    const std::vector<std::pair<int, juce::Colour>> samples {
        { at (0.2734f) - 8, QuillaroDesign::lowBandColour() },
        { at (0.2734f) + 8, blue },
        { at (0.6646f) - 8, blue },
        { at (0.6646f) + 8, QuillaroDesign::highBandColour() },
    };
    for (const auto& [x, colour] : samples)
        EXPECT_TRUE (pixelIs (image, x, y, colour)) << x;
}
} // namespace
