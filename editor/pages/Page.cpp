/*
 * Places its sections in rows. The constructor adds each non-null section as a child and reduces
 * the entries' units to a total width and height. resized then divides the page's pixels by those
 * totals.
 */
#include "editor/pages/Page.h"

#include "editor/pages/Section.h"

#include <algorithm>
#include <map>

Page::Page (std::vector<PageEntry> entryList, std::string pageName)
    : entries (std::move (entryList)), name (std::move (pageName))
{
    for (const auto& entry : entries)
        if (entry.section != nullptr)
            addAndMakeVisible (*entry.section);

    // A row is as wide as the sum of its entries and as tall as its last entry says.
    std::map<int, float> rowWidths, rowHeights;
    for (const auto& entry : entries)
    {
        rowWidths[entry.row] += entry.widthUnits;
        // This is an assignment, not +=, so a row's last entry sets its height.
        rowHeights[entry.row] = entry.heightUnits;
    }

    // Example: row 0 has widths 1 and 2 and height 1, and row 1 has width 1 and height 2. That
    // gives totalWidthUnits = 3 and totalHeightUnits = 3.
    for (const auto& [row, width] : rowWidths)
        totalWidthUnits = std::max (totalWidthUnits, width);
    for (const auto& [row, height] : rowHeights)
        totalHeightUnits += height;
}

Page::~Page() = default;

void Page::resized()
{
    // Without units there is nothing to divide the page by.
    if (! (totalWidthUnits > 0.0f) || ! (totalHeightUnits > 0.0f))
        return;

    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    float x = 0.0f, y = 0.0f, previousHeight = 0.0f;
    int previousRow = 0;

    for (const auto& entry : entries)
    {
        // A new row starts wherever row differs from the previous entry's row, so entries count as
        // one row only while they are adjacent.
        if (entry.row != previousRow)
        {
            x = 0.0f;
            y += previousHeight;
        }

        // On a 300 × 300 page the example gives row 0 widths 100 and 200 at y = 0, 100 high. Row 1
        // gets one section 100 wide at y = 100, 200 high; a row narrower than the widest leaves
        // space on its right.
        const float w = width * entry.widthUnits / totalWidthUnits;
        const float h = height * entry.heightUnits / totalHeightUnits;
        if (entry.section != nullptr)
            entry.section->setBounds (static_cast<int> (x), static_cast<int> (y), static_cast<int> (w), static_cast<int> (h));

        // x and y accumulate as floats and are truncated only per entry, so rounding does not pile
        // up along a row.
        x += w;
        previousHeight = h;
        previousRow = entry.row;
    }
}
