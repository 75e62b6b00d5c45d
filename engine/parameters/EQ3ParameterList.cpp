/*
 * Defines the three-band equaliser's parameters. The descriptor set adds ranges and mappers of its
 * own to the standard table, and the list constructor registers every id from 0 to 28 against
 * those descriptors. The eleven band parameters come first, then each LFO's eight host parameters
 * and its meter. Within an LFO the creation order (amount, destination, rates, mode, offset,
 * phase, shape) differs from the id order, and the host layout follows creation, not id. The two
 * override methods return fixed id sets.
 */
#include "engine/parameters/EQ3ParameterList.h"

#include "engine/parameters/ModulationDestination.h"
#include "engine/parameters/ValueMappers.h"

namespace
{
// Only range, unit and flags are set; every other descriptor field keeps its default.
ParameterDescriptor make (float min, float max, ParameterUnit unit, ParameterFlags flags = ParameterFlags::none)
{
    ParameterDescriptor d;
    d.min = min;
    d.max = max;
    d.unit = unit;
    d.flags = flags;
    return d;
}

ParameterDescriptor makeDestination (const std::vector<ModulationDestination>& list)
{
    // The maximum follows the size of the shared list at the moment the record is built.
    auto d = make (0.0f, static_cast<float> (list.size()) - 1.0f, ParameterUnit::integer,
                   ParameterFlags::discrete | ParameterFlags::hasChoices);
    // Points into a function-local static list, so the pointer stays valid until the module
    // unloads; LFO A's eight entries give a maximum of 7, LFO B's six a maximum of 5.
    d.choices = &list;
    return d;
}
} // namespace

EQ3ParameterDescriptors::EQ3ParameterDescriptors()
{
    using U = ParameterUnit;
    using F = ParameterFlags;

    bandGain = make (-60.0f, 24.0f, U::decibels);
    bandGain.fromNormalised = gainFromNormalised;
    bandGain.toNormalised = gainToNormalised;

    crossoverFrequency = make (50.0f, 18000.0f, U::hertz);
    crossoverFrequency.fromNormalised = frequencyFromNormalised;
    crossoverFrequency.toNormalised = frequencyToNormalised;

    lfoADestination = makeDestination (lfoADestinations());
    lfoBDestination = makeDestination (lfoBDestinations());

    syncMode = make (0.0f, 1.0f, U::integer, F::discrete);

    freeRate = make (0.025f, 10.0f, U::rate, F::rateInHertz);
    freeRate.fromNormalised = rateFromNormalised;
    freeRate.toNormalised = rateToNormalised;

    syncRate = make (0.0f, 17.0f, U::integer, F::discrete);
    syncRate.textFunction = syncRateToText;

    stereoPhase = make (-180.0f, 180.0f, U::degrees);
    // The factor is 1/360: 90 multiplied by it gives 0.25.
    stereoPhase.scale = 0.0027777778f; // degrees to cycles

    offset = make (0.0f, 100.0f, U::percent);
    shape = make (0.0f, 5.0f, U::integer, F::discrete);
    outputBus = make (0.0f, 2.0f, U::integer, F::discrete);
}

EQ3ParameterList::EQ3ParameterList()
{
    // Every id must lie below this size, or addParameter rejects it.
    parametersById.resize (numParameterIds, nullptr);

    const EQ3ParameterDescriptors d;
    // Taken by position from the standard table, so reordering that table changes these two
    // parameters.
    const auto& mute = d[0];   // 0..1 on/off, ramped
    const auto& amount = d[6]; // 0..100 percent

    // Creation order is the host layout's order.
    addParameter (0, "EQLowFrequency", d.crossoverFrequency, 250.0f);
    addParameter (1, "EQHighFrequency", d.crossoverFrequency, 2500.0f);
    addParameter (2, "EQGainLow", d.bandGain, 0.0f);
    addParameter (3, "EQGainMid", d.bandGain, 0.0f);
    addParameter (4, "EQGainHigh", d.bandGain, 0.0f);
    addParameter (5, "EQOutputLow", d.outputBus, 0.0f);
    addParameter (6, "EQOutputMid", d.outputBus, 0.0f);
    addParameter (7, "EQOutputHigh", d.outputBus, 0.0f);
    addParameter (8, "EQMuteLow", mute, 0.0f);
    addParameter (9, "EQMuteMid", mute, 0.0f);
    addParameter (10, "EQMuteHigh", mute, 0.0f);

    addParameter (16, "LFOAAmount", amount, 0.0f);
    addParameter (17, "LFOADestination", d.lfoADestination, 0.0f);
    addParameter (12, "LFOAFreeRate", d.freeRate, 1.0f);
    addParameter (13, "LFOASyncRate", d.syncRate, 4.0f);
    addParameter (11, "LFOASyncMode", d.syncMode, 0.0f);
    addParameter (14, "LFOAOffset", d.offset, 0.0f);
    addParameter (15, "LFOAPhase", d.stereoPhase, 0.0f);
    addParameter (18, "LFOAType", d.shape, 0.0f);
    addDisplayParameter (19, "LFOAMeter");

    addParameter (25, "LFOBAmount", amount, 0.0f);
    addParameter (26, "LFOBDestination", d.lfoBDestination, 0.0f);
    addParameter (21, "LFOBFreeRate", d.freeRate, 1.0f);
    addParameter (22, "LFOBSyncRate", d.syncRate, 4.0f);
    addParameter (20, "LFOBSyncMode", d.syncMode, 0.0f);
    addParameter (23, "LFOBOffset", d.offset, 0.0f);
    addParameter (24, "LFOBPhase", d.stereoPhase, 0.0f);
    addParameter (27, "LFOBType", d.shape, 0.0f);
    addDisplayParameter (28, "LFOBMeter");
}

// Ids 2, 3 and 4: the three band gains.
std::vector<int> EQ3ParameterList::getParameterGroup() const
{
    return { 2, 3, 4 };
}

// The three output-bus ids and the three mute ids.
std::vector<int> EQ3ParameterList::getNonRandomizedParameterIds() const
{
    return { 5, 6, 7, 8, 9, 10 };
}
