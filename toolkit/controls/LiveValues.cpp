/*
 * Finds the processor behind a parameter state and reads, by parameter id, the display arrays its
 * kernel publishes; each failed check gives an empty LiveValues, not an error.
 */
#include "toolkit/controls/LiveValues.h"

#include "engine/parameters/Parameter.h"
#include "engine/processor/PluginProcessor.h"

PluginProcessor* getPluginProcessor (juce::AudioProcessorValueTreeState& state)
{
    return dynamic_cast<PluginProcessor*> (&state.processor);
}

LiveValues findLiveValues (const PluginProcessor* processor, int parameterId)
{
    const DSPKernel* kernel = processor != nullptr ? processor->kernel : nullptr;
    // A null processor or kernel, a negative id, or arrays not yet published all give the empty
    // result before any array is indexed.
    if (kernel == nullptr || parameterId < 0 || ! kernel->displayArraysPublished.load (std::memory_order_acquire))
        return {};

    const auto id = static_cast<size_t> (parameterId);
    LiveValues live;

    if (id < kernel->displayFlags.size())
        live.flag = kernel->displayFlags[id];

    // Values count only with both a pointer and a positive count; otherwise the flag alone may be
    // filled.
    if (id < kernel->displayValues.size() && id < kernel->displayValueCounts.size()
        && kernel->displayValues[id] != nullptr && kernel->displayValueCounts[id] > 0)
    {
        live.values = kernel->displayValues[id];
        live.count = kernel->displayValueCounts[id];
    }

    return live;
}

LiveValues findLiveValues (juce::AudioProcessorValueTreeState& state, const ParameterBase* parameter)
{
    if (parameter == nullptr)
        return {};

    return findLiveValues (getPluginProcessor (state), parameter->id);
}
