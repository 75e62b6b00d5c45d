#pragma once

#include "toolkit/controls/ParameterRange.h"
#include "toolkit/controls/UIView.h"
#include "toolkit/style/UIColours.h"

#include <JuceHeader.h>

#include <atomic>
#include <memory>
#include <vector>

class Parameter;

// A horizontal strip with a low and a high thumb that divide it into three coloured zones
// (positions linear in note numbers). A press grabs the nearer thumb, or both when it lands well
// between them; dragging writes the host parameters. Each press-to-release is one undo
// transaction and one host gesture per parameter it moves. The owning container sets the ranges
// and parameters and stores the positions its listener receives. Unbound (no host parameter) a
// thumb still follows the pointer but nothing is written and no value text is shown.
class DoubleSliderView final : public UIView
{
public:
    enum DragMode
    {
        dragLow = 0,
        dragHigh = 1,
        dragBoth = 2,
        noDrag = 3
    };

    DoubleSliderView();
    ~DoubleSliderView() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // Moves what the press grabbed to the pointer and writes the parameters.
    void dragThumb (const juce::MouseEvent& e);

    // Any thread: the zones drawn dimmed (low, mid, high); raises dirty.
    void setMutedBands (bool low, bool mid, bool high) noexcept;
    bool isBandMuted (int band) const noexcept;

    std::unique_ptr<ParameterRange> lowRange, highRange;
    juce::RangedAudioParameter* lowRangedParameter = nullptr;   // not owned; set by attach
    juce::RangedAudioParameter* highRangedParameter = nullptr;  // not owned; set by attach
    // Thumb positions, 0..1 across the width: written by the container's listener on any thread
    // (before dirty is raised) and by drags, read by paint.
    std::atomic<float> lowPosition { 0.0f };
    std::atomic<float> highPosition { 0.0f };
    float pressPosition = 0.0f;
    float pressLowPosition = 0.0f;
    float pressHighPosition = 0.0f;
    juce::AudioProcessorValueTreeState* parameterState = nullptr;  // not owned; set by attach
    Parameter* lowParameter = nullptr;   // not owned
    Parameter* highParameter = nullptr;  // not owned
    int dragMode = noDrag;
    std::atomic<bool> dirty { false };  // a repaint is due
    std::atomic<bool> mutedBands[3] { { false }, { false }, { false } };
    // Zone colours, low to high; a zone without a colour is not filled.
    std::vector<juce::Colour> colours { UIColours::green, UIColours::blue, UIColours::red };
    std::unique_ptr<juce::Label> lowLabel, highLabel;

private:
    void endGestures();

    // The host parameters whose gesture this press began.
    juce::RangedAudioParameter* lowGesture = nullptr;
    juce::RangedAudioParameter* highGesture = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleSliderView)
};
