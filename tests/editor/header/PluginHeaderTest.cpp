/*
 * Tests PluginHeader on its own: where each control is laid out at fixed UI metrics, which
 * product-logo control is parented, the starting state, the drawn icons, how clicks reach a
 * recording delegate and the two panels, and a rendered picture. Helpers give metrics either as
 * the editor computes them or with only the spacing set. They also make a header whose logo
 * documents are destroyed before the header is used. ScopedUIMetrics puts a set of metrics in
 * force for one scope, so each test controls the global layout values.
 */
#include <gtest/gtest.h>

#include "editor/header/PluginHeader.h"
#include "support/ImageTestSupport.h"
#include "support/LogoDocuments.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "tests/editor/header/RecordingHeaderDelegate.h"
#include "toolkit/style/UIColours.h"

#include <functional>
#include <memory>

namespace
{
using namespace testsupport;
using headertest::RecordingHeaderDelegate;
using Log = std::vector<std::string>;

// The metrics as the product's editor sets them: initial and current height 390, one page, no
// footer (scaled spacing 2.1516, header band 37).
UIMetrics::Values editorMetrics()
{
    // compute writes the global UIMetrics::values. Saving and restoring them returns the computed
    // copy without changing the global values, which the caller then applies through
    // ScopedUIMetrics.
    const auto saved = UIMetrics::values;
    UIMetrics::compute (390.0f, 1, false);
    UIMetrics::currentHeight = 390.0f;
    const auto values = UIMetrics::values;
    UIMetrics::values = saved;
    return values;
}

// Only the spacing set: UIMetrics::scaled (spacing) is exactly that.
UIMetrics::Values metricsWithSpacing (float spacing)
{
    // Every other field keeps its default, so only the spacing affects layouts that scale by
    // spacing.
    UIMetrics::Values values;
    values.spacing = spacing;
    return values;
}

// A header as the design makes it. The logo documents go when the constructor returns: the
// header must keep nothing of them.
std::unique_ptr<PluginHeader> makeHeader (bool withProductLogo = true, juce::Image headerImage = {})
{
    const auto product = productLogoDocument();
    const auto company = companyLogoDocument();
    // Without a product logo, nullptr is passed, so the header has to use the header image
    // instead.
    return std::make_unique<PluginHeader> (withProductLogo ? product.get() : nullptr, headerImage, juce::Image(),
                                           company.get(), std::vector<juce::String> {}, false);
}

//==============================================================================
// Layout

struct HeaderLayoutCase
{
    const char* name;
    UIMetrics::Values metrics;
    int width, height;
    // These are the expected bounds of each control, in its parent's coordinates.
    juce::Rectangle<int> logo, companyLogo, presetBar, previous, next, presetName, productName, dice, undo, redo;
};

class HeaderLayout : public ::testing::TestWithParam<HeaderLayoutCase>
{
};

TEST_P (HeaderLayout, PlacesEveryControlInWholePixels)
{
    const auto& c = GetParam();
    // The metrics are set before the header is made and sized, because both read them.
    const ScopedUIMetrics metrics (c.metrics);
    auto header = makeHeader();
    header->setSize (c.width, c.height);

    EXPECT_EQ (header->productLogoButton->getBounds(), c.logo);
    EXPECT_EQ (header->companyLogoButton->getBounds(), c.companyLogo);
    EXPECT_EQ (header->presetBar->getBounds(), c.presetBar);
    EXPECT_EQ (header->previousButton->getBounds(), c.previous);
    EXPECT_EQ (header->nextButton->getBounds(), c.next);
    EXPECT_EQ (header->presetNameButton->getBounds(), c.presetName);
    EXPECT_EQ (header->productNameButton->getBounds(), c.productName);
    EXPECT_EQ (header->randomizeButton->getBounds(), c.dice);
    EXPECT_EQ (header->undoButton->getBounds(), c.undo);
    EXPECT_EQ (header->redoButton->getBounds(), c.redo);
}

// Previous, next and the preset name are children of the preset bar, so their bounds are relative
// to it. In the first case, next at x 193 lies at 319 + 193 = 512 in the header, inside the bar's
// 211-pixel width.
INSTANTIATE_TEST_SUITE_P (
    Sizes, HeaderLayout,
    ::testing::Values (
        HeaderLayoutCase { "Spacing215At850x38", metricsWithSpacing (2.15f), 850, 38,
                           { 6, 4, 30, 30 }, { 814, 4, 30, 30 }, { 319, 4, 211, 30 }, { 0, 6, 18, 18 }, { 193, 6, 18, 18 },
                           { 20, 0, 169, 30 }, { 40, 4, 275, 30 }, { 548, 4, 30, 30 }, { 596, 4, 30, 30 }, { 626, 4, 30, 30 } },
        // The product's band: 35 units of 390 / 360 = 37.9, truncated.
        HeaderLayoutCase { "ProductEditorBand850x37", editorMetrics(), 850, 37,
                           { 6, 4, 29, 29 }, { 815, 4, 29, 29 }, { 319, 4, 211, 29 }, { 0, 6, 17, 17 }, { 194, 6, 17, 17 },
                           { 19, 0, 171, 29 }, { 39, 4, 276, 29 }, { 547, 4, 29, 29 }, { 593, 4, 29, 29 }, { 622, 4, 29, 29 } },
        // Too small for anything: what comes out negative is stored as 0, and the name button's
        // corners swap (from x 2 to x -3).
        HeaderLayoutCase { "Tiny10x6", metricsWithSpacing (2.15f), 10, 6,
                           { 6, 4, 0, 0 }, { 4, 4, 0, 0 }, { 4, 4, 1, 0 }, { 0, 0, 0, 0 }, { 1, 0, 0, 0 },
                           { -3, 0, 5, 0 }, { 10, 4, 0, 0 }, { 5, 4, 0, 0 }, { 5, 4, 0, 0 }, { 5, 4, 0, 0 } }),
    [] (const ::testing::TestParamInfo<HeaderLayoutCase>& info) { return std::string (info.param.name); });

//==============================================================================
// Construction

TEST (PluginHeader, ParentsOnlyTheProductLogoControlItUses)
{
    const ScopedUIMetrics metrics (editorMetrics());
    const auto withLogo = makeHeader (true);
    // With a logo document, the drawable logo button is the control in use and the only one added
    // as a child.
    EXPECT_EQ (&withLogo->getProductLogoControl(), withLogo->productLogoButton.get());
    EXPECT_EQ (withLogo->productLogoButton->getParentComponent(), withLogo.get());
    EXPECT_EQ (withLogo->productImageButton->getParentComponent(), nullptr);
    // The header image is dropped when a product logo is present.
    EXPECT_FALSE (withLogo->headerImage.isValid()) << "the header image is kept only without a logo";

    juce::Image headerImage (juce::Image::ARGB, 8, 8, true);
    headerImage.clear (headerImage.getBounds(), juce::Colours::orange);
    const auto withImage = makeHeader (false, headerImage);
    EXPECT_EQ (&withImage->getProductLogoControl(), withImage->productImageButton.get());
    EXPECT_EQ (withImage->productImageButton->getParentComponent(), withImage.get());
    EXPECT_EQ (withImage->productLogoButton->getParentComponent(), nullptr);
    // The image button shows the header image both when normal and when pressed.
    EXPECT_EQ (withImage->productImageButton->getNormalImage(), headerImage);
    EXPECT_EQ (withImage->productImageButton->getDownImage(), headerImage);

    // The image button follows the layout like the drawable one.
    withImage->setSize (850, 37);
    // The bounds match the logo button's in the ProductEditorBand850x37 case, { 6, 4, 29, 29 }.
    EXPECT_EQ (withImage->productImageButton->getBounds(), juce::Rectangle<int> (6, 4, 29, 29));
}

TEST (PluginHeader, StartsWithDefaultTheProductNameAndUndoRedoDisabled)
{
    const auto header = makeHeader();
    EXPECT_EQ (header->presetName, "DEFAULT");
    EXPECT_EQ (header->presetNameButton->getButtonText(), "DEFAULT");
    EXPECT_EQ (header->productNameButton->getButtonText(), "ORVANE Quillaro  v1.0.1");
    EXPECT_FALSE (header->undoButton->isEnabled());
    EXPECT_FALSE (header->redoButton->isEnabled());
    EXPECT_TRUE (header->randomizeButton->isEnabled());

    // Created, not parented, hidden: the editor adds them.
    EXPECT_EQ (header->presetBrowser->getParentComponent(), nullptr);
    EXPECT_EQ (header->aboutOverlay->getParentComponent(), nullptr);
    EXPECT_FALSE (header->presetBrowser->isVisible());
    EXPECT_FALSE (header->aboutOverlay->isVisible());
    // The header acts as the browser's delegate, which is how the browser's reports reach the
    // header's own delegate.
    EXPECT_EQ (header->presetBrowser->delegate, header.get());

    // The preset controls sit in the bar, arrows around the name.
    EXPECT_EQ (header->presetNameButton->getParentComponent(), header->presetBar.get());
    // Previous at index 0 and next at index 2 leave the name button at index 1, between the
    // arrows.
    EXPECT_EQ (header->presetBar->getIndexOfChildComponent (header->previousButton.get()), 0);
    EXPECT_EQ (header->presetBar->getIndexOfChildComponent (header->nextButton.get()), 2);
}

TEST (PluginHeaderIcons, AreWhiteStrokesAndRedoIsUndoMirroredPixelForPixel)
{
    const auto header = makeHeader();
    const auto dice = header->randomizeButton->getNormalImage();
    const auto undo = header->undoButton->getNormalImage();
    const auto redo = header->redoButton->getNormalImage();
    for (const auto& image : { dice, undo, redo })
    {
        // Every icon is rendered at 100 x 100, which is what the pixel coordinates below assume.
        ASSERT_EQ (image.getWidth(), 100);
        ASSERT_EQ (image.getHeight(), 100);
    }

    // The die: the square's edge at 18 and 82 and a white blot around each pip. A pip is a
    // circle of radius 2 about a pixel corner, stroked 3.3 wide: its ring covers the pixels
    // either side of the corner, its middle nearly.
    for (const int x : { 34, 50, 66 })
        for (const int y : { 34, 50, 66 })
            if ((x == 50) == (y == 50))
            {
                EXPECT_TRUE (pixelIs (dice, x - 2, y, juce::Colours::white)) << x << ", " << y;
                EXPECT_TRUE (pixelIs (dice, x + 1, y, juce::Colours::white)) << x << ", " << y;
                EXPECT_GT (pixel (dice, x, y).getAlpha(), 200) << x << ", " << y;
            }
    EXPECT_TRUE (pixelIs (dice, 18, 50, juce::Colours::white));
    EXPECT_TRUE (pixelIs (dice, 82, 50, juce::Colours::white));
    EXPECT_EQ (pixel (dice, 42, 42).getAlpha(), 0) << "between the pips";
    EXPECT_EQ (pixel (dice, 50, 34).getAlpha(), 0) << "no pip at the top centre";
    EXPECT_EQ (pixel (dice, 5, 5).getAlpha(), 0);

    // The undo stroke (5 wide) on the arc's right end, x 70, and nothing mirrored there.
    EXPECT_TRUE (pixelIs (undo, 70, 50, juce::Colours::white));
    EXPECT_EQ (pixel (undo, 29, 50).getAlpha(), 0);

    // Column i of one is column 99 - i of the other; the rasteriser's rounding may move an edge
    // pixel's coverage by one step.
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            differing += isClose (undo.getPixelAt (99 - x, y), redo.getPixelAt (x, y), 1) ? 0 : 1;
    EXPECT_EQ (differing, 0);
    // Requiring visible pixels means two blank images cannot pass the mirror check.
    EXPECT_GT (countInk (redo, redo.getBounds(), juce::Colours::transparentBlack), 400);
}

//==============================================================================
// Clicks

class HeaderClicks : public ::testing::Test
{
protected:
    // The metrics and the header are already made by the member initialisers, which run in
    // declaration order, so the editor metrics were in force when makeHeader ran.
    void SetUp() override
    {
        header->setSize (850, 37);
        header->delegate = &reports;
    }

    void click (juce::Button& button)
    {
        // triggerClick posts the click to the message loop, so pending messages are dispatched to
        // have it handled before the test checks anything.
        button.triggerClick();
        dispatchPendingMessages();
    }

    bool browserShown() const { return header->presetBrowser->isVisible(); }
    bool aboutShown() const { return header->aboutOverlay->isVisible(); }

    ScopedUIMetrics metrics { editorMetrics() };
    std::unique_ptr<PluginHeader> header = makeHeader();
    RecordingHeaderDelegate reports;
};

TEST_F (HeaderClicks, ThePresetNameOpensAndClosesTheBrowserReportingOnlyTheOpening)
{
    click (*header->presetNameButton);
    EXPECT_TRUE (browserShown());
    click (*header->presetNameButton);
    EXPECT_FALSE (browserShown());
    // Only the opening is reported, because closing the browser sends the delegate nothing.
    EXPECT_EQ (reports.log, (Log { "presetBrowserOpened" }));

    // Shown by other means, it reports nothing when the name closes it.
    header->presetBrowser->setVisible (true);
    click (*header->presetNameButton);
    EXPECT_FALSE (browserShown());
    EXPECT_EQ (reports.log.size(), 1u);
}

TEST_F (HeaderClicks, OpensAtMostOnePanelAtATime)
{
    // The product name and the product logo control both open the about panel, so the same
    // sequence runs once for each.
    for (auto* aboutControl : { static_cast<juce::Button*> (header->productNameButton.get()), &header->getProductLogoControl() })
    {
        click (*header->presetNameButton);
        ASSERT_TRUE (browserShown());

        click (*aboutControl);
        EXPECT_FALSE (browserShown());
        EXPECT_TRUE (aboutShown());

        click (*aboutControl);
        EXPECT_FALSE (aboutShown());
        EXPECT_FALSE (browserShown());

        // The preset name closes the about panel before it opens the browser.
        click (*aboutControl);
        click (*header->presetNameButton);
        EXPECT_FALSE (aboutShown());
        EXPECT_TRUE (browserShown());
        click (*header->presetNameButton);
    }
    // Each pass opens the browser twice, so two passes log four openings.
    EXPECT_EQ (reports.log, (Log (4, "presetBrowserOpened")));
}

TEST_F (HeaderClicks, ArrowsDiceUndoAndRedoReportTheirAction)
{
    // Undo and redo start disabled, so they are enabled here for their clicks to report.
    header->undoButton->setEnabled (true);
    header->redoButton->setEnabled (true);

    const std::pair<juce::Button*, std::string> cases[] = {
        { header->previousButton.get(), "loadPreviousPreset" },
        { header->nextButton.get(), "loadNextPreset" },
        { header->randomizeButton.get(), "randomizeParameters" },
        { header->undoButton.get(), "undo" },
        { header->redoButton.get(), "redo" },
    };
    for (const auto& [button, expected] : cases)
    {
        reports.log.clear();
        click (*button);
        EXPECT_EQ (reports.log, Log { expected });
    }
    EXPECT_FALSE (browserShown());
    EXPECT_FALSE (aboutShown());
}

TEST_F (HeaderClicks, DisabledUndoAndRedoReportNothing)
{
    // The buttons are left disabled, so the clicks must produce no report.
    click (*header->undoButton);
    click (*header->redoButton);
    EXPECT_TRUE (reports.log.empty());
}

TEST_F (HeaderClicks, WithoutADelegateNothingIsReportedAndNoPanelOpens)
{
    header->delegate = nullptr;
    header->undoButton->setEnabled (true);
    header->redoButton->setEnabled (true);

    for (auto* button : { static_cast<juce::Button*> (header->previousButton.get()), static_cast<juce::Button*> (header->nextButton.get()),
                          static_cast<juce::Button*> (header->presetNameButton.get()), static_cast<juce::Button*> (header->productNameButton.get()),
                          &header->getProductLogoControl(), static_cast<juce::Button*> (header->randomizeButton.get()),
                          static_cast<juce::Button*> (header->undoButton.get()), static_cast<juce::Button*> (header->redoButton.get()) })
        click (*button);

    // The header is called through its browser-delegate interface, just as the browser would call
    // it.
    auto& asBrowserDelegate = static_cast<PresetBrowserDelegate&> (*header);
    asBrowserDelegate.presetPackSelected (nullptr, 0);
    asBrowserDelegate.presetSelected (1);
    asBrowserDelegate.overwriteConfirmed();
    asBrowserDelegate.saveAsConfirmed ("SOMETHING", {});
    asBrowserDelegate.deleteConfirmed();
    asBrowserDelegate.categoriesChanged ({ "bright" });
    asBrowserDelegate.searchTextChanged ("x");
    asBrowserDelegate.favouriteToggled (nullptr);

    EXPECT_TRUE (reports.log.empty());
    EXPECT_FALSE (browserShown());
    EXPECT_FALSE (aboutShown());
    // With no delegate, save-as leaves the shown name unchanged.
    EXPECT_EQ (header->presetName, "DEFAULT");
}

// The same buttons under a real pointer, in a window.
TEST_F (HeaderClicks, RealMouseClicksReachTheSameActions)
{
    header->undoButton->setEnabled (true);
    WindowHarness window (*header);
    // getLocalPoint converts to header coordinates, which is needed for the buttons inside the
    // preset bar.
    const auto centreOf = [this] (const juce::Component& c) {
        return header->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
    };

    window.click (centreOf (*header->nextButton));
    window.click (centreOf (*header->randomizeButton));
    window.click (centreOf (*header->undoButton));
    window.click (centreOf (*header->redoButton));  // still disabled
    window.click (centreOf (*header->presetNameButton));
    // Redo has no entry because it was still disabled when clicked.
    EXPECT_EQ (reports.log, (Log { "loadNextPreset", "randomizeParameters", "undo", "presetBrowserOpened" }));
    EXPECT_TRUE (browserShown());

    window.click (centreOf (*header->productLogoButton));
    EXPECT_TRUE (aboutShown());
    EXPECT_FALSE (browserShown());
}

//==============================================================================
// Picture

TEST (PluginHeaderPicture, ShowsLogosNamesAndIconsOnTheEditorBackground)
{
    const ScopedUIMetrics metrics (editorMetrics());
    auto header = makeHeader();
    header->setPresetName ("AIR LIFT");

    // The header paints nothing: the editor's background shows through.
    struct Background final : juce::Component
    {
        // This stands in for the editor's background, so logos and text are measured against
        // UIColours::background.
        void paint (juce::Graphics& g) override { g.fillAll (UIColours::background); }
    } editor;
    editor.setSize (850, 37);
    editor.addAndMakeVisible (*header);
    header->setBounds (editor.getLocalBounds());

    const auto image = snapshot (editor);
    saveImage (image, "PluginHeader");
    const auto bg = UIColours::background;

    EXPECT_TRUE (hasInk (image, header->productLogoButton->getBounds(), bg, 150));
    EXPECT_TRUE (hasInk (image, header->companyLogoButton->getBounds(), bg, 150));
    // The strip left of the logo at x 6 must stay empty.
    EXPECT_TRUE (hasNoInk (image, { 0, 0, 4, 37 }, bg));

    // The product name: white text, no frame or fill (its colours are transparent).
    const auto productName = header->productNameButton->getBounds();
    EXPECT_TRUE (hasInk (image, productName.reduced (4, 6), bg, 300));
    // Three-pixel strips at both ends of the product name stay empty, which shows the button draws
    // no frame or fill.
    EXPECT_TRUE (hasNoInk (image, productName.withWidth (3), bg));
    EXPECT_TRUE (hasNoInk (image, productName.withTrimmedLeft (productName.getWidth() - 3), bg));

    // The preset name: grey outline, white text on the background.
    const auto nameButton = header->presetNameButton->getBounds() + header->presetBar->getPosition();
    EXPECT_TRUE (coloursMatch (UIColours::grey, pixel (image, nameButton.getX(), nameButton.getCentreY()), 40));
    EXPECT_TRUE (hasInk (image, nameButton.reduced (20, 6), bg, 100));

    // Dice bright, undo and redo dimmed while disabled.
    const auto brightest = [&image] (juce::Rectangle<int> area) {
        // Returns the brightest pixel in the area, on a scale of 0 to 255.
        int best = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                best = std::max (best, static_cast<int> (image.getPixelAt (x, y).getBrightness() * 255.0f));
        return best;
    };
    EXPECT_GT (brightest (header->randomizeButton->getBounds()), 240);
    // Disabled undo and redo stay below 130 but above 50, so they are dimmed yet still drawn.
    EXPECT_LT (brightest (header->undoButton->getBounds()), 130);
    EXPECT_LT (brightest (header->redoButton->getBounds()), 130);
    EXPECT_GT (brightest (header->undoButton->getBounds()), 50);
}
} // namespace
