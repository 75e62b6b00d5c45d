/*
 * Fills the shared size values from an editor's initial height and turns base sizes into drawn
 * sizes. Those drawn sizes are scaled by the current height and by the share left to the pages.
 * Until compute runs, every value is 1, so scaled (x) is simply max (1, x).
 */
#include "toolkit/style/UIMetrics.h"

#include "toolkit/style/EmbeddedFonts.h"

#include <algorithm>

namespace UIMetrics
{
void compute (float h0, int numPages, bool hasFooter)
{
    // Example: h0 = 720 with several pages and a footer gives u = 2, so font 40, header 70, page
    // selector 50, footer 100, and pageFraction (720 - 220) / 720 ≈ 0.694.
    const float u = h0 / 360.0f;

    initialHeight = h0;
    lineWidth = 1.5f * u;
    fontHeight = 20.0f * u;
    spacing = 2.2f * u;
    headerHeight = 35.0f * u;
    pageSelectorHeight = numPages > 1 ? 25.0f * u : 0.0f;
    footerHeight = hasFooter ? 50.0f * u : 0.0f;
    pageFraction = (h0 - headerHeight - pageSelectorHeight - footerHeight) / h0;
}

float scaled (float x)
{
    // Grouped as written: the height ratio, then the page share of x, then their product.
    const float heightRatio = currentHeight / initialHeight;
    const float pageShare = pageFraction * x;
    const float product = heightRatio * pageShare;
    return static_cast<float> (std::max (1.0, static_cast<double> (product)));
}

juce::Font getFont()
{
    auto font = getEmbeddedFont();
    font.setHeight ((currentHeight / initialHeight) * (pageFraction * fontHeight));
    return font;
}

float getLineWidth()
{
    return scaled (lineWidth);
}

float getHalfLineWidth()
{
    return scaled (lineWidth) * 0.5f;
}

float getDoubleSpacing()
{
    return scaled (spacing) * 2.0f;
}
} // namespace UIMetrics
