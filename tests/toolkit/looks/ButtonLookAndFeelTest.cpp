/*
 * Tests ButtonLookAndFeel by painting juce toggle and text buttons with it and inspecting the
 * pixels of snapshots: fill and outline per toggle state, dimming when inactive, custom colours
 * and the gradient, square and icon modes, the icon paths themselves, background colours per hover
 * and press state, and text button fonts. The fixture installs buttonMetrics for its lifetime and
 * owns one look-and-feel whose public flags each test sets before painting. Parameterised suites
 * run every icon name and a set of background state combinations; the last test paints every style
 * in a row and saves the image.
 */
#include <gtest/gtest.h>

#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "toolkit/looks/ButtonLookAndFeel.h"
#include "toolkit/style/UIColours.h"

#include <memory>

namespace
{
using namespace testsupport;

// Background reference for the ink checks: an unpainted snapshot pixel compares equal to it.
const juce::Colour transparent = juce::Colours::transparentBlack;
const juce::Colour white = juce::Colours::white;

// Font 20 px, full-pixel outlines (half line width 1), line width 2.
UIMetrics::Values buttonMetrics()
{
    // Spacing is set too; the container tests give 2.2 as half its value in padding.
    UIMetrics::Values v;
    v.fontHeight = 20.0f;
    v.lineWidth = 2.0f;
    v.spacing = 2.2f;
    return v;
}

class ButtonLookAndFeelTest : public ::testing::Test
{
protected:
    // A toggle using the look-and-feel, painted on its own.
    juce::Image paintToggle (const juce::String& text, bool on, int width = 100, int height = 40)
    {
        // The button lives only for the snapshot and is detached from the fixture's look-and-feel
        // before it goes out of scope.
        juce::ToggleButton button (text);
        button.setLookAndFeel (&lookAndFeel);
        button.setSize (width, height);
        // The state is set without notifying listeners; only the painting matters here.
        button.setToggleState (on, juce::dontSendNotification);
        auto image = snapshot (button);
        button.setLookAndFeel (nullptr);
        return image;
    }

    // Pixels close to white.
    static int countWhite (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Counts pixels within 40 of white in the area, to find icons and white text.
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += isClose (white, pixel (image, x, y), 40) ? 1 : 0;
        return count;
    }

    ScopedUIMetrics metrics { buttonMetrics() };
    ButtonLookAndFeel lookAndFeel;
};

TEST_F (ButtonLookAndFeelTest, AToggledOnToggleFillsItsBoxWithTheAccent)
{
    const auto image = paintToggle ("", true);

    // Corners and interior are all blue: the fill covers the whole box, and the empty on text
    // leaves (8, 20) untouched.
    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (99, 39), juce::Point<int> (8, 20), juce::Point<int> (92, 5) })
        EXPECT_TRUE (pixelIs (image, p.x, p.y, UIColours::blue));
}

TEST_F (ButtonLookAndFeelTest, AToggledOffToggleDrawsOnlyItsOutline)
{
    const auto image = paintToggle ("", false);

    EXPECT_TRUE (pixelIs (image, 0, 20, UIColours::blue));
    EXPECT_TRUE (pixelIs (image, 99, 20, UIColours::blue));
    EXPECT_TRUE (pixelIs (image, 50, 0, UIColours::blue));
    EXPECT_TRUE (pixelIs (image, 50, 39, UIColours::blue));
    EXPECT_TRUE (pixelIs (image, 8, 20, transparent)) << "inside the outline nothing but the text";
    // A band along the left inside the outline stays clear, so the off state paints no fill.
    EXPECT_TRUE (hasNoInk (image, { 2, 2, 20, 36 }, transparent));
}

TEST_F (ButtonLookAndFeelTest, AnInactiveToggleDrawsFillOutlineAndTextAtAlpha0x66)
{
    lookAndFeel.inactive = true;
    // The dimmed accent is the accent at alpha 0x66.
    const auto dimmedBlue = UIColours::blue.withAlpha ((juce::uint8) 0x66);

    const auto on = paintToggle ("", true);
    EXPECT_TRUE (pixelIs (on, 8, 20, dimmedBlue));

    const auto off = paintToggle ("", false);
    EXPECT_TRUE (pixelIs (off, 0, 20, dimmedBlue));
    EXPECT_TRUE (pixelIs (off, 8, 20, transparent));

    // The off text is drawn in the dimmed accent: no pixel of it is more opaque than 0x66.
    int textPixels = 0;
    // The 2 px border is skipped so the outline is not counted.
    for (int y = 2; y < 38; ++y)
        for (int x = 2; x < 98; ++x)
        {
            const auto c = pixel (off, x, y);
            // The + 2 allows for rounding at anti-aliased edges.
            EXPECT_LE (c.getAlpha(), 0x66 + 2) << "(" << x << ", " << y << ")";
            // Text must also be there at all: pixels above 0x30 count as text.
            textPixels += c.getAlpha() > 0x30 ? 1 : 0;
        }
    EXPECT_GT (textPixels, 20);
}

TEST_F (ButtonLookAndFeelTest, AnInactiveToggleKeepsTheAlphaOfItsCustomOnTextColour)
{
    lookAndFeel.inactive = true;
    lookAndFeel.useCustomColours = true;
    // The tests here show colours[0] as the on text, colours[1] the off text, colours[2] the on
    // fill and colours[3] the off fill's base.
    lookAndFeel.colours[0] = white;
    lookAndFeel.colours[2] = UIColours::blue;

    const auto image = paintToggle ("", true);
    // The on fill is dimmed as usual.
    EXPECT_TRUE (pixelIs (image, 8, 20, UIColours::blue.withAlpha ((juce::uint8) 0x66)));

    // Far more opaque than the fill could make it: the text's own alpha.
    int opaqueText = 0;
    // Pixels above 0xb0 cannot come from a 0x66 fill, so they must be text.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            opaqueText += pixel (image, x, y).getAlpha() > 0xb0 ? 1 : 0;
    EXPECT_GT (opaqueText, 20) << "white text at full alpha over the dimmed fill; image: "
                               << saveFailureImage (image).getFullPathName();
}

TEST_F (ButtonLookAndFeelTest, BlackTextLeavesInkInsideTheOnFill)
{
    const auto image = paintToggle ("MUTE", true);

    // Dark pixels can only be text, as the fill itself is the light accent.
    int darkPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            darkPixels += pixel (image, x, y).getPerceivedBrightness() < 0.2f ? 1 : 0;

    // The saved image's path goes into the failure message.
    EXPECT_GT (darkPixels, 40) << "image: " << saveFailureImage (image).getFullPathName();
    EXPECT_TRUE (pixelIs (image, 8, 20, UIColours::blue));
}

// Where a toggle's text is: pixels that differ clearly from what the state fills with.
std::vector<bool> textMask (const juce::Image& image, bool on)
{
    // On pixels count as text when they differ from the blue fill by more than 64; off pixels,
    // over a transparent background, when their alpha is above 64. The 2 px border is left out to
    // skip the outline.
    std::vector<bool> mask;
    for (int y = 2; y < image.getHeight() - 2; ++y)
        for (int x = 2; x < image.getWidth() - 2; ++x)
            mask.push_back (on ? ! isClose (UIColours::blue, pixel (image, x, y), 64)
                               : pixel (image, x, y).getAlpha() > 64);
    return mask;
}

// Counts mismatched positions; both masks must come from images of the same size.
int differences (const std::vector<bool>& a, const std::vector<bool>& b)
{
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i] ? 1 : 0;
    return count;
}

TEST_F (ButtonLookAndFeelTest, AnEmptyTextShowsOnOrOffWhileAnOwnTextShowsInBothStates)
{
    // An empty text must paint exactly the pixels of "ON" when on and of "OFF" when off.
    for (const bool on : { true, false })
    {
        const auto empty = paintToggle ("", on);
        const auto named = paintToggle (on ? "ON" : "OFF", on);
        EXPECT_EQ (differences (textMask (empty, on), textMask (named, on)), 0) << (on ? "on" : "off");
        EXPECT_GT (countInk (empty, { 2, 2, 96, 36 }, on ? UIColours::blue : transparent), 30);
    }

    // The two default texts are different glyphs: more than 30 pixels differ.
    EXPECT_GT (differences (textMask (paintToggle ("", true), true), textMask (paintToggle ("", false), false)), 30)
        << "ON and OFF differ";

    // "MUTE" stays "MUTE": the same glyphs in both states, unlike "ON" and "OFF".
    const auto muteOn = textMask (paintToggle ("MUTE", true), true);
    // The fill changes between states, so under 10 mismatches are allowed where anti-aliasing
    // differs.
    const auto muteOff = textMask (paintToggle ("MUTE", false), false);
    EXPECT_LT (differences (muteOn, muteOff), 10);
    // "MUTE" is a text of its own, not the default "ON".
    EXPECT_GT (differences (muteOn, textMask (paintToggle ("", true), true)), 30);
}

TEST_F (ButtonLookAndFeelTest, AToggleNarrowerThanItsTextSqueezesItInsideItsWidth)
{
    // A 40 px button with a long text: the ink stays within the inner 38 × 38, squeezed and not
    // clipped away.
    const auto image = paintToggle ("FREQUENCY OF THE LOW BAND", false, 40, 40);

    EXPECT_TRUE (hasInk (image, { 1, 1, 38, 38 }, transparent, 20));
}

TEST_F (ButtonLookAndFeelTest, ASquareToggleFillsACentredSquareOnly)
{
    // In a 100 × 40 button the square is 40 × 40, centred from x 30 to 69; both sides stay clear.
    lookAndFeel.square = true;
    const auto image = paintToggle ("ON", true);

    EXPECT_TRUE (pixelIs (image, 30, 0, UIColours::blue));
    EXPECT_TRUE (pixelIs (image, 69, 39, UIColours::blue));
    EXPECT_TRUE (hasNoInk (image, { 0, 0, 30, 40 }, transparent));
    EXPECT_TRUE (hasNoInk (image, { 70, 0, 30, 40 }, transparent));
}

TEST_F (ButtonLookAndFeelTest, AnIconInASquareToggleIsFramedFromTheButtonsTopLeft)
{
    lookAndFeel.square = true;
    lookAndFeel.iconMode = true;
    const auto image = paintToggle ("saw", true);

    // The 40 x 40 frame at the left edge: the icon starts left of the centred box.
    EXPECT_GT (countWhite (image, { 0, 0, 30, 40 }), 10);
    // Nothing white from x 40 on: the icon stays inside the 40 px frame at the left.
    EXPECT_EQ (countWhite (image, { 40, 0, 60, 40 }), 0);
}

TEST_F (ButtonLookAndFeelTest, ThePageSelectorStyleFillsAnOffToggleWithTheGradientAndNoOutline)
{
    lookAndFeel.useCustomColours = true;
    lookAndFeel.colours[0] = UIColours::background;
    lookAndFeel.colours[1] = white;
    lookAndFeel.colours[2] = UIColours::offWhite;
    lookAndFeel.colours[3] = UIColours::blue;
    lookAndFeel.gradient = true;
    lookAndFeel.fitFontToButton = true;
    lookAndFeel.outline = false;

    const auto off = paintToggle ("PAGE", false);
    // From the base darkened to 40 % (0x00, 0x49, 0x63) to the base itself, both at alpha 0x33.
    // Few alpha levels: a wider tolerance for the unpremultiplied channels.
    EXPECT_TRUE (pixelIs (off, 0, 0, juce::Colour ((juce::uint8) 0x00, 0x49, 0x63, (juce::uint8) 0x33), 6));
    EXPECT_TRUE (pixelIs (off, 5, 39, UIColours::blue.withAlpha ((juce::uint8) 0x33), 8));
    EXPECT_TRUE (pixelIs (off, 0, 20, juce::Colour ((juce::uint8) 0x00, 0x80, 0xad, (juce::uint8) 0x33), 8))
        << "no outline over the gradient at the edge";
    // With gradient and outline set, the off text uses colours[1], white.
    EXPECT_GT (countWhite (off, { 2, 2, 96, 36 }), 30) << "white off text";

    const auto on = paintToggle ("PAGE", true);
    // On, the fill is colours[2] and the text colours[0].
    EXPECT_TRUE (pixelIs (on, 5, 20, UIColours::offWhite));
    EXPECT_GT (countInk (on, { 2, 2, 96, 36 }, UIColours::offWhite), 30) << "text in the background colour";
}

// Combines the fixture with a string parameter, the icon name.
class ButtonIconTest : public ButtonLookAndFeelTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P (ButtonIconTest, EachIconNameDrawsAWhiteShapeInsteadOfText)
{
    lookAndFeel.iconMode = true;

    for (const bool on : { true, false })
    {
        const auto image = paintToggle (GetParam(), on);
        EXPECT_GT (countWhite (image, { 0, 0, 100, 40 }), 40) << (on ? "on" : "off");
        // The top 8 rows stay free, within the top quarter the icon frame leaves.
        EXPECT_EQ (countWhite (image, { 0, 0, 100, 8 }), 0) << "the frame keeps a quarter of the height free";
    }
}

// Each icon name becomes the name of its test.
INSTANTIATE_TEST_SUITE_P (AllIcons, ButtonIconTest,
                          ::testing::Values ("sin", "tri", "saw", "isaw", "sqr", "rand", "lowpass", "hipass", "bandpass",
                                             "notch", "lowshelf", "stop", "rampUpAndDown", "rampDown", "rampUp"),
                          [] (const ::testing::TestParamInfo<const char*>& info) { return std::string (info.param); });

TEST_F (ButtonLookAndFeelTest, AnIconNameInTheWrongCaseDrawsNothing)
{
    lookAndFeel.iconMode = true;

    // Names match case exactly, and an empty name is no icon either.
    for (const char* name : { "Sin", "SIN", "Tri", "rampup", "" })
    {
        const auto image = paintToggle (name, true);
        EXPECT_EQ (countWhite (image, image.getBounds()), 0) << name;
        // The centre stays plain fill: no icon, and the name is not drawn as text.
        EXPECT_TRUE (pixelIs (image, 50, 20, UIColours::blue)) << name << ": neither icon nor text";
    }
}

// Icon geometry in a 100 x 45 frame: x0 = 15, x1 = 85, yT = 11.25, yC = 22.5, yB = 33.75.
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    // Starts and line ends in order; close elements are not recorded.
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ it.x1, it.y1 });
    return points;
}

TEST (ButtonIcons, TheSineIsTwoHundredPointsOverOneCycleAndALittleMore)
{
    const auto path = ButtonLookAndFeel::createIconPath ("sin", 100.0f, 45.0f);
    const auto points = pointsOf (path);

    // One start point, then one line point per step.
    ASSERT_EQ (points.size(), 201u) << "the start and 200 points";
    // At i = 0 the phase is 0, so the first line point repeats the start at (x0, yC).
    EXPECT_EQ (points[0], juce::Point<float> (15.0f, 22.5f));
    EXPECT_EQ (points[1], juce::Point<float> (15.0f, 22.5f));
    // i = 50: phase 50 / 200 / (pi / 20) = 1.5915 rad.
    EXPECT_NEAR (points[51].x, 15.0 + 50 * 70.0 / 200, 1e-4);
    // Amplitude is half of −22.5, so a positive sine moves up from yC.
    EXPECT_NEAR (points[51].y, 22.5 + std::sin (1.5915494) * -22.5 * 0.5, 1e-3);
    // The last point is i = 199, short of x1.
    EXPECT_NEAR (points[200].x, 15.0 + 199 * 70.0 / 200, 1e-4);
    EXPECT_NEAR (points[200].y, 22.5 + std::sin (199 / 200.0 / 0.15707963268) * -22.5 * 0.5, 1e-3);
}

TEST (ButtonIcons, TheRandomStepsLieOnWholePixelEnds)
{
    const auto points = pointsOf (ButtonLookAndFeel::createIconPath ("rand", 100.0f, 45.0f));

    // dy = -22.5 truncates to -22; levels 400, 753, 104, 333, 912, 543 per mille of it, truncated.
    const float ys[] = { 33.75f - 8, 33.75f - 16, 33.75f - 2, 33.75f - 7, 33.75f - 20, 33.75f - 11 };
    // The 70 px width is split into six steps of 11.67, truncated: 26.67 → 26, 38.33 → 38, 61.67 →
    // 61, 73.33 → 73.
    const float xs[] = { 15, 26, 38, 50, 61, 73, 85 };

    // 13 = the start plus two points for each of six steps.
    ASSERT_EQ (points.size(), 13u);
    EXPECT_EQ (points[0], juce::Point<float> (15.0f, 22.5f));
    for (int i = 0; i < 6; ++i)
    {
        // Each step goes vertically to its level at the step's left x, then across to the next x
        // at the same level.
        EXPECT_EQ (points[1 + 2 * (size_t) i], juce::Point<float> (xs[i], ys[i])) << "step " << i;
        EXPECT_EQ (points[2 + 2 * (size_t) i], juce::Point<float> (xs[i + 1], ys[i])) << "step " << i;
    }
}

TEST (ButtonIcons, NamesMatchWholeAndExactly)
{
    // "rampUp" is a prefix of "rampUpAndDown" but draws something else: names match whole.
    EXPECT_NE (ButtonLookAndFeel::createIconPath ("rampUp", 100.0f, 40.0f),
               ButtonLookAndFeel::createIconPath ("rampUpAndDown", 100.0f, 40.0f));
    // A prefix, a trailing space and a capitalised name all give an empty path.
    EXPECT_TRUE (ButtonLookAndFeel::createIconPath ("ramp", 100.0f, 40.0f).isEmpty());
    EXPECT_TRUE (ButtonLookAndFeel::createIconPath ("saw ", 100.0f, 40.0f).isEmpty());
    EXPECT_TRUE (ButtonLookAndFeel::createIconPath ("Saw", 100.0f, 40.0f).isEmpty());

    // A few corners, from the frame x0 = 15, x1 = 85, yT = 10, yB = 30.
    const auto saw = pointsOf (ButtonLookAndFeel::createIconPath ("saw", 100.0f, 40.0f));
    // The saw rises from the bottom left to the top right and drops.
    const std::vector<juce::Point<float>> expectedSaw { { 15, 30 }, { 85, 10 }, { 85, 30 } };
    EXPECT_EQ (saw, expectedSaw);

    const auto stop = pointsOf (ButtonLookAndFeel::createIconPath ("stop", 100.0f, 40.0f));
    // The stop's notch starts 14 in from each side, a fifth of 70: 15 + 14 = 29 and 85 − 14 = 71.
    const std::vector<juce::Point<float>> expectedStop { { 15, 10 }, { 29, 10 }, { 29, 30 }, { 71, 30 }, { 71, 10 }, { 85, 10 } };
    EXPECT_EQ (stop, expectedStop);

    const auto square = pointsOf (ButtonLookAndFeel::createIconPath ("sqr", 100.0f, 40.0f));
    // The square starts on the centre line y 20, goes up, across to the middle, down, across and
    // back to the centre line.
    const std::vector<juce::Point<float>> expectedSquare { { 15, 20 }, { 15, 10 }, { 50, 10 }, { 50, 30 }, { 85, 30 }, { 85, 20 } };
    EXPECT_EQ (square, expectedSquare);
}

struct BackgroundCase
{
    bool highlighted, down, inactive;
    juce::uint32 expected;
};

class ButtonBackgroundTest : public ButtonLookAndFeelTest, public ::testing::WithParamInterface<BackgroundCase>
{
};

TEST_P (ButtonBackgroundTest, FillsTheWholeButtonBrighterWhenHighlightedWhiteWhenDownDimmedWhenInactive)
{
    const auto& c = GetParam();
    lookAndFeel.inactive = c.inactive;
    juce::TextButton button;
    button.setSize (60, 30);

    // The background is drawn directly, without the look-and-feel attached to the button.
    const auto image = render (60, 30, [&] (juce::Graphics& g) {
        lookAndFeel.drawButtonBackground (g, button, UIColours::blue, c.highlighted, c.down);
    });

    // Both corners match, so the whole button is filled.
    EXPECT_TRUE (pixelIs (image, 0, 0, juce::Colour (c.expected)));
    EXPECT_TRUE (pixelIs (image, 59, 29, juce::Colour (c.expected)));
}

// The down cases expect opaque white whether highlighted or not, and each inactive case keeps the
// active colour with alpha 0x66.
INSTANTIATE_TEST_SUITE_P (States, ButtonBackgroundTest,
                          ::testing::Values (BackgroundCase { false, false, false, 0xff00b8f8 },
                                             BackgroundCase { true, false, false, 0xff48ccfa },
                                             BackgroundCase { false, true, false, 0xffffffff },
                                             BackgroundCase { true, true, false, 0xffffffff },
                                             BackgroundCase { false, false, true, 0x6600b8f8 },
                                             BackgroundCase { true, false, true, 0x6648ccfa },
                                             BackgroundCase { true, true, true, 0x66ffffff }),
                          [] (const ::testing::TestParamInfo<BackgroundCase>& info) {
                              // Builds names such as highlighted_down_inactive from the three
                              // flags.
                              return std::string (info.param.highlighted ? "highlighted" : "normal")
                                     + (info.param.down ? "_down" : "_up") + (info.param.inactive ? "_inactive" : "");
                          });

TEST_F (ButtonLookAndFeelTest, ATextButtonsTextIsBlackAndCentredAndFollowsItsHeightWhenFitted)
{
    juce::TextButton button ("RANDOM");
    button.setLookAndFeel (&lookAndFeel);
    button.setColour (juce::TextButton::buttonColourId, UIColours::blue);
    button.setSize (120, 40);

    // Unfitted, the font is the metrics' 20; fitted, it follows the 40 passed in: 36, nine tenths
    // of it.
    EXPECT_EQ (lookAndFeel.getTextButtonFont (button, 40).getHeight(), 20.0f);
    lookAndFeel.fitFontToButton = true;
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 40).getHeight(), 36.0f);
    // Fitting is turned off again so the snapshot below uses the 20 px font.
    lookAndFeel.fitFontToButton = false;

    const auto image = snapshot (button);
    button.setLookAndFeel (nullptr);

    EXPECT_TRUE (pixelIs (image, 3, 20, UIColours::blue));
    // A tolerance of 100 from blue counts only clearly dark pixels as text.
    EXPECT_GT (countInk (image, { 20, 10, 80, 20 }, UIColours::blue, 100), 40) << "dark text";
    // The top 9 rows stay plain blue, so the text sits in the middle.
    EXPECT_TRUE (hasNoInk (image, { 0, 0, 120, 9 }, UIColours::blue)) << "centred vertically";
}

// The hover and press states come from the framework's own mouse handling.
TEST_F (ButtonLookAndFeelTest, HoveringAndPressingATextButtonInAWindowBrightensItThenTurnsItWhite)
{
    juce::TextButton button ("GO");
    button.setLookAndFeel (&lookAndFeel);
    button.setColour (juce::TextButton::buttonColourId, UIColours::blue);
    button.setSize (80, 30);
    {
        WindowHarness window (button);

        EXPECT_TRUE (pixelIs (snapshot (button), 2, 2, UIColours::blue));
        // Hovering brightens the fill to the highlighted colour.
        window.moveTo ({ 40, 15 });
        EXPECT_TRUE (pixelIs (snapshot (button), 2, 2, juce::Colour (0xff48ccfa)));
        // Pressing turns it white.
        window.press ({ 40, 15 });
        EXPECT_TRUE (pixelIs (snapshot (button), 2, 2, white));
        // Releasing while still over the button returns it to the highlighted colour.
        window.release ({ 40, 15 });
        EXPECT_TRUE (pixelIs (snapshot (button), 2, 2, juce::Colour (0xff48ccfa)));
        // The mouse leaves the button before the harness is destroyed.
        window.moveTo ({ 120, 15 });
    }
    // Detached only after the window is gone.
    button.setLookAndFeel (nullptr);
}

// A row of the toggles this look-and-feel draws, kept for looking at.
TEST_F (ButtonLookAndFeelTest, ARowOfTogglesPaintsEachStyle)
{
    // Replaces the fixture's metrics with ones built from 390 for this test.
    ScopedUIMetrics editorMetrics (390.0f);

    juce::Component row;
    row.setSize (560, 60);

    // One look-and-feel per style: plain, dimmed, icons and the page style with its custom
    // colours.
    ButtonLookAndFeel plain, dimmed, icons, pages;
    dimmed.inactive = true;
    icons.iconMode = true;
    pages.useCustomColours = true;
    pages.colours[0] = UIColours::background;
    pages.colours[1] = white;
    pages.colours[2] = UIColours::offWhite;
    pages.colours[3] = UIColours::blue;
    pages.gradient = true;
    pages.fitFontToButton = true;
    pages.outline = false;

    struct Item
    {
        const char* text;
        bool on;
        ButtonLookAndFeel* look;
    };
    const Item items[] = { { "", true, &plain },      { "", false, &plain },  { "MUTE", true, &dimmed },
                           { "MUTE", false, &dimmed }, { "sin", true, &icons }, { "rand", false, &icons },
                           { "LFO A", true, &pages },  { "LFO B", false, &pages } };

    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    for (const auto& item : items)
    {
        auto b = std::make_unique<juce::ToggleButton> (item.text);
        b->setLookAndFeel (item.look);
        b->setToggleState (item.on, juce::dontSendNotification);
        // 60 px buttons 8 apart: item i starts at x 10 + 68 i.
        b->setBounds (10 + 68 * (int) buttons.size(), 10, 60, 40);
        row.addAndMakeVisible (*b);
        buttons.push_back (std::move (b));
    }

    // Rendered over the background colour, so pixels an off toggle leaves unfilled show that
    // colour.
    const auto image = render (560, 60, [&] (juce::Graphics& g) { row.paintEntireComponent (g, true); }, UIColours::background);
    saveImage (image, "ButtonLookAndFeel-toggle-row");

    EXPECT_TRUE (pixelIs (image, 12, 12, UIColours::blue));                                            // on
    // x 83 is inside the second button (78 = 10 + 68): the background shows through an off toggle.
    EXPECT_TRUE (pixelIs (image, 78 + 5, 30, UIColours::background));                                  // off: outline only
    // The inactive fill at alpha 0x66 (102 / 255 = 0.4) over the background blends to 40 % of the
    // way to blue.
    EXPECT_TRUE (pixelIs (image, 146 + 4, 14, UIColours::background.interpolatedWith (UIColours::blue, 0.4f), 3)); // inactive on
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE (hasInk (image, { 12 + 68 * i + 10, 20, 36, 20 }, pixel (image, 12 + 68 * i, 30), 10)) << "text or icon of item " << i;

    // Every button is detached before the look-and-feels go out of scope.
    for (auto& b : buttons)
        b->setLookAndFeel (nullptr);
}
} // namespace
