/*
 * Tests the container base class and the helpers it builds on, through a subclass that binds
 * nothing: title capitals, camel-case names turned into titles, editor entries, member defaults,
 * layout from the UI metrics with padding switches, separator painting, and right-click requests
 * to a delegate. Layout and paint tests install controlMetrics through a ScopedUIMetrics that
 * lives as long as the test, so the expected pixel numbers follow from those metrics. The
 * right-click fixture builds a prepared processor, a recording delegate and a SliderContainer
 * bound to the processor's state, then clicks through a window harness so the framework's own
 * mouse dispatch reaches the container. Each recorded request is a list of entries, checked for
 * name, parameter and overrides.
 */
#include <gtest/gtest.h>

#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "support/XDisplay.h"
#include "toolkit/controls/CamelCaseToTitle.h"
#include "toolkit/controls/SliderContainer.h"
#include "toolkit/controls/UIContainer.h"
#include "toolkit/controls/UIView.h"
#include "toolkit/style/EmbeddedFonts.h"

namespace
{
using namespace testsupport;

// Reference colour for the ink checks: a snapshot pixel nothing painted on compares equal to it.
const juce::Colour transparent = juce::Colours::transparentBlack;

// The base on its own: binds nothing.
class PlainContainer final : public UIContainer
{
public:
    using UIContainer::UIContainer;
    // The empty override is what makes this subclass bind nothing, so its attachment stays null.
    void attach (juce::AudioProcessorValueTreeState&) override {}
};

// Expected label text is built as UTF-8 so the bytes above 0x7f compare as the same characters the
// label holds; the title member is compared with the raw bytes directly.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

//==============================================================================
struct TitleCase
{
    // Passed both to the constructor and to setTitle.
    const char* given;
    // Expected in both the title member and the label text.
    const char* shown;
};

class ContainerTitle : public ::testing::TestWithParam<TitleCase>
{
};

// Construction and setTitle must give the same result, so each case is checked both ways.
TEST_P (ContainerTitle, IsShownInCapitalsWithBytesOutsideAsciiUnchanged)
{
    // The label's font comes from the metrics, so they must be installed before any container is
    // built.
    ScopedUIMetrics metrics { controlMetrics() };

    PlainContainer built (nullptr, GetParam().given);
    EXPECT_EQ (built.title, GetParam().shown);
    EXPECT_EQ (built.titleLabel->getText(), utf8 (GetParam().shown));
    EXPECT_EQ (built.titleLabel->getJustificationType(), juce::Justification::centred);

    // Starting from a different title makes setTitle rewrite both the member and the label, not
    // just set them once.
    PlainContainer renamed (nullptr, "first");
    renamed.setTitle (GetParam().given);
    EXPECT_EQ (renamed.title, GetParam().shown);
    EXPECT_EQ (renamed.titleLabel->getText(), utf8 (GetParam().shown));
}

// The last two cases mix multi-byte sequences with ASCII letters: only the ASCII letters change
// case, and the other bytes pass through as given.
INSTANTIATE_TEST_SUITE_P (Titles, ContainerTitle,
                          ::testing::Values (TitleCase { "low gain", "LOW GAIN" },
                                             TitleCase { "Rate 1/4", "RATE 1/4" },
                                             TitleCase { "", "" },
                                             TitleCase { "gr\xc3\xb6\xc3\x9f" "e", "GR\xc3\xb6\xc3\x9f" "E" },
                                             TitleCase { "\xc3\xa4rger", "\xc3\xa4RGER" }));

struct CamelCase
{
    const char* name;
    const char* title;
};

class CamelCaseTitle : public ::testing::TestWithParam<CamelCase>
{
};

TEST_P (CamelCaseTitle, PutsASpaceBeforeEveryInteriorCapitalAndCapitalisesAsciiLetters)
{
    // camelCaseToTitle takes a raw byte string, as the cases below show, and returns the spaced
    // capitalised title.
    EXPECT_EQ (camelCaseToTitle (GetParam().name), GetParam().title);
}

// Every capital after the first letter gets a space before it, even inside a run of capitals, as
// "EQLowFrequency" giving "E Q LOW FREQUENCY" shows; the first letter never gets one.
INSTANTIATE_TEST_SUITE_P (Names, CamelCaseTitle,
                          ::testing::Values (CamelCase { "cutoffFreq", "CUTOFF FREQ" },
                                             CamelCase { "EQLowFrequency", "E Q LOW FREQUENCY" },
                                             CamelCase { "LFOBMeter", "L F O B METER" },
                                             CamelCase { "Gain", "GAIN" },
                                             CamelCase { "", "" },
                                             // UTF-8 bytes are neither capitals nor capitalised.
                                             CamelCase { "gr\xc3\xb6\xc3\x9f" "eWert", "GR\xc3\xb6\xc3\x9f" "E WERT" },
                                             CamelCase { "\xc3\x84rgerWert", "\xc3\x84RGER WERT" }));

//==============================================================================
TEST (ControlEditorEntry, TheShortFormHasNoOverridesAndTheFullFormCarriesThemThroughCopies)
{
    PreparedProcessor p (false);
    auto* gain = p.parameter ("EQGainLow");

    // The short form takes only a name and a parameter; every other field keeps its default.
    const ControlEditorEntry plain ("LOW", gain);
    EXPECT_EQ (plain.name, "LOW");
    EXPECT_EQ (plain.parameter, gain);
    EXPECT_FALSE (plain.hasOverrides);
    EXPECT_EQ (plain.defaultValue, 0.0f);
    EXPECT_TRUE (plain.unit.isEmpty());
    EXPECT_EQ (plain.toNormalised, nullptr);
    EXPECT_EQ (plain.fromNormalised, nullptr);

    // The mappers are taken from the parameter itself so the copied ones have known values to
    // compare with.
    const RangeMapper to = gain->toNormalised;
    const RangeMapper from = gain->fromNormalised;
    const ControlEditorEntry full ("MIX", gain, 50.0f, "%", 0.0f, 100.0f, to, from);
    // The checks below read the copy, not the source, so they prove every override field survives
    // copy construction.
    const auto copy = full;
    EXPECT_TRUE (copy.hasOverrides);
    EXPECT_EQ (copy.name, "MIX");
    EXPECT_EQ (copy.parameter, gain);
    EXPECT_EQ (copy.defaultValue, 50.0f);
    EXPECT_EQ (copy.unit, "%");
    EXPECT_EQ (copy.rangeMin, 0.0f);
    EXPECT_EQ (copy.rangeMax, 100.0f);
    EXPECT_EQ (copy.toNormalised, to);
    EXPECT_EQ (copy.fromNormalised, from);
}

TEST (UIView, StartsActiveInTheBlueAccent)
{
    const UIView view;
    EXPECT_FALSE (view.inactive);
    EXPECT_EQ (view.colour, UIColours::blue);
}

//==============================================================================
TEST (UIContainer, StartsWithTheDefaultsOfEveryMember)
{
    // The false argument is passed as the fixture's constructor takes it; the container below
    // reads its parameter through base, not parameter.
    PreparedProcessor p (false);
    PlainContainer c (p.base ("EQGainLow"), "low");

    EXPECT_EQ (c.delegate, nullptr);
    // Two entries, off by default; the separator test shows index 0 is the left tick and index 1
    // the right.
    EXPECT_EQ (c.separators, (std::vector<bool> { false, false }));
    EXPECT_FALSE (c.updateOnTimer);
    EXPECT_EQ (c.parameter, p.base ("EQGainLow"));
    EXPECT_EQ (c.colour, UIColours::blue);
    EXPECT_EQ (c.titleHeight, 24.0f);
    EXPECT_TRUE (c.showTitle);
    EXPECT_FALSE (c.inactive);
    EXPECT_TRUE (c.titleLabel->isVisible());
    EXPECT_EQ (c.titleLabel->getParentComponent(), &c);
    // Stays null because this subclass's attach binds nothing.
    EXPECT_EQ (c.attachment, nullptr);
    EXPECT_TRUE (c.padLeft && c.padRight && c.padTop && c.padBottom);
}

TEST (UIContainer, LaysOutItsTitleAndContentFromTheMetricsAndThePaddingSwitches)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PlainContainer c (nullptr, "title");
    c.setSize (100, 200);

    // The label spans the full width of a 24 px strip, with a font four fifths of that height in
    // the embedded typeface.
    EXPECT_FLOAT_EQ (c.getTitleHeight(), 24.0f);
    EXPECT_EQ (c.titleLabel->getBounds(), juce::Rectangle<int> (0, 0, 100, 24));
    EXPECT_FLOAT_EQ (c.titleLabel->getFont().getHeight(), 0.8f * 24.0f);
    EXPECT_EQ (c.titleLabel->getFont().getTypefaceName(), getEmbeddedFont().getTypefaceName());

    // L = R = 2.2, T = B = 4.4: x 2, y 28.4, width 95.6, height 167.2, truncated.
    EXPECT_FLOAT_EQ (c.getLeftInset(), 2.2f);
    EXPECT_FLOAT_EQ (c.getTopPadding(), 4.4f);
    EXPECT_EQ (c.getContentArea(), juce::Rectangle<int> (2, 28, 95, 167));

    // With left and top padding off the area starts at x 0 directly under the title at y 24; the
    // right and bottom padding remain: width 100 − 2.2 = 97.8 → 97, height 200 − 24 − 4.4 = 171.6
    // → 171.
    c.padLeft = c.padTop = false;
    EXPECT_EQ (c.getLeftInset(), 0.0f);
    EXPECT_EQ (c.getTopPadding(), 0.0f);
    EXPECT_EQ (c.getContentArea(), juce::Rectangle<int> (0, 24, 97, 171));

    // Without the title the strip is 0 tall and the label keeps its last bounds.
    c.showTitle = false;
    // Hiding the title alone is not enough for this check; the strip height is zeroed too.
    c.titleHeight = 0.0f;
    // Resizing runs the layout again: width 120 − 2.2 = 117.8 → 117, height 200 − 4.4 = 195.6 →
    // 195, starting at y 0.
    c.setSize (120, 200);
    EXPECT_EQ (c.getTitleHeight(), 0.0f);
    EXPECT_EQ (c.titleLabel->getBounds(), juce::Rectangle<int> (0, 0, 100, 24));
    EXPECT_EQ (c.getContentArea(), juce::Rectangle<int> (0, 0, 117, 195));
}

TEST (UIContainer, DrawsItsSeparatorTicksAtTheMiddleOfTheAreaBelowTheTitle)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PlainContainer c (nullptr, "");
    // The label is hidden so the separators are the only thing that can leave ink.
    c.titleLabel->setVisible (false);
    // 124 tall gives a 24 px title strip plus 100 below it, so the two candidate middles, 74 and
    // 62, fall on different rows.
    c.setSize (100, 124);
    c.setColour (UIColours::orange);

    // With the default all-false list nothing at all is painted.
    const auto none = snapshot (c);
    EXPECT_TRUE (hasNoInk (none, none.getBounds(), transparent));

    c.separators = { true, true };
    const auto both = snapshot (c);
    // Middle below the 24 px title: 24 + 50 = 74 (the control's own middle, 62, stays clear).
    // Ticks 1.76 long, 3 wide with round caps.
    EXPECT_TRUE (pixelIs (both, 0, 74, UIColours::orange, 40));
    EXPECT_TRUE (pixelIs (both, 99, 74, UIColours::orange, 40));
    // Rows above the ticks and the whole interior stay clear: the ticks are short and sit only at
    // the two edges.
    EXPECT_TRUE (hasNoInk (both, { 0, 55, 100, 15 }, transparent));
    EXPECT_TRUE (hasNoInk (both, { 5, 60, 90, 30 }, transparent));

    // Only index 1 is set, so only the right edge gets a tick.
    c.separators = { false, true };
    const auto right = snapshot (c);
    EXPECT_TRUE (hasNoInk (right, { 0, 60, 10, 30 }, transparent));
    EXPECT_TRUE (pixelIs (right, 99, 74, UIColours::orange, 40));

    // A shorter list from a design draws what it names.
    c.separators = { true };
    const auto left = snapshot (c);
    EXPECT_TRUE (pixelIs (left, 0, 74, UIColours::orange, 40));
    // The missing second entry counts as off: the right edge stays clear.
    EXPECT_TRUE (hasNoInk (left, { 90, 60, 10, 30 }, transparent));
}

//==============================================================================
// Right-clicks through the framework's own dispatch: the container listens to itself and to its
// children, so a press on its own area reaches mouseDown twice.
class ContainerRightClick : public ::testing::Test
{
protected:
    // The delegate is set and the container attached to the processor state before sizing, so the
    // slider is bound and requests have somewhere to go.
    ContainerRightClick()
    {
        slider.delegate = &delegate;
        slider.attach (p.state());
        slider.setSize (80, 300);
    }

    // Members initialise in declaration order: the metrics come first so the container is built
    // with them, and p before slider, whose initialiser reads p's parameter.
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    RecordingDelegate delegate;
    SliderContainer slider { p.parameter ("EQGainLow"), "Low", {} };
};

TEST_F (ContainerRightClick, GivesOneRequestOnTheOwnAreaTheTitleAndTheChildAndNoneForLeftClicks)
{
    WindowHarness window (slider);
    const juce::Point<float> title (40.0f, 10.0f);         // the title label
    const juce::Point<float> ownArea (1.0f, 150.0f);       // the left inset, the container itself
    const juce::Point<float> child (40.0f, 150.0f);        // the slider
    // These asserts confirm each point lands on the intended component, so a failure further down
    // is about dispatch and not about geometry.
    ASSERT_EQ (slider.getComponentAt (title.toInt()), slider.titleLabel.get());
    ASSERT_EQ (slider.getComponentAt (ownArea.toInt()), &slider);
    ASSERT_EQ (slider.getComponentAt (child.toInt()), slider.slider.get());

    // Each of the three places must give exactly one request, although a press on the container's
    // own area reaches mouseDown twice.
    for (const auto& at : { title, ownArea, child })
    {
        delegate.requests.clear();
        window.rightClick (at);
        ASSERT_EQ (delegate.requests.size(), 1u) << "at " << at.toString();
        ASSERT_EQ (delegate.requests[0].size(), 1u);
        // The entry's name is the title "Low" in capitals, and the short form leaves hasOverrides
        // false.
        EXPECT_EQ (delegate.requests[0][0].name, "LOW");
        EXPECT_EQ (delegate.requests[0][0].parameter, p.parameter ("EQGainLow"));
        EXPECT_FALSE (delegate.requests[0][0].hasOverrides);
    }

    delegate.requests.clear();
    // Left clicks on the same three places must make no request at all.
    for (const auto& at : { title, ownArea, child })
        window.click (at);
    EXPECT_TRUE (delegate.requests.empty());
}

// Input a program injects in one batch carries one time: presses through the X server, each on a
// place twice in a row, all in one millisecond. Each is a press of its own, and each is one.
TEST_F (ContainerRightClick, GivesOneRequestForEveryPressThroughXWhenAllShareOneTime)
{
    WindowHarness window (slider);
    const juce::Point<int> title (40, 10), ownArea (1, 150), child (40, 150);

    // One shared time for every press, as a batch of injected input carries.
    const auto time = nextXInputTime();
    for (const auto& at : { title, title, ownArea, ownArea, child, child })
        window.clickThroughXAt (at, 3, time);
    // Six presses, six requests: neither the repeated place nor the shared time merges or drops
    // one.
    EXPECT_EQ (delegate.requests.size(), 6u);
}

TEST_F (ContainerRightClick, NamesTheRequestAfterTheParameterWhenTheTitleIsEmpty)
{
    // With an empty title the entry takes its name from the parameter ID, "EQGainLow" giving "E Q
    // GAIN LOW".
    slider.setTitle ("");
    WindowHarness window (slider);

    window.rightClick ({ 40.0f, 150.0f });
    ASSERT_EQ (delegate.requests.size(), 1u);
    EXPECT_EQ (delegate.requests[0][0].name, "E Q GAIN LOW");
}

TEST_F (ContainerRightClick, MakesNoRequestWithoutADelegateOrWithoutAParameter)
{
    // A delegate but no parameter: no request.
    PlainContainer unbound (nullptr, "nothing");
    unbound.delegate = &delegate;
    unbound.setSize (80, 100);
    {
        WindowHarness window (unbound);
        window.rightClick ({ 40.0f, 60.0f });
    }
    EXPECT_TRUE (delegate.requests.empty());

    // A parameter but no delegate: no request either.
    slider.delegate = nullptr;
    WindowHarness window (slider);
    window.rightClick ({ 40.0f, 150.0f });
    EXPECT_TRUE (delegate.requests.empty());
}

TEST_F (ContainerRightClick, OnADisplayOnlyParameterGivesAnEntryWithoutAParameter)
{
    // This parameter is reached only through base; the entry is still named from its ID, but its
    // parameter field is null.
    PlainContainer meter (p.base ("LFOAMeter"), "");
    meter.delegate = &delegate;
    meter.setSize (80, 100);
    WindowHarness window (meter);

    window.rightClick ({ 40.0f, 60.0f });
    ASSERT_EQ (delegate.requests.size(), 1u);
    EXPECT_EQ (delegate.requests[0][0].name, "L F O A METER");
    EXPECT_EQ (delegate.requests[0][0].parameter, nullptr);
}

TEST_F (ContainerRightClick, OnNestedContainersGivesOneRequestFromTheInnermost)
{
    PlainContainer outer (p.base ("EQGainMid"), "outer");
    outer.delegate = &delegate;
    outer.setSize (200, 320);
    // The inner container sits 100 px to the right, so x 101 is its local x 1, its left inset.
    outer.addAndMakeVisible (slider);
    slider.setTopLeftPosition (100, 0);
    WindowHarness window (outer);

    window.rightClick ({ 101.0f, 150.0f });  // the inner container's own area
    window.rightClick ({ 140.0f, 150.0f });  // the inner container's slider
    window.rightClick ({ 50.0f, 150.0f });   // the outer container's own area
    // Three clicks, three requests: a click inside the inner container never also produces one
    // from the outer.
    ASSERT_EQ (delegate.requests.size(), 3u);
    EXPECT_EQ (delegate.requests[0][0].name, "LOW");
    EXPECT_EQ (delegate.requests[1][0].name, "LOW");
    EXPECT_EQ (delegate.requests[2][0].name, "OUTER");

    // Detaches the fixture's slider before outer, a local, goes out of scope while the slider
    // lives on with the fixture.
    outer.removeChildComponent (&slider);
}
} // namespace
