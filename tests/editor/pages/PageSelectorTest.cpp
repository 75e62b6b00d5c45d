/*
 * Tests PageSelector, the tab strip with one toggle button per page name. setPages lays the tabs
 * out side by side inside a one-pixel margin. A click turns one tab on within a single radio group
 * and reports that tab's index to the delegate. The current tab paints differently from the
 * others. RecordingPageDelegate captures the reported indices and tabStates reads the toggle
 * states in button order. Click tests place the selector in a WindowHarness so clicks arrive as
 * mouse events. The painting test renders the selector and samples pixels.
 */
#include <gtest/gtest.h>

#include "editor/pages/PageSelector.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"

#include <vector>

namespace
{
using namespace testsupport;

// Every report is kept, including repeats, so a click on a tab that is already on still shows up.
class RecordingPageDelegate final : public PageSelectorDelegate
{
public:
    void pageSelected (int pageIndex) override { reports.push_back (pageIndex); }
    std::vector<int> reports;
};

// The states follow the order of selector.buttons, which is the order in which setPages created
// the tabs.
std::vector<bool> tabStates (const PageSelector& selector)
{
    std::vector<bool> states;
    for (const auto& button : selector.buttons)
        states.push_back (button->getToggleState());
    return states;
}

// Pixels of area brighter than the given brightness (text drawn light on the dark tabs).
int countBrighterThan (const juce::Image& image, juce::Rectangle<int> area, float brightness)
{
    // The comparison is strict and the area is half-open, so its right and bottom edges are
    // excluded.
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += pixel (image, x, y).getBrightness() > brightness ? 1 : 0;
    return n;
}

// Button bounds are relative to the selector, so this centre is in the selector's coordinates, the
// same space the harness clicks use.
juce::Point<float> centreOf (const juce::Component& c)
{
    return c.getBounds().getCentre().toFloat();
}

TEST (PageSelector, ThreeTabsShareTheWidthInsideAOnePixelMargin)
{
    RecordingPageDelegate delegate;
    PageSelector selector (&delegate);
    // 302 minus a 1-pixel margin on each side leaves 300 px, 100 px per tab; 27 minus 2 leaves
    // tabs 25 px high.
    selector.setSize (302, 27);
    // The second argument is the index of the tab that starts on; here it is "MOD".
    selector.setPages ({ "MAIN", "MOD", "FX" }, 1);

    ASSERT_EQ (selector.buttons.size(), 3u);
    EXPECT_EQ (selector.buttons[0]->getBounds(), juce::Rectangle<int> (1, 1, 100, 25));
    EXPECT_EQ (selector.buttons[1]->getBounds(), juce::Rectangle<int> (101, 1, 100, 25));
    EXPECT_EQ (selector.buttons[2]->getBounds(), juce::Rectangle<int> (201, 1, 100, 25));
    EXPECT_EQ (tabStates (selector), (std::vector<bool> { false, true, false }));
    EXPECT_EQ (selector.buttons[2]->getButtonText(), "FX");
    EXPECT_TRUE (delegate.reports.empty()); // the initial tab is set silently

    // Uneven widths: the positions accumulate as floats, the widths stay equal.
    selector.setSize (102, 27);
    // With 102 wide, the inner 100 px gives each tab 33.33 px. Accumulated x positions 1, 34.33
    // and 67.67 truncate to 1, 34 and 67, while each width truncates to 33.
    EXPECT_EQ (selector.buttons[0]->getBounds(), juce::Rectangle<int> (1, 1, 33, 25));
    EXPECT_EQ (selector.buttons[1]->getBounds(), juce::Rectangle<int> (34, 1, 33, 25));
    EXPECT_EQ (selector.buttons[2]->getBounds(), juce::Rectangle<int> (67, 1, 33, 25));

    // Too small for any margin.
    selector.setSize (1, 1);
    // The 1-pixel margin leaves no inner area here: the tab keeps its origin at (1, 1) and gets
    // zero size rather than a negative one.
    EXPECT_EQ (selector.buttons[1]->getBounds(), juce::Rectangle<int> (1, 1, 0, 0));
}

TEST (PageSelector, AClickTurnsOneTabOnAndReportsOnlyItsIndexEvenWhenItWasOn)
{
    ScopedUIMetrics metrics (390.0f, 2);
    RecordingPageDelegate delegate;
    PageSelector selector (&delegate);
    selector.setSize (302, 27);
    selector.setPages ({ "MAIN", "MOD", "FX" }, 0);
    WindowHarness window (selector);

    window.click (centreOf (*selector.buttons[2]));
    EXPECT_EQ (tabStates (selector), (std::vector<bool> { false, false, true }));
    // A second click on the tab that is already on leaves the states unchanged but is reported
    // again, which gives the repeated 2 below.
    window.click (centreOf (*selector.buttons[2]));
    EXPECT_EQ (tabStates (selector), (std::vector<bool> { false, false, true }));
    window.click (centreOf (*selector.buttons[0]));
    EXPECT_EQ (tabStates (selector), (std::vector<bool> { true, false, false }));
    EXPECT_EQ (delegate.reports, (std::vector<int> { 2, 2, 0 }));
}

TEST (PageSelector, WithoutADelegateAClickOnlyChangesTheTabs)
{
    ScopedUIMetrics metrics (390.0f, 2);
    // With a null delegate a click has nowhere to report to, yet it must still toggle the tabs.
    PageSelector selector (nullptr);
    selector.setSize (202, 27);
    selector.setPages ({ "A", "B" }, 0);
    WindowHarness window (selector);

    window.click (centreOf (*selector.buttons[1]));
    EXPECT_EQ (tabStates (selector), (std::vector<bool> { false, true }));
}

TEST (PageSelector, SettingPagesAgainAppendsTabs)
{
    PageSelector selector (nullptr);
    selector.setSize (402, 27);
    selector.setPages ({ "A", "B" }, 0);
    // The second call adds two more tabs instead of replacing the first two. Its initial index 1
    // counts within the new batch, so the fourth button turns on. With 400 inner px each of the
    // four tabs gets 100 px, which puts the last one at x 301.
    selector.setPages ({ "A", "B" }, 1);
    ASSERT_EQ (selector.buttons.size(), 4u);
    EXPECT_EQ (selector.buttons[3]->getBounds(), juce::Rectangle<int> (301, 1, 100, 25));
    // One radio group across all tabs: the last tab turned on turned the first off.
    EXPECT_EQ (tabStates (selector), (std::vector<bool> { false, false, false, true }));
}

TEST (PageSelector, TheCurrentTabIsAnOffWhiteBlockWithDarkTextAndTheOthersAFaintBlueGradient)
{
    ScopedUIMetrics metrics (390.0f, 2);
    PageSelector selector (nullptr);
    // 29 high leaves tabs 27 px tall, rows 1 to 27, so row 27 below is the bottom row of a tab.
    selector.setSize (302, 29);
    selector.setPages ({ "MAIN", "MOD", "FX" }, 1);
    // Every tab shares the selector's own lookAndFeel member rather than each having its own.
    for (auto& button : selector.buttons)
        EXPECT_EQ (&button->getLookAndFeel(), &selector.lookAndFeel);

    // The selector is painted onto an image pre-filled with the editor background, so the margin
    // and blended colours can be compared against that background.
    const auto image = render (302, 29, [&selector] (juce::Graphics& g) { selector.paintEntireComponent (g, false); },
                               UIColours::background);
    saveImage (image, "PageSelector.Tabs");

    // The current tab: off-white around its dark text.
    EXPECT_TRUE (pixelIs (image, 104, 3, UIColours::offWhite));
    EXPECT_GT (countInk (image, selector.buttons[1]->getBounds(), UIColours::offWhite, 40), 20);
    // The others: blue at alpha 0x33 over the background at the bottom, darker at the top; white text.
    const auto bg = UIColours::background;
    // 0x33 / 255 = 0.2, so this is the background moved one fifth of the way toward blue.
    const auto blueBottom = bg.interpolatedWith (UIColours::blue, 0x33 / 255.0f);
    EXPECT_TRUE (pixelIs (image, 4, 27, blueBottom, 4));
    // A lower blue channel at row 2 than at row 27 shows the gradient darkening toward the top.
    EXPECT_LT (pixel (image, 4, 2).getBlue(), pixel (image, 4, 27).getBlue());
    EXPECT_GT (countBrighterThan (image, selector.buttons[0]->getBounds(), 0.6f), 20);
    // The threshold is lower for the two-letter "FX" tab, which has fewer text pixels.
    EXPECT_GT (countBrighterThan (image, selector.buttons[2]->getBounds(), 0.6f), 10);
    // The one-pixel margin stays clear.
    EXPECT_TRUE (pixelIs (image, 150, 0, bg));
    // Column 0 belongs to the left margin, so it keeps the plain background.
    EXPECT_TRUE (pixelIs (image, 0, 14, bg));
}
} // namespace
