#pragma once

#include "toolkit/looks/CommonLookAndFeel.h"
#include "toolkit/looks/KnobIcons.h"

#include <JuceHeader.h>

#include <string>
#include <vector>

// Draws the toolkit's sliders: a linear slider as a filled bar with its value text riding on the
// bar's edge, a rotary one as a ring whose gap and dot turn with the value around the value text
// (or, in icon mode, a small drawing). Both can show a live modulation overlay in the accent with
// halved channels. Bar, ring, overlay and icon are kept in paths that are rebuilt only after the
// value or the drawing area changes, or when the owning control empties them (a new live value).
// Each slider control owns one and fills in the members.
class SliderLookAndFeel final : public CommonLookAndFeel
{
public:
    using WaveformIconShape = KnobIcons::WaveformIconShape;

    SliderLookAndFeel();
    ~SliderLookAndFeel() override;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    // The slider draws on its whole area and never shows the framework's text box.
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

    // textOverride when set; else the label at the value's integer part when there are labels
    // and the index lies among them; else the parameter's text for the value (empty without a
    // parameter).
    std::string getValueText (juce::Slider& slider) const;

    // The knob-centre icon named by iconName, built into knobIconPath while it is empty, and
    // stroked in the current colour.
    void drawKnobIcon (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider);
    // Builds the waveform icon into knobIconPath.
    void drawWaveformIcon (int width, int height, juce::Slider& slider, const std::vector<WaveformIconShape>& shapes,
                           bool showDuty);

    // Empties the three paths, so the next paint rebuilds them.
    void clearCachedPaths();

    juce::String textOverride;
    std::vector<std::string> valueLabels;
    bool iconMode = false;
    std::string iconName;
    float cachedValue = 0.0f;
    bool modulationActive = false;
    float modulatedValue = 0.0f;  // 0..1 of the slider's travel
    juce::Rectangle<int> cachedBounds;
    juce::Path valuePath;
    juce::Path knobIconPath;
    juce::Path modulationPath;

private:
    // Empties the paths when the value or the drawing area differs from what they were built for.
    void checkCache (juce::Slider& slider, int x, int y, int width, int height);
    bool showsModulation() const noexcept { return ! inactive && modulationActive; }
    // The accent with each colour channel halved, alpha kept.
    juce::Colour getModulationColour() const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLookAndFeel)
};
