/*
 * Checks the translucent panel that Overlay paints inside its bounds. The tests cover the inset
 * rectangle for several sizes, the fill alpha for two opacities, which presses hide the overlay,
 * and a full render over an editor-like background saved as an image. Each case builds its own
 * Overlay. getPanel() gives the rectangle that the paint and press expectations are measured
 * against, shown in the Edges list as (17, 3, 816, 384) at 850 by 390.
 */
#include <gtest/gtest.h>

#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "toolkit/panels/Overlay.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIColours.h"
#include "toolkit/style/UIMetrics.h"

namespace
{
using namespace testsupport;

const juce::Colour transparent = juce::Colours::transparentBlack;

// One overlay size and the panel rectangle expected for it.
struct PanelCase
{
    int width, height;
    juce::Rectangle<int> panel;
};

class OverlayPanel : public ::testing::TestWithParam<PanelCase>
{
};

TEST_P (OverlayPanel, IsInsetByTwoPercentAcrossAndOnePercentDownInWholePixels)
{
    Overlay overlay (0.85f);
    // For 850 by 390: 2 % of 850 = 17 and 1 % of 390 = 3.9, truncated to 3. The same inset is
    // taken from both sides, so the width is 850 - 34 = 816 and the height is 390 - 6 = 384.
    overlay.setSize (GetParam().width, GetParam().height);
    EXPECT_EQ (overlay.getPanel(), GetParam().panel);
}

INSTANTIATE_TEST_SUITE_P (Sizes, OverlayPanel,
                          ::testing::Values (PanelCase { 850, 390, { 17, 3, 816, 384 } },
                                             PanelCase { 1000, 500, { 20, 5, 960, 490 } },
                                             PanelCase { 49, 99, { 0, 0, 49, 99 } },  // 0.98 and 0.99 truncate to 0
                                             PanelCase { 50, 100, { 1, 1, 48, 98 } },
                                             PanelCase { 0, 0, { 0, 0, 0, 0 } }),
                          [] (const ::testing::TestParamInfo<PanelCase>& info) {
                              // Case names such as "850x390".
                              return std::to_string (info.param.width) + "x" + std::to_string (info.param.height);
                          });

class OverlayPaint : public ::testing::TestWithParam<std::pair<float, juce::uint8>>
{
};

TEST_P (OverlayPaint, FillsThePanelWithTheTranslucentBackgroundAndLeavesTheEdgesUnpainted)
{
    // The constructor takes the opacity. The pair's second value is the alpha byte that opacity
    // should paint.
    Overlay overlay (GetParam().first);
    overlay.setSize (850, 390);
    const auto image = snapshot (overlay);

    // 0.85 x 255 = 216.75 and 0.95 x 255 = 242.25 are expected as 0xd9 (217) and 0xf2 (242), the
    // products rounded to the nearest byte. Both the centre and the panel's left column at x 17
    // carry it.
    EXPECT_TRUE (pixelIs (image, 425, 195, UIColours::background.withAlpha (GetParam().second)));
    EXPECT_TRUE (pixelIs (image, 17, 195, UIColours::background.withAlpha (GetParam().second)));
    // The strips outside the panel stay transparent: 17 px on the left, from 17 + 816 = 833 on the
    // right, and 3 px at the top and bottom.
    EXPECT_TRUE (hasNoInk (image, { 0, 0, 17, 390 }, transparent));
    EXPECT_TRUE (hasNoInk (image, { 833, 0, 17, 390 }, transparent));
    EXPECT_TRUE (hasNoInk (image, { 0, 0, 850, 3 }, transparent));
    EXPECT_TRUE (hasNoInk (image, { 0, 387, 850, 3 }, transparent));
    // Corner 0.015 x 384 = 5.76: the panel's corner pixel is cut away.
    EXPECT_LT (pixel (image, 17, 3).getAlpha(), 0x40);
}

// The browser and about panel use 0.85, the value-entry overlay 0.95.
INSTANTIATE_TEST_SUITE_P (Alphas, OverlayPaint,
                          ::testing::Values (std::pair<float, juce::uint8> { 0.85f, 0xd9 },
                                             std::pair<float, juce::uint8> { 0.95f, 0xf2 }),
                          [] (const ::testing::TestParamInfo<std::pair<float, juce::uint8>>& info) {
                              // Case names such as "opacity85", from the opacity times 100.
                              return "opacity" + std::to_string (juce::roundToInt (info.param.first * 100));
                          });

struct PressCase
{
    // The press point in overlay coordinates, and whether that press should hide the overlay.
    float x, y;
    bool hides;
};

class OverlayPress : public ::testing::TestWithParam<PressCase>
{
};

TEST_P (OverlayPress, APressOutsideThePanelHidesTheOverlayAndOneInsideDoesNot)
{
    Overlay overlay (0.85f);
    overlay.setSize (850, 390);
    // The overlay is shown in a harness window, and the click is sent through that window.
    WindowHarness window (overlay);

    window.click ({ GetParam().x, GetParam().y });
    // A press that should hide the overlay leaves it invisible, and any other press leaves it
    // visible.
    EXPECT_EQ (overlay.isVisible(), ! GetParam().hides);
}

// The panel is (17, 3, 816, 384): its left and top edges are inside, its right and bottom outside.
INSTANTIATE_TEST_SUITE_P (Edges, OverlayPress,
                          ::testing::Values (PressCase { 833, 195, true }, PressCase { 832, 195, false },
                                             PressCase { 16, 195, true }, PressCase { 17, 195, false },
                                             PressCase { 425, 2, true }, PressCase { 425, 3, false },
                                             PressCase { 425, 387, true }, PressCase { 425, 386, false },
                                             PressCase { 2, 2, true }, PressCase { 425, 195, false }),
                          [] (const ::testing::TestParamInfo<PressCase>& info) {
                              // Case names such as "at833_195", from the truncated coordinates.
                              return "at" + std::to_string ((int) info.param.x) + "_" + std::to_string ((int) info.param.y);
                          });

// An overlay over an editor-like background, with text, kept for looking at.
TEST (Overlay, PaintsOverTheEditorWithTextInOswaldLight)
{
    // Sizes the metrics font for a 390-high editor, the same height as the rendered image.
    ScopedUIMetrics metrics (390.0f);

    juce::Component editor;
    editor.setSize (850, 390);

    // Draws a 60 px title band and a 30 px line below it inside the panel, after the overlay's own
    // fill so the text sits on top of it.
    struct TextOverlay final : Overlay
    {
        TextOverlay() : Overlay (0.85f) {}
        void paint (juce::Graphics& g) override
        {
            Overlay::paint (g);
            g.setColour (juce::Colours::white);
            g.setFont (UIMetrics::getFont());
            g.drawText ("ABOUT ORVANE QUILLARO", getPanel().withHeight (60), juce::Justification::centred, false);
            g.setColour (UIColours::blue);
            g.setFont (getEmbeddedFont().withHeight (14.0f));
            g.drawText ("Version 1.0.1", getPanel().withTrimmedTop (60).withHeight (30), juce::Justification::centred, false);
        }
    } overlay;
    // Covering the whole 850 by 390 editor puts the panel at (17, 3, 816, 384), as in the size
    // cases.
    overlay.setBounds (editor.getLocalBounds());
    editor.addAndMakeVisible (overlay);

    // The three columns are drawn before the editor and its overlay, on the background colour, so
    // the overlay paints over them.
    const auto image = render (850, 390, [&] (juce::Graphics& g) {
        // Something for the overlay to dim: three columns, the outer ones reaching the edges.
        g.setColour (UIColours::orange);
        g.fillRect (0, 100, 240, 250);
        g.setColour (UIColours::blue);
        g.fillRect (325, 100, 200, 250);
        g.setColour (UIColours::yellow);
        g.fillRect (610, 100, 240, 250);
        editor.paintEntireComponent (g, true);
    }, UIColours::background);
    saveImage (image, "Overlay-over-editor");

    // The reference pixel (30, 30) is inside the panel and above the columns, which start at y
    // 100. It is therefore plain dimmed background, and ink is counted against it.
    EXPECT_TRUE (hasInk (image, { 17, 3, 816, 60 }, pixel (image, 30, 30), 200)) << "title text";
    EXPECT_TRUE (hasInk (image, { 17, 63, 816, 30 }, pixel (image, 30, 30), 30)) << "version text";
    // x 5 and x 845 lie in the side strips outside the panel, so the outer columns show there
    // undimmed.
    EXPECT_TRUE (pixelIs (image, 5, 200, UIColours::orange)) << "the edge strip shows the editor";
    EXPECT_TRUE (pixelIs (image, 845, 200, UIColours::yellow));
    // The blue column dimmed: 15 % of it shows through the panel.
    EXPECT_TRUE (pixelIs (image, 425, 300, UIColours::blue.interpolatedWith (UIColours::background, 0xd9 / 255.0f), 3));
}
} // namespace
