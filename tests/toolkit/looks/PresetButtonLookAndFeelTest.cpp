/*
 * Checks PresetButtonLookAndFeel on a text button and a toggle that share one set of colours.
 * Button backgrounds drawn by paintBackground are tested per hover and press state, and when
 * disabled. Fonts are checked against component height. Toggles are snapshotted as pills, with and
 * without an outline and at degenerate sizes. A live press through a WindowHarness is tested last.
 * SetUp assigns the look-and-feel and colours, and TearDown detaches it before the buttons are
 * destroyed.
 */
#include <gtest/gtest.h>

#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "toolkit/looks/PresetButtonLookAndFeel.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIColours.h"

namespace
{
using namespace testsupport;

const juce::Colour transparent = juce::Colours::transparentBlack;
// The fields' fill: the background brighter by 0.04.
const juce::Colour fill = UIColours::background.brighter (0.04f);

class PresetButtonLookAndFeelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hex expectations below assume the fill is exactly 0xff252525.
        ASSERT_EQ (fill.getARGB(), 0xff252525u);
        for (juce::Button* b : { static_cast<juce::Button*> (&textButton), static_cast<juce::Button*> (&toggle) })
        {
            b->setLookAndFeel (&lookAndFeel);
            b->setColour (juce::TextButton::buttonColourId, fill);
            b->setColour (juce::TextButton::buttonOnColourId, UIColours::blue);
            b->setColour (juce::TextButton::textColourOnId, UIColours::grey);
            // A transparent text-off colour is what keeps toggles unoutlined; one test swaps it to
            // show the outline.
            b->setColour (juce::TextButton::textColourOffId, transparent);
        }
        textButton.setSize (120, 32);
        toggle.setSize (100, 30);
    }

    void TearDown() override
    {
        textButton.setLookAndFeel (nullptr);
        toggle.setLookAndFeel (nullptr);
    }

    juce::Image paintBackground (bool highlighted, bool down)
    {
        return render (textButton.getWidth(), textButton.getHeight(), [&] (juce::Graphics& g) {
            // Red is passed as the colour argument, but the expected fills never contain it.
            lookAndFeel.drawButtonBackground (g, textButton, juce::Colours::red, highlighted, down);
        });
    }

    ScopedUIMetrics metrics { 390.0f };
    PresetButtonLookAndFeel lookAndFeel;
    juce::TextButton textButton { "SAVE" };
    juce::ToggleButton toggle { "FAVOURITES" };
};

struct StateCase
{
    // The flags passed to drawButtonBackground; down wins over highlighted.
    bool highlighted, down;
    juce::uint32 expectedFill;
};

class PresetButtonStateTest : public PresetButtonLookAndFeelTest, public ::testing::WithParamInterface<StateCase>
{
};

TEST_P (PresetButtonStateTest, FillsWithTheButtonsOwnColoursAndAGreyOutline)
{
    const auto& c = GetParam();
    const auto image = paintBackground (c.highlighted, c.down);

    EXPECT_TRUE (pixelIs (image, 60, 16, juce::Colour (c.expectedFill))) << "the colour argument is not used";
    EXPECT_TRUE (pixelIs (image, 0, 16, UIColours::grey)) << "outline 2 px across the edge";
    EXPECT_TRUE (pixelIs (image, 60, 0, UIColours::grey));
    EXPECT_TRUE (pixelIs (image, 0, 0, transparent)) << "rounded corner, 32 / 4 = 8";
}

// 0x25 brighter by 0.08: 255 - (255 - 37) * 0.9259259 = 53.1, 0x35.
INSTANTIATE_TEST_SUITE_P (States, PresetButtonStateTest,
                          ::testing::Values (StateCase { false, false, 0xff252525 }, StateCase { true, false, 0xff353535 },
                                             StateCase { false, true, 0xff00b8f8 }, StateCase { true, true, 0xff00b8f8 }),
                          [] (const ::testing::TestParamInfo<StateCase>& info) {
                              // Builds names such as "highlighted_down" from the two flags, using
                              // only letters and underscores.
                              return std::string (info.param.highlighted ? "highlighted" : "normal") + (info.param.down ? "_down" : "_up");
                          });

// The fill stays at the normal colour while the grey outline darkens, whether the button itself is
// disabled or only its parent is.
TEST_F (PresetButtonLookAndFeelTest, ADisabledButtonKeepsItsFillButDarkensItsOutline)
{
    // grey 0x80 darker by 0.4: 128 * 0.71428573 = 91.4, 0x5b.
    const juce::Colour darkerGrey (0xff5b5b5b);

    textButton.setEnabled (false);
    auto image = paintBackground (false, false);
    EXPECT_TRUE (pixelIs (image, 60, 16, fill));
    EXPECT_TRUE (pixelIs (image, 0, 16, darkerGrey));

    // Disabled through a parent.
    textButton.setEnabled (true);
    juce::Component parent;
    parent.addChildComponent (textButton);
    parent.setEnabled (false);
    image = paintBackground (false, false);
    EXPECT_TRUE (pixelIs (image, 0, 16, darkerGrey));
    // Leaves the button without a parent again, as the other tests expect.
    parent.removeChildComponent (&textButton);
}

TEST_F (PresetButtonLookAndFeelTest, TextAndLabelFontsAreOswaldLightSizedByTheirOwnHeight)
{
    // A 40 px button gets a 28 px font and a 30 px label a 24 px one: 0.7 and 0.8 of their
    // heights.
    const auto buttonFont = lookAndFeel.getTextButtonFont (textButton, 40);
    EXPECT_FLOAT_EQ (buttonFont.getHeight(), 28.0f);
    EXPECT_EQ (buttonFont.getTypefacePtr().get(), getEmbeddedFont().getTypefacePtr().get());

    juce::Label label;
    label.setSize (200, 30);
    const auto labelFont = lookAndFeel.getLabelFont (label);
    EXPECT_FLOAT_EQ (labelFont.getHeight(), 24.0f);
    EXPECT_EQ (labelFont.getTypefacePtr().get(), getEmbeddedFont().getTypefacePtr().get());
}

TEST_F (PresetButtonLookAndFeelTest, AToggleIsAnInsetPillInTheOnOrOffFillWithWhiteText)
{
    // The on fill is the button-on colour and the off fill the button colour from SetUp.
    for (const bool on : { false, true })
    {
        toggle.setToggleState (on, juce::dontSendNotification);
        const auto image = snapshot (toggle);
        const auto expected = on ? UIColours::blue : fill;

        EXPECT_TRUE (pixelIs (image, 16, 15, expected)) << (on ? "on" : "off");
        EXPECT_TRUE (hasNoInk (image, { 0, 0, 2, 30 }, transparent)) << "inset 2 across, no outline";
        EXPECT_TRUE (hasNoInk (image, { 0, 0, 100, 1 }, transparent)) << "inset 1 down";
        EXPECT_TRUE (pixelIs (image, 2, 1, transparent)) << "pill ends";
        // Text shows as pixels more than 30 away from the fill inside the pill.
        EXPECT_TRUE (hasInk (image, { 20, 4, 60, 22 }, expected, 30)) << "text";
    }
}

TEST_F (PresetButtonLookAndFeelTest, AToggleOutlinesItsPillUnlessTheTextOffColourIsTransparentBlack)
{
    // A red off colour turns on the outline; at x 2 the red channel beats green by over 40.
    toggle.setColour (juce::TextButton::textColourOffId, UIColours::red);
    const auto outlined = snapshot (toggle);
    EXPECT_TRUE (hasInk (outlined, { 0, 10, 2, 10 }, transparent)) << "0.04 x 28 across the pill's edge";
    EXPECT_GT (pixel (outlined, 2, 15).getRed(), pixel (outlined, 2, 15).getGreen() + 40);

    toggle.setColour (juce::TextButton::textColourOffId, transparent);
    EXPECT_TRUE (hasNoInk (snapshot (toggle), { 0, 10, 2, 10 }, transparent));
}

TEST_F (PresetButtonLookAndFeelTest, AToggleTooNarrowForItsInsetDrawsWithoutError)
{
    // With a 2 px inset on each side, 3 px leave no width for a pill; nothing may be drawn, and 1
    // x 1 must also work.
    toggle.setSize (3, 20);
    const auto image = snapshot (toggle);

    ASSERT_TRUE (image.isValid());
    EXPECT_TRUE (hasNoInk (image, image.getBounds(), transparent)) << "a zero-width pill leaves no room for text";

    toggle.setSize (1, 1);
    EXPECT_TRUE (hasNoInk (snapshot (toggle), { 0, 0, 1, 1 }, transparent));
}

TEST_F (PresetButtonLookAndFeelTest, APressedButtonShowsTheOnColourAndAfterReleaseTheHoverFill)
{
    WindowHarness window (textButton);
    // The hover fill is the 0x25 fill brightened by 0.08, as worked out above the states.
    const juce::Colour hoverFill (0xff353535);

    window.moveTo ({ 60, 16 });
    EXPECT_TRUE (pixelIs (snapshot (textButton), 10, 16, hoverFill));
    window.press ({ 60, 16 });
    EXPECT_TRUE (pixelIs (snapshot (textButton), 10, 16, UIColours::blue));
    window.release ({ 60, 16 });
    EXPECT_TRUE (pixelIs (snapshot (textButton), 10, 16, hoverFill)) << "released while still hovering";
    window.moveTo ({ 200, 16 });
    // Once the mouse leaves the button, it returns to the plain fill.
    EXPECT_TRUE (pixelIs (snapshot (textButton), 10, 16, fill));
}
} // namespace
