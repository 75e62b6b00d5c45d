#pragma once

#include <JuceHeader.h>

#include <atomic>
#include <cstdint>

class ParameterBase;
class PluginProcessor;

// The values the engine publishes for one parameter while it plays (the LFO meters' levels, a
// modulated position): written on the audio thread, read by the controls on the editor's timer.
struct LiveValues
{
    const std::atomic<float>* values = nullptr;  // count values; null when the kernel keeps none
    int count = 0;
    const std::atomic<uint8_t>* flag = nullptr;  // non-zero while the kernel marks the parameter as modulated
};

// The processor behind a parameter state, or null when it is not one of ours.
PluginProcessor* getPluginProcessor (juce::AudioProcessorValueTreeState& state);

// The live values of the parameter with this id. Empty (null pointers, count 0) without a
// processor, for an id the kernel does not know, before the kernel's first prepare has published
// its arrays (a host may open the editor earlier), and for a parameter without display values
// (then flag alone may be set). The arrays never move once published; callers may keep the
// pointers, or look again on every tick.
LiveValues findLiveValues (const PluginProcessor* processor, int parameterId);
LiveValues findLiveValues (juce::AudioProcessorValueTreeState& state, const ParameterBase* parameter);
