#pragma once

#include "widgets/xy/XYControlView.h"

#include <JuceHeader.h>

#include <memory>

// The plain pad with a momentary stop parameter: held at 1 while the pad is pressed, 0 after. It
// shows the time the vertical position stands for ("50ms" at the bottom, "2000ms" at the top)
// while stopped, a glyph of the curve the horizontal position bends, a centre circle, a spiral icon
// and, while `stopped`, a pulse. The pad's own parameters are written while dragged; a release only
// resets the point.
class TimeStopXYControlView final : public XYControlView
{
public:
    TimeStopXYControlView();
    ~TimeStopXYControlView() override;

    // Repaints when dirty, and on every tick while stopped (the pulse).
    void update() override;
    void unbind() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The stop parameter's value in its own units (0 while it is not bound).
    float getStopValue() const noexcept;

    // The spiral outline in its 100 x 100 design box.
    static juce::Path makeSpiralPath();

    std::unique_ptr<ParameterRange> stopRange;  // null for a parameter of the wrong kind
    juce::RangedAudioParameter* stopHostParameter = nullptr;  // not owned; set by the container's attach
    Parameter* stopParameter = nullptr;  // not owned
    float revealFraction = -1.0f;  // share of a full turn over which the icon shows; -1: all of it
    std::atomic<bool> stopped { false };  // pulses and repaints every tick while set
    int frameCount = 0;
    std::unique_ptr<juce::Label> timeLabel;
    std::unique_ptr<juce::Label> spareLabel;
    juce::Path iconPath;
    float boxHeight = 0.0f;
    float boxWidth = 0.0f;
    float boxMargin = 0.0f;

private:
    // The millisecond text and, while the stop parameter is 1, the curve glyph.
    void updateTimeLabel (juce::Graphics& g, float stopValue);
    void drawIcon (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeStopXYControlView)
};
