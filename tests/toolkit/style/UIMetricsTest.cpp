/*
 * Checks the global metrics in UIMetrics. compute derives the font, header, page-selector and
 * footer heights, spacing, line width and page fraction from the initial height h0 through u = h0
 * / 360. The getters and scaled() multiply by currentHeight / initialHeight and by pageFraction,
 * and strokes and gaps stop at floors while the font does not. Each test installs its values
 * through ScopedUIMetrics.
 */
#include <gtest/gtest.h>

#include "support/ScopedUIMetrics.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIMetrics.h"

namespace
{
using testsupport::ScopedUIMetrics;

struct MetricsCase
{
    // h0 is the initial height. pages is the page count, where more than one adds a selector band,
    // and footer says whether a footer band is added.
    float h0;
    int pages;
    bool footer;
    // Expected, worked out by hand from u = h0 / 360.
    float fontHeight, headerHeight, pageSelectorHeight, footerHeight, spacing, lineWidth, pageFraction;
};

class UIMetricsComputation : public ::testing::TestWithParam<MetricsCase>
{
};

TEST_P (UIMetricsComputation, DerivesEveryValueFromTheInitialHeight)
{
    const auto& c = GetParam();
    ScopedUIMetrics metrics (1.0f);
    // Set before compute, so the last expectation can show that compute leaves it alone.
    UIMetrics::currentHeight = 123.0f;

    // At h0 = 390, u = 1.08333, so the font is 20u = 21.6667, the header 35u = 37.9167, the
    // spacing 2.2u and the line width 1.5u. pageFraction is (h0 - header - selector - footer) /
    // h0, which is 325 / 360 = 0.902778 whenever there is one page and no footer.
    UIMetrics::compute (c.h0, c.pages, c.footer);

    EXPECT_NEAR (UIMetrics::fontHeight, c.fontHeight, 1e-3);
    EXPECT_NEAR (UIMetrics::headerHeight, c.headerHeight, 1e-3);
    EXPECT_NEAR (UIMetrics::pageSelectorHeight, c.pageSelectorHeight, 1e-3);
    EXPECT_NEAR (UIMetrics::footerHeight, c.footerHeight, 1e-3);
    EXPECT_NEAR (UIMetrics::spacing, c.spacing, 1e-4);
    EXPECT_NEAR (UIMetrics::lineWidth, c.lineWidth, 1e-4);
    EXPECT_NEAR (UIMetrics::pageFraction, c.pageFraction, 1e-4);
    EXPECT_EQ (UIMetrics::initialHeight, c.h0);
    EXPECT_EQ (UIMetrics::currentHeight, 123.0f) << "the editor's layout, not the computation, sets the current height";
}

INSTANTIATE_TEST_SUITE_P (
    Editors, UIMetricsComputation,
    ::testing::Values (
        // u = 1: (360 - 35) / 360.
        MetricsCase { 360.0f, 1, false, 20.0f, 35.0f, 0.0f, 0.0f, 2.2f, 1.5f, 0.902778f },
        // The product's design height: u = 1.08333.
        MetricsCase { 390.0f, 1, false, 21.6667f, 37.9167f, 0.0f, 0.0f, 2.38333f, 1.625f, 0.902778f },
        // Two pages add the page-selector band: (360 - 35 - 25) / 360.
        MetricsCase { 360.0f, 2, false, 20.0f, 35.0f, 25.0f, 0.0f, 2.2f, 1.5f, 0.833333f },
        // A footer: (360 - 35 - 50) / 360.
        MetricsCase { 360.0f, 1, true, 20.0f, 35.0f, 0.0f, 50.0f, 2.2f, 1.5f, 0.763889f },
        // Both at 720: u = 2, (720 - 70 - 50 - 100) / 720.
        MetricsCase { 720.0f, 3, true, 40.0f, 70.0f, 50.0f, 100.0f, 4.4f, 3.0f, 0.694444f },
        // No pages at all still means no page-selector band.
        MetricsCase { 360.0f, 0, false, 20.0f, 35.0f, 0.0f, 0.0f, 2.2f, 1.5f, 0.902778f }),
    [] (const ::testing::TestParamInfo<MetricsCase>& info) {
        // Case names such as "height720_pages3_footer".
        return "height" + std::to_string ((int) info.param.h0) + "_pages" + std::to_string (info.param.pages)
               + (info.param.footer ? "_footer" : "");
    });

TEST (UIMetrics, BeforeAnEditorComputesThemEveryScaledMetricIsAtItsFloorAndTheFontIsOnePixel)
{
    // With default Values every getter sits at its floor. The half line width and double spacing
    // come out as half and twice those floors, 0.5 and 2.
    ScopedUIMetrics metrics (UIMetrics::Values {});

    EXPECT_EQ (UIMetrics::getLineWidth(), 1.0f);
    EXPECT_EQ (UIMetrics::getHalfLineWidth(), 0.5f);
    EXPECT_EQ (UIMetrics::getDoubleSpacing(), 2.0f);
    EXPECT_EQ (UIMetrics::scaled (UIMetrics::spacing), 1.0f);
    EXPECT_EQ (UIMetrics::getFont().getHeight(), 1.0f);
}

TEST (UIMetrics, ScaledMultipliesTheHeightRatioByThePageShareOfTheValue)
{
    // Initial height 390, one page, no footer, current height 585.
    ScopedUIMetrics metrics (390.0f, 1, false, 585.0f);

    const double ratio = 585.0 / 390.0;
    // The header at 390 is 35 x 390 / 360 = 37.9167, giving a page fraction of 0.902778. With the
    // ratio 1.5, scaled(10) = 1.5 x 0.902778 x 10 = 13.54.
    const double pageFraction = (390.0 - 35.0 * 390.0 / 360.0) / 390.0;
    EXPECT_NEAR (UIMetrics::scaled (10.0f), ratio * pageFraction * 10.0, 1e-4);
    EXPECT_NEAR (UIMetrics::getLineWidth(), ratio * pageFraction * 1.5 * 390.0 / 360.0, 1e-4);
    EXPECT_NEAR (UIMetrics::getHalfLineWidth(), 0.5 * ratio * pageFraction * 1.5 * 390.0 / 360.0, 1e-4);
    EXPECT_NEAR (UIMetrics::getDoubleSpacing(), 2.0 * ratio * pageFraction * 2.2 * 390.0 / 360.0, 1e-4);
    EXPECT_NEAR (UIMetrics::getFont().getHeight(), ratio * pageFraction * 20.0 * 390.0 / 360.0, 1e-3);
    // 0.1 scales to 1.5 x 0.902778 x 0.1 = 0.135, which is held at the floor of 1.
    EXPECT_EQ (UIMetrics::scaled (0.1f), 1.0f) << "small values stop at the floor";
}

TEST (UIMetrics, TwiceTheInitialHeightDoublesTheScaledValuesAndTheFontHeight)
{
    ScopedUIMetrics metrics (390.0f);
    const float line = UIMetrics::getLineWidth();
    const float halfLine = UIMetrics::getHalfLineWidth();
    const float doubleSpacing = UIMetrics::getDoubleSpacing();
    const float spacing = UIMetrics::scaled (UIMetrics::spacing);
    const float font = UIMetrics::getFont().getHeight();
    // A value held at its floor would stay there instead of doubling, so doubling can only be seen
    // above it.
    ASSERT_GT (line, 1.0f) << "the values must start above the floor to double";

    // Writing currentHeight directly doubles the ratio currentHeight / initialHeight that every
    // getter uses.
    UIMetrics::currentHeight = 780.0f;

    EXPECT_FLOAT_EQ (UIMetrics::getLineWidth(), 2.0f * line);
    EXPECT_FLOAT_EQ (UIMetrics::getHalfLineWidth(), 2.0f * halfLine);
    EXPECT_FLOAT_EQ (UIMetrics::getDoubleSpacing(), 2.0f * doubleSpacing);
    EXPECT_FLOAT_EQ (UIMetrics::scaled (UIMetrics::spacing), 2.0f * spacing);
    EXPECT_FLOAT_EQ (UIMetrics::getFont().getHeight(), 2.0f * font);
}

TEST (UIMetrics, ATinyEditorKeepsStrokesAndGapsAtTheirFloorsButNotTheFont)
{
    // A tenth of the initial height: every scaled value would fall below 1.
    ScopedUIMetrics metrics (360.0f, 1, false, 36.0f);

    EXPECT_EQ (UIMetrics::getLineWidth(), 1.0f);
    EXPECT_EQ (UIMetrics::getHalfLineWidth(), 0.5f);
    EXPECT_EQ (UIMetrics::getDoubleSpacing(), 2.0f);
    // 0.1 x (325 / 360) x 20 = 1.806, which is kept as it is, below what the strokes' floors would
    // allow.
    EXPECT_NEAR (UIMetrics::getFont().getHeight(), 0.1 * (325.0 / 360.0) * 20.0, 1e-4) << "no floor of 1 for the font";

    // Only the framework's own limit holds the font.
    UIMetrics::currentHeight = 1.0f;
    // 1 / 360 x 0.902778 x 20 gives about 0.05, yet the height read back is 0.1.
    EXPECT_FLOAT_EQ (UIMetrics::getFont().getHeight(), 0.1f);
}

TEST (UIMetrics, TheFontIsTheEmbeddedTypefaceWithoutParsingItAgain)
{
    ScopedUIMetrics metrics (390.0f);
    const auto font = UIMetrics::getFont();

    // The metrics font carries the embedded typeface object itself, not a second copy parsed from
    // the data.
    EXPECT_EQ (font.getTypefacePtr().get(), getEmbeddedFont().getTypefacePtr().get());
    EXPECT_EQ (getEmbeddedFont().getHeight(), 14.0f) << "the holder itself keeps the framework's default height";
}
} // namespace
