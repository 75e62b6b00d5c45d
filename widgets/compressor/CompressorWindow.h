#pragma once

#include "toolkit/controls/UIView.h"
#include "widgets/common/WidgetParameters.h"

#include <JuceHeader.h>

#include <array>
#include <atomic>

// A compressor's transfer curve over a dashed unity diagonal, both axes from -60 dB (left, bottom)
// to 0 dB (right, top), lifted by the make-up gain, with the level shown as a bar clipped under
// the curve. The curve follows five live values of the compressor's kernel. Dragging edits two
// parameters relative to the press: along the rising diagonal the first, across it the second.
// Each press is one undo step and one host gesture per parameter it can write.
//
// Without live values the curve stays at the cached zeros (the diagonal); a parameter the state
// lacks is never written.
class CompressorWindow final : public UIView
{
public:
    // The order of the live values.
    enum LiveValue : int
    {
        thresholdDb = 0,
        slope,     // output dB per input dB above the threshold
        kneeDb,    // half-width of the knee
        level,     // shown by the bar
        makeUpDb,
        numLiveValues
    };

    CompressorWindow();
    ~CompressorWindow() override;

    // Copies the live values that changed (non-finite ones are ignored); true when any did.
    bool updateLiveValues();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::AudioProcessorValueTreeState* state = nullptr;  // not owned; set by the container's attach
    // The kernel's five values, all or none (a parameter keeping fewer gives none).
    std::array<const std::atomic<float>*, numLiveValues> liveValues {};
    juce::RangedAudioParameter* firstStateParameter = nullptr;   // not owned; null when the state lacks it
    juce::RangedAudioParameter* secondStateParameter = nullptr;  // not owned; null when the state lacks it
    std::array<float, numLiveValues> cachedValues {};  // as last drawn
    juce::Point<int> pressPosition;
    // Both parameters' 0..1 values at the press.
    float firstStart = 0.0f;
    float secondStart = 1.0f;

private:
    void drawTransferCurve (juce::Graphics& g);

    HostGestures gestures;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorWindow)
};
