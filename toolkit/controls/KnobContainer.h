#pragma once

#include "toolkit/controls/SliderContainer.h"

// The slider control as a rotary knob (dragged up/down or left/right), its value text in the
// middle of the ring. It fills the whole area below its title.
class KnobContainer : public SliderContainer
{
public:
    KnobContainer (Parameter* parameter, std::string title, std::vector<std::string> labels);
    ~KnobContainer() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobContainer)
};

// A knob that shows a small drawing instead of its value text: whoever builds it sets the
// look-and-feel's iconMode and iconName ("shape", "warmth", "waveform|...").
class WaveformKnobContainer final : public KnobContainer
{
public:
    WaveformKnobContainer (Parameter* parameter, std::string title, std::vector<std::string> labels);
    ~WaveformKnobContainer() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformKnobContainer)
};
