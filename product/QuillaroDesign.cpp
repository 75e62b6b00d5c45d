/*
 * Builds the product's layout data once, in the constructor: two logos parsed from embedded SVG
 * text, three sections whose cells name parameters by index, one page that places those sections,
 * and enablement and visibility rules keyed by parameter ID. The getters return raw pointers into
 * what the constructor built, so those pointers are usable only while the design lives.
 * createControlDescriptions reads none of that state. It maps each parameter index used in the
 * cells to a control kind, a title and labels. Those indices must agree with the cells' indices
 * and with the rule targets.
 */
#include "product/QuillaroDesign.h"

#include "editor/header/PluginHeader.h"
#include "editor/pages/Page.h"
#include "editor/pages/Section.h"
#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"

#include "QuillaroBinaryData.h"

namespace
{
// The bytes are read as UTF-8 text; when the XML does not parse, the result is null, and the
// matching logo getter then returns null.
std::unique_ptr<juce::XmlElement> parseLogo (const char* data, int size)
{
    return juce::XmlDocument::parse (juce::String::fromUTF8 (data, size));
}

// heightUnits is the cell's share of its column's height and gapUnits is empty space before it.
// The EQ's crossover uses widthFraction 3.0 to span three columns.
SectionCell cell (int parameterIndex, float heightUnits, float gapUnits = 0.0f, float widthFraction = 1.0f)
{
    return { parameterIndex, heightUnits, gapUnits, widthFraction };
}

// One LFO's section; its parameters lie at the same offsets from `first` (the sync mode) for
// both LFOs: free rate +1, sync rate +2, offset +3, stereo +4, amount +5, target +6, shape +7,
// meter +8.
std::unique_ptr<Section> makeLfoSection (int first, std::string title, juce::Colour colour)
{
    // Each column's heights add to 3.0 units (1 + 2, 1 + 1 + 1, 0.7 + 2.3, 3.0), so the rows line
    // up. The meter's column has width weight 0.4 against 1.0 for the others.
    std::vector<SectionColumn> columns {
        { { cell (first, 1.0f), cell (first + 7, 2.0f) }, 1.0f },
        { { cell (first + 1, 1.0f), cell (first + 3, 1.0f), cell (first + 4, 1.0f) }, 1.0f },
        { { cell (first + 6, 0.7f), cell (first + 5, 2.3f) }, 1.0f },
        { { cell (first + 8, 3.0f) }, 0.4f },
    };
    // The beat-division RATE takes the free RATE's place.
    std::map<int, std::vector<int>> alternates { { first + 1, { first + 2 } } };
    return std::make_unique<Section> (std::move (columns), std::move (title), colour, std::move (alternates));
}
} // namespace

QuillaroDesign::QuillaroDesign()
{
    width = 850;
    height = 390;
    minScale = 0.8f;
    maxScale = 1.5f;

    companyLogo = parseLogo (BinaryData::CompanyLogo_svg, BinaryData::CompanyLogo_svgSize);
    productLogo = parseLogo (BinaryData::ProductLogo_svg, BinaryData::ProductLogo_svgSize);

    // EQ parameters take indices 0..10. LFO A's nine start at 11 (11..19) and LFO B's at 20
    // (20..28). The same bases appear in createControlDescriptions and in the rule targets below.
    lfoASection = makeLfoSection (11, "LFO A", UIColours::orange);
    // The crossover spans the three band columns; the mid and high columns start below it.
    eqSection = std::make_unique<Section> (
        std::vector<SectionColumn> {
            { { cell (0, 0.7f, 0.0f, 3.0f), cell (2, 3.0f), cell (8, 0.4f), cell (5, 0.9f) }, 1.0f },
            { { cell (3, 3.0f, 0.7f), cell (9, 0.4f), cell (6, 0.9f) }, 1.0f },
            { { cell (4, 3.0f, 0.7f), cell (10, 0.4f), cell (7, 0.9f) }, 1.0f },
        },
        "EQ", UIColours::blue, std::map<int, std::vector<int>> {});
    // Each EQ column above adds to 5.0 units: 0.7 for the crossover (or an equal gap) + 3.0 gain +
    // 0.4 mute + 0.9 bus. The low, mid and high rows therefore line up across the columns.
    lfoBSection = makeLfoSection (20, "LFO B", UIColours::yellow);

    // The page keeps the sections' raw pointers; the section members still own them.
    mainPage = std::make_unique<Page> (std::vector<PageEntry> { { lfoASection.get(), 1.0f, 0, 1.0f },
                                                                { eqSection.get(), 1.1f, 0, 1.0f },
                                                                { lfoBSection.get(), 1.0f, 0, 1.0f } },
                                       "");

    // Each rule enables one target index while one parameter ID holds value 0. For example, rule
    // ("EQMuteLow", 2) keeps the LOW gain (2) enabled while the low mute is 0. Rule
    // ("LFOASyncMode", 14) enables LFO A's OFFSET (11 + 3) only in sync mode 0.
    const auto rule = [] (const char* parameterID, int target)
    { return new EnablementRule ({ { parameterID, { 0 } } }, { target }); };
    enablementRules = { rule ("LFOASyncMode", 14), rule ("LFOBSyncMode", 23), rule ("EQMuteLow", 2),
                        rule ("EQMuteMid", 3), rule ("EQMuteHigh", 4) };
    // Sync mode 0 ("BEAT") shows the beat-division RATE, 1 ("FREE") the free one.
    visibilityRules = { new VisibilityRule ("LFOASyncMode", { { 13 }, { 12 } }),
                        new VisibilityRule ("LFOBSyncMode", { { 22 }, { 21 } }) };
}

QuillaroDesign::~QuillaroDesign()
{
    mainPage.reset();
    lfoBSection.reset();
    eqSection.reset();
    lfoASection.reset();
    productLogo.reset();
    companyLogo.reset();
}

// Copies of the pointer vectors are returned; the rule objects themselves are shared with the
// caller.
std::vector<EnablementRule*> QuillaroDesign::getEnablementRules() const { return enablementRules; }
std::vector<VisibilityRule*> QuillaroDesign::getVisibilityRules() const { return visibilityRules; }
std::vector<Page*> QuillaroDesign::getPages() const { return { mainPage.get() }; }
juce::XmlElement* QuillaroDesign::getProductLogo() const { return productLogo.get(); }
juce::XmlElement* QuillaroDesign::getCompanyLogo() const { return companyLogo.get(); }

juce::Colour QuillaroDesign::lowBandColour()
{
    return UIColours::blue.darker (0.4f);
}

juce::Colour QuillaroDesign::highBandColour()
{
    return UIColours::blue.brighter (0.4f);
}

// The list is built on the first call and returned by reference. It serves as the labels of the
// beat-division RATE knobs at 13 and 22.
const std::vector<std::string>& QuillaroDesign::beatDivisions()
{
    static const std::vector<std::string> divisions { "32bars", "16bars", "8bars", "4bars", "2bars", "1bar",
                                                      "1/2",    "3/8",    "1/3",   "5/16",  "1/4",   "3/16",
                                                      "1/6",    "1/8",    "1/12",  "1/16",  "1/24",  "1/32" };
    return divisions;
}

// A fresh map is built on each call, keyed by parameter index.
std::map<int, ControlDescription> QuillaroDesign::createControlDescriptions() const
{
    using namespace ContainerType;
    // These are the same two false separator flags a default description has.
    const std::vector<bool> noSeparators { false, false };
    // describe makes a control with no extra parameters and no colours. Only the crossover at 0 is
    // built directly, because it needs both.
    const auto describe = [&] (std::string title, int type, std::vector<std::string> labels = {})
    { return ControlDescription (std::move (title), type, {}, std::move (labels), noSeparators, {}); };

    const std::vector<std::string> buses { "1", "2", "3" };
    const std::vector<std::string> mute { "MUTE", "MUTE" };
    const std::vector<std::string> sync { "BEAT", "FREE" };
    const std::vector<std::string> shapes { "sin", "tri", "saw", "isaw", "sqr", "rand" };

    // Indices 5..7 are the bands' output buses and 8..10 their mutes, each in low, mid, high
    // order.
    std::map<int, ControlDescription> table {
        // The high crossover (1) is the crossover control's extra parameter.
        { 0, ControlDescription ("", doubleSlider, { 1 }, {}, noSeparators,
                                 { lowBandColour(), UIColours::blue, highBandColour() }) },
        { 2, describe ("LOW", slider) },
        { 3, describe ("MID", slider) },
        { 4, describe ("HIGH", slider) },
        { 5, describe ("OUTPUT BUS", radio, buses) },
        { 6, describe ("OUTPUT BUS", radio, buses) },
        { 7, describe ("OUTPUT BUS", radio, buses) },
        { 8, describe ("", onOff, mute) },
        { 9, describe ("", onOff, mute) },
        { 10, describe ("", onOff, mute) },
    };

    // The two LFOs, from their sync modes at 11 and 20.
    for (const int first : { 11, 20 })
    {
        table[first] = describe ("SYNC", radio, sync);
        table[first + 1] = describe ("RATE", knob);
        // Only the beat-division RATE at +2 gets labels; the free RATE at +1 has none.
        table[first + 2] = describe ("RATE", knob, beatDivisions());
        table[first + 3] = describe ("OFFSET", knob);
        table[first + 4] = describe ("STEREO", knob);
        table[first + 5] = describe ("AMOUNT", slider);
        // The editor lists the parameter's choices.
        table[first + 6] = describe ("TARGET", dropdownList);
        // One radio button per shape name, six in all.
        table[first + 7] = describe ("SHAPE", radio, shapes);
        table[first + 8] = describe ("", peakMeter);
    }
    return table;
}
