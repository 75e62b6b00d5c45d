#include <gtest/gtest.h>

#include "editor/pages/Page.h"
#include "editor/pages/Section.h"
#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "toolkit/controls/KnobContainer.h"
#include "toolkit/controls/OnOffContainer.h"
#include "toolkit/controls/SliderContainer.h"

namespace
{
using namespace testsupport;

// The editor's background behind a page.
class Backdrop final : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (UIColours::background); }
};

// colour with the given alpha drawn over the editor background, computed channel by channel.
juce::Colour overBackground (juce::Colour colour, int alpha)
{
    const auto mix = [alpha] (int top, int bottom) { return static_cast<juce::uint8> (bottom + (top - bottom) * alpha / 255.0 + 0.5); };
    const auto bg = UIColours::background;
    return juce::Colour (mix (colour.getRed(), bg.getRed()), mix (colour.getGreen(), bg.getGreen()), mix (colour.getBlue(), bg.getBlue()));
}

TEST (PagePicture, SectionsDrawTheirGradientAndTitleWithTheBackgroundShowingBetweenThem)
{
    ScopedUIMetrics metrics (360.0f);
    PreparedProcessor p;

    KnobContainer rate (p.parameter ("LFOAFreeRate"), "Rate", {});
    OnOffContainer sync (p.parameter ("EQMuteLow"), "Mute", {});
    SliderContainer gain (p.parameter ("EQGainLow"), "Low", {});
    SliderContainer gainMid (p.parameter ("EQGainMid"), "Mid", {});

    Section lfo ({ { { { 12, 2.0f }, { 8, 1.0f } }, 1.0f } }, "lfo a", UIColours::orange, {});
    Section eq ({ { { { 2, 3.0f } }, 1.0f }, { { { 3, 3.0f } }, 1.0f } }, "eq", UIColours::blue, {});
    const std::vector<std::tuple<Section*, int, UIContainer*>> placed {
        { &lfo, 12, &rate }, { &lfo, 8, &sync }, { &eq, 2, &gain }, { &eq, 3, &gainMid }
    };
    for (const auto& [section, id, control] : placed)
    {
        section->addAndMakeVisible (control);
        section->containers[id] = control;
        control->attach (p.state());
    }
    lfo.initialiseContainers();
    eq.initialiseContainers();

    Page page ({ { &lfo, 1.0f, 0, 1.0f }, { &eq, 1.5f, 0, 1.0f } }, "");
    Backdrop editor;
    editor.addAndMakeVisible (page);
    editor.setSize (500, 325);
    page.setBounds (0, 0, 500, 325);
    ASSERT_EQ (lfo.getBounds(), juce::Rectangle<int> (0, 0, 200, 325));
    ASSERT_EQ (eq.getBounds(), juce::Rectangle<int> (200, 0, 300, 325));

    const auto image = snapshot (editor);
    saveImage (image, "PagePicture.Sections");

    // The gradient runs from alpha 54 in the first row to 3 in the last (both within a step).
    EXPECT_TRUE (pixelIs (image, 2, 1, overBackground (UIColours::orange, 54)));
    EXPECT_TRUE (pixelIs (image, 2, 322, overBackground (UIColours::orange, 3)));
    EXPECT_TRUE (pixelIs (image, 202, 1, overBackground (UIColours::blue, 54)));
    EXPECT_TRUE (pixelIs (image, 202, 162, overBackground (UIColours::blue, 28), 3));
    // A one-pixel frame of each section stays unpainted: two background columns between them.
    for (auto [x, y] : std::vector<std::pair<int, int>> { { 0, 100 }, { 199, 100 }, { 200, 100 }, { 499, 100 }, { 100, 0 }, { 100, 324 } })
        EXPECT_TRUE (pixelIs (image, x, y, UIColours::background)) << x << ", " << y;

    // Titles in the section colour, centred over the content.
    EXPECT_EQ (lfo.titleLabel->getText(), "LFO A");
    const auto title = lfo.titleLabel->getBounds();
    EXPECT_GT (countNear (image, title, UIColours::orange, 40), 20);
    EXPECT_GT (countNear (image, title.withTrimmedLeft (title.getWidth() / 3).withTrimmedRight (title.getWidth() / 3),
                          UIColours::orange, 40), 20);
    EXPECT_EQ (countNear (image, title.withWidth (title.getWidth() / 5), UIColours::orange, 40), 0);
    // The controls took the section colour.
    EXPECT_EQ (rate.colour, UIColours::orange);
    EXPECT_EQ (gain.colour, UIColours::blue);

    // Without its background a section leaves the editor's colour.
    eq.showBackground = false;
    const auto plain = snapshot (editor);
    EXPECT_TRUE (pixelIs (plain, 202, 1, UIColours::background));
    EXPECT_TRUE (pixelIs (plain, 2, 1, overBackground (UIColours::orange, 54)));
}
} // namespace
