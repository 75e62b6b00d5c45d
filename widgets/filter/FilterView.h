#pragma once

#include "engine/dsp/BiquadCoefficients.h"
#include "widgets/xy/XYControlView.h"

#include <JuceHeader.h>

#include <memory>

// A pad that draws the magnitude response of a filter: across, the cut-off frequency (the x
// parameter, moved in equal musical steps per pixel), upwards, the resonance (the y parameter).
// The curve runs over 11 octaves from 12 Hz and ±24 dB, designed at 44.1 kHz; a readout at the
// top shows the frequency and resonance. Latched: the point stays where it is released. When the
// kernel publishes live values for the parameters, the modulated curve is drawn behind.
//
// Unbound, or without its frequency in the state, it draws only its outline.
class FilterView final : public XYControlView
{
public:
    FilterView();
    ~FilterView() override;

    void update() override;
    // The frequency in note space, the resonance linearly over its range.
    void setParameterFromPosition (float position, juce::RangedAudioParameter* parameter, const ParameterRange& range) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Kept at lowpass and one stage by everything in this system.
    BiquadFilterType filterType = BiquadFilterType::lowpass;
    int stageCount = 1;

    std::unique_ptr<juce::Label> readout;
    juce::Path responsePath;   // of the parameter values
    juce::Path modulatedPath;  // of the live values

private:
    juce::Path createResponsePath (float frequency, float resonanceDb) const;
    void updateReadout (float frequency, float resonanceDb);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterView)
};
