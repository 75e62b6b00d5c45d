/*
 * Holds a parameter's ends and ID, and converts between note numbers and hertz, so frequency
 * controls place values on a scale linear in notes.
 */
#include "toolkit/controls/ParameterRange.h"

#include "engine/parameters/Parameter.h"
#include "engine/parameters/ValueMappers.h"
#include "toolkit/controls/ParameterWrites.h"

#include <algorithm>
#include <cmath>
#include <utility>

ParameterRange::ParameterRange (float minimum, float maximum, std::string id)
    : min (minimum), max (maximum), parameterID (std::move (id))
{
}

ParameterRange::ParameterRange (const Parameter& parameter)
    : ParameterRange (parameter.min, parameter.max, parameter.name)
{
}

float noteToFrequency (float note)
{
    // From -1500 down the result is exactly 0 Hz.
    if (note <= -1500.0f)
        return 0.0f;

    // Beyond 1499 the exponential leaves the float range.
    const float n = std::min (note, 1499.0f);
    return noteConstants::noteZeroHz * std::exp (noteConstants::noteToExponent * n);
}

void positionFromFrequency (float frequency, float* position, const ParameterRange& range)
{
    // Both ends become notes, so a frequency whose note lies midway between theirs gives 0.5.
    const float low = frequencyToNote (range.min);
    const float high = frequencyToNote (range.max);
    *position = (frequencyToNote (frequency) - low) / (high - low);
}

void setFrequencyFromPosition (float position, juce::RangedAudioParameter* parameter, const ParameterRange& range)
{
    const float low = frequencyToNote (range.min);
    const float high = frequencyToNote (range.max);
    // The inverse of positionFromFrequency: position 0 gives the minimum's note and 1 the
    // maximum's, and that note is turned back into hertz before the write.
    assignParameterValue (parameter, noteToFrequency ((high - low) * position + low));
}
