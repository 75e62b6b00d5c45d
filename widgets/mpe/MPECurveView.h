#pragma once

#include "toolkit/controls/UIView.h"
#include "widgets/common/WidgetParameters.h"

#include <JuceHeader.h>

#include <atomic>

// A response curve from the bottom-left to the top-right corner, shaped by the curve amount k:
// straight at 0, sagging towards the bottom right for positive k, bulging towards the top left
// for negative k. In relative display input and output run over -1..1 around the centre. A dot
// marks the live value on the curve. Dragging along the down-right diagonal raises k (half the
// diagonal is one unit); each press-to-release is one undo transaction and one host gesture.
// The owning container binds it and its listener stores k and the mode from any thread; the
// editor's timer repaints through the container's update.
//
// Unbound (before attach, or with a curve parameter the state lacks) it draws the curve it has
// and ignores the mouse.
class MPECurveView final : public UIView
{
public:
    MPECurveView();
    ~MPECurveView() override;

    // The curve c(u) = u (1 - k) / (1 + k - 2k |u|) and its inverse, for |u|, |c| <= 1. k is taken
    // just inside -1..1, where both are defined everywhere and tend to the limit shape.
    static float curve (float u, float k) noexcept;
    static float inverseCurve (float c, float k) noexcept;
    static float limitAmount (float k) noexcept;

    // What paint draws at the current size, k and display: the curve as 100 points from the
    // bottom-left corner plus the top-right corner, and the middle of the dot for the shown live
    // value (taken to the display's range first).
    juce::Path createCurvePath() const;
    juce::Point<float> getDotCentre() const noexcept;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    juce::AudioProcessorValueTreeState* state = nullptr;  // not owned; set by the container's attach
    // Written by the listener on any thread (before dirty is raised), read on the message thread.
    std::atomic<bool> relative { false };
    juce::RangedAudioParameter* hostParameter = nullptr;  // not owned; null when the state lacks it
    // The kernel's live value of the curve parameter, when it keeps one: an output of the curve.
    const std::atomic<float>* liveValue = nullptr;
    std::atomic<bool> dirty { true };
    std::atomic<float> curveAmount { 0.0f };
    float shownValue = 0.0f;  // the live value as last taken by the container's update
    int pressX = 0, pressY = 0;
    float pressValue = 0.0f;
    bool hover = false;

private:
    HostGestures gestures;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MPECurveView)
};
