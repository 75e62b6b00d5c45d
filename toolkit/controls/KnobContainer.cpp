/*
 * Both controls are the slider container with its slider set to rotary drag, dragged up/down or
 * left/right; the waveform knob adds no code of its own to the knob.
 */
#include "toolkit/controls/KnobContainer.h"

KnobContainer::KnobContainer (Parameter* parameterToShow, std::string titleToShow, std::vector<std::string> labels)
    : SliderContainer (parameterToShow, std::move (titleToShow), std::move (labels))
{
    slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
}

KnobContainer::~KnobContainer() = default;

WaveformKnobContainer::WaveformKnobContainer (Parameter* parameterToShow, std::string titleToShow,
                                              std::vector<std::string> labels)
    : KnobContainer (parameterToShow, std::move (titleToShow), std::move (labels))
{
}

WaveformKnobContainer::~WaveformKnobContainer() = default;
