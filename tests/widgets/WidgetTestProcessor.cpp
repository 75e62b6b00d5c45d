/*
 * Defines the widget tests' effect type: a table of names indexed by ParameterId and a parameter
 * list built from engine descriptors. The list adds custom descriptors for the mode choices, step
 * shapes and band thresholds. The kernel only counts discrete changes, and the processor has
 * stereo buses and no presets or editor. The kernel owns the list, which WidgetBench searches by
 * name. The order of the names table must match the enum.
 */
#include "widgets/WidgetTestProcessor.h"

#include "engine/parameters/ModulationDestination.h"
#include "engine/parameters/ParameterDescriptors.h"
#include "engine/presets/PresetParser.h"

namespace widgettest
{
namespace
{
// Sized by numParameterIds and indexed by id, so adding an enum entry needs a name at the same
// position.
const char* const names[numParameterIds] = {
    "CutoffFrequency", "CutoffResonance", "LowpassOn",   "HighpassFrequency", "HighpassResonance",
    "HighpassOn",      "MixAmount",       "DepthAmount", "PitchSteps",        "HoldSwitch",
    "FilterMode",      "DisplayTwo",      "DisplayFour", "DisplayFive",       "DisplaySix",
    // Sequencers
    "StepValue0",  "StepValue1",  "StepValue2",  "StepValue3",  "StepValue4",  "StepValue5",  "StepValue6",  "StepValue7",
    "StepValue8",  "StepValue9",  "StepValue10", "StepValue11", "StepValue12", "StepValue13", "StepValue14", "StepValue15",
    "StepShape0",  "StepShape1",  "StepShape2",  "StepShape3",  "StepShape4",  "StepShape5",  "StepShape6",  "StepShape7",
    "StepShape8",  "StepShape9",  "StepShape10", "StepShape11", "StepShape12", "StepShape13", "StepShape14", "StepShape15",
    // ADSR envelope
    "EnvelopeAttack", "EnvelopeDecay", "EnvelopeSustain", "EnvelopeRelease", "AttackVelocity", "ReleaseVelocity",
    "Keyvelocity",
    // Wavetable and MPE curve views.
    "TablePosition",   "CurveAmount",
    // Compressor views
    "LowBandLower", "LowBandUpper", "MidBandLower", "MidBandUpper", "HighBandLower", "HighBandUpper",
};

// Built once and kept static. The descriptor's pointer to it therefore stays valid for as long as
// the parameter list exists.
const std::vector<ModulationDestination>& modeChoices()
{
    static const std::vector<ModulationDestination> choices = []
    {
        std::vector<ModulationDestination> list;
        for (const char* name : { "Off", "Low", "High" })
            addModulationDestination (list, name, 0.0f);
        return list;
    }();
    return choices;
}
} // namespace

const char* nameOf (int id)
{
    // An id outside the enum gives an empty string instead of reading past the table.
    return id >= 0 && id < numParameterIds ? names[id] : "";
}

WidgetTestParameterList::WidgetTestParameterList()
{
    // Every id gets a slot that stays null until its parameter is added.
    parametersById.resize (numParameterIds, nullptr);

    const ParameterDescriptors d;
    const auto& frequency = d[21];  // 20 .. 20000 Hz, positions in notes
    const auto& decibels = d[19];   // -24 .. 24 dB
    const auto& onOff = d[0];       // ramped on/off
    const auto& unit = d[2];        // 0 .. 1
    const auto& steps = d[14];      // integer -12 .. 12
    const auto& latch = d[1];       // on/off without a ramp

    ParameterDescriptor choices;
    choices.min = 0.0f;
    // With three choices the range is 0 .. 2, which is why FilterMode reports three steps.
    choices.max = static_cast<float> (modeChoices().size()) - 1.0f;
    choices.unit = ParameterUnit::integer;
    choices.flags = ParameterFlags::discrete | ParameterFlags::hasChoices;
    // Points at the static list, not at a copy of it.
    choices.choices = &modeChoices();

    // Each call gives the id, its host name from the table, a descriptor and a default in the
    // parameter's own units.
    addParameter (cutoffFrequency, names[cutoffFrequency], frequency, 1000.0f);
    addParameter (cutoffResonance, names[cutoffResonance], decibels, 0.0f);
    addParameter (lowpassOn, names[lowpassOn], onOff, 1.0f);
    addParameter (highpassFrequency, names[highpassFrequency], frequency, 100.0f);
    addParameter (highpassResonance, names[highpassResonance], decibels, 0.0f);
    addParameter (highpassOn, names[highpassOn], onOff, 0.0f);
    addParameter (mix, names[mix], unit, 0.25f);
    addParameter (depth, names[depth], unit, 0.5f);
    addParameter (semitones, names[semitones], steps, 0.0f);
    addParameter (hold, names[hold], latch, 0.0f);
    addParameter (mode, names[mode], choices, 0.0f);
    // No count is given here, so this value keeps the default count, which the tests see as 2.
    addDisplayParameter (displayTwo, names[displayTwo]);
    addDisplayParameter (displayFour, names[displayFour], 4);
    addDisplayParameter (displayFive, names[displayFive], 5);
    addDisplayParameter (displaySix, names[displaySix], 6);

    // Sequencers
    ParameterDescriptor shapes;
    shapes.min = 0.0f;
    // Shapes are whole numbers 0 .. 4 with no list of choices, unlike the mode.
    shapes.max = 4.0f;
    shapes.unit = ParameterUnit::integer;
    shapes.flags = ParameterFlags::discrete;
    // Inclusive bounds, so each loop adds sixteen parameters.
    for (int id = stepValueFirst; id <= stepValueLast; ++id)
        addParameter (id, names[id], unit, 0.5f);
    for (int id = stepShapeFirst; id <= stepShapeLast; ++id)
        addParameter (id, names[id], shapes, 0.0f);
    // ADSR envelope
    addParameter (envelopeAttack, names[envelopeAttack], unit, 0.1f);
    addParameter (envelopeDecay, names[envelopeDecay], unit, 0.3f);
    addParameter (envelopeSustain, names[envelopeSustain], unit, 0.7f);
    addParameter (envelopeRelease, names[envelopeRelease], unit, 0.4f);
    addParameter (attackVelocity, names[attackVelocity], unit, 0.5f);
    addParameter (releaseVelocity, names[releaseVelocity], unit, 0.25f);
    addParameter (keyvelocity, names[keyvelocity], unit, 0.0f);
    // Wavetable and MPE curve views.
    addParameter (tablePosition, names[tablePosition], d[6], 0.0f);  // 0 .. 100 %
    addParameter (curveAmount, names[curveAmount], d[4], 0.0f);      // -1 .. 1
    // Compressor views: band thresholds in whole decibels.
    auto bandThreshold = steps;
    bandThreshold.min = -60.0f;
    bandThreshold.max = 0.0f;
    addParameter (lowBandLower, names[lowBandLower], bandThreshold, -40.0f);
    addParameter (lowBandUpper, names[lowBandUpper], bandThreshold, -20.0f);
    addParameter (midBandLower, names[midBandLower], bandThreshold, -30.0f);
    addParameter (midBandUpper, names[midBandUpper], bandThreshold, -10.0f);
    addParameter (highBandLower, names[highBandLower], bandThreshold, -50.0f);
    addParameter (highBandUpper, names[highBandUpper], bandThreshold, -25.0f);
}

WidgetTestKernel::WidgetTestKernel()
{
    // The list belongs to the kernel, and WidgetBench reaches the parameters through it.
    parameterList = std::make_unique<WidgetTestParameterList>();
}

void WidgetTestKernel::discreteParameterChanged (int, float)
{
    // The id and value are ignored. Relaxed ordering is enough for a plain count read by tests.
    discreteChanges.fetch_add (1, std::memory_order_relaxed);
}

juce::AudioProcessor::BusesProperties WidgetTestProcessor::stereoBuses()
{
    const auto stereo = juce::AudioChannelSet::stereo();
    // Input and output are both stereo, and both are enabled by default.
    return BusesProperties().withInput ("Input", stereo, true).withOutput ("Output", stereo, true);
}

// No factory archive, no default preset, and a preset extension no file of the product has.
WidgetTestProcessor::WidgetTestProcessor()
    : PluginProcessor (new WidgetTestKernel(), "widgettest", nullptr, 0, "", new PresetParser(), stereoBuses())
{
}
} // namespace widgettest
