#pragma once

#include "engine/parameters/Parameter.h"
#include "engine/parameters/ParameterBufferList.h"

#include <string>
#include <vector>

// The engine's register of parameters: owns them, finds them by dense id and keeps the host
// parameters in creation order (the order of the host layout).
class ParameterList
{
public:
    ParameterList() = default;
    virtual ~ParameterList();

    ParameterList (const ParameterList&) = delete;
    ParameterList& operator= (const ParameterList&) = delete;

    virtual std::vector<int> getParameterGroup() const = 0;
    virtual std::vector<int> getNonRandomizedParameterIds() const { return {}; }
    virtual bool isEnabled() const { return true; }

    // The id must lie below the size of parametersById and be unused.
    void addParameter (int id, std::string name, ParameterDescriptor descriptor, float defaultValue);
    // A display-only value for which the kernel keeps numDisplayValues floats.
    void addDisplayParameter (int id, std::string name, int numDisplayValues = ParameterUI::defaultDisplayValueCount);

    // The Parameter at an id, or null (no such id, or a display-only value).
    Parameter* getParameter (int id) const noexcept;

    // Creates a buffer-list entry for every id, so publishing never allocates.
    void createBufferEntries (ParameterBufferList& list) const;

    // Audio thread, once per host block: takes the targets posted since the last block, renders
    // every ramp over numSamples (at most 4096) and publishes the buffers by id.
    void renderBuffers (size_t numSamples, ParameterBufferList& list);

    std::vector<ParameterBase*> parametersById; // owning; null where an id has no parameter
    std::vector<Parameter*> parameters;         // not owning; creation order, no display-only values

private:
    // What renderBuffers touches, gathered so that a block walks one array instead of chasing
    // each parameter's pointers.
    struct RampedParameter
    {
        ParameterValue* value;
        ParameterRamp* ramp;
        int id;
    };

    std::vector<Parameter*> parameterLookup;     // not owning; Parameter by id without a cast
    std::vector<RampedParameter> rampedParameters; // creation order
    bool canAdd (int id) const noexcept;
};
