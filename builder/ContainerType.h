#pragma once

#include <array>
#include <cstddef>

// The kinds of control a design can ask for, by code. A design stores the code as an int; -1
// means no control for that parameter.
namespace ContainerType
{
enum Code : int
{
    none = -1,
    slider = 0,              // SliderContainer
    doubleSlider = 1,        // DoubleSliderContainer: low and high parameter
    knob = 2,                // KnobContainer
    waveformKnob = 3,        // WaveformKnobContainer: a knob showing the icon its first label names
    onOff = 4,               // OnOffContainer
    simpleButton = 5,        // SimpleButtonContainer
    xyControl = 6,           // XYControlContainer<XYControlView>: x and y parameter
    timeStopXYControl = 7,   // TimeStopXYControlContainer: x, y and stop parameter
    xyMidi = 8,              // XYMidiContainer: x and y parameter
    filter = 9,              // FilterContainer: x and y parameter
    doubleFilter = 10,       // DoubleFilterContainer: six parameters
    radio = 11,              // RadioContainer
    peakMeter = 12,          // PeakMeterContainer on a display-only parameter
    dropdownList = 13,       // DropdownListContainer
    multiOscilloscope = 14,  // MultiOscilloscopeContainer on a display-only parameter
    granulizerView = 15,     // GranulizerViewContainer on a display-only parameter
    stepSequencer = 16,      // StepSequencerContainer: one parameter per extra
    curveSequencer = 17,     // CurveSequencerContainer: one parameter per extra
    waveshaperView = 18,     // WaveshaperViewContainer: none or two edited parameters
    phaserView = 19,         // PhaserViewContainer: two parameters
    mutableSelector = 20,    // MutableContainer, the scale selector: three parameters
    adsr = 21,               // ADSRContainer: attack, decay, sustain, release, then any more
    fireflyView = 22,        // FireflyViewContainer on a display-only parameter
    wavetableView = 23,      // WavetableViewContainer: two parameters
    mpeCurve = 24,           // MPECurveContainer: an optional mode parameter
    compressorView = 25,     // CompressorViewContainer on a display-only parameter, two more
    multibandCompressor = 26 // MultibandCompressorContainer on a display-only parameter
};

constexpr int numCodes = 27;

constexpr bool isValid (int code) noexcept
{
    return code >= 0 && code < numCodes;
}

// How many parameters a kind of control needs besides its own: at least `minimum`, and at least
// `whenAnyGiven` once it is given any (a control that works with none or with a full set).
struct ExtraParameterNeed
{
    int minimum = 0;
    int whenAnyGiven = 0;
};

// By code. The builder checks it before it makes anything.
constexpr std::array<ExtraParameterNeed, numCodes> extraParameterNeeds { {
    { 0, 0 },  // slider
    { 1, 1 },  // doubleSlider: the high parameter
    { 0, 0 },  // knob
    { 0, 0 },  // waveformKnob
    { 0, 0 },  // onOff
    { 0, 0 },  // simpleButton
    { 1, 1 },  // xyControl: y
    { 2, 2 },  // timeStopXYControl: y, stop
    { 1, 1 },  // xyMidi: y
    { 1, 1 },  // filter: y
    { 5, 5 },  // doubleFilter
    { 0, 0 },  // radio
    { 0, 0 },  // peakMeter
    { 0, 0 },  // dropdownList
    { 0, 0 },  // multiOscilloscope
    { 0, 0 },  // granulizerView
    { 0, 0 },  // stepSequencer
    { 15, 15 },  // curveSequencer: sixteen step values (and sixteen shapes)
    { 0, 2 },  // waveshaperView: both edited parameters or none
    { 1, 1 },  // phaserView
    { 2, 2 },  // mutableSelector: entries 1 and 2
    { 3, 3 },  // adsr: decay, sustain, release
    { 0, 0 },  // fireflyView
    { 1, 1 },  // wavetableView
    { 0, 1 },  // mpeCurve: the mode parameter is optional
    { 2, 2 },  // compressorView
    { 6, 6 },  // multibandCompressor: lower and upper threshold of three bands
} };

// Whether `given` extra parameters are enough for a control of that code (false for an invalid
// code).
constexpr bool hasEnoughExtraParameters (int code, std::size_t given) noexcept
{
    if (! isValid (code))
        return false;

    const auto& need = extraParameterNeeds[static_cast<std::size_t> (code)];
    return given >= static_cast<std::size_t> (need.minimum)
           && (given == 0 || given >= static_cast<std::size_t> (need.whenAnyGiven));
}
} // namespace ContainerType
