#pragma once

#include <JuceHeader.h>

#include <array>
#include <string>
#include <vector>

// The small drawings a knob in icon mode shows in its centre instead of its value text. The
// knob's look-and-feel caches the path and strokes it; these only build it.
namespace KnobIcons
{
// The basic shapes a waveform icon morphs between.
enum class WaveformIconShape : int
{
    cos = 0,
    sin = 1,
    tri = 2,
    saw = 3,
    sqr = 4
};

// What an icon name asks for.
struct ParsedIconName
{
    enum class Kind
    {
        none,      // not an icon name: nothing is drawn
        shape,     // "shape": a bell that turns into a square pulse
        warmth,    // "warmth": a saturation curve
        waveform   // "waveform...": a morph between shapes
    };

    Kind kind = Kind::none;
    std::vector<WaveformIconShape> shapes;  // waveform: in order (sin, tri, saw, sqr without any)
    bool showDuty = false;                  // waveform: the last stage narrows the square
};

// Reads an icon name: exactly "shape", exactly "warmth", or any text that starts with
// "waveform", then "|"-separated tokens ("cos", "sin", "tri", "saw", "sqr", "duty"; double quotes
// protect a token; other tokens are ignored). Without shape tokens the shapes are sin, tri, saw
// and sqr.
ParsedIconName parseIconName (const std::string& name);

// "shape" for a value v of 0..100, in the knob's area (x, y, width, height). NaN draws as 0, as
// in the other two.
juce::Path createShapeIcon (float v, int x, int y, int width, int height);

// "warmth" for a value v of 0..100, in the knob's area.
juce::Path createWarmthIcon (float v, int x, int y, int width, int height);

// The waveform for a value v of 0..1, in a frame from 0.34 to 0.66 of the width around the
// middle of the height. A single shape is drawn as it is (weight 1); the points are finite for
// every value, NaN included (drawn as 0).
juce::Path createWaveformIcon (float v, int width, int height, const std::vector<WaveformIconShape>& shapes,
                               bool showDuty);

// The morph weights by shape code (index 0 cos ... 4 sqr) at position f of 0..1: a tent of
// width 1 around each listed shape's place; a code listed twice takes the later weight.
std::array<float, 5> waveformWeights (float f, const std::vector<WaveformIconShape>& shapes);
} // namespace KnobIcons
