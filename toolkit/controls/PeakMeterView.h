#pragma once

#include "toolkit/controls/UIView.h"

#include <JuceHeader.h>

#include <atomic>

// One or two level bars on a faint background, in the owning control's colour: unipolar from
// the top edge (or inverted, up from the bottom edge) or bipolar from the vertical middle, the
// level taken as it is or through a decibel curve. The levels are live values the engine writes
// on the audio thread; each is read as one atomic value.
class PeakMeterView final : public UIView
{
public:
    PeakMeterView();
    ~PeakMeterView() override;

    void paint (juce::Graphics& g) override;

    // Bar `index` of `count`: its background, then its level.
    void drawBar (juce::Graphics& g, int index, int count);

    // The bars drawn: two when stereo, else one.
    int getBarCount() const noexcept { return stereo ? 2 : 1; }

    bool stereo = false;     // two bars (two levels) instead of one
    bool narrow = true;      // the bars together take 0.6 of the width
    bool bipolar = false;    // levels -1..1 from the vertical middle
    bool decibels = true;    // the level goes through the decibel curve instead of being clamped
    bool inverted = false;   // a unipolar bar grows up from the bottom edge as the level falls

    // The source: levelCount values (null before there is one: the background alone is drawn).
    const std::atomic<float>* levels = nullptr;
    int levelCount = 0;

    float shownLevels[2] { -1.0f, -1.0f };  // the levels at the last change check
    bool lastStereo = false;                // stereo at the last change check

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeakMeterView)
};
