/*
 * Checks how EQ3ParameterList builds its parameters, and how the shared modulation-destination
 * lists and the standard descriptor table are laid out. Each expectation sits in a plain table and
 * is compared field by field against the live objects. A change to any parameter's id, range,
 * unit, flags, mappers or default therefore shows up as a named failure. The list is reached two
 * ways: by id through parametersById, which also holds the display-only meters, and by creation
 * order through parameters, which skips them.
 */
#include <gtest/gtest.h>

#include "engine/parameters/EQ3ParameterList.h"
#include "engine/parameters/ModulationDestination.h"
#include "engine/parameters/ValueMappers.h"

namespace
{
using U = ParameterUnit;
using F = ParameterFlags;

// Destination parameters carry both flags; because discrete is one of them, the ramp check below
// expects these parameters to have no ramp.
constexpr auto discreteChoices = F::discrete | F::hasChoices;

// One row per parameter. from, to and text are compared as function pointers, so a row must name
// the exact mapper the list installs, or nullptr for none.
struct Expected
{
    int id;
    const char* name;
    float min, max;
    U unit;
    F flags;
    float scale;
    float defaultValue;
    RangeMapper from;
    RangeMapper to;
    TextFunction text;
};

// In creation order, meters included.
const Expected expectedParameters[] = {
    { 0, "EQLowFrequency", 50, 18000, U::hertz, F::none, 1, 250, frequencyFromNormalised, frequencyToNormalised, nullptr },
    { 1, "EQHighFrequency", 50, 18000, U::hertz, F::none, 1, 2500, frequencyFromNormalised, frequencyToNormalised, nullptr },
    { 2, "EQGainLow", -60, 24, U::decibels, F::none, 1, 0, gainFromNormalised, gainToNormalised, nullptr },
    { 3, "EQGainMid", -60, 24, U::decibels, F::none, 1, 0, gainFromNormalised, gainToNormalised, nullptr },
    { 4, "EQGainHigh", -60, 24, U::decibels, F::none, 1, 0, gainFromNormalised, gainToNormalised, nullptr },
    { 5, "EQOutputLow", 0, 2, U::integer, F::discrete, 1, 0, nullptr, nullptr, nullptr },
    { 6, "EQOutputMid", 0, 2, U::integer, F::discrete, 1, 0, nullptr, nullptr, nullptr },
    { 7, "EQOutputHigh", 0, 2, U::integer, F::discrete, 1, 0, nullptr, nullptr, nullptr },
    { 8, "EQMuteLow", 0, 1, U::onOff, F::none, 1, 0, nullptr, nullptr, nullptr },
    { 9, "EQMuteMid", 0, 1, U::onOff, F::none, 1, 0, nullptr, nullptr, nullptr },
    { 10, "EQMuteHigh", 0, 1, U::onOff, F::none, 1, 0, nullptr, nullptr, nullptr },
    { 16, "LFOAAmount", 0, 100, U::percent, F::none, 1, 0, nullptr, nullptr, nullptr },
    { 17, "LFOADestination", 0, 7, U::integer, discreteChoices, 1, 0, nullptr, nullptr, nullptr },
    { 12, "LFOAFreeRate", 0.025f, 10, U::rate, F::rateInHertz, 1, 1, rateFromNormalised, rateToNormalised, nullptr },
    { 13, "LFOASyncRate", 0, 17, U::integer, F::discrete, 1, 4, nullptr, nullptr, syncRateToText },
    { 11, "LFOASyncMode", 0, 1, U::integer, F::discrete, 1, 0, nullptr, nullptr, nullptr },
    { 14, "LFOAOffset", 0, 100, U::percent, F::none, 1, 0, nullptr, nullptr, nullptr },
    { 15, "LFOAPhase", -180, 180, U::degrees, F::none, 0.0027777778f, 0, nullptr, nullptr, nullptr },
    { 18, "LFOAType", 0, 5, U::integer, F::discrete, 1, 0, nullptr, nullptr, nullptr },
    { 19, "LFOAMeter", 0, 0, U::plain, F::none, 0, 0, nullptr, nullptr, nullptr },
    { 25, "LFOBAmount", 0, 100, U::percent, F::none, 1, 0, nullptr, nullptr, nullptr },
    { 26, "LFOBDestination", 0, 5, U::integer, discreteChoices, 1, 0, nullptr, nullptr, nullptr },
    { 21, "LFOBFreeRate", 0.025f, 10, U::rate, F::rateInHertz, 1, 1, rateFromNormalised, rateToNormalised, nullptr },
    { 22, "LFOBSyncRate", 0, 17, U::integer, F::discrete, 1, 4, nullptr, nullptr, syncRateToText },
    { 20, "LFOBSyncMode", 0, 1, U::integer, F::discrete, 1, 0, nullptr, nullptr, nullptr },
    { 23, "LFOBOffset", 0, 100, U::percent, F::none, 1, 0, nullptr, nullptr, nullptr },
    { 24, "LFOBPhase", -180, 180, U::degrees, F::none, 0.0027777778f, 0, nullptr, nullptr, nullptr },
    { 27, "LFOBType", 0, 5, U::integer, F::discrete, 1, 0, nullptr, nullptr, nullptr },
    { 28, "LFOBMeter", 0, 0, U::plain, F::none, 0, 0, nullptr, nullptr, nullptr },
};

// The two LFO meters live in parametersById but not in parameters, so the walk below must not
// advance its position for them.
bool isMeter (int id) { return id == 19 || id == 28; }
} // namespace

TEST (EQ3ParameterList, HoldsTwentyNineParametersInCreationOrder)
{
    const EQ3ParameterList list;
    // 29 slots cover ids 0 to 28, one per row of the table; 27 leaves out the two meters.
    ASSERT_EQ (list.parametersById.size(), 29u);
    ASSERT_EQ (list.parameters.size(), 27u);

    // position walks list.parameters in step with the table and moves only on non-meter rows. This
    // checks creation order while ids are looked up out of order, as in 16, 17, 12, 13, 11 for LFO
    // A.
    size_t position = 0;
    for (const auto& e : expectedParameters)
    {
        // Every table id is below 29, so this index stays inside the 29 slots asserted above.
        auto* base = list.parametersById[static_cast<size_t> (e.id)];
        ASSERT_NE (base, nullptr) << e.name;
        EXPECT_EQ (base->id, e.id);
        EXPECT_EQ (base->name, e.name);

        if (isMeter (e.id))
        {
            // Meters are ParameterUI objects with 2 display values, and getParameter returns
            // nullptr for them, so asking for a Parameter by a meter id yields nothing.
            EXPECT_NE (dynamic_cast<ParameterUI*> (base), nullptr) << e.name;
            EXPECT_EQ (base->numDisplayValues, 2);
            EXPECT_EQ (list.getParameter (e.id), nullptr);
            continue;
        }

        // Guards the index before it is read, so a list with fewer than 27 parameters fails here
        // instead of reading past the vector.
        ASSERT_LT (position, list.parameters.size());
        const auto* p = list.parameters[position++];
        // The same pointer at the same position proves the parameter was created at this point in
        // the order, not merely that one with this id exists.
        EXPECT_EQ (p, base) << e.name << " out of creation order";
        EXPECT_EQ (p->numDisplayValues, 0);
        EXPECT_EQ (p->min, e.min) << e.name;
        EXPECT_EQ (p->max, e.max) << e.name;
        EXPECT_EQ (p->unit, e.unit) << e.name;
        EXPECT_EQ (p->flags, e.flags) << e.name;
        EXPECT_EQ (p->scale, e.scale) << e.name;
        EXPECT_EQ (p->defaultValue, e.defaultValue) << e.name;
        EXPECT_EQ (p->fromNormalised, e.from) << e.name;
        EXPECT_EQ (p->toNormalised, e.to) << e.name;
        EXPECT_EQ (p->textFunction, e.text) << e.name;
        EXPECT_TRUE (p->valueList.empty());

        // Discrete parameters have no ramp; the band mutes are continuous and ramp.
        EXPECT_EQ (p->value->ramp == nullptr, hasFlag (e.flags, F::discrete)) << e.name;
    }
    // After the walk, all 27 non-meter rows must have been matched, one per entry in parameters.
    EXPECT_EQ (position, 27u);
}

TEST (EQ3ParameterList, DestinationParametersChooseFromTheSharedLists)
{
    const EQ3ParameterList list;
    // Compares addresses: each destination parameter points at the list its function returns, so
    // repeated calls must hand back the same object.
    EXPECT_EQ (list.getParameter (17)->choices, &lfoADestinations());
    EXPECT_EQ (list.getParameter (26)->choices, &lfoBDestinations());
    // Every other parameter must leave choices null, including the discrete integer ones such as
    // the buses and the LFO types.
    for (const auto* p : list.parameters)
    {
        if (p->id != 17 && p->id != 26)
        {
            EXPECT_EQ (p->choices, nullptr) << p->name;
        }
    }

    // The sync-rate parameter formats through syncRateToText, so its default 4 reads "2/1" and 10
    // reads "1/4".
    EXPECT_EQ (list.getParameter (13)->getText (4.0f), "2/1");
    EXPECT_EQ (list.getParameter (13)->getText (10.0f), "1/4");
}

TEST (EQ3ParameterList, ExcludesBusesAndMutesFromRandomisation)
{
    const EQ3ParameterList list;
    // The three output buses (ids 5 to 7) and three band mutes (ids 8 to 10) are kept out of
    // randomisation; the group holds the three band gains.
    EXPECT_EQ (list.getNonRandomizedParameterIds(), (std::vector<int> { 5, 6, 7, 8, 9, 10 }));
    EXPECT_EQ (list.getParameterGroup(), (std::vector<int> { 2, 3, 4 }));
    EXPECT_TRUE (list.isEnabled());
}

TEST (ModulationDestinations, ListsHoldTheirNamesDepthsAndDomains)
{
    struct Entry
    {
        const char* name;
        float depth;
        bool logDomain;
    };
    // These are LFO A's eight destinations in order. The B list is checked against only the first
    // six, so it shares their names, depths and domains and lacks the last two.
    const Entry expectedA[] = {
        { "None", 0.0f, false }, { "HighFreq", 0.3f, false }, { "LowFreq", 0.3f, false },
        { "HighGain", 0.2f, false }, { "MidGain", 0.2f, false }, { "LowGain", 0.2f, false },
        { "Lfo2FreeRate", 0.4f, true }, { "Lfo2Amount", 0.5f, false },
    };

    // The same checks run on the shared lists and on fresh ones from the make functions. Both
    // paths must build identical entries with no buffer attached yet.
    const auto check = [&] (const std::vector<ModulationDestination>& list, size_t count)
    {
        ASSERT_EQ (list.size(), count);
        for (size_t i = 0; i < count; ++i)
        {
            EXPECT_EQ (list[i].name, expectedA[i].name) << i;
            EXPECT_EQ (list[i].depth, expectedA[i].depth) << i;
            EXPECT_EQ (list[i].logDomain, expectedA[i].logDomain) << i;
            EXPECT_EQ (list[i].buffer, nullptr) << i;
        }
    };

    check (lfoADestinations(), 8);
    check (lfoBDestinations(), 6);
    check (makeLfoADestinations(), 8);
    check (makeLfoBDestinations(), 6);

    std::vector<ModulationDestination> list;
    // When no domain argument is given, the added entry is in the linear domain.
    addModulationDestination (list, "Extra", 0.7f);
    ASSERT_EQ (list.size(), 1u);
    EXPECT_EQ (list[0].name, "Extra");
    EXPECT_EQ (list[0].depth, 0.7f);
    EXPECT_FALSE (list[0].logDomain);
}

TEST (StandardDescriptors, TableMatchesItsTwentyThreeEntries)
{
    const auto flag128 = static_cast<F> (128);
    const struct
    {
        float min, max;
        U unit;
        F flags;
        float scale;
        RangeMapper from, to;
    } expected[] = {
        { 0, 1, U::onOff, F::none, 1, nullptr, nullptr },
        { 0, 1, U::onOff, F::discrete, 1, nullptr, nullptr },
        { 0, 1, U::plain, F::none, 1, nullptr, nullptr },
        { 0, 1, U::plain, F::discrete, 1, nullptr, nullptr },
        { -1, 1, U::plain, F::none, 1, nullptr, nullptr },
        { -1, 1, U::plain, F::discrete, 1, nullptr, nullptr },
        { 0, 100, U::percent, F::none, 1, nullptr, nullptr },
        { 0, 100, U::percent, F::discrete, 1, nullptr, nullptr },
        { -100, 100, U::percent, F::none, 1, nullptr, nullptr },
        { 0, 100, U::percent, F::none, 0.01f, nullptr, nullptr },
        { -100, 100, U::percent, F::none, 0.01f, nullptr, nullptr },
        { -100, 100, U::percent, F::discrete, 1, nullptr, nullptr },
        { -0.5f, 0.5f, U::plain, F::none, 1, nullptr, nullptr },
        { -2, 2, U::integer, F::none, 1, nullptr, nullptr },
        { -12, 12, U::integer, F::none, 1, nullptr, nullptr },
        { -50, 50, U::percent, F::none, 1, nullptr, nullptr },
        { 0.01f, 0.99f, U::plain, F::none, 1, nullptr, nullptr },
        { -180, 180, U::degrees, F::none, 1, nullptr, nullptr },
        { 20, 20000, U::hertz, F::linearFrequencyRamp, 1, rateFromNormalised, rateToNormalised },
        { -24, 24, U::decibels, flag128, 1, nullptr, nullptr },
        { 0.0625f, 40, U::rate, F::none, 1, rateFromNormalised, rateToNormalised },
        { 20, 20000, U::hertz, flag128, 1, frequencyFromNormalised, frequencyToNormalised },
        { 0, 16000, U::milliseconds, F::none, 1, rateFromNormalised, rateToNormalised },
    };

    const ParameterDescriptors d;
    // Asserted first, so a length mismatch stops the test before the loop indexes expected past
    // its 23 rows.
    ASSERT_EQ (std::size (expected), ParameterDescriptors::numStandard);
    // No standard entry has a text function, choices or a value list; only range, unit, flags,
    // scale and mappers differ from row to row.
    for (size_t i = 0; i < ParameterDescriptors::numStandard; ++i)
    {
        EXPECT_EQ (d[i].min, expected[i].min) << i;
        EXPECT_EQ (d[i].max, expected[i].max) << i;
        EXPECT_EQ (d[i].unit, expected[i].unit) << i;
        EXPECT_EQ (d[i].flags, expected[i].flags) << i;
        EXPECT_EQ (d[i].scale, expected[i].scale) << i;
        EXPECT_EQ (d[i].fromNormalised, expected[i].from) << i;
        EXPECT_EQ (d[i].toNormalised, expected[i].to) << i;
        EXPECT_EQ (d[i].textFunction, nullptr) << i;
        EXPECT_EQ (d[i].choices, nullptr) << i;
        EXPECT_TRUE (d[i].valueList.empty()) << i;
    }
}
