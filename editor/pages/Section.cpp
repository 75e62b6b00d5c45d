/*
 * Lays out parameter controls inside a titled, tinted panel. resized derives a content area from
 * the scaled spacing, puts the title label at its top, then places each cell's container column by
 * column below it. Containers are looked up by parameter id. alternates maps a cell's id to other
 * ids whose containers share its bounds; initialiseContainers hides and colours them. paint draws
 * a gradient background cached per size, screen scale and colour.
 */
#include "editor/pages/Section.h"

#include "toolkit/controls/UIContainer.h"
#include "toolkit/style/UIMetrics.h"

#include <algorithm>
#include <cctype>

Section::Section (std::vector<SectionColumn> columnList, std::string sectionTitle, juce::Colour sectionColour,
                  std::map<int, std::vector<int>> alternateList)
    : colour (sectionColour),
      title (std::move (sectionTitle)),
      columns (std::move (columnList)),
      titleLabel (std::make_unique<juce::Label>()),
      alternates (std::move (alternateList))
{
    createTitleLabel();
}

Section::~Section() = default;

void Section::createTitleLabel()
{
    // If hideTitle is set at construction, the title keeps its case and the label is never added
    // as a child.
    if (hideTitle)
        return;

    // toupper takes an unsigned char's value: a plain char above 0x7F would be negative.
    for (auto& c : title)
        c = static_cast<char> (std::toupper (static_cast<unsigned char> (c)));

    titleLabel->setText (juce::String::fromUTF8 (title.c_str()), juce::dontSendNotification);
    titleLabel->setJustificationType (juce::Justification::centred);
    titleLabel->setColour (juce::Label::textColourId, colour);
    addAndMakeVisible (*titleLabel);
}

void Section::resized()
{
    const float s = UIMetrics::scaled (UIMetrics::spacing);
    // The content area is 2s in from the sides and s from the top and bottom, clamped at zero
    // size.
    const int side = static_cast<int> (2.0f * s);
    const int edge = static_cast<int> (s);
    contentArea = { side, edge, std::max (0, getWidth() - 2 * side), std::max (0, getHeight() - 2 * edge) };

    // The title goes first because layoutCells uses the titleHeight it sets.
    layoutTitle();
    layoutCells();
}

void Section::layoutTitle()
{
    // A title hidden after construction keeps no label on screen either.
    titleLabel->setVisible (! hideTitle);
    if (hideTitle)
    {
        titleHeight = 0.0f;
        return;
    }

    // Example: a base font 12 px high becomes 18 px, the title band is 19.8 px, and the label gets
    // the truncated 19.
    auto font = UIMetrics::getFont();
    font.setHeight (font.getHeight() * 1.5f);
    titleLabel->setFont (font);
    titleHeight = font.getHeight() * 1.1f;
    titleLabel->setBounds (contentArea.getX(), contentArea.getY(), contentArea.getWidth(), static_cast<int> (titleHeight));
}

void Section::layoutCells()
{
    // Widths add across columns; the height is that of the tallest column, gaps included.
    float totalWidthUnits = 0.0f;
    float tallestColumn = 0.0f;
    for (const auto& column : columns)
    {
        totalWidthUnits += column.widthUnits;
        float columnHeight = 0.0f;
        for (const auto& cell : column.cells)
            columnHeight += cell.heightUnits + cell.gapUnits;
        tallestColumn = std::max (tallestColumn, columnHeight);
    }

    // Without units there is nothing to divide the area by.
    if (! (totalWidthUnits > 0.0f) || ! (tallestColumn > 0.0f))
        return;

    // Execution gets here only with both totals above zero, since the negated tests also reject
    // NaN.
    const auto cx = static_cast<float> (contentArea.getX());
    const auto cy = static_cast<float> (contentArea.getY());
    const float unitWidth = static_cast<float> (contentArea.getWidth()) / totalWidthUnits;
    // The title band comes off the height before dividing. Columns 1 and 2 units wide in a 300 px
    // area give unitWidth 100. A tallest column of a 0.5 gap, a 1-high cell and another 1-high
    // cell is 2.5 units; in 260 px with a 10 px title, unitHeight is 100.
    const float unitHeight = (static_cast<float> (contentArea.getHeight()) - titleHeight) / tallestColumn;

    float unitsBefore = 0.0f;
    for (const auto& column : columns)
    {
        float offset = 0.0f;
        for (const auto& cell : column.cells)
        {
            // The gap is added before the cell's top is taken. In the example the first cell
            // starts 50 px below the title and the second right after it, at 150.
            offset += cell.gapUnits;
            // The + 1 makes neighbouring controls meet without a gap.
            const juce::Rectangle<int> bounds (static_cast<int> (cx + unitWidth * unitsBefore),
                                               static_cast<int> (offset * unitHeight + cy + titleHeight),
                                               static_cast<int> (cell.widthFraction * column.widthUnits * unitWidth + 1.0f),
                                               static_cast<int> (cell.heightUnits * unitHeight + 1.0f));

            // A widthFraction of 2 in a 1-unit column gives 2 × 1 × 100 + 1 = 201 px, running into
            // the next column. Cells without a container are still measured; only setBounds is
            // skipped.
            if (auto* container = containerFor (cell.parameterIndex))
                container->setBounds (bounds);

            // Each alternate of this cell gets the same bounds as the main container, so only
            // visibility decides which one shows.
            const auto found = alternates.find (cell.parameterIndex);
            if (found != alternates.end())
                for (auto id : found->second)
                    if (auto* alternate = containerFor (id))
                        alternate->setBounds (bounds);

            offset += cell.heightUnits;
        }
        unitsBefore += column.widthUnits;
    }
}

void Section::paint (juce::Graphics& g)
{
    // Nothing is drawn for an empty component or while showBackground is off.
    if (! showBackground || getWidth() <= 0 || getHeight() <= 0)
        return;

    // Drawn at the pixel scale of the screen, so a scaled window gets no blurred copy.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // At scale 2, a 100 × 50 section uses a 200 × 100 image drawn at half size, which brings it
    // back to 100 × 50 logical pixels.
    if (scale == 1.0f)
        g.drawImageAt (getBackground (scale), 0, 0);
    else
        g.drawImageTransformed (getBackground (scale), juce::AffineTransform::scale (1.0f / scale));
}

const juce::Image& Section::getBackground (float scale)
{
    const int width = juce::roundToInt (static_cast<float> (getWidth()) * scale);
    const int height = juce::roundToInt (static_cast<float> (getHeight()) * scale);
    // The cache is reused only while width, height, scale and colour all match; any change redraws
    // it.
    if (background.isValid() && background.getWidth() == width && background.getHeight() == height
        && backgroundScale == scale && backgroundColour == colour)
        return background;

    // The image is at least 1 × 1, so a zero size still gives a valid image.
    background = juce::Image (juce::Image::ARGB, std::max (1, width), std::max (1, height), true);
    backgroundScale = scale;
    backgroundColour = colour;

    juce::Graphics g (background);
    // After the transform, drawing is in component units. The fill is inset 1 px on each side and
    // fades from alpha 54 at the top to 3 at the bottom edge.
    g.addTransform (juce::AffineTransform::scale (scale));
    const auto w = static_cast<float> (std::max (0, getWidth() - 2));
    const auto h = static_cast<float> (std::max (0, getHeight() - 2));
    g.setGradientFill (juce::ColourGradient (colour.withAlpha (static_cast<juce::uint8> (54)), 0.0f, 1.0f,
                                             colour.withAlpha (static_cast<juce::uint8> (3)), 0.0f, h, false));
    g.fillRect (juce::Rectangle<float> (1.0f, 1.0f, w, h));
    return background;
}

bool Section::containsParameter (int id) const
{
    for (const auto& column : columns)
        for (const auto& cell : column.cells)
            if (cell.parameterIndex == id)
                return true;

    // An id counts when it is an alternate under any key, whether or not that key belongs to a
    // cell.
    for (const auto& [cell, ids] : alternates)
        if (std::find (ids.begin(), ids.end(), id) != ids.end())
            return true;

    return false;
}

std::vector<int> Section::getCellParameterIndices() const
{
    // One entry per cell in column order, with duplicates and an unset cell's -1 included.
    std::vector<int> ids;
    for (const auto& column : columns)
        for (const auto& cell : column.cells)
            ids.push_back (cell.parameterIndex);
    return ids;
}

std::vector<int> Section::getAlternateParameterIndices() const
{
    std::vector<int> ids;
    // Ids come in the key order of alternates, with no duplicates removed.
    for (const auto& [cell, list] : alternates)
        ids.insert (ids.end(), list.begin(), list.end());
    return ids;
}

void Section::initialiseContainers()
{
    for (const auto& column : columns)
    {
        for (const auto& cell : column.cells)
        {
            // Each container takes the section's colour; ids without a container are skipped.
            if (auto* container = containerFor (cell.parameterIndex))
                container->setColour (colour);

            const auto found = alternates.find (cell.parameterIndex);
            if (found == alternates.end())
                continue;

            for (auto id : found->second)
            {
                if (auto* alternate = containerFor (id))
                {
                    // Alternates start hidden; the main container's visibility is not touched
                    // here.
                    alternate->setVisible (false);
                    alternate->setColour (colour);
                }
            }
        }
    }
}

UIContainer* Section::containerFor (int id) const
{
    const auto found = containers.find (id);
    // Returns null for an id not in containers, and each caller in this class checks for that.
    return found != containers.end() ? found->second : nullptr;
}
