#pragma once

#include "product/QuillaroProcessor.h"

#include <JuceHeader.h>

#include <cmath>
#include <memory>

namespace testsupport
{
// A deterministic stereo test signal: two sines and a little noise-like content.
inline void fillTestSignal (juce::AudioBuffer<float>& buffer, int numInputChannels, int startSample = 0)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* data = buffer.getWritePointer (c);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            if (c >= numInputChannels)
            {
                data[i] = 0.0f;
                continue;
            }
            const double t = static_cast<double> (startSample + i);
            data[i] = static_cast<float> (0.4 * std::sin (t * 0.013 * (c + 1)) + 0.3 * std::sin (t * 0.31)
                                          + 0.1 * std::sin (t * 1.7 + c));
        }
    }
}

inline juce::RangedAudioParameter* parameter (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (ranged->getParameterID() == id)
                return ranged;
    return nullptr;
}

// Sets a parameter in its own units, as a host or a control would.
inline void setValue (juce::AudioProcessor& processor, const juce::String& id, float value)
{
    auto* p = parameter (processor, id);
    jassert (p != nullptr);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// Total channel count of the host buffer: the larger of all inputs and all outputs.
inline int hostBufferChannels (juce::AudioProcessor& processor)
{
    return std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
}

inline bool isFiniteAndNormal (float x)
{
    return std::isfinite (x) && (x == 0.0f || std::fpclassify (x) != FP_SUBNORMAL);
}
} // namespace testsupport
