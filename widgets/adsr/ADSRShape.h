#pragma once

#include <JuceHeader.h>

// The envelope outline drawn over the first four sliders of an ADSR control, always in off-white.
// Its four values are the sliders' values read as fractions: attack and decay as shares of a
// quarter of the width, sustain as a level from 0 to 1, release as a share of the width left after
// the quarter-wide sustain plateau. It takes no mouse input, so the sliders under it do.
class ADSRShape final : public juce::Component
{
public:
    ADSRShape();
    ~ADSRShape() override;

    void paint (juce::Graphics& g) override;

    // The closed outline for a width and height: (0, h), the attack peak, the end of the decay,
    // the end of the plateau, the end of the release on the bottom edge.
    juce::Path makeOutline (float width, float height) const;

    float attack = 0.0f;
    float decay = 0.0f;
    float sustain = 0.0f;
    float release = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ADSRShape)
};
