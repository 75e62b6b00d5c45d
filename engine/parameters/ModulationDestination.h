#pragma once

#include <string>
#include <vector>

// One target an LFO can modulate.
struct ModulationDestination
{
    std::string name;          // as stored in preset files
    float depth = 0.0f;        // how far a full-scale LFO moves the destination
    bool logDomain = false;    // a frequency in Hz, modulated in note numbers
    float* buffer = nullptr;   // the kernel's work buffer for it; not owned, null in the shared lists
};

// Appends a destination outside the log domain.
void addModulationDestination (std::vector<ModulationDestination>& list, const std::string& name, float depth);

// "None", the two crossovers and the three band gains.
std::vector<ModulationDestination> makeLfoBDestinations();

// The same six, then LFO B's free rate (log domain) and amount.
std::vector<ModulationDestination> makeLfoADestinations();

// Process-wide choice lists of the two destination parameters. Built before anything else can
// ask for them (first use, or module load at the latest) and alive until the module unloads.
const std::vector<ModulationDestination>& lfoADestinations();
const std::vector<ModulationDestination>& lfoBDestinations();
