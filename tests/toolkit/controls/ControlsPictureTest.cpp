/*
 * Two picture tests lay out containers on a strip, attach them to a prepared processor's state,
 * set parameters, then snapshot the strip and save the image under a name. A single layout vector
 * pairs each container with its bounds in the strip's coordinates and drives every step: adding
 * and placing the children, attaching them, checking that each bounds area holds ink against the
 * background, and detaching them at the end. Parameters are set only after every control is
 * attached, and the second test also runs audio blocks and calls each control's update before the
 * snapshot, so the picture shows processed meter levels.
 */
#include <gtest/gtest.h>

#include "engine/parameters/ValueMappers.h"
#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/ProcessorTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "toolkit/controls/DoubleSliderContainer.h"
#include "toolkit/controls/KnobContainer.h"
#include "toolkit/controls/OnOffContainer.h"
#include "toolkit/controls/PeakMeterContainer.h"
#include "toolkit/controls/RadioContainer.h"
#include "toolkit/controls/SliderContainer.h"

namespace
{
using namespace testsupport;

// A strip of the controls on the editor's background, as a section shows them.
class Strip final : public juce::Component
{
public:
    // The fill is the colour that every hasInk check below compares against.
    void paint (juce::Graphics& g) override { g.fillAll (UIColours::background); }
};

TEST (ControlsPicture, SliderKnobsAndSwitchesBoundToTheProcessorDrawWithTheirTextsInOswald)
{
    // An editor 360 px tall: font 20, spacing 2.2, line width 1.5.
    ScopedUIMetrics metrics (360.0f);
    PreparedProcessor p;

    // One text per sync rate index, in index order; the knob shows the text at its value's index,
    // so index 13 is expected to read "1/8".
    std::vector<std::string> rates;
    for (int i = 0; i < numSyncRates; ++i)
        rates.push_back (syncRateToText (i));

    SliderContainer gain (p.parameter ("EQGainLow"), "Low", {});
    KnobContainer rate (p.parameter ("LFOASyncRate"), "Rate", rates);
    WaveformKnobContainer shape (p.parameter ("LFOAOffset"), "Offset", {});
    shape.lookAndFeel.iconMode = true;
    shape.lookAndFeel.iconName = "shape";
    OnOffContainer muteLow (p.parameter ("EQMuteLow"), "Mute", {});
    // Unlike muteLow's empty list, muteMid is given its own two texts.
    OnOffContainer muteMid (p.parameter ("EQMuteMid"), "Mute", { "MUTED", "LIVE" });

    Strip strip;
    strip.setSize (440, 200);
    // In a 440 x 200 strip: the gain slider takes the full height on the left, the two knobs sit
    // side by side, and the two switches are stacked in the right column.
    const std::vector<std::pair<UIContainer*, juce::Rectangle<int>>> layout {
        { &gain, { 0, 0, 70, 200 } },      { &rate, { 80, 20, 110, 134 } },      { &shape, { 200, 20, 110, 134 } },
        { &muteLow, { 320, 20, 110, 70 } }, { &muteMid, { 320, 110, 110, 70 } },
    };
    for (const auto& [control, bounds] : layout)
    {
        strip.addAndMakeVisible (control);
        control->setBounds (bounds);
        // Attached only once the control is a child with its final bounds.
        control->attach (p.state());
    }
    rate.setColour (UIColours::orange);
    shape.setColour (UIColours::orange);
    muteMid.setColour (UIColours::red);

    p.set ("EQGainLow", 9.0f);
    p.set ("LFOASyncRate", 13.0f);
    p.set ("LFOAOffset", 60.0f);
    // Only the low band is muted; EQMuteMid is left as it is and is expected to read off below.
    p.set ("EQMuteLow", 1.0f);

    // The saved file is kept on disk.
    const auto image = snapshot (strip);
    const auto file = saveImage (image, "Controls");
    EXPECT_TRUE (file.existsAsFile());

    // Every control left ink on the background, and each shows its value.
    for (const auto& [control, bounds] : layout)
        EXPECT_TRUE (hasInk (image, bounds, UIColours::background, 200)) << control->title;
    EXPECT_EQ (gain.lookAndFeel.getValueText (*gain.slider), "9dB");
    EXPECT_EQ (rate.lookAndFeel.getValueText (*rate.slider), "1/8");
    EXPECT_TRUE (muteLow.button->getToggleState());
    EXPECT_FALSE (muteMid.button->getToggleState());

    // Detaches every control from the strip before the locals go out of scope.
    for (const auto& [control, bounds] : layout)
        strip.removeChildComponent (control);
}

TEST (ControlsPicture, CrossoverStripOutputBusesAndLfoMetersAfterProcessing)
{
    ScopedUIMetrics metrics (360.0f);
    PreparedProcessor p;

    const auto blue = UIColours::blue;
    // One shade per band, from darker to brighter; the checks below sample the low and high zones
    // for the first and last.
    DoubleSliderContainer crossover (p.parameter ("EQLowFrequency"), p.parameter ("EQHighFrequency"), "",
                                     { blue.darker (0.4f), blue, blue.brighter (0.4f) });
    crossover.showTitle = false;
    crossover.titleHeight = 0.0f;
    // Each radio has three buttons, and the parameter's value picks the button, counting from 0.
    RadioContainer busLow (p.parameter ("EQOutputLow"), "Output bus", { "1", "2", "3" });
    RadioContainer busMid (p.parameter ("EQOutputMid"), "Output bus", { "1", "2", "3" });
    RadioContainer busHigh (p.parameter ("EQOutputHigh"), "Output bus", { "1", "2", "3" });
    PeakMeterContainer meterA (p.base ("LFOAMeter"), "");
    PeakMeterContainer meterB (p.base ("LFOBMeter"), "");
    // Both meters get the same view options, so they differ only by the signal that reaches them.
    for (auto* meter : { &meterA, &meterB })
    {
        meter->view->stereo = true;
        meter->view->decibels = false;
        meter->view->bipolar = true;
        meter->view->inverted = true;
        meter->showTitle = false;
        meter->titleHeight = 0.0f;
    }
    for (auto* bus : { &busLow, &busMid, &busHigh })
        bus->horizontal = true;

    Strip strip;
    strip.setSize (520, 200);
    // In 520 x 200: a meter at each end, the crossover across the top, and the three bus radios in
    // a row beneath it.
    const std::vector<std::pair<UIContainer*, juce::Rectangle<int>>> layout {
        { &meterA, { 0, 10, 50, 180 } },    { &crossover, { 60, 20, 400, 44 } }, { &busLow, { 60, 100, 130, 70 } },
        { &busMid, { 195, 100, 130, 70 } }, { &busHigh, { 330, 100, 130, 70 } }, { &meterB, { 470, 10, 50, 180 } },
    };
    for (const auto& [control, bounds] : layout)
    {
        strip.addAndMakeVisible (control);
        control->setBounds (bounds);
        control->attach (p.state());
    }
    meterA.setColour (UIColours::orange);
    meterB.setColour (UIColours::yellow);

    p.set ("EQLowFrequency", 180.0f);
    p.set ("EQHighFrequency", 4000.0f);
    // Low keeps its value and is expected on button 0; mid's 1 and high's 2 select buttons 1 and
    // 2, as the checks below expect.
    p.set ("EQOutputMid", 1.0f);
    p.set ("EQOutputHigh", 2.0f);
    p.set ("EQMuteMid", 1.0f);
    // The crossover's dimming comes from this call, not from the EQMuteMid parameter set above it.
    crossover.setMutedBands (false, true, false);
    for (const auto* lfo : { "LFOA", "LFOB" })
    {
        p.set (std::string (lfo) + "Amount", 100.0f);
        p.set (std::string (lfo) + "SyncMode", 1.0f);
    }
    p.set ("LFOAFreeRate", 3.0f);
    p.set ("LFOAPhase", 120.0f);
    p.set ("LFOBFreeRate", 0.7f);
    p.set ("LFOBType", 1.0f);

    // Seven blocks of 512 samples; the last argument is the block's start in samples (0, 512, ...,
    // 3072), so the signal runs on across blocks.
    juce::AudioBuffer<float> buffer (hostBufferChannels (p.processor), 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 7; ++block)
    {
        fillTestSignal (buffer, 2, block * 512);
        p.processor.processBlock (buffer, midi);
    }
    // Pulls the state into each view once, after processing, so the meters take their levels
    // before the snapshot.
    for (const auto& [control, bounds] : layout)
        control->update();

    const auto image = snapshot (strip);
    const auto file = saveImage (image, "EqualiserAndMeters");
    EXPECT_TRUE (file.existsAsFile());

    for (const auto& [control, bounds] : layout)
        EXPECT_TRUE (hasInk (image, bounds, UIColours::background, 200)) << control->title;

    // The muted middle band is dimmed, its neighbours are not; each bus shows its value.
    const auto strip0 = crossover.view->getBoundsInParent() + crossover.getPosition();
    const int y = strip0.getBottom() - 3;
    // Thumb positions run from 0 to 1 across the view, so scaling by its width gives pixel
    // offsets; mid is the point halfway between the two edges.
    const float lowEdge = crossover.view->lowPosition.load() * static_cast<float> (strip0.getWidth());
    const float highEdge = crossover.view->highPosition.load() * static_cast<float> (strip0.getWidth());
    const int mid = strip0.getX() + static_cast<int> ((lowEdge + highEdge) * 0.5f);
    // The muted middle band is expected as blue at alpha 0x4C laid over the background, within 3
    // per channel.
    EXPECT_TRUE (pixelIs (image, mid, y, UIColours::background.overlaidWith (blue.withAlpha (static_cast<juce::uint8> (0x4C))), 3));
    // Pixels 8 px outside each thumb fall in the low and high zones, which keep their full shades.
    EXPECT_TRUE (pixelIs (image, strip0.getX() + static_cast<int> (lowEdge) - 8, y, blue.darker (0.4f)));
    EXPECT_TRUE (pixelIs (image, strip0.getX() + static_cast<int> (highEdge) + 8, y, blue.brighter (0.4f)));
    EXPECT_TRUE (busLow.buttons[0]->getToggleState());
    EXPECT_TRUE (busMid.buttons[1]->getToggleState());
    EXPECT_TRUE (busHigh.buttons[2]->getToggleState());
    // A level still at -1 would mean the meter never took one.
    EXPECT_NE (meterA.view->shownLevels[0], -1.0f);
    EXPECT_NE (meterB.view->shownLevels[0], -1.0f);

    for (const auto& [control, bounds] : layout)
        strip.removeChildComponent (control);
}
} // namespace
