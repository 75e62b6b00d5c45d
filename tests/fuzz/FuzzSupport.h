#pragma once

#include "engine/kernel/EQ3DSPKernel.h"
#include "engine/parameters/Parameter.h"
#include "engine/parameters/ParameterList.h"
#include "product/QuillaroProcessor.h"

#include <JuceHeader.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzzsupport
{
// A finding: print what broke and abort, so libFuzzer keeps the input that caused it.
[[noreturn]] inline void fail (const char* what, const juce::String& detail = {})
{
    std::fprintf (stderr, "FUZZ CHECK FAILED: %s %s\n", what, detail.toRawUTF8());
    std::abort();
}

// One processor for the whole run, built as a host would build it, in a home folder of its own
// so the run never reads or writes the user's presets and settings.
inline QuillaroProcessor& processor()
{
    static QuillaroProcessor* instance = []
    {
        char pattern[] = "/tmp/quillaro-fuzz-XXXXXX";
        if (const char* home = mkdtemp (pattern))
            setenv ("HOME", home, 1);

        // Never shut down: at exit the framework's own statics are already gone.
        static auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
        juce::ignoreUnused (juceInitialiser);
        auto* p = new QuillaroProcessor();
        p->setRateAndBufferSizeDetails (48000.0, 64);
        p->prepareToPlay (48000.0, 64);
        return p;
    }();

    return *instance;
}

// Every host parameter lies in 0..1 and the engine, run for one short block, puts out finite
// samples and finite parameter values.
inline void checkProcessor (QuillaroProcessor& p)
{
    for (auto* parameter : p.getParameters())
    {
        const float value = parameter->getValue();
        if (! (value >= 0.0f && value <= 1.0f))
            fail ("host parameter outside 0..1:", parameter->getName (100) + " = " + juce::String (value));
    }

    static juce::AudioBuffer<float> buffer (6, 64);
    juce::MidiBuffer midi;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, c < 2 ? std::sin (0.05f * static_cast<float> (i + c)) : 0.0f);

    p.processBlock (buffer, midi);

    // Discrete values as the kernel stores them; continuous ones as this block's ramp.
    const auto& kernel = static_cast<const EQ3DSPKernel&> (*p.kernel);
    for (auto* parameter : kernel.parameterList->parameters)
    {
        if (parameter->isDiscrete())
        {
            if (! std::isfinite (parameter->value->value.load()))
                fail ("engine value not finite:", juce::String (parameter->name));
            continue;
        }

        const float* ramp = kernel.getParameterBuffer (parameter->id);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (ramp[i]))
                fail ("engine ramp not finite:", juce::String (parameter->name));
    }

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                fail ("output not finite on channel", juce::String (c));
}
} // namespace fuzzsupport
