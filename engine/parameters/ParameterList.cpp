/*
 * Implements the parameter register. addParameter records each new Parameter in the owning id
 * table, the creation-order list, the cast-free lookup and, when it has a ramp, the compact ramp
 * list that renderBuffers walks each block. createBufferEntries must run before audio so that
 * publishing finds every entry.
 */
#include "engine/parameters/ParameterList.h"

#include <juce_core/juce_core.h>

#include <algorithm>

ParameterList::~ParameterList()
{
    // Deletes display-only values too; the other vectors only borrow.
    for (auto* p : parametersById)
        delete p;
}

bool ParameterList::canAdd (int id) const noexcept
{
    return id >= 0 && static_cast<size_t> (id) < parametersById.size() && parametersById[static_cast<size_t> (id)] == nullptr;
}

void ParameterList::addParameter (int id, std::string name, ParameterDescriptor descriptor, float defaultValue)
{
    // Out-of-range or reused ids trip a debug assertion and are otherwise ignored.
    if (! canAdd (id))
    {
        jassertfalse;
        return;
    }

    auto* parameter = new Parameter (id, std::move (name), std::move (descriptor), defaultValue);
    parametersById[static_cast<size_t> (id)] = parameter;
    parameters.push_back (parameter);

    // The lookup grows lazily to the id table's size, leaving null for display-only ids.
    if (parameterLookup.size() < parametersById.size())
        parameterLookup.resize (parametersById.size(), nullptr);
    parameterLookup[static_cast<size_t> (id)] = parameter;

    if (auto* ramp = parameter->value->ramp.get())
        rampedParameters.push_back ({ parameter->value.get(), ramp, id });
}

void ParameterList::addDisplayParameter (int id, std::string name, int numDisplayValues)
{
    if (! canAdd (id))
    {
        jassertfalse;
        return;
    }

    parametersById[static_cast<size_t> (id)] = new ParameterUI (id, std::move (name), numDisplayValues);
}

Parameter* ParameterList::getParameter (int id) const noexcept
{
    if (id < 0 || static_cast<size_t> (id) >= parameterLookup.size())
        return nullptr;

    return parameterLookup[static_cast<size_t> (id)];
}

void ParameterList::createBufferEntries (ParameterBufferList& list) const
{
    list.ensureEntries (static_cast<int> (parametersById.size()));
}

void ParameterList::renderBuffers (size_t numSamples, ParameterBufferList& list)
{
    jassert (numSamples <= ParameterRamp::bufferLength);
    numSamples = std::min (numSamples, ParameterRamp::bufferLength);

    for (const auto& parameter : rampedParameters)
    {
        // A zero-sample block renders nothing but still republishes the buffers.
        if (numSamples > 0)
        {
            if (parameter.value->hasPendingTarget())
                parameter.value->applyPendingTarget();
            // A ramp already holding a constant buffer of this length is left as is.
            if (! parameter.ramp->holdsStill (numSamples))
                parameter.ramp->render (numSamples);
        }

        if (! list.hasEntry (parameter.id))
        {
            jassertfalse; // entries belong in place before audio starts (createBufferEntries)
            list.ensureEntry (parameter.id);
        }

        // Publishes the ramp's own buffer, which stays owned by the ramp.
        list.entries[static_cast<size_t> (parameter.id)]->buffer = parameter.ramp->buffer.get();
    }
}
