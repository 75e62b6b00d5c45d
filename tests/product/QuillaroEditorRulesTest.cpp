/*
 * Drives the opened product editor through parameter changes and checks what the user sees: which
 * controls show, which are drawn inactive, the colour of target lists and band zones, and what a
 * right-click opens. Each test changes parameters, often from another thread, then calls tick() so
 * the editor picks the change up before controls or snapshots are examined. Visual checks compare
 * a snapshot taken before a change with one taken after it, pixel by pixel or by counting ink.
 * Controls are looked up by number through the fixture's control() accessor.
 */
#include <gtest/gtest.h>

#include "editor/valueentry/ControlEditorOverlay.h"
#include "editor/valueentry/ControlEditorParameter.h"
#include "support/ImageTestSupport.h"
#include "tests/product/ProductEditorTestSupport.h"
#include "toolkit/controls/DoubleSliderContainer.h"
#include "toolkit/controls/DropdownListContainer.h"
#include "toolkit/controls/PeakMeterContainer.h"

namespace
{
using namespace producttest;
using namespace testsupport;

using QuillaroEditorRules = ProductEditorTest;

// The colour passed to countInk as the background, so only pixels that stand out from it are
// counted as ink.
const juce::Colour background { 0xff1d1d1d };

TEST_F (QuillaroEditorRules, FreeSyncShowsTheFreeRateInTheBeatRatesPlaceAndDrawsOffsetInactive)
{
    openEditor();
    // BEAT at first: the beat-division RATE, OFFSET active.
    for (const auto& [sync, freeRate, beatRate, offset] : { std::tuple { "LFOASyncMode", 12, 13, 14 },
                                                            std::tuple { "LFOBSyncMode", 21, 22, 23 } })
    {
        EXPECT_FALSE (control (freeRate).isVisible()) << sync;
        EXPECT_TRUE (control (beatRate).isVisible()) << sync;
        EXPECT_FALSE (control (offset).inactive) << sync;

        // The change arrives off the message thread, so nothing moves until tick() lets the editor
        // apply it; 1.0 selects the free-rate mode.
        setFromAnotherThread ({ { sync, 1.0f } });
        tick();
        EXPECT_TRUE (control (freeRate).isVisible()) << sync;
        EXPECT_FALSE (control (beatRate).isVisible()) << sync;
        // The free RATE takes the beat RATE's exact bounds, so the two controls swap in one place
        // rather than sitting side by side.
        EXPECT_EQ (control (freeRate).getBounds(), control (beatRate).getBounds()) << sync;
        EXPECT_TRUE (control (offset).inactive) << sync;

        // Switching back proves the rule works both ways and leaves each LFO in BEAT mode for the
        // image check below.
        setFromAnotherThread ({ { sync, 0.0f } });
        tick();
        EXPECT_TRUE (control (beatRate).isVisible()) << sync;
        EXPECT_FALSE (control (offset).inactive) << sync;
    }

    // What the user sees: the OFFSET knob of LFO A dimmed.
    auto active = snapshot (*editor);
    // Only LFO A switches here, so control 14, its OFFSET in the table above, is the one compared.
    setFromAnotherThread ({ { "LFOASyncMode", 1.0f } });
    tick();
    auto dimmed = snapshot (*editor);
    saveImage (dimmed, "QuillaroEditorFreeSync");
    const auto offset = boundsInEditor (control (14));
    // Dimming shows as fewer ink pixels inside the same bounds after the switch than before it.
    EXPECT_LT (countInk (dimmed, offset, background, 40), countInk (active, offset, background, 40));
}

TEST_F (QuillaroEditorRules, MutingABandDrawsItsGainInactiveAndDimsItsZoneUntilUnmuted)
{
    auto& e = openEditor();
    tick();
    auto& crossover = control<DoubleSliderContainer> (0);
    // The view's bounds are mapped into editor coordinates so pixels of a whole-editor snapshot
    // can be read at them.
    const auto strip = e.getLocalArea (&crossover, crossover.view->getBounds());
    // One row just above the strip's bottom edge is sampled for every band.
    const int y = strip.getBottom() - 3;

    struct Band
    {
        const char* mute;
        int gain;
        float position;  // inside the band's zone at the default crossovers
        juce::Colour colour;
    };
    // The mid band's colour is given as a literal, while the low and high colours come from the
    // design.
    const Band bands[] { { "EQMuteLow", 2, 0.1f, QuillaroDesign::lowBandColour() },
                         { "EQMuteMid", 3, 0.45f, juce::Colour (0xff00b8f8) },
                         { "EQMuteHigh", 4, 0.85f, QuillaroDesign::highBandColour() } };

    // What lies under the strip: the section's gradient.
    crossover.view->setVisible (false);
    // With the strip hidden, the snapshot shows the gradient beneath it, which the expected muted
    // pixel is built from.
    const auto under = snapshot (e);
    crossover.view->setVisible (true);

    for (const auto& band : bands)
    {
        // The band's fractional position becomes a pixel column; for example 0.45 on a 200-pixel
        // strip gives strip.getX() + 90.
        const int x = strip.getX() + static_cast<int> (band.position * static_cast<float> (strip.getWidth()));
        // A muted zone is expected to look like the band colour at a fixed partial alpha laid over
        // the gradient.
        const auto dimmed = pixel (under, x, y).overlaidWith (band.colour.withAlpha ((juce::uint8) 0x4c));

        setFromAnotherThread ({ { band.mute, 1.0f } });
        tick();
        EXPECT_TRUE (control (band.gain).inactive) << band.mute;
        auto image = snapshot (e);
        if (band.gain == 2)
            saveImage (image, "QuillaroEditorLowMuted");
        // A small tolerance of 3 allows for rounding in the blend.
        EXPECT_TRUE (pixelIs (image, x, y, dimmed, 3)) << band.mute;

        setFromAnotherThread ({ { band.mute, 0.0f } });
        tick();
        EXPECT_FALSE (control (band.gain).inactive) << band.mute;
        image = snapshot (e);
        // Unmuted, the zone is expected in the band's full colour again.
        EXPECT_TRUE (pixelIs (image, x, y, band.colour)) << band.mute;
    }
}

TEST_F (QuillaroEditorRules, TargetListsHoldTheirChoicesInTheSectionColourWithoutArrows)
{
    openEditor();
    // Each tuple holds a control id, the number of choices its list must hold, and the section
    // colour.
    for (const auto& [id, items, colour] : { std::tuple { 17, 8, juce::Colour (0xffffa600) },
                                             std::tuple { 26, 6, juce::Colour (0xffffcc00) } })
    {
        auto& target = control<DropdownListContainer> (id);
        EXPECT_EQ (target.comboBox->getNumItems(), items) << id;
        EXPECT_FALSE (target.previousButton->isVisible()) << id;
        EXPECT_FALSE (target.nextButton->isVisible()) << id;
        EXPECT_FALSE (target.showArrows);
        EXPECT_TRUE (target.singleColour);
        EXPECT_FALSE (target.useItemColours);
        EXPECT_EQ (target.colour, colour) << id;

        // Every item in the section's colour.
        juce::PopupMenu::MenuItemIterator it (*target.comboBox->getRootMenu());
        int coloured = 0;
        while (it.next())
        {
            EXPECT_EQ (it.getItem().colour, colour) << it.getItem().text;
            ++coloured;
        }
        // Counting the visited items keeps the loop from passing on an empty menu.
        EXPECT_EQ (coloured, items);
    }
}

TEST_F (QuillaroEditorRules, AnEditorOpenedOnAChosenTargetKeepsItWithNothingToUndo)
{
    set ("LFOADestination", 5.0f);  // "LowGain"
    // The state writes the value into its tree (an undo step of its own) before history starts.
    processor().parameterState.copyState();
    // Clearing after copyState leaves an empty history, so any undo step found later can only come
    // from opening the editor.
    processor().undoManager.clearUndoHistory();

    openEditor();
    // Several ticks and message dispatches give the editor every chance to write the value back
    // before the checks.
    for (int i = 0; i < 10; ++i)
    {
        tick();
        dispatchPendingMessages();
    }

    EXPECT_FLOAT_EQ (valueOf ("LFOADestination"), 5.0f);
    auto& target = control<DropdownListContainer> (17);
    // Combo box ids start at one, so the value 5 selects item index 5, whose id is 6.
    EXPECT_EQ (target.comboBox->getSelectedId(), 6);
    EXPECT_EQ (target.comboBox->getItemText (5), "Low Gain");
    EXPECT_FALSE (processor().undoManager.canUndo());
}

TEST_F (QuillaroEditorRules, TheMetersMoveWhileAnLfoRunsAtFullAmount)
{
    auto& e = openEditor();
    tick();
    const auto before = snapshot (e);

    set ("LFOAAmount", 100.0f);
    set ("LFOASyncMode", 1.0f);
    set ("LFOAFreeRate", 3.0f);
    // Running audio blocks feeds the meters, and the final tick lets the editor draw their new
    // state.
    processBlocks (20);
    tick();
    const auto after = snapshot (e);
    saveImage (after, "QuillaroEditorMeters");

    const auto meter = boundsInEditor (control (19));
    int changed = 0;
    for (int y = meter.getY(); y < meter.getBottom(); ++y)
        for (int x = meter.getX(); x < meter.getRight(); ++x)
            if (! isClose (pixel (before, x, y), pixel (after, x, y)))
                ++changed;
    // More than 50 changed pixels inside the meter's bounds count as movement.
    EXPECT_GT (changed, 50);
}

//==============================================================================
using QuillaroEditorValueEntry = ProductEditorTest;

TEST_F (QuillaroEditorValueEntry, ARightClickOnTheCrossoverOpensBothFrequenciesAndTypedValuesSetThem)
{
    auto& e = openEditor();
    auto& window = showInWindow();
    auto& overlay = *e.controlEditorOverlay;

    // On a meter nothing opens.
    const auto meter = boundsInEditor (control (19));
    // Control 19 is the meter, and a right-click there must leave the overlay hidden.
    window.rightClick (meter.getCentre().toFloat());
    dispatchPendingMessages();
    EXPECT_FALSE (overlay.isVisible());

    const auto crossover = boundsInEditor (control (0));
    window.rightClick (crossover.getCentre().toFloat());
    dispatchPendingMessages();
    ASSERT_TRUE (overlay.isVisible());
    // The crossover carries two frequencies, so the overlay opens one panel for each.
    ASSERT_EQ (overlay.panels.size(), 2u);
    EXPECT_TRUE (overlay.panels[0]->isVisible());
    EXPECT_TRUE (overlay.panels[1]->isVisible());
    EXPECT_EQ (overlay.panels[0]->nameLabel->getText(), "E Q LOW FREQUENCY");
    EXPECT_EQ (overlay.panels[1]->nameLabel->getText(), "E Q HIGH FREQUENCY");
    saveImage (snapshot (e), "QuillaroEditorValueEntry");

    auto& field = *overlay.panels[0]->valueEditor;
    // The field is emptied first so the typed digits replace the shown value instead of joining
    // it.
    field.setText ({}, false);
    window.type (field, "300");
    window.pressKey (field, juce::KeyPress (juce::KeyPress::returnKey));
    // The stored value must match what the host-value helper gives for 300 and lie within 1 of
    // 300.
    EXPECT_FLOAT_EQ (valueOf ("EQLowFrequency"), presettest::hostValue (processor(), "EQLowFrequency", 300.0f));
    EXPECT_NEAR (valueOf ("EQLowFrequency"), 300.0f, 1.0f);
}
} // namespace
