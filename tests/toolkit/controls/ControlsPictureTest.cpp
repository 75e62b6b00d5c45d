#include <gtest/gtest.h>

#include "engine/parameters/ValueMappers.h"
#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "toolkit/controls/KnobContainer.h"
#include "toolkit/controls/OnOffContainer.h"
#include "toolkit/controls/SliderContainer.h"

namespace
{
using namespace testsupport;

// A strip of the controls on the editor's background, as a section shows them.
class Strip final : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (UIColours::background); }
};

TEST (ControlsPicture, SliderKnobsAndSwitchesBoundToTheProcessorDrawWithTheirTextsInOswald)
{
    // An editor 360 px tall: font 20, spacing 2.2, line width 1.5.
    ScopedUIMetrics metrics (360.0f);
    PreparedProcessor p;

    std::vector<std::string> rates;
    for (int i = 0; i < numSyncRates; ++i)
        rates.push_back (syncRateToText (i));

    SliderContainer gain (p.parameter ("EQGainLow"), "Low", {});
    KnobContainer rate (p.parameter ("LFOASyncRate"), "Rate", rates);
    WaveformKnobContainer shape (p.parameter ("LFOAOffset"), "Offset", {});
    shape.lookAndFeel.iconMode = true;
    shape.lookAndFeel.iconName = "shape";
    OnOffContainer muteLow (p.parameter ("EQMuteLow"), "Mute", {});
    OnOffContainer muteMid (p.parameter ("EQMuteMid"), "Mute", { "MUTED", "LIVE" });

    Strip strip;
    strip.setSize (440, 200);
    const std::vector<std::pair<UIContainer*, juce::Rectangle<int>>> layout {
        { &gain, { 0, 0, 70, 200 } },      { &rate, { 80, 20, 110, 134 } },      { &shape, { 200, 20, 110, 134 } },
        { &muteLow, { 320, 20, 110, 70 } }, { &muteMid, { 320, 110, 110, 70 } },
    };
    for (const auto& [control, bounds] : layout)
    {
        strip.addAndMakeVisible (control);
        control->setBounds (bounds);
        control->attach (p.state());
    }
    rate.setColour (UIColours::orange);
    shape.setColour (UIColours::orange);
    muteMid.setColour (UIColours::red);

    p.set ("EQGainLow", 9.0f);
    p.set ("LFOASyncRate", 13.0f);
    p.set ("LFOAOffset", 60.0f);
    p.set ("EQMuteLow", 1.0f);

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

    for (const auto& [control, bounds] : layout)
        strip.removeChildComponent (control);
}
} // namespace
