#include "builder/ContainerBuilder.h"

#include "engine/parameters/Parameter.h"
#include "builder/ContainerType.h"
#include "toolkit/controls/DoubleSliderContainer.h"
#include "toolkit/controls/DropdownListContainer.h"
#include "toolkit/controls/KnobContainer.h"
#include "toolkit/controls/OnOffContainer.h"
#include "toolkit/controls/PeakMeterContainer.h"
#include "toolkit/controls/RadioContainer.h"
#include "toolkit/controls/SliderContainer.h"
#include "widgets/adsr/ADSRContainer.h"
#include "widgets/button/SimpleButtonContainer.h"
#include "widgets/compressor/CompressorViewContainer.h"
#include "widgets/compressor/MultibandCompressorContainer.h"
#include "widgets/filter/DoubleFilterContainer.h"
#include "widgets/filter/FilterContainer.h"
#include "widgets/firefly/FireflyViewContainer.h"
#include "widgets/granulizer/GranulizerViewContainer.h"
#include "widgets/mpe/MPECurveContainer.h"
#include "widgets/oscilloscope/MultiOscilloscopeContainer.h"
#include "widgets/phaser/PhaserViewContainer.h"
#include "widgets/scale/MutableContainer.h"
#include "widgets/sequencer/CurveSequencerContainer.h"
#include "widgets/sequencer/StepSequencerContainer.h"
#include "widgets/waveshaper/WaveshaperViewContainer.h"
#include "widgets/wavetable/WavetableViewContainer.h"
#include "widgets/xy/TimeStopXYControlContainer.h"
#include "widgets/xy/XYControlContainer.h"
#include "widgets/xy/XYMidiContainer.h"

#include <stdexcept>

namespace
{
// What createContainer was given, with the casts the control classes need.
struct Arguments
{
    ParameterBase* parameter;
    std::string title;
    std::vector<ParameterBase*> extras;
    std::vector<std::string> labels;
    std::vector<juce::Colour> colours;

    // The own parameter as a ranged parameter (null for a display-only one).
    Parameter* own() const { return dynamic_cast<Parameter*> (parameter); }
    // The own parameter as a display-only one (null for a ranged one).
    ParameterUI* display() const { return dynamic_cast<ParameterUI*> (parameter); }
    // Extra parameter i as a ranged parameter; the counts were checked before.
    Parameter* extra (size_t i) const { return dynamic_cast<Parameter*> (extras.at (i)); }
};

using Control = std::unique_ptr<UIContainer>;

Control makeSlider (Arguments& a)
{
    return std::make_unique<SliderContainer> (a.own(), std::move (a.title), std::move (a.labels));
}

// The crossovers: the own parameter is the low one, the first extra the high one.
Control makeDoubleSlider (Arguments& a)
{
    return std::make_unique<DoubleSliderContainer> (a.own(), a.extra (0), std::move (a.title), std::move (a.colours));
}

Control makeKnob (Arguments& a)
{
    return std::make_unique<KnobContainer> (a.own(), std::move (a.title), std::move (a.labels));
}

// A knob showing the icon its first label names (none without labels) instead of its value.
Control makeWaveformKnob (Arguments& a)
{
    const std::string iconName = a.labels.empty() ? std::string() : a.labels.front();
    auto knob = std::make_unique<WaveformKnobContainer> (a.own(), std::move (a.title), std::vector<std::string>());
    knob->lookAndFeel.iconMode = true;
    knob->lookAndFeel.iconName = iconName;
    knob->slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    return knob;
}

Control makeOnOff (Arguments& a)
{
    return std::make_unique<OnOffContainer> (a.own(), std::move (a.title), std::move (a.labels));
}

Control makeRadio (Arguments& a)
{
    return std::make_unique<RadioContainer> (a.own(), std::move (a.title), std::move (a.labels));
}

// A mono, narrow decibel meter without a source, polled by the timer from the start.
Control makePeakMeter (Arguments& a)
{
    return std::make_unique<PeakMeterContainer> (a.display(), std::move (a.title));
}

// A push button captioned with the title as given; clicks go to a listener set from outside.
Control makeSimpleButton (Arguments& a)
{
    return std::make_unique<SimpleButtonContainer> (a.own(), std::move (a.title));
}

// The pads: x is the own parameter, y the first extra; the time-stop pad's stop parameter the
// second.
Control makeXYControl (Arguments& a)
{
    return std::make_unique<XYControlContainer<XYControlView>> (a.own(), a.extra (0), std::move (a.title));
}

Control makeTimeStopXYControl (Arguments& a)
{
    return std::make_unique<TimeStopXYControlContainer> (a.own(), a.extra (0), a.extra (1), std::move (a.title));
}

Control makeXYMidi (Arguments& a)
{
    return std::make_unique<XYMidiContainer> (a.own(), a.extra (0), std::move (a.title));
}

// The filter pad: the cut-off is the own parameter, the resonance the first extra.
Control makeFilter (Arguments& a)
{
    return std::make_unique<FilterContainer> (a.own(), a.extra (0), std::move (a.title));
}

// Lowpass frequency (own), resonance and on/off, then highpass frequency, resonance and on/off.
Control makeDoubleFilter (Arguments& a)
{
    return std::make_unique<DoubleFilterContainer> (a.own(), a.extra (0), a.extra (1), a.extra (2), a.extra (3),
                                                    a.extra (4), std::move (a.title));
}

// One step per parameter: the own parameter first, then the extras.
Control makeStepSequencer (Arguments& a)
{
    return std::make_unique<StepSequencerContainer> (a.own(), toRangedParameters (a.extras), std::move (a.title));
}

// Step 0's value is the own parameter; the extras the further values, then the shapes.
Control makeCurveSequencer (Arguments& a)
{
    return std::make_unique<CurveSequencerContainer> (a.own(), toRangedParameters (a.extras), std::move (a.title));
}

// The drop-down casts the parameter itself.
Control makeDropdownList (Arguments& a)
{
    return std::make_unique<DropdownListContainer> (a.parameter, std::move (a.title), std::move (a.labels),
                                                    std::move (a.colours));
}

// The transfer curve: the first extra parameter edited vertically, the second horizontally;
// without extra parameters it only draws.
Control makeWaveshaperView (Arguments& a)
{
    const bool edited = a.extras.size() >= 2;
    return std::make_unique<WaveshaperViewContainer> (a.own(), edited ? a.extra (0) : nullptr, edited ? a.extra (1) : nullptr,
                                                      std::move (a.title));
}

// The notches: the first extra parameter is the frequency a drag moves.
Control makePhaserView (Arguments& a)
{
    return std::make_unique<PhaserViewContainer> (a.own(), a.extra (0), std::move (a.title));
}

// The scale selector on [own, extras...]: the first three drive its sub-controls.
Control makeMutableSelector (Arguments& a)
{
    auto parameters = toRangedParameters (a.extras);
    parameters.insert (parameters.begin(), a.own());
    return std::make_unique<MutableContainer> (std::move (parameters), std::move (a.title));
}

// Attack is the own parameter; decay, sustain and release the first extras, then titled sliders.
Control makeADSR (Arguments& a)
{
    return std::make_unique<ADSRContainer> (a.own(), toRangedParameters (a.extras), std::move (a.title));
}

// The table position is the own parameter, the second slider's parameter the first extra.
Control makeWavetableView (Arguments& a)
{
    return std::make_unique<WavetableViewContainer> (a.own(), a.extra (0), std::move (a.title));
}

// The curve amount is the own parameter; a first extra, when given, is the mode.
Control makeMPECurve (Arguments& a)
{
    Parameter* mode = a.extras.empty() ? nullptr : a.extra (0);
    return std::make_unique<MPECurveContainer> (a.own(), std::move (a.title), mode);
}

// The transfer curve from the display-only parameter's values; the first two extras are edited.
Control makeCompressorView (Arguments& a)
{
    auto control = std::make_unique<CompressorViewContainer> (a.display(), a.extra (0), a.extra (1), std::move (a.title));
    control->updateOnTimer = true;
    return control;
}

// Three bands on the display-only parameter's values, each on two of the extras in order.
Control makeMultibandCompressor (Arguments& a)
{
    std::vector<Parameter*> bandParameters;
    for (size_t i = 0; i < a.extras.size(); ++i)
        bandParameters.push_back (a.extra (i));
    return std::make_unique<MultibandCompressorContainer> (a.display(), std::move (bandParameters), std::move (a.title));
}

// The curves animate themselves; the editor's timer only repaints the container when asked to.
Control makeMultiOscilloscope (Arguments& a)
{
    auto oscilloscope = std::make_unique<MultiOscilloscopeContainer> (a.display(), std::move (a.title));
    oscilloscope->updateOnTimer = true;
    return oscilloscope;
}

Control makeGranulizerView (Arguments& a)
{
    return std::make_unique<GranulizerViewContainer> (a.display(), std::move (a.title));
}

// Reads four live values of its display-only parameter.
Control makeFireflyView (Arguments& a)
{
    return std::make_unique<FireflyViewContainer> (a.display(), std::move (a.title));
}
} // namespace

ContainerBuilder::ContainerBuilder() = default;

ContainerBuilder::~ContainerBuilder() = default;

std::unique_ptr<UIContainer> ContainerBuilder::createContainer (ParameterBase* parameter, std::string title, int type,
                                                                std::vector<ParameterBase*> parameters,
                                                                std::vector<std::string> labels,
                                                                std::vector<juce::Colour> colours)
{
    if (! ContainerType::isValid (type))
        return nullptr;

    // Checked before anything is made, so a short list leaves nothing behind.
    if (! ContainerType::hasEnoughExtraParameters (type, parameters.size()))
        throw std::out_of_range ("control type " + std::to_string (type) + " needs more than "
                                 + std::to_string (parameters.size()) + " extra parameters");

    Arguments a { parameter, std::move (title), std::move (parameters), std::move (labels), std::move (colours) };

    switch (type)
    {
        case ContainerType::slider:
            return makeSlider (a);
        case ContainerType::doubleSlider:
            return makeDoubleSlider (a);
        case ContainerType::knob:
            return makeKnob (a);
        case ContainerType::waveformKnob:
            return makeWaveformKnob (a);
        case ContainerType::onOff:
            return makeOnOff (a);
        case ContainerType::simpleButton:
            return makeSimpleButton (a);
        case ContainerType::xyControl:
            return makeXYControl (a);
        case ContainerType::timeStopXYControl:
            return makeTimeStopXYControl (a);
        case ContainerType::xyMidi:
            return makeXYMidi (a);
        case ContainerType::filter:
            return makeFilter (a);
        case ContainerType::doubleFilter:
            return makeDoubleFilter (a);
        case ContainerType::radio:
            return makeRadio (a);
        case ContainerType::peakMeter:
            return makePeakMeter (a);
        case ContainerType::dropdownList:
            return makeDropdownList (a);
        case ContainerType::stepSequencer:
            return makeStepSequencer (a);
        case ContainerType::curveSequencer:
            return makeCurveSequencer (a);
        case ContainerType::waveshaperView:
            return makeWaveshaperView (a);
        case ContainerType::phaserView:
            return makePhaserView (a);
        case ContainerType::mutableSelector:
            return makeMutableSelector (a);
        case ContainerType::adsr:
            return makeADSR (a);
        case ContainerType::wavetableView:
            return makeWavetableView (a);
        case ContainerType::mpeCurve:
            return makeMPECurve (a);
        case ContainerType::compressorView:
            return makeCompressorView (a);
        case ContainerType::multibandCompressor:
            return makeMultibandCompressor (a);
        case ContainerType::multiOscilloscope:
            return makeMultiOscilloscope (a);
        case ContainerType::granulizerView:
            return makeGranulizerView (a);
        case ContainerType::fireflyView:
            return makeFireflyView (a);
        default:
            return nullptr;
    }
}
