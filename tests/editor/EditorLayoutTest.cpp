/*
 * Checks the editor that EditorTest opens over a test design. It covers which control descriptions
 * become bound controls and in which sections they sit, and where the header, page selector, pages
 * and overlay panels go at the opening size and after scaling. It also covers how a single page
 * changes that layout, how the display limits the first size, and what the picture of the first
 * page holds. Each test opens its own editor with openEditor and reaches the design's parts
 * through the fixture's accessors.
 */
#include <gtest/gtest.h>

#include "editor/valueentry/ControlEditorOverlay.h"
#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "tests/editor/EditorTestSupport.h"
#include "toolkit/controls/DropdownListContainer.h"

namespace
{
using namespace editortest;
using namespace testsupport;
using Rect = juce::Rectangle<int>;

using EditorLayout = EditorTest;

TEST_F (EditorLayout, BuildsOneBoundControlPerDescribedParameterInTheSectionThatListsIt)
{
    auto& e = openEditor();

    std::vector<int> built;
    // Collects the ids the editor built controls for, in its container's iteration order.
    for (const auto& [id, c] : e.containers)
        built.push_back (id);
    // No entry (4), an unknown type code (15) and an extra parameter beyond the list (0) build
    // nothing.
    EXPECT_EQ (built, (std::vector<int> { 2, 3, 8, 9, 11, 12, 13, 14, 17, 20, 21, 28 }));
    // The description without an entry still exists, with type -1.
    EXPECT_EQ (e.design->controlDescriptions.at (4).type, -1);

    const std::vector<std::pair<int, Section*>> placed {
        { ids::gainLow, design().eq.get() },       { ids::muteMid, design().eq.get() },
        { ids::lfoASync, design().lfoA.get() },    { ids::lfoASyncRate, design().lfoA.get() },
        { ids::lfoATarget, design().lfoA.get() },  { ids::lfoBMeter, design().lfoB.get() },
    };
    for (const auto& [id, section] : placed)
    {
        EXPECT_EQ (control (id).getParentComponent(), section) << id;
        EXPECT_EQ (section->containers.at (id), &control (id)) << id;
        // The section's colour is copied both onto the control and back into its description.
        EXPECT_EQ (control (id).colour, section->colour) << id;
        EXPECT_EQ (e.design->controlDescriptions.at (id).colour, section->colour) << id;
        EXPECT_EQ (control (id).delegate, &e) << id;
    }
    EXPECT_EQ (control (ids::gainMid).separators, (std::vector<bool> { false, true }));

    // The target drop-down lists the parameter's choices, none of which names a parameter.
    auto& target = dynamic_cast<DropdownListContainer&> (control (ids::lfoATarget));
    EXPECT_EQ (target.comboBox->getNumItems(), 8);
    // Item text is indexed from 0, so index 1 is the second of the eight choices.
    EXPECT_EQ (target.comboBox->getItemText (1), "High Freq");
    EXPECT_TRUE (target.useItemColours);
}

TEST_F (EditorLayout, PlacesHeaderSelectorPagesAndPanelsInTheirBands)
{
    auto& e = openEditor();
    ASSERT_EQ (e.getWidth(), 850);
    ASSERT_EQ (e.getHeight(), 390);

    // u = 390 / 360: header 37.92, selector 27.08; the panels start at the header's rounded edge.
    EXPECT_FLOAT_EQ (UIMetrics::initialHeight, 390.0f);
    EXPECT_FLOAT_EQ (UIMetrics::currentHeight, 390.0f);
    // Bounds are whole pixels: the header's 37.92 and the selector's 27.08 become 37 and 27, and
    // the pages start at their sum, 65.
    EXPECT_EQ (header().getBounds(), Rect (0, 0, 850, 37));
    EXPECT_EQ (e.pageSelector->getBounds(), Rect (0, 37, 850, 27));
    EXPECT_EQ (design().mainPage->getBounds(), Rect (0, 65, 850, 325));
    EXPECT_EQ (design().modulationPage->getBounds(), Rect (0, 65, 850, 325));
    for (juce::Component* panel : { (juce::Component*) e.controlEditorOverlay.get(), (juce::Component*) &browser(),
                                    (juce::Component*) header().aboutOverlay.get() })
    {
        // The panels start at the header's edge rounded, 37.92 to 38, and run to the bottom: 390 −
        // 38 = 352.
        EXPECT_EQ (panel->getBounds(), Rect (0, 38, 850, 352));
        EXPECT_FALSE (panel->isVisible());
        EXPECT_EQ (panel->getParentComponent(), &e);
    }

    // The panels lie above the pages, the about panel above the browser above the overlay.
    const auto order = [&e] (const juce::Component& c) { return e.getIndexOfChildComponent (&c); };
    EXPECT_LT (order (*design().mainPage), order (*e.controlEditorOverlay));
    EXPECT_LT (order (*e.controlEditorOverlay), order (browser()));
    EXPECT_LT (order (browser()), order (*header().aboutOverlay));

    EXPECT_TRUE (e.pageSelector->isVisible());
    ASSERT_EQ (e.pageSelector->buttons.size(), 2u);
    EXPECT_EQ (e.pageSelector->buttons[0]->getButtonText(), "MAIN");
    // The first tab, MAIN, starts selected, so only the main page is visible.
    EXPECT_TRUE (e.pageSelector->buttons[0]->getToggleState());
    EXPECT_TRUE (design().mainPage->isVisible());
    EXPECT_FALSE (design().modulationPage->isVisible());

    // Scaled by 1.1: header 41.71, selector 29.79.
    e.setSize (935, 429);
    EXPECT_FLOAT_EQ (UIMetrics::currentHeight, 429.0f);
    EXPECT_EQ (header().getBounds(), Rect (0, 0, 935, 41));
    EXPECT_EQ (e.pageSelector->getBounds(), Rect (0, 41, 935, 29));
    EXPECT_EQ (design().mainPage->getBounds(), Rect (0, 71, 935, 357));
    EXPECT_EQ (browser().getBounds(), Rect (0, 42, 935, 387));
}

TEST_F (EditorLayout, WithOnePageThereIsNoSelectorAndThePageFillsTheSpaceBelowTheHeader)
{
    auto& e = openEditor ({ 60, false });
    EXPECT_EQ (UIMetrics::pageSelectorHeight, 0.0f);
    EXPECT_FALSE (e.pageSelector->isShowing());
    // The selector is not just hidden: it has no parent at all.
    EXPECT_EQ (e.pageSelector->getParentComponent(), nullptr);
    // The page also takes the selector's band, starting right under the header at 37.
    EXPECT_EQ (design().mainPage->getBounds(), Rect (0, 37, 850, 352));
    EXPECT_TRUE (design().mainPage->isVisible());
    EXPECT_EQ (design().lfoB->getParentComponent(), design().mainPage.get());
}

TEST_F (EditorLayout, TheFirstSizeIsAtMostEightTenthsOfTheMainDisplaysWidth)
{
    struct Case
    {
        float displayWidth;
        float width, height;
    };
    // With a 1000 px display, 0.8 × 1000 = 800 is below 850, so the width is 800 and the height
    // keeps the 850:390 ratio at 367.06. With 1280 px the limit is 1024, so 850 × 390 stands. A
    // zero width leaves the default size.
    for (const auto& c : { Case { 1000.0f, 800.0f, 800.0f * 390.0f / 850.0f }, Case { 1280.0f, 850.0f, 390.0f },
                           Case { 0.0f, 850.0f, 390.0f } })
    {
        const auto size = Editor::getInitialSize (850, 390, c.displayWidth);
        EXPECT_FLOAT_EQ (size.x, c.width) << c.displayWidth;
        EXPECT_FLOAT_EQ (size.y, c.height) << c.displayWidth;
        // The integer cast truncates 367.06 to 367.
        EXPECT_EQ (static_cast<int> (size.y), c.displayWidth == 1000.0f ? 367 : 390);
    }
}

TEST_F (EditorLayout, ThePictureShowsTheHeaderTheTabsAndTheSectionsOfTheFirstPage)
{
    auto& e = openEditor();
    // The drop-down shows its choice from the first tick on.
    tick();
    const auto image = snapshot (e);
    saveImage (image, "EditorLayout.MainPage");

    // The background under the header; a section's gradient at its top; the current tab's fill.
    EXPECT_TRUE (pixelIs (image, 845, 36, UIColours::background));
    const auto eqTop = design().eq->getScreenPosition() - e.getScreenPosition();
    EXPECT_FALSE (isClose (UIColours::background, pixel (image, eqTop.x + 2, 65 + 1), 10));
    EXPECT_TRUE (pixelIs (image, 10, 40, UIColours::offWhite));
    // The section titles are drawn in the section colours.
    const auto& lfoA = *design().lfoA;
    // The title's bounds are mapped from the section into the editor's coordinates, which the
    // snapshot uses.
    EXPECT_GT (countNear (image, e.getLocalArea (&lfoA, lfoA.titleLabel->getBounds()), UIColours::orange, 40), 20);

    // Switches to the second page and saves its picture for inspection only; nothing is asserted
    // about it.
    e.pageSelected (1);
    saveImage (snapshot (e), "EditorLayout.ModulationPage");
}
} // namespace
