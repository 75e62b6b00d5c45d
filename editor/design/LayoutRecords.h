#pragma once

#include <vector>

class Section;

// The records from which a design lays out its pages and sections. Units are relative: a page or
// section divides its size by the sum of its units.

// One section placed on a page.
struct PageEntry
{
    Section* section = nullptr;  // owned by the design, not by the page
    float widthUnits = 1.0f;     // width within its row
    int row = 0;                 // equal rows sit side by side; a change of row starts a new row
    float heightUnits = 1.0f;    // height of the row (the row's last entry decides)
};

// One control's place in a section's column.
struct SectionCell
{
    int parameterIndex = -1;      // parameter id of the control in the cell
    float heightUnits = 1.0f;
    float gapUnits = 0.0f;        // empty space above the cell
    float widthFraction = 1.0f;   // of its column; above 1 it runs on across the next columns
};

// One column of a section: cells stacked from the top down.
struct SectionColumn
{
    std::vector<SectionCell> cells;
    float widthUnits = 1.0f;
};
