/*
 * Tests the preset browser's list model and the parts of its rows: the glyph each kind of entry
 * draws, the single decoding of the user pack picture, the painted row fills, the reuse of row
 * components as the item list changes, and the star click that flips a preset's favourite and
 * reports it. The row tests build one model over two presets, FIRST and then SECOND (a favourite),
 * with a recording delegate attached, so every report the model makes can be checked afterwards.
 * All drawing runs under ScopedUIMetrics set to 390, and images come from the shared snapshot and
 * render helpers.
 */
#include <gtest/gtest.h>

#include "editor/browser/BrowserListBoxModel.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "toolkit/style/UIColours.h"

#include <memory>

namespace
{
// Only the first flag that getInterceptsMouseClicks fills in (the component's own clicks) is
// returned; the flag for its children is read and dropped.
bool takesClicks (const juce::Component& c)
{
    bool self = false, children = false;
    c.getInterceptsMouseClicks (self, children);
    return self;
}

using namespace testsupport;

// The background that ink is measured against: a pixel counts as drawn only where it differs from
// this.
const juce::Colour transparent = juce::Colours::transparentBlack;

// Every preset gets an empty "Parameters" tree and empty lists. A favourite is marked through
// setFavourite rather than by writing the flag, so it is set the same way as elsewhere in the
// code.
std::unique_ptr<Preset> makePreset (const juce::String& name, bool favourite = false)
{
    auto preset = std::make_unique<Preset> (name, juce::ValueTree ("Parameters"), nullptr, false,
                                            std::vector<juce::String> {}, std::vector<juce::String> {},
                                            std::map<juce::String, juce::String> {});
    if (favourite)
        preset->setFavourite (true);
    return preset;
}

// Logs what the model reports.
struct RecordingModelDelegate final : BrowserListBoxModelDelegate
{
    // Selections are kept in call order, so a test can check both how many reports came and what
    // each one held.
    void rowSelected (BrowserListBoxModel* model, PresetEntry* entry, int row) override
    {
        selections.push_back ({ model, entry, row });
    }
    void favouriteToggled (Preset* preset) override { toggled.push_back (preset); }

    struct Selection
    {
        BrowserListBoxModel* model;
        PresetEntry* entry;
        int row;
    };
    std::vector<Selection> selections;
    std::vector<Preset*> toggled;
};

//==============================================================================
// Glyphs, 28 x 28 as in a 30-pixel row

struct GlyphCase
{
    // Used both as the test name's suffix and in the name of the saved image.
    const char* name;
    // Shared, so that the entry is deleted as what it was made (PresetEntry has no virtual destructor).
    std::function<std::shared_ptr<PresetEntry>()> make;
    // Expected colours at points; an outline (1.47 wide) covers the pixels along it only partly.
    std::vector<std::pair<juce::Point<int>, juce::Colour>> pixels;
    // Passed to pixelIs. The folder cases use 100 because their sampled points lie on the partly
    // covered outline.
    int tolerance;
    // Zero means the glyph must leave the image untouched; any other value is the least amount of
    // ink hasInk must find.
    int minimumInk;
};

class BrowserItemGlyph : public ::testing::TestWithParam<GlyphCase>
{
protected:
    ScopedUIMetrics metrics { 390.0f };
};

TEST_P (BrowserItemGlyph, DrawsTheEntrysSymbol)
{
    // The shared pointer lives until the test ends, while the button only keeps the raw pointer in
    // entry.
    auto entry = GetParam().make();
    BrowserItemButton button;
    button.entry = entry.get();
    button.setSize (28, 28);

    const auto image = snapshot (button);
    // Kept on disk so a failing glyph can be looked at.
    saveImage (image, juce::String ("BrowserItemGlyph-") + GetParam().name);

    for (const auto& [at, colour] : GetParam().pixels)
        EXPECT_TRUE (pixelIs (image, at.x, at.y, colour, GetParam().tolerance)) << at.toString();

    // The "allPack" case is the only one with zero: its glyph must draw nothing at all.
    if (GetParam().minimumInk == 0)
        EXPECT_TRUE (hasNoInk (image, image.getBounds(), transparent));
    else
        EXPECT_TRUE (hasInk (image, image.getBounds(), transparent, GetParam().minimumInk));
}

// The star: centre (14, 14), outer radius 9.8, inner 4.2; the folder spans x 5 ... 23, y 7 ... 21.
const GlyphCase glyphCases[] = {
    { "preset", [] { return std::shared_ptr<PresetEntry> (makePreset ("PLAIN")); },
      { { { 14, 14 }, transparent }, { { 1, 1 }, transparent } }, 2, 30 },
    { "favouritePreset", [] { return std::shared_ptr<PresetEntry> (makePreset ("LOVED", true)); },
      { { { 14, 14 }, juce::Colours::white }, { { 14, 8 }, juce::Colours::white }, { { 1, 1 }, transparent } }, 2, 100 },
    { "allPack", [] { return std::make_shared<PresetPack> ("ALL", PresetPackType::all); }, {}, 2, 0 },
    { "userPack", [] { return std::make_shared<PresetPack> ("USER", PresetPackType::user); },
      { { { 1, 1 }, UIColours::background }, { { 26, 26 }, UIColours::background } }, 2, 28 * 28 },
    { "favouritesPack", [] { return std::make_shared<PresetPack> ("FAVOURITES", PresetPackType::favourites); },
      { { { 14, 14 }, juce::Colours::white }, { { 1, 1 }, transparent }, { { 26, 26 }, transparent } }, 2, 100 },
    { "pack", [] { return std::make_shared<PresetPack> ("FACTORY", PresetPackType::pack); },
      { { { 14, 14 }, transparent }, { { 5, 14 }, juce::Colours::white }, { { 23, 14 }, juce::Colours::white } }, 100, 40 },
    { "makerPack", [] { return std::make_shared<PresetPack> ("ORVANE", PresetPackType::makerPack); },
      { { { 14, 14 }, transparent }, { { 5, 14 }, juce::Colours::white } }, 100, 40 },
};

// The test names come from the case names, e.g.
// Entries/BrowserItemGlyph.DrawsTheEntrysSymbol/userPack.
INSTANTIATE_TEST_SUITE_P (Entries, BrowserItemGlyph, ::testing::ValuesIn (glyphCases),
                          [] (const ::testing::TestParamInfo<GlyphCase>& info) { return std::string (info.param.name); });

// At 96 pixels the picture is large enough to count its coloured pixels; at 28 it would be too
// small.
TEST (BrowserItemGlyph, TheUserPackShowsTheEmbeddedImageStretched)
{
    PresetPack user ("USER", PresetPackType::user);
    BrowserItemButton button;
    button.entry = &user;
    button.setSize (96, 96);
    const auto image = snapshot (button);

    // The image's person outline and curve are blue on the dark background.
    EXPECT_GT (countInk (image, image.getBounds(), UIColours::background, 60), 300);
    // Counts the pixels within 40 of UIColours::blue; more than 150 of the 9216 pixels must be
    // blue.
    int blue = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            blue += isClose (UIColours::blue, pixel (image, x, y), 40) ? 1 : 0;
    EXPECT_GT (blue, 150);
}

// The pictures a paint hands to the renderer; the copies keep each one alive, so a picture decoded
// anew can never reuse the place of an earlier one.
struct RecordingRenderer final : juce::LowLevelGraphicsSoftwareRenderer
{
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    // A copy is stored before drawing, so each picture's pixel data stays referenced for the rest
    // of the test.
    void drawImage (const juce::Image& image, const juce::AffineTransform& transform) override
    {
        drawn.push_back (image);
        juce::LowLevelGraphicsSoftwareRenderer::drawImage (image, transform);
    }

    std::vector<juce::Image> drawn;
};

// Three separate buttons, each painting once, so a picture cached per button could not pass; only
// one shared across buttons can.
TEST (BrowserItemGlyph, TheUserPackPictureIsDecodedOnceNotAtEveryPaint)
{
    PresetPack user ("USER", PresetPackType::user);
    juce::Image target (juce::Image::ARGB, 28, 28, true);
    RecordingRenderer renderer (target);

    // Repainted, and painted by another row's glyph.
    for (int paint = 0; paint < 3; ++paint)
    {
        BrowserItemButton button;
        button.entry = &user;
        button.setSize (28, 28);
        juce::Graphics g (renderer);
        button.paintEntireComponent (g, false);
    }

    // One drawImage per paint. A width of 480 on a 28-pixel target shows the picture is handed
    // over at its own size and scaled by the transform.
    ASSERT_EQ (renderer.drawn.size(), 3u);
    EXPECT_EQ (renderer.drawn[0].getWidth(), 480);
    // The same pixel data at every paint means each button drew the one decoded picture, not a
    // fresh decode.
    EXPECT_EQ (renderer.drawn[1].getPixelData(), renderer.drawn[0].getPixelData());
    EXPECT_EQ (renderer.drawn[2].getPixelData(), renderer.drawn[0].getPixelData());
}

//==============================================================================
// Rows

class BrowserRows : public ::testing::Test
{
protected:
    // After this, row 0 is FIRST and row 1 is SECOND, and the model's reports go to reports.
    void SetUp() override
    {
        model.delegate = &reports;
        model.setItems ({ first.get(), second.get() });
    }

    // Calls paintListBoxItem straight into an image, with no ListBox around it, so only the
    // model's own painting is seen.
    juce::Image paintRow (int row, bool selected, int w = 300, int h = 30)
    {
        return render (w, h, [&] (juce::Graphics& g) { model.paintListBoxItem (row, g, w, h, selected); });
    }

    ScopedUIMetrics metrics { 390.0f };
    std::unique_ptr<Preset> first = makePreset ("FIRST");
    std::unique_ptr<Preset> second = makePreset ("SECOND", true);
    RecordingModelDelegate reports;
    BrowserListBoxModel model;
};

// Even rows fill 0xff252525, odd rows 0xff2d2d2d, and selected rows are blue whatever their
// parity. The fill spans (1, 1) to (298, 28) of a 300 x 30 row, while the outer ring at x 0 and
// 299 and at y 0 and 29 stays transparent.
TEST_F (BrowserRows, FillEvenOddAndSelectedRowsInsideAOnePixelGap)
{
    struct Case
    {
        int row;
        bool selected;
        juce::Colour fill;
    };
    for (const auto& c : { Case { 0, false, juce::Colour (0xff252525) }, Case { 1, false, juce::Colour (0xff2d2d2d) },
                           Case { 0, true, UIColours::blue }, Case { 1, true, UIColours::blue } })
    {
        SCOPED_TRACE (c.row);
        const auto image = paintRow (c.row, c.selected);
        EXPECT_TRUE (pixelIs (image, 1, 1, c.fill));
        EXPECT_TRUE (pixelIs (image, 298, 28, c.fill));
        for (auto [x, y] : { std::pair { 0, 15 }, std::pair { 299, 15 }, std::pair { 150, 0 }, std::pair { 150, 29 } })
            EXPECT_TRUE (pixelIs (image, x, y, transparent)) << x << ", " << y;
    }
}

TEST_F (BrowserRows, OutsideTheItemsArePaintedFilledAndReportedNever)
{
    // Below the first row, just past the last of two rows, and far past it.
    for (int row : { -1, 2, 1000 })
    {
        SCOPED_TRACE (row);
        // Even when flagged as selected, a row with no item leaves no ink.
        EXPECT_TRUE (hasNoInk (paintRow (row, true), { 0, 0, 300, 30 }, transparent));

        // Passing no existing component makes the model create one; the unique_ptr owns it here.
        std::unique_ptr<juce::Component> component (model.refreshComponentForRow (row, false, nullptr));
        auto* item = dynamic_cast<BrowserListBoxItem*> (component.get());
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->entry, nullptr);
        item->setSize (300, 30);
        EXPECT_TRUE (hasNoInk (snapshot (*item), { 0, 0, 300, 30 }, transparent));

        // Selecting a row that has no item must not reach the delegate; this is checked once the
        // loop has ended.
        model.selectedRowsChanged (row);
    }
    EXPECT_TRUE (reports.selections.empty());

    // An in-range row reports exactly once, with the model itself, the entry at that row and the
    // row number.
    model.selectedRowsChanged (1);
    ASSERT_EQ (reports.selections.size(), 1u);
    EXPECT_EQ (reports.selections[0].model, &model);
    EXPECT_EQ (reports.selections[0].entry, second.get());
    EXPECT_EQ (reports.selections[0].row, 1);
}

TEST_F (BrowserRows, ARowComponentMovedPastTheEndForgetsItsEntry)
{
    // A list taller than its items keeps row components below the last row; after the list
    // shrank, the entries they showed may have been deleted by the processor.
    std::unique_ptr<juce::Component> component (model.refreshComponentForRow (1, false, nullptr));
    // A fresh component for row 1 carries SECOND and hands it on to its button.
    auto* item = dynamic_cast<BrowserListBoxItem*> (component.get());
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->entry, second.get());
    EXPECT_EQ (item->button->entry, second.get());
    EXPECT_TRUE (item->button->getToggleState()) << "the star shows the favourite";

    // The list shrinks to one item, and the entry the component showed is then destroyed.
    model.setItems ({ first.get() });
    second.reset();
    // Refreshing with the existing component must update that same object, clearing both of its
    // pointers so nothing still refers to the deleted preset.
    EXPECT_EQ (model.refreshComponentForRow (1, false, component.get()), component.get()) << "the same component, updated";
    EXPECT_EQ (item->entry, nullptr);
    EXPECT_EQ (item->button->entry, nullptr);
    // A row with no entry hides its glyph button.
    EXPECT_FALSE (item->button->isVisible());
}

// One component is reused across three item lists, so every refresh must set the button's state
// again rather than keep the previous row's.
TEST_F (BrowserRows, ReuseSwitchesTheGlyphBetweenPresetsAndPacks)
{
    PresetPack pack ("ALL", PresetPackType::all);
    std::unique_ptr<juce::Component> component (model.refreshComponentForRow (0, false, nullptr));
    auto* item = dynamic_cast<BrowserListBoxItem*> (component.get());
    ASSERT_NE (item, nullptr);
    // FIRST is a preset that is not a favourite: the button is enabled, takes clicks and shows its
    // toggle off.
    EXPECT_TRUE (item->button->isEnabled());
    EXPECT_TRUE (takesClicks (*item->button));
    EXPECT_FALSE (item->button->getToggleState());

    model.setItems ({ &pack });
    model.refreshComponentForRow (0, false, component.get());
    // For a pack the button is disabled and lets clicks through to the list row.
    EXPECT_FALSE (item->button->isEnabled());
    EXPECT_FALSE (takesClicks (*item->button)) << "a pack row's click goes to the list";

    model.setItems ({ second.get() });
    model.refreshComponentForRow (0, false, component.get());
    EXPECT_TRUE (item->button->isEnabled());
    EXPECT_TRUE (takesClicks (*item->button));
    // SECOND is a favourite, so after the reuse the toggle shows on.
    EXPECT_TRUE (item->button->getToggleState());
    EXPECT_FALSE (takesClicks (*item)) << "the row itself never takes clicks";
}

TEST_F (BrowserRows, AStarClickSetsTheFavouriteFromTheToggleAndReportsIt)
{
    std::unique_ptr<juce::Component> component (model.refreshComponentForRow (0, false, nullptr));
    auto* item = dynamic_cast<BrowserListBoxItem*> (component.get());
    ASSERT_NE (item, nullptr);
    // Counts "FAVOURITES" among the preset's pack names, so the test checks that pack membership
    // follows the favourite flag.
    const auto favouriteBanks = [this] { return std::count (first->packNames.begin(), first->packNames.end(), "FAVOURITES"); };

    // Button::triggerClick delivers its click through the message queue, so the queue is run
    // before anything is checked.
    item->button->triggerClick();
    dispatchPendingMessages();
    EXPECT_TRUE (first->isFavourite);
    EXPECT_EQ (favouriteBanks(), 1);
    EXPECT_EQ (reports.toggled, std::vector<Preset*> { first.get() });

    // A second click clears both the flag and the membership, and makes a second report.
    item->button->triggerClick();
    dispatchPendingMessages();
    EXPECT_FALSE (first->isFavourite);
    EXPECT_EQ (favouriteBanks(), 0);
    EXPECT_EQ (reports.toggled.size(), 2u);

    PresetPack pack ("FACTORY", PresetPackType::pack);
    // Calling the handler directly with a pack entry shows that a pack's glyph has no effect, even
    // if it is clicked.
    item->itemButtonClicked (&pack, item->button.get());
    EXPECT_EQ (reports.toggled.size(), 2u) << "a pack's glyph does nothing";
}

TEST_F (BrowserRows, ShowTheNameInWhiteShortenedToTheRow)
{
    // The name is far too long for a 200-pixel row.
    auto longName = makePreset ("A VERY LONG PRESET NAME THAT CANNOT FIT INTO A NARROW ROW AT ALL");
    model.setItems ({ longName.get() });
    std::unique_ptr<juce::Component> component (model.refreshComponentForRow (0, false, nullptr));
    component->setSize (200, 30);

    const auto image = snapshot (*component);
    saveImage (image, "BrowserRow-long-name");
    // The text starts at x 34, to the right of the glyph column.
    EXPECT_TRUE (hasInk (image, { 34, 1, 150, 28 }, transparent, 200));
    // The last two columns are empty because the name is shortened within the row, not clipped at
    // its edge.
    EXPECT_TRUE (hasNoInk (image, { 198, 0, 2, 30 }, transparent)) << "shortened inside the row, not cut at its edge";

    // The brightest pixel in the text area must reach at least 250 of 255, so the text is drawn
    // white.
    int whitest = 0;
    for (int x = 34; x < 200; ++x)
        for (int y = 0; y < 30; ++y)
            whitest = std::max (whitest, static_cast<int> (pixel (image, x, y).getBrightness() * 255.0f));
    EXPECT_GE (whitest, 250);

    // Text 0.75 x 30 high: Oswald's capitals are 0.58 of that, 13 pixels.
    int top = 30, bottom = -1;
    // Finds the first and last pixel rows inside the text area that hold any ink above tolerance
    // 40.
    for (int y = 0; y < 30; ++y)
        if (countInk (image, { 34, y, 150, 1 }, transparent, 40) > 0)
            top = std::min (top, y), bottom = std::max (bottom, y);
    // A span of at least 12 means at least 13 inked rows, matching the expected capital height.
    EXPECT_GE (bottom - top, 12);
}
} // namespace
