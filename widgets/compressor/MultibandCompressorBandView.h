#pragma once

#include "toolkit/controls/UIView.h"
#include "widgets/common/WidgetParameters.h"

#include <JuceHeader.h>

#include <array>
#include <vector>

// One band of the multiband compressor: two threshold lines, a lower and an upper one, with the
// area below the lower line lightened and the area above the upper one darkened, a live level bar
// and a live marker (orange). Every height maps through the upper parameter's range (the two are
// expected to share one). A press picks the line it is on or beyond (within 3 units) or, between
// them, both; the drag moves the picked lines by the value under the pointer, and the pair never
// crosses. Each press is one undo step and one host gesture per parameter it writes.
//
// Without its upper parameter (absent from the state, or before attach) the band draws its frame
// only and ignores the mouse; without its lower one it shows and moves the upper line alone.
class MultibandCompressorBandView final : public UIView
{
public:
    // A line moved by the current drag, with its value at the press.
    struct PickedLine
    {
        juce::RangedAudioParameter* parameter;
        float startValue;
    };

    // Distance in parameter units within which a line counts as under the pointer.
    static constexpr float nearDistance = 3.0f;

    MultibandCompressorBandView();
    ~MultibandCompressorBandView() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    std::array<float, 2> cachedLive {};  // [0] the marker, [1] the bar, as last drawn
    juce::AudioProcessorValueTreeState* state = nullptr;       // not owned
    juce::RangedAudioParameter* lowerStateParameter = nullptr;  // not owned
    juce::RangedAudioParameter* upperStateParameter = nullptr;  // not owned
    std::vector<PickedLine> picked;
    float pressValue = 0.0f;  // in parameter units
    bool upperHighlighted = false;
    bool lowerHighlighted = false;

private:
    enum class Lines
    {
        upper,
        lower,
        both
    };

    // Which lines a pointer at this value is on: on or above the upper line the upper, else on or
    // below the lower line the lower, else both.
    Lines linesAt (float value) const;
    // The value under a pointer height, snapped to the upper parameter's steps.
    float valueAt (float y) const;
    // A value as a 0..1 height through the upper parameter's range.
    float heightOf (float value) const;
    void write (juce::RangedAudioParameter* parameter, float value);

    HostGestures gestures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandCompressorBandView)
};
