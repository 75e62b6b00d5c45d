#pragma once

#include "toolkit/style/UIColours.h"
#include "widgets/common/WidgetParameters.h"

#include <JuceHeader.h>

#include <atomic>
#include <cstdint>

// The display of a wavetable: its frames as a stack of curves seen in perspective ("3D", the first
// frame at the bottom) or only the current frame centred ("2D"), with the frame at the live table
// position drawn on top in white. A press or a vertical drag sets the position parameter (0 at the
// bottom edge, 100 at the top); each press-to-release is one undo transaction and one host gesture.
//
// The table comes from outside: `table`, `frameCountSource` and `tableChanged` must all be set,
// and the owning container must have read the frame count once (through the flag), before any
// frame is drawn; until then only the outline shows. Whoever supplies the table keeps it alive
// and holds frame count x samplesPerFrame values while the display may read them, and raises the
// flag (release) after changing either; the container takes it on the editor's timer.
class WavetableWindow final : public juce::Component
{
public:
    WavetableWindow();
    ~WavetableWindow() override;

    // Frame geometry at the current size and mode: x fraction a, sample value v, depth d (1 at the
    // front/bottom of the stack, 0 at the back/top). Positive samples go downwards.
    juce::Point<float> pointFor (float a, float v, float d) const noexcept;
    // The frame at table position p (0..1; anything else, non-finite included, is taken to the
    // nearest end, non-finite as 0), interpolated between its two neighbouring frames, as one new
    // sub-path of samplesPerFrame points.
    void addFrameToPath (float p, juce::Path& path) const;
    // Whether the outside inputs are complete and announced, so frames can be drawn.
    bool hasTable() const noexcept;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::AudioProcessorValueTreeState* state = nullptr;  // not owned; set by the container's attach
    bool inactive = false;                                // kept for the container; the drawing ignores it
    juce::Colour colour = UIColours::blue;                // the stack's colour
    juce::RangedAudioParameter* positionHostParameter = nullptr;  // not owned; null when the state lacks it
    juce::RangedAudioParameter* secondHostParameter = nullptr;    // not owned
    // The kernel's live values of both parameters, when it keeps them; the position's is a table
    // position 0..1.
    const std::atomic<float>* positionLiveValue = nullptr;
    const std::atomic<float>* secondLiveValue = nullptr;

    // Outside inputs (not owned): frame after frame of samplesPerFrame values, the number of
    // frames, and the flag that announces a change (also raised by the mode toggle).
    const float* table = nullptr;
    const int* frameCountSource = nullptr;
    std::atomic<bool>* tableChanged = nullptr;

    uint64_t samplesPerFrame = 400;
    uint64_t maxDrawnFrames = 6;
    uint64_t frameCount = 2;   // as last read from frameCountSource
    uint64_t drawnFrames = 2;  // curves in the stack
    bool frameCountRead = false;  // frameCount came from the source at least once

    juce::Path stackPath, currentPath;  // built on demand, emptied to rebuild
    float lastPosition = 0.0f;  // the live position as last taken (already within 0..1)
    float lastSecond = 0.0f;
    bool threeD = true;

private:
    void setPositionFromMouse (const juce::MouseEvent& e);

    HostGestures gestures;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableWindow)
};
