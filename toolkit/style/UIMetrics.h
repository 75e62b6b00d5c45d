#pragma once

#include <JuceHeader.h>

// Process-wide sizes from which every drawn size derives, so that the whole editor scales with
// its height. The first editor of an instance computes them from its initial height; the editor
// keeps currentHeight up to date on every layout; everything else only reads them. Message thread
// only.
namespace UIMetrics
{
// The nine values, in their fixed order. All are 1.0 until an editor computes them.
struct Values
{
    float fontHeight = 1.0f;          // base text height
    float footerHeight = 1.0f;        // band below the pages (0 when the processor wants none)
    float currentHeight = 1.0f;       // the editor's current height
    float pageSelectorHeight = 1.0f;  // page-selector band (0 with a single page)
    float headerHeight = 1.0f;        // plug-in header band
    float pageFraction = 1.0f;        // share of the editor height left to the pages
    float initialHeight = 1.0f;       // the editor height the values were computed for
    float spacing = 1.0f;             // base unit of margins, gaps and separators
    float lineWidth = 1.0f;           // base unit of stroke widths
};

inline Values values;

inline float& fontHeight = values.fontHeight;
inline float& footerHeight = values.footerHeight;
inline float& currentHeight = values.currentHeight;
inline float& pageSelectorHeight = values.pageSelectorHeight;
inline float& headerHeight = values.headerHeight;
inline float& pageFraction = values.pageFraction;
inline float& initialHeight = values.initialHeight;
inline float& spacing = values.spacing;
inline float& lineWidth = values.lineWidth;

// Computes every value except currentHeight for an editor whose initial height is h0, with
// u = h0 / 360: font 20u, header 35u, page selector 25u when there are two or more pages,
// footer 50u when asked for, spacing 2.2u, line width 1.5u.
void compute (float h0, int numPages, bool hasFooter);

// max (1, (currentHeight / initialHeight) * (pageFraction * x)).
float scaled (float x);

// Oswald Light at (currentHeight / initialHeight) * (pageFraction * fontHeight), without a
// floor of its own (the framework keeps heights within 0.1 ... 10000).
juce::Font getFont();

float getLineWidth();      // scaled (lineWidth), at least 1
float getHalfLineWidth();  // scaled (lineWidth) / 2, at least 0.5
float getDoubleSpacing();  // scaled (spacing) * 2, at least 2
} // namespace UIMetrics
