#pragma once

#include "toolkit/controls/UIContainer.h"
#include "widgets/common/WidgetParameters.h"

#include <JuceHeader.h>

#include <atomic>
#include <string>
#include <vector>

class Parameter;

// A phaser's notches over a musical frequency scale, drawn by the container itself: a grid of
// frequency lines placed in note space inside an outline whose top and bottom edges bow inwards,
// and, when it is handed notch data, the notches of two channels as coloured bars (the first
// channel in the upper half). A horizontal drag moves the frequency parameter, the whole width
// being 127 semitones, from its value at the press; each press is one undo step and one host
// gesture.
//
// Not polled by the editor's timer and not a parameter listener: it repaints only when its
// component does (the grid and notches do not depend on the frequency parameter). Before attach,
// or when the frequency parameter is missing from the state, it draws and ignores the mouse.
class PhaserViewContainer final : public UIContainer
{
public:
    // The frequency parameter may be null (a parameter of the wrong kind): then nothing is written.
    PhaserViewContainer (Parameter* parameter, Parameter* frequency, std::string title);
    ~PhaserViewContainer() override;

    void attach (juce::AudioProcessorValueTreeState& stateToUse) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Where a frequency in Hz lies across the width, clamped to the note range.
    float xForFrequency (float hz) const;
    // Where a note lies between the lowest and highest note (0..1 inside the range).
    float positionOfNote (float note) const;

    juce::AudioProcessorValueTreeState* state = nullptr;  // not owned; set by attach
    int notchCount = 1;                                    // notches per channel
    float notchWidth = 4.0f;                               // bar width factor
    float responseAlpha = 1.0f;                            // alpha of the notch colours
    // Per channel, the notches' centre as a note number and a level in dB that narrows (above
    // 24) or widens the spread. Not owned; whoever supplies them may write them from any thread.
    // Without both no notches are drawn.
    const std::atomic<float>* centreNotes = nullptr;
    const std::atomic<float>* levels = nullptr;
    juce::Path outlinePath;  // built by paint, cleared on resize
    juce::Point<int> pressPoint;
    float startNote = 0.0f;  // the frequency parameter at the last press, as a note
    Parameter* frequencyParameter = nullptr;  // not owned
    juce::RangedAudioParameter* frequencyHostParameter = nullptr;  // not owned; set by attach
    int lowestNote = 13;    // at the left edge
    int highestNote = 138;  // at the right edge
    std::vector<int> majorFrequencies { 100, 1000, 10000 };
    // No line at 70, 700 or 7000 Hz.
    std::vector<int> minorFrequencies { 20,  30,  40,  50,   60,   80,   90,   200,  300,  400,  500,
                                        600, 800, 900, 2000, 3000, 4000, 5000, 6000, 8000, 9000, 20000 };

private:
    void drawFrequencyGrid (juce::Graphics& g, float lw) const;
    void drawLiveResponse (juce::Graphics& g) const;

    bool dragging = false;
    int pressNumber = 0;  // tells a press delivered again (to the container as its own listener)
    HostGestures gestures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhaserViewContainer)
};
