#pragma once

#include <JuceHeader.h>

// A MIDI note number as a note name with its octave, middle C being "C4": "A4" for 69, "C-1" for
// 0, "B-2" for -13. Any int has a name.
juce::String getNoteName (int note);
