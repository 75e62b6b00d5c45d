/*
 * Checks how Section places controls in a grid of columns and cells sized in units, how alternate
 * controls share their cell's bounds, and how titles are formatted. It also checks how Page
 * arranges sections in rows by width and height units. roundMetrics fixes the font height and
 * spacing so the expected rectangles are whole pixels. SectionWithControls gives every cell and
 * alternate its own PlainControl. PageWithSections builds empty sections from (width, row, height)
 * triples. Each layout test opens a metrics scope first, because section geometry depends on the
 * scaled spacing and font height.
 */
#include <gtest/gtest.h>

#include "editor/pages/Page.h"
#include "editor/pages/Section.h"
#include "support/ScopedUIMetrics.h"
#include "toolkit/controls/UIContainer.h"

#include <map>
#include <memory>

namespace
{
using testsupport::ScopedUIMetrics;
using Rect = juce::Rectangle<int>;

// A control with nothing to bind, remembering the colour it was given.
class PlainControl final : public UIContainer
{
public:
    // A null parameter and empty name, with attach doing nothing, let a section be built with no
    // processor state at all.
    PlainControl() : UIContainer (nullptr, "") {}
    void attach (juce::AudioProcessorValueTreeState&) override {}
};

// Metrics with round numbers: scaled spacing S = 2.2, so a section's content area starts at
// (trunc (2 S), trunc (S)) = (4, 2) and is 8 px narrower and 4 px lower than the section; the
// title font is 1.5 x 20 = 30 px and takes 33 px.
UIMetrics::Values roundMetrics()
{
    // Fields not set here keep their default values.
    UIMetrics::Values v;
    v.fontHeight = 20.0f;
    v.spacing = 2.2f;
    return v;
}

// A section whose controls are plain controls, one per cell and alternate.
struct SectionWithControls
{
    SectionWithControls (std::vector<SectionColumn> columns, std::map<int, std::vector<int>> alternates = {})
        : section (std::move (columns), "test", UIColours::orange, std::move (alternates))
    {
        // Cell indices come first and alternates are appended, so each id gets exactly one
        // control.
        auto ids = section.getCellParameterIndices();
        for (auto id : section.getAlternateParameterIndices())
            ids.push_back (id);

        for (auto id : ids)
        {
            // operator[] creates the map slot. The controls are keyed by parameter index so
            // boundsOf can look them up by id.
            auto& control = controls[id];
            control = std::make_unique<PlainControl>();
            section.addAndMakeVisible (*control);
            section.containers[id] = control.get();
        }
    }

    // at() throws for an id that has no control, which surfaces a mistyped id instead of returning
    // empty bounds.
    Rect boundsOf (int id) const { return controls.at (id)->getBounds(); }

    // Declared before controls, so the controls are destroyed first, while their parent section
    // still exists.
    Section section;
    std::map<int, std::unique_ptr<PlainControl>> controls;
};

TEST (SectionLayout, AWidthFractionOfThreeSpansAllColumnsAndTheGapsLeaveItRoomBelow)
{
    ScopedUIMetrics metrics (roundMetrics());
    // The equaliser's layout: a crossover across three band columns, each column 5 units high.
    SectionWithControls eq ({
        { { { 0, 0.7f, 0.0f, 3.0f }, { 2, 3.0f }, { 8, 0.4f }, { 5, 0.9f } }, 1.0f },
        { { { 3, 3.0f, 0.7f }, { 9, 0.4f }, { 6, 0.9f } }, 1.0f },
        { { { 4, 3.0f, 0.7f }, { 10, 0.4f }, { 7, 0.9f } }, 1.0f },
    });

    // Content 300 x 283: unit width 100; below the 33 px title 250 px for 5 units: 50 px a unit.
    eq.section.setSize (308, 287);
    // 308 - 8 = 300 wide and 287 - 4 = 283 high, starting at (4, 2).
    EXPECT_EQ (eq.section.contentArea, Rect (4, 2, 300, 283));
    // The title takes the top 33 px of the content, leaving 283 - 33 = 250 px, or 50 px per unit.
    EXPECT_EQ (eq.section.titleLabel->getBounds(), Rect (4, 2, 300, 33));

    // Every control is one pixel wider and taller than its unit share. For the crossover, 0.7
    // units × 50 = 35 px starts at y 2 + 33 = 35 and is 36 high. The sliders start at 35 + 35 = 70
    // and are 3 × 50 + 1 = 151 high. Then come 20 + 1 px rows at 220 and 45 + 1 px rows at 240.
    // Columns start at 4, 104 and 204.
    const std::map<int, Rect> expected {
        { 0, { 4, 35, 301, 36 } },     // three columns wide, plus the one pixel
        { 2, { 4, 70, 101, 151 } },    // below the crossover
        { 8, { 4, 220, 101, 21 } },    // 0.7 + 3 units down
        { 5, { 4, 240, 101, 46 } },
        { 3, { 104, 70, 101, 151 } },  // 0.7 units of gap: level with the first column's slider
        { 9, { 104, 220, 101, 21 } },
        { 6, { 104, 240, 101, 46 } },
        { 4, { 204, 70, 101, 151 } },
        { 10, { 204, 220, 101, 21 } },
        { 7, { 204, 240, 101, 46 } },
    };
    for (const auto& [id, bounds] : expected)
        EXPECT_EQ (eq.boundsOf (id), bounds) << "control " << id;
}

TEST (SectionLayout, ASectionNarrowerThanFourSpacingsKeepsOnePixelWideControls)
{
    ScopedUIMetrics metrics (roundMetrics());
    // Two columns of equal weight; the second holds one cell as tall as the first column's two
    // cells together.
    SectionWithControls narrow ({ { { { 1, 1.0f }, { 2, 1.0f } }, 1.0f }, { { { 3, 2.0f } }, 1.0f } });

    // Each of these widths is at most 8 px, the total horizontal spacing, so the content width
    // bottoms out at zero instead of going negative.
    for (int width : { 8, 5, 0 })
    {
        narrow.section.setSize (width, 137);
        // 137 - 4 = 133 high whatever the width.
        EXPECT_EQ (narrow.section.contentArea, Rect (4, 2, 0, 133)) << "width " << width;
        // 100 px for 2 units below the title.
        EXPECT_EQ (narrow.boundsOf (1), Rect (4, 35, 1, 51)) << "width " << width;
        // The second cell starts 50 px below the first (35 + 50 = 85) and still gets the extra
        // pixel.
        EXPECT_EQ (narrow.boundsOf (2), Rect (4, 85, 1, 51)) << "width " << width;
        // The second column starts at x 4 too, because a zero content width gives both columns
        // zero width.
        EXPECT_EQ (narrow.boundsOf (3), Rect (4, 35, 1, 101)) << "width " << width;
    }
}

TEST (SectionLayout, AlternatesTakeTheirCellsBoundsAndAreHiddenAndColouredOnce)
{
    ScopedUIMetrics metrics (roundMetrics());
    // Alternates map cell 12 to {13} and cell 11 to {20, 21}.
    SectionWithControls lfo ({ { { { 11, 1.0f }, { 12, 2.0f } }, 1.0f } }, { { 12, { 13 } }, { 11, { 20, 21 } } });

    EXPECT_TRUE (lfo.section.containsParameter (12));
    // containsParameter covers alternates as well as cells, so 21 counts; 14 is in neither.
    EXPECT_TRUE (lfo.section.containsParameter (21));
    EXPECT_FALSE (lfo.section.containsParameter (14));
    EXPECT_EQ (lfo.section.getCellParameterIndices(), (std::vector<int> { 11, 12 }));
    // Alternates come in the std::map's ascending key order: cell 11's list first, then cell 12's,
    // each list in its given order.
    EXPECT_EQ (lfo.section.getAlternateParameterIndices(), (std::vector<int> { 20, 21, 13 }));

    // Initialising hides every alternate and leaves the cell controls visible, as the checks below
    // show.
    lfo.section.initialiseContainers();
    for (auto id : { 11, 12 })
        EXPECT_TRUE (lfo.controls[id]->isVisible()) << id;
    for (auto id : { 13, 20, 21 })
        EXPECT_FALSE (lfo.controls[id]->isVisible()) << id;
    for (const auto& [id, control] : lfo.controls)
        EXPECT_EQ (control->colour, UIColours::orange) << id;

    // Hidden or shown, an alternate sits exactly where its cell's control does.
    lfo.section.setSize (108, 187);
    // 108 wide gives 100 px of content in one column. 187 - 4 - 33 = 150 px for 3 units gives 50
    // px per unit.
    EXPECT_EQ (lfo.boundsOf (11), Rect (4, 35, 101, 51));
    EXPECT_EQ (lfo.boundsOf (20), lfo.boundsOf (11));
    EXPECT_EQ (lfo.boundsOf (21), lfo.boundsOf (11));
    EXPECT_EQ (lfo.boundsOf (12), Rect (4, 85, 101, 101));
    // Making the alternate visible and then resizing shows that it is laid out the same as its
    // cell whether shown or hidden.
    lfo.controls[13]->setVisible (true);
    lfo.section.setSize (208, 187);
    EXPECT_EQ (lfo.boundsOf (13), lfo.boundsOf (12));
    // 208 wide gives 200 px of content plus the one extra pixel.
    EXPECT_EQ (lfo.boundsOf (13).getWidth(), 201);
}

TEST (SectionLayout, CellsWithoutControlsAndSectionsWithoutUnitsAreSkipped)
{
    ScopedUIMetrics metrics (roundMetrics());
    SectionWithControls partial ({ { { { 1, 1.0f }, { 2, 1.0f } }, 1.0f } }, { { 1, { 5 } } });
    // Erasing only the section's pointers keeps the controls as children, so cell 2 receives no
    // bounds and alternate 5 is not hidden by initialisation.
    partial.section.containers.erase (2);
    partial.section.containers.erase (5);
    partial.section.initialiseContainers();
    partial.section.setSize (108, 137);
    EXPECT_EQ (partial.boundsOf (1), Rect (4, 35, 101, 51));
    EXPECT_EQ (partial.boundsOf (2), Rect());
    EXPECT_TRUE (partial.controls[5]->isVisible());

    // Zero width units, zero height units and no columns at all each lay out nothing, leaving
    // every control at empty bounds.
    SectionWithControls noWidth ({ { { { 1, 1.0f } }, 0.0f } });
    SectionWithControls noHeight ({ { { { 1, 0.0f } }, 1.0f } });
    SectionWithControls noColumns ({});
    for (auto* s : { &noWidth, &noHeight, &noColumns })
    {
        s->section.setSize (108, 137);
        for (const auto& [id, control] : s->controls)
            EXPECT_EQ (control->getBounds(), Rect()) << id;
    }
}

TEST (SectionLayout, AHiddenTitleReservesNoHeightAndShowsNoLabel)
{
    ScopedUIMetrics metrics (roundMetrics());
    SectionWithControls untitled ({ { { { 1, 1.0f } }, 1.0f } });
    // Set before setSize, because the layout reads the flag when the section is resized.
    untitled.section.hideTitle = true;
    untitled.section.setSize (108, 104);
    EXPECT_EQ (untitled.section.titleHeight, 0.0f);
    EXPECT_FALSE (untitled.section.titleLabel->isVisible());
    // With no title, the cell starts right at the content top, y 2, and takes all 104 - 4 = 100 px
    // plus the extra pixel.
    EXPECT_EQ (untitled.boundsOf (1), Rect (4, 2, 101, 101));
}

TEST (SectionTitle, IsUpperCasedInPlaceLeavingBytesAboveAsciiAlone)
{
    // "Bänder 2" in UTF-8: the two bytes of the umlaut lie above 0x7F.
    Section section ({}, "b\xc3\xa4nder 2 lfo", UIColours::yellow, {});
    // Only ASCII letters change case. The two umlaut bytes pass through untouched, so the title
    // stays valid UTF-8.
    EXPECT_EQ (section.title, "B\xc3\xa4NDER 2 LFO");
    // The label decodes the stored bytes as UTF-8.
    EXPECT_EQ (section.titleLabel->getText(), juce::String::fromUTF8 ("B\xc3\xa4NDER 2 LFO"));
    EXPECT_EQ (section.titleLabel->findColour (juce::Label::textColourId), UIColours::yellow);
    EXPECT_EQ (section.titleLabel->getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_TRUE (section.titleLabel->isVisible());
}

// Pages: sections in rows.
struct PageWithSections
{
    // Each triple is (width units, row, height units). The sections have no columns; the Page
    // receives raw pointers while this struct owns the sections.
    explicit PageWithSections (std::vector<std::tuple<float, int, float>> layout)
    {
        std::vector<PageEntry> entries;
        for (const auto& [width, row, height] : layout)
        {
            sections.push_back (std::make_unique<Section> (std::vector<SectionColumn> {}, "", UIColours::blue,
                                                           std::map<int, std::vector<int>> {}));
            entries.push_back ({ sections.back().get(), width, row, height });
        }
        page = std::make_unique<Page> (std::move (entries), "page");
    }

    Rect boundsOf (size_t i) const { return sections.at (i)->getBounds(); }

    // Declared before page, so the page is destroyed first, while the sections it points to still
    // exist.
    std::vector<std::unique_ptr<Section>> sections;
    std::unique_ptr<Page> page;
};

TEST (PageLayout, SectionsOfOneRowSitSideBySideAcrossTheFullHeight)
{
    PageWithSections page ({ { 1.0f, 0, 2.0f }, { 1.1f, 0, 2.0f }, { 1.0f, 0, 2.0f } });
    // Widths are summed along a row: 1 + 1.1 + 1 = 3.1.
    EXPECT_FLOAT_EQ (page.page->totalWidthUnits, 3.1f);
    EXPECT_FLOAT_EQ (page.page->totalHeightUnits, 2.0f);

    page.page->setSize (850, 352);
    // 850 / 3.1 = 274.19, 850 x 1.1 / 3.1 = 301.61.
    EXPECT_EQ (page.boundsOf (0), Rect (0, 0, 274, 352));
    EXPECT_EQ (page.boundsOf (1), Rect (274, 0, 301, 352));
    EXPECT_EQ (page.boundsOf (2), Rect (575, 0, 274, 352));
    for (auto& section : page.sections)
        EXPECT_EQ (section->getParentComponent(), page.page.get());
}

TEST (PageLayout, ARowIsAsTallAsItsLastEntryAndTheNextRowStartsBelowIt)
{
    // Row 0: 1 + 1 units wide, its last entry 2 units high; row 1: 3 units wide, 1 high.
    PageWithSections page ({ { 1.0f, 0, 1.0f }, { 1.0f, 0, 2.0f }, { 1.5f, 1, 0.5f }, { 1.5f, 1, 1.0f } });
    // The total width is the widest row (3 against 2). The total height sums each row's last
    // entry: 2 + 1 = 3.
    EXPECT_FLOAT_EQ (page.page->totalWidthUnits, 3.0f);
    EXPECT_FLOAT_EQ (page.page->totalHeightUnits, 3.0f);

    page.page->setSize (300, 300);
    EXPECT_EQ (page.boundsOf (0), Rect (0, 0, 100, 100));
    EXPECT_EQ (page.boundsOf (1), Rect (100, 0, 100, 200));
    // Row 1 starts below row 0's 2 units × 100 px = 200 px.
    EXPECT_EQ (page.boundsOf (2), Rect (0, 200, 150, 50));
    EXPECT_EQ (page.boundsOf (3), Rect (150, 200, 150, 100));
}

TEST (PageLayout, EntriesWithoutSectionsOrUnitsLayOutNothing)
{
    Section section ({}, "", UIColours::blue, {});
    // A null entry still takes its width, which pushes the real section to x 100, but it adds no
    // child component.
    Page withGap ({ { nullptr, 1.0f, 0, 1.0f }, { &section, 1.0f, 0, 1.0f } }, "");
    EXPECT_EQ (withGap.getNumChildComponents(), 1);
    withGap.setSize (200, 100);
    EXPECT_EQ (section.getBounds(), Rect (100, 0, 100, 100));

    Section other ({}, "", UIColours::blue, {});
    Page noUnits ({ { &other, 0.0f, 0, 0.0f } }, "");
    noUnits.setSize (200, 100);
    // With zero width and height units the section keeps empty bounds instead of dividing by zero
    // units.
    EXPECT_EQ (other.getBounds(), Rect());

    Page empty ({}, "");
    empty.setSize (200, 100);
    EXPECT_EQ (empty.totalWidthUnits, 0.0f);
}
} // namespace
