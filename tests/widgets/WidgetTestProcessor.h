#pragma once

#include "engine/kernel/DSPKernel.h"
#include "engine/parameters/ParameterList.h"
#include "engine/processor/PluginProcessor.h"

#include <JuceHeader.h>

#include <atomic>
#include <string>
#include <vector>

// A small effect type for the widget tests: host parameters of every kind the engine makes and
// display-only values of several sizes, so that each widget family is built, bound and driven
// the way a design for another effect type would use it.
namespace widgettest
{
// Parameter ids; the names below are the host IDs.
enum ParameterId : int
{
    cutoffFrequency = 0,    // "CutoffFrequency": 20 .. 20000 Hz, note-scaled host positions, default 1000
    cutoffResonance,        // "CutoffResonance": -24 .. 24 dB, default 0
    lowpassOn,              // "LowpassOn": on/off, default on
    highpassFrequency,      // "HighpassFrequency": 20 .. 20000 Hz, default 100
    highpassResonance,      // "HighpassResonance": -24 .. 24 dB, default 0
    highpassOn,             // "HighpassOn": on/off, default off
    mix,                    // "MixAmount": 0 .. 1, default 0.25
    depth,                  // "DepthAmount": 0 .. 1, default 0.5
    semitones,              // "PitchSteps": integer -12 .. 12, default 0
    hold,                   // "HoldSwitch": on/off without a ramp, default off
    mode,                   // "FilterMode": integer 0 .. 2 with choices "Off", "Low", "High", default 0
    displayTwo,             // "DisplayTwo": display-only, 2 values
    displayFour,            // "DisplayFour": display-only, 4 values
    displayFive,            // "DisplayFive": display-only, 5 values
    displaySix,             // "DisplaySix": display-only, 6 values
    // Sequencers: sixteen step values and sixteen step shapes.
    stepValueFirst,                       // "StepValue0" .. "StepValue15": 0 .. 1, default 0.5
    stepValueLast = stepValueFirst + 15,
    stepShapeFirst,                       // "StepShape0" .. "StepShape15": integer 0 .. 4, default 0
    stepShapeLast = stepShapeFirst + 15,
    // ADSR envelope: four 0 .. 1 stages and three more 0 .. 1 amounts.
    envelopeAttack,         // "EnvelopeAttack": default 0.1
    envelopeDecay,          // "EnvelopeDecay": default 0.3
    envelopeSustain,        // "EnvelopeSustain": default 0.7
    envelopeRelease,        // "EnvelopeRelease": default 0.4
    attackVelocity,         // "AttackVelocity": default 0.5
    releaseVelocity,        // "ReleaseVelocity": default 0.25
    keyvelocity,            // "Keyvelocity": default 0 (the word in lower case only)
    // Wavetable and MPE curve views.
    tablePosition,          // "TablePosition": 0 .. 100 %, default 0
    curveAmount,            // "CurveAmount": -1 .. 1, default 0
    // Compressor views: the multiband compressor's lower and upper threshold of each band, integer -60 .. 0 dB.
    lowBandLower,           // "LowBandLower": default -40
    lowBandUpper,           // "LowBandUpper": default -20
    midBandLower,           // "MidBandLower": default -30
    midBandUpper,           // "MidBandUpper": default -10
    highBandLower,          // "HighBandLower": default -50
    highBandUpper,          // "HighBandUpper": default -25
    numParameterIds
};

// The host ID (and engine name) of an id.
const char* nameOf (int id);

class WidgetTestParameterList final : public ParameterList
{
public:
    WidgetTestParameterList();

    std::vector<int> getParameterGroup() const override { return {}; }
};

// Keeps nothing but what the controls read: the parameter values arrive as for any kernel.
class WidgetTestKernel final : public DSPKernel
{
public:
    WidgetTestKernel();

    void discreteParameterChanged (int id, float value) override;
    void customHook() override {}

    // Discrete changes the kernel received, for tests that look past the host parameter.
    std::atomic<int> discreteChanges { 0 };
};

// A processor of that effect type: stereo in and out, no presets of its own, no editor.
class WidgetTestProcessor final : public PluginProcessor
{
public:
    WidgetTestProcessor();

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

private:
    static BusesProperties stereoBuses();
};
} // namespace widgettest
