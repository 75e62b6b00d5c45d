/*
 * Checks QuillaroDesign on its own, with no editor: window size and scale limits, the zone
 * colours, the control table, the single page's three section layouts, and the enablement and
 * visibility rules. DesignUnderTest owns and deletes the rules the design hands out, and shifted
 * recomputes expected colours from the accent so the colour checks do not rest on the design's own
 * code. Most expectations are literal ids and layout numbers, so a change to the design's table or
 * layout must be mirrored here.
 */
#include <gtest/gtest.h>

#include "editor/pages/Page.h"
#include "editor/pages/Section.h"
#include "product/QuillaroDesign.h"
#include "engine/parameters/EQ3ParameterList.h"
#include "builder/ContainerType.h"

#include <cmath>
#include <memory>

namespace
{
using namespace ContainerType;
using Labels = std::vector<std::string>;

// The design's rules belong to the editor; a design tested alone hands them back here.
struct DesignUnderTest
{
    DesignUnderTest() = default;
    ~DesignUnderTest()
    {
        // Deletes whatever both getters return; the first test checks that getEnablementRules
        // returns the same objects on every call, which this relies on.
        for (auto* rule : design.getEnablementRules())
            delete rule;
        for (auto* rule : design.getVisibilityRules())
            delete rule;
    }
    QuillaroDesign design;
};

// Darkened and brightened by 0.4 per channel with k = 1 / 1.4, worked out by hand.
juce::Colour shifted (juce::uint32 argb, bool brighter)
{
    // Channel 0xb8 = 184 darkens to 184 / 1.4 = 131.4, truncated to 131 = 0x83, and brightens to
    // 255 - 71 / 1.4 = 204.3, truncated to 204 = 0xcc.
    const float k = 1.0f / 1.4f;
    const auto channel = [&] (int shift)
    {
        const float c = static_cast<float> ((argb >> shift) & 0xff);
        return static_cast<juce::uint32> (brighter ? 255.0f - (255.0f - c) * k : c * k);
    };
    // Alpha is kept as it was; << binds tighter than |, so each channel is shifted into place
    // before the bits are combined.
    return juce::Colour ((argb & 0xff000000u) | channel (16) << 16 | channel (8) << 8 | channel (0));
}

TEST (QuillaroDesign, DescribesTheWindowSizeScaleLimitsLogosAndTheBaseBehaviour)
{
    DesignUnderTest d;
    auto& design = d.design;
    EXPECT_EQ (design.width, 850);
    EXPECT_EQ (design.height, 390);
    // The products are truncated, so 680 and 312 pin minScale at 0.8 and 1275 and 585 pin maxScale
    // at 1.5; a value a hair below 0.8 would truncate to 679.
    EXPECT_EQ (static_cast<int> (design.minScale * 850), 680);
    EXPECT_EQ (static_cast<int> (design.minScale * 390), 312);
    EXPECT_EQ (static_cast<int> (design.maxScale * 850), 1275);
    EXPECT_EQ (static_cast<int> (design.maxScale * 390), 585);
    EXPECT_EQ (design.getRefreshRate(), 60);
    // No preset categories, no packs and no header logo image.
    EXPECT_TRUE (design.getPresetCategories().empty());
    EXPECT_FALSE (design.hasPresetPacks());
    EXPECT_FALSE (design.getHeaderLogoImage().isValid());

    for (auto* logo : { design.getCompanyLogo(), design.getProductLogo() })
    {
        ASSERT_NE (logo, nullptr);
        EXPECT_TRUE (logo->hasTagName ("svg"));
        EXPECT_EQ (logo->getStringAttribute ("viewBox"), "0 0 400 400");
    }
    EXPECT_NE (design.getCompanyLogo(), design.getProductLogo());
    // The same objects on every call.
    EXPECT_EQ (design.getEnablementRules(), design.getEnablementRules());
}

TEST (QuillaroDesign, ZoneColoursAreTheAccentDarkenedAndBrightenedByFourTenths)
{
    // The helper itself is pinned against hand-worked values before it is used to check the
    // design.
    EXPECT_EQ (shifted (0xff00b8f8, false), juce::Colour (0xff0083b1));
    EXPECT_EQ (shifted (0xff00b8f8, true), juce::Colour (0xff48ccfa));
    EXPECT_EQ (QuillaroDesign::lowBandColour(), shifted (0xff00b8f8, false));
    EXPECT_EQ (QuillaroDesign::highBandColour(), shifted (0xff00b8f8, true));
}

TEST (QuillaroDesign, TheControlTableDescribesEveryParameterButTheHighCrossover)
{
    DesignUnderTest d;
    const auto table = d.design.createControlDescriptions();
    const Labels buses { "1", "2", "3" }, mute { "MUTE", "MUTE" }, sync { "BEAT", "FREE" };
    const Labels shapes { "sin", "tri", "saw", "isaw", "sqr", "rand" };
    const Labels beats { "32bars", "16bars", "8bars", "4bars", "2bars", "1bar", "1/2", "3/8", "1/3",
                         "5/16", "1/4", "3/16", "1/6", "1/8", "1/12", "1/16", "1/24", "1/32" };

    struct Row
    {
        int id;
        const char* parameter;
        int type;
        const char* title;
        Labels labels;
    };
    // Ids 0 and 2 to 28, twenty-eight rows; id 1 has no row of its own.
    const std::vector<Row> rows {
        { 0, "EQLowFrequency", doubleSlider, "", {} },  { 2, "EQGainLow", slider, "LOW", {} },
        { 3, "EQGainMid", slider, "MID", {} },          { 4, "EQGainHigh", slider, "HIGH", {} },
        { 5, "EQOutputLow", radio, "OUTPUT BUS", buses }, { 6, "EQOutputMid", radio, "OUTPUT BUS", buses },
        { 7, "EQOutputHigh", radio, "OUTPUT BUS", buses }, { 8, "EQMuteLow", onOff, "", mute },
        { 9, "EQMuteMid", onOff, "", mute },            { 10, "EQMuteHigh", onOff, "", mute },
        { 11, "LFOASyncMode", radio, "SYNC", sync },    { 12, "LFOAFreeRate", knob, "RATE", {} },
        { 13, "LFOASyncRate", knob, "RATE", beats },    { 14, "LFOAOffset", knob, "OFFSET", {} },
        { 15, "LFOAPhase", knob, "STEREO", {} },        { 16, "LFOAAmount", slider, "AMOUNT", {} },
        { 17, "LFOADestination", dropdownList, "TARGET", {} }, { 18, "LFOAType", radio, "SHAPE", shapes },
        { 19, "LFOAMeter", peakMeter, "", {} },         { 20, "LFOBSyncMode", radio, "SYNC", sync },
        { 21, "LFOBFreeRate", knob, "RATE", {} },       { 22, "LFOBSyncRate", knob, "RATE", beats },
        { 23, "LFOBOffset", knob, "OFFSET", {} },       { 24, "LFOBPhase", knob, "STEREO", {} },
        { 25, "LFOBAmount", slider, "AMOUNT", {} },     { 26, "LFOBDestination", dropdownList, "TARGET", {} },
        { 27, "LFOBType", radio, "SHAPE", shapes },     { 28, "LFOBMeter", peakMeter, "", {} },
    };

    EQ3ParameterList parameters;
    ASSERT_EQ (table.size(), rows.size());
    // Id 1 appears only as the extra parameter of id 0, checked after the loop.
    EXPECT_EQ (table.count (1), 0u) << "the high crossover is the crossover control's";
    for (const auto& row : rows)
    {
        ASSERT_EQ (table.count (row.id), 1u) << row.id;
        const auto& description = table.at (row.id);
        // parametersById is indexed by id, so this checks that each table id names the expected
        // parameter.
        EXPECT_EQ (parameters.parametersById.at (static_cast<size_t> (row.id))->name, std::string (row.parameter));
        EXPECT_EQ (description.type, row.type) << row.parameter;
        EXPECT_EQ (description.title, row.title) << row.parameter;
        EXPECT_EQ (description.labels, row.labels) << row.parameter;
        EXPECT_EQ (description.separators, (std::vector<bool> { false, false })) << row.parameter;
        // Id 0 is skipped here because it has an extra parameter and colours, checked after the
        // loop.
        if (row.id != 0)
        {
            EXPECT_TRUE (description.extraParameters.empty()) << row.parameter;
            EXPECT_TRUE (description.colours.empty()) << row.parameter;
        }
    }
    EXPECT_EQ (table.at (0).extraParameters, (std::vector<int> { 1 }));
    // Low band, accent and high band: the same values the helper gives for darkened and brightened
    // accent above.
    EXPECT_EQ (table.at (0).colours, (std::vector<juce::Colour> { juce::Colour (0xff0083b1), juce::Colour (0xff00b8f8),
                                                                  juce::Colour (0xff48ccfa) }));
}

TEST (QuillaroDesign, LaysOutThreeSectionsOnOneUnnamedPage)
{
    DesignUnderTest d;
    auto& design = d.design;

    // One unnamed page holding LFO A, EQ and LFO B in row 0, the EQ 1.1 units wide and the others
    // 1.
    const auto pages = design.getPages();
    ASSERT_EQ (pages.size(), 1u);
    EXPECT_EQ (pages[0]->name, "");
    ASSERT_EQ (pages[0]->entries.size(), 3u);
    const std::vector<std::pair<Section*, float>> entries { { design.lfoASection.get(), 1.0f },
                                                            { design.eqSection.get(), 1.1f },
                                                            { design.lfoBSection.get(), 1.0f } };
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ (pages[0]->entries[i].section, entries[i].first);
        EXPECT_FLOAT_EQ (pages[0]->entries[i].widthUnits, entries[i].second);
        EXPECT_EQ (pages[0]->entries[i].row, 0);
        EXPECT_FLOAT_EQ (pages[0]->entries[i].heightUnits, 1.0f);
    }

    struct Expected
    {
        Section* section;
        const char* title;
        juce::uint32 colour;
        // Per column: width, then (id, height, gap, width fraction) top down.
        std::vector<std::pair<float, std::vector<std::array<float, 4>>>> columns;
        std::map<int, std::vector<int>> alternates;
    };
    // Builds an LFO section's four columns from its first id; for LFO A (11): sync 11 over shape
    // 18, then rates 12, offset 14 and stereo 15, then target 17 (0.7 high) over amount 16 (2.3),
    // then a 0.4-wide column holding meter 19. Each column totals 3 units. The sync-rate knob 13
    // has no cell: it is listed as the alternate of 12.
    const auto lfo = [] (float first)
    {
        return std::vector<std::pair<float, std::vector<std::array<float, 4>>>> {
            { 1.0f, { { first, 1, 0, 1 }, { first + 7, 2, 0, 1 } } },
            { 1.0f, { { first + 1, 1, 0, 1 }, { first + 3, 1, 0, 1 }, { first + 4, 1, 0, 1 } } },
            { 1.0f, { { first + 6, 0.7f, 0, 1 }, { first + 5, 2.3f, 0, 1 } } },
            { 0.4f, { { first + 8, 3, 0, 1 } } },
        };
    };
    // In the EQ, crossover 0 spans three columns (width fraction 3) in column one at height 0.7,
    // and the gains in columns two and three start after a 0.7 gap, so every column totals 0.7 + 3
    // + 0.4 + 0.9 = 5.0.
    const std::vector<Expected> sections {
        { design.lfoASection.get(), "LFO A", 0xffffa600, lfo (11), { { 12, { 13 } } } },
        { design.eqSection.get(), "EQ", 0xff00b8f8,
          { { 1.0f, { { 0, 0.7f, 0, 3 }, { 2, 3, 0, 1 }, { 8, 0.4f, 0, 1 }, { 5, 0.9f, 0, 1 } } },
            { 1.0f, { { 3, 3, 0.7f, 1 }, { 9, 0.4f, 0, 1 }, { 6, 0.9f, 0, 1 } } },
            { 1.0f, { { 4, 3, 0.7f, 1 }, { 10, 0.4f, 0, 1 }, { 7, 0.9f, 0, 1 } } } },
          {} },
        { design.lfoBSection.get(), "LFO B", 0xffffcc00, lfo (20), { { 21, { 22 } } } },
    };

    for (const auto& expected : sections)
    {
        const auto& section = *expected.section;
        EXPECT_EQ (section.title, expected.title);
        EXPECT_EQ (section.colour, juce::Colour (expected.colour)) << section.title;
        EXPECT_EQ (section.alternates, expected.alternates) << section.title;
        ASSERT_EQ (section.columns.size(), expected.columns.size()) << section.title;

        // Negative until the first column sets the height the others are compared with.
        float columnHeight = -1.0f;
        for (size_t c = 0; c < expected.columns.size(); ++c)
        {
            const auto& column = section.columns[c];
            EXPECT_FLOAT_EQ (column.widthUnits, expected.columns[c].first) << section.title << c;
            ASSERT_EQ (column.cells.size(), expected.columns[c].second.size()) << section.title << c;
            float height = 0.0f;
            for (size_t k = 0; k < column.cells.size(); ++k)
            {
                const auto& cell = column.cells[k];
                const auto& want = expected.columns[c].second[k];
                EXPECT_EQ (cell.parameterIndex, static_cast<int> (want[0])) << section.title << c << k;
                EXPECT_FLOAT_EQ (cell.heightUnits, want[1]) << section.title << c << k;
                EXPECT_FLOAT_EQ (cell.gapUnits, want[2]) << section.title << c << k;
                EXPECT_FLOAT_EQ (cell.widthFraction, want[3]) << section.title << c << k;
                // Gaps count toward a column's height as cells do.
                height += cell.heightUnits + cell.gapUnits;
            }
            // Every column of a section is equally tall.
            if (columnHeight >= 0.0f)
            {
                // A small tolerance because float sums such as 0.7 + 3 + 0.4 + 0.9 need not round
                // to exactly the same total in every column.
                EXPECT_NEAR (height, columnHeight, 1.0e-5f) << section.title << c;
            }
            columnHeight = height;
        }
    }
}

TEST (QuillaroDesign, HasTheFiveEnablementAndTwoVisibilityRulesInOrder)
{
    DesignUnderTest d;
    const auto enablement = d.design.getEnablementRules();
    // Each rule has one condition allowing only value 0 and one target: the sync modes target 14
    // and 23, each mute targets the gain of its own band (2, 3, 4).
    const std::vector<std::pair<std::string, int>> expected {
        { "LFOASyncMode", 14 }, { "LFOBSyncMode", 23 }, { "EQMuteLow", 2 }, { "EQMuteMid", 3 }, { "EQMuteHigh", 4 }
    };
    ASSERT_EQ (enablement.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        ASSERT_EQ (enablement[i]->conditions.size(), 1u);
        EXPECT_EQ (std::string (enablement[i]->conditions[0].parameterID), expected[i].first);
        EXPECT_EQ (enablement[i]->conditions[0].allowedValues, (std::vector<int> { 0 }));
        EXPECT_EQ (enablement[i]->targetParameterIndices, (std::vector<int> { expected[i].second }));
        // Rules come out of the design not marked dirty.
        EXPECT_FALSE (enablement[i]->dirty);
    }

    const auto visibility = d.design.getVisibilityRules();
    ASSERT_EQ (visibility.size(), 2u);
    EXPECT_EQ (std::string (visibility[0]->parameterID), "LFOASyncMode");
    // Groups in order {13} then {12}, alongside the sync radio's labels BEAT then FREE: the
    // sync-rate knob first, the free-rate knob second.
    EXPECT_EQ (visibility[0]->groups, (std::vector<std::vector<int>> { { 13 }, { 12 } }));
    EXPECT_EQ (std::string (visibility[1]->parameterID), "LFOBSyncMode");
    EXPECT_EQ (visibility[1]->groups, (std::vector<std::vector<int>> { { 22 }, { 21 } }));
}
} // namespace
