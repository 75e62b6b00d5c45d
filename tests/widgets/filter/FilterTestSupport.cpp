/*
 * Builds the wide-range test processor: its engine parameters and its value-tree state share the
 * IDs, ranges and defaults, so a value written with set reaches the same parameter the controls
 * are built from.
 */
#include "widgets/filter/FilterTestSupport.h"

namespace filtertest
{
namespace
{
// Ranges and defaults here must match the two Parameter objects made in the constructor.
juce::AudioProcessorValueTreeState::ParameterLayout wideLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("WideFrequency", 1), "Wide frequency",
                                                             juce::NormalisableRange<float> (1.0f, 30000.0f), 1000.0f));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("WideResonance", 1), "Wide resonance",
                                                             juce::NormalisableRange<float> (-36.0f, 36.0f), 0.0f));
    return layout;
}

ParameterDescriptor range (float min, float max, ParameterUnit unit)
{
    ParameterDescriptor d;
    d.min = min;
    d.max = max;
    d.unit = unit;
    return d;
}
} // namespace

WideRangeProcessor::WideRangeProcessor()
    : frequency (std::make_unique<Parameter> (0, "WideFrequency", range (1.0f, 30000.0f, ParameterUnit::hertz), 1000.0f)),
      resonance (std::make_unique<Parameter> (1, "WideResonance", range (-36.0f, 36.0f, ParameterUnit::decibels), 0.0f)),
      state (*this, nullptr, "Parameters", wideLayout())
{
}

WideRangeProcessor::~WideRangeProcessor() = default;

void WideRangeProcessor::set (const char* id, float value)
{
    // The id must be "WideFrequency" or "WideResonance".
    auto* p = state.getParameter (id);
    // The host takes a 0..1 position; with the linear range 1..30000, for example, 1000 Hz becomes
    // 999 / 29999, about 0.0333.
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}
} // namespace filtertest
