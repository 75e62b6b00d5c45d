#include "engine/parameters/ParameterRamp.h"

#include "engine/dsp/SignalPrimitives.h"
#include "engine/dsp/VectorFunctions.h"

#include <algorithm>
#include <cmath>

ParameterRamp::ParameterRamp() : buffer (new float[bufferLength]()) {}

void ParameterRamp::setTarget (float x, uint64_t rampSamples, bool roundToInt)
{
    target = x;

    if (roundToInt)
        x = std::round (x);

    if (rampSamples == 0)
    {
        target = x;
        step = 0.0f;
        constant = false;
    }
    else
    {
        // From the current value, so an interrupted ramp carries on from where it stood.
        step = (static_cast<float> (remaining) * step + endValue - x) / static_cast<float> (rampSamples);
    }

    endValue = x;
    remaining = rampSamples;
}

void ParameterRamp::render (size_t numSamples)
{
    numSamples = std::min (numSamples, bufferLength);
    float* out = buffer.get();

    if (remaining > 0)
    {
        const float start = static_cast<float> (remaining) * step + endValue;

        // Samples past the end of the ramp hold the end value: clipped to the ramp's span.
        primitives::clippedRamp (start, step, std::min (start, endValue), std::max (start, endValue), out, numSamples);

        remaining = numSamples < remaining ? remaining - numSamples : 0;
        constant = false;
    }
    else if (! holdsStill (numSamples))
    {
        primitives::fill (endValue, out, numSamples);
        constant = true;
        constantLength = numSamples;
    }
}

void ParameterRamp::jumpToEnd()
{
    step = 0.0f;
    remaining = 0;
    constant = false;
}
