#include "widgets/firefly/NoteName.h"

namespace
{
const char* const noteNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
} // namespace

juce::String getNoteName (int note)
{
    // A remainder that stays in the table for negative notes too.
    const int pitchClass = ((note % 12) + 12) % 12;
    // The quotient truncates towards zero, so notes -11 to -1 share octave -1 with 0 to 11.
    const int octave = note / 12 - 1;
    return juce::String (noteNames[pitchClass]) + juce::String (octave);
}
