#pragma once

#include <JuceHeader.h>

#include <string>

class Parameter;

// The range and host ID of one parameter, copied when a control is built, so views that place
// values along an axis need not reach back into the parameter.
struct ParameterRange
{
    ParameterRange (float minimum, float maximum, std::string id);
    explicit ParameterRange (const Parameter& parameter);

    float min = 0.0f;
    float max = 1.0f;
    std::string parameterID;
};

// The frequency in Hz of a note number (note 69 is 440 Hz, note 0 about 8.1758 Hz): 0 at -1500
// and below, and notes above 1499 give the value at 1499 (the largest that a float holds).
float noteToFrequency (float note);

// Where a frequency lies between the range's ends, linear in note numbers: 0 at the minimum, 1 at
// the maximum. Frequencies outside the range give positions outside 0..1.
void positionFromFrequency (float frequency, float* position, const ParameterRange& range);

// Writes the frequency at a position (as positionFromFrequency places it) to the host parameter
// in Hz; the parameter's range clamps and snaps it, and an unchanged value is not written. A null
// parameter writes nothing.
void setFrequencyFromPosition (float position, juce::RangedAudioParameter* parameter, const ParameterRange& range);
