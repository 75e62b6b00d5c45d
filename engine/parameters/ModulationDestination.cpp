/*
 * Builds the two LFOs' destination lists: B has six entries, and A has eight, which are B's six
 * followed by LFO B's free rate (the only log-domain entry) and amount. The accessors keep each
 * list in a function-local static, built once on first call with initialisation that C++ makes
 * thread-safe, and every entry's buffer stays null.
 */
#include "engine/parameters/ModulationDestination.h"

void addModulationDestination (std::vector<ModulationDestination>& list, const std::string& name, float depth)
{
    list.push_back ({ name, depth, false, nullptr });
}

std::vector<ModulationDestination> makeLfoBDestinations()
{
    std::vector<ModulationDestination> list;
    addModulationDestination (list, "None", 0.0f);
    addModulationDestination (list, "HighFreq", 0.3f);
    addModulationDestination (list, "LowFreq", 0.3f);
    addModulationDestination (list, "HighGain", 0.2f);
    addModulationDestination (list, "MidGain", 0.2f);
    addModulationDestination (list, "LowGain", 0.2f);
    return list;
}

std::vector<ModulationDestination> makeLfoADestinations()
{
    // Positions 0 to 5 match LFO B's list, so a destination index names the same band target for
    // both LFOs.
    auto list = makeLfoBDestinations();
    list.push_back ({ "Lfo2FreeRate", 0.4f, true, nullptr });
    addModulationDestination (list, "Lfo2Amount", 0.5f);
    return list;
}

const std::vector<ModulationDestination>& lfoADestinations()
{
    static const std::vector<ModulationDestination> list = makeLfoADestinations();
    return list;
}

const std::vector<ModulationDestination>& lfoBDestinations()
{
    static const std::vector<ModulationDestination> list = makeLfoBDestinations();
    return list;
}

namespace
{
// Built at module load; a parameter list built from another static initialiser still gets
// complete lists because the accessors build on first use.
[[maybe_unused]] const bool destinationListsAtLoad = (lfoADestinations(), lfoBDestinations(), true);
} // namespace
