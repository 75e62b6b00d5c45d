#pragma once

#include "toolkit/controls/UIContainer.h"
#include "widgets/firefly/FireflyWing.h"

#include <JuceHeader.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class ParameterUI;
class PluginProcessor;

// The firefly: four live values of a display-only parameter shown as a firefly whose two pairs of
// wings open, close and dim with values [0] (upper) and [1] (lower), and two labels in the lower
// corners that name frequencies [2] (left) and [3] (right) as note, deviation from it in
// semitones, and hertz. Polled by the editor's timer; takes no input.
//
// The values appear with the processor's first prepare, which a host may run after opening the
// editor: until the kernel keeps at least four values for the parameter, the labels stay empty,
// the wings stay at 0, and every tick looks again.
class FireflyViewContainer final : public UIContainer
{
public:
    FireflyViewContainer (ParameterUI* parameter, std::string title);
    ~FireflyViewContainer() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    // Takes new frequencies into the labels and repaints when a wing value or the highlight
    // changed. Values that are not finite numbers are left out.
    void update() override;
    // Draws nothing itself: places the wings for the values last taken and hands them over.
    void paint (juce::Graphics& g) override;
    void resized() override;

    // A label's three lines for a frequency: note name, deviation in semitones, frequency
    // ("A4", "+0.39", "450.0Hz").
    static juce::String describeFrequency (float frequency);

    bool highlight = false;  // the upper wings green instead of blue
    const std::atomic<float>* frequencyValues = nullptr;  // live values [2] and [3]; null until found
    std::unique_ptr<juce::Label> leftLabel, rightLabel;
    std::vector<juce::Label*> labels;  // left, right
    juce::Font labelFont;
    const std::atomic<float>* wingValues = nullptr;  // live values [0] and [1]; null until found
    float cachedWing[2] { 0.0f, 0.0f };
    float cachedFrequency[2] { 0.0f, 0.0f };
    std::vector<std::unique_ptr<FireflyWing>> wings;  // 0 to 3
    bool shownHighlight = false;

private:
    void findValues();

    PluginProcessor* processor = nullptr;  // not owned; set by attach

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FireflyViewContainer)
};
