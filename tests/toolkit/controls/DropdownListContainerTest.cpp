#include <gtest/gtest.h>

#include "engine/parameters/ModulationDestination.h"
#include "engine/parameters/ParameterDescriptors.h"
#include "support/AllocationCounter.h"
#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "toolkit/controls/DropdownListContainer.h"

#include <atomic>
#include <thread>

namespace
{
using namespace testsupport;
using Kind = HostRecorder::Kind;

const juce::Colour transparent = juce::Colours::transparentBlack;

std::vector<std::string> destinationNames (const std::vector<ModulationDestination>& list)
{
    std::vector<std::string> names;
    for (const auto& d : list)
        names.push_back (d.name);
    return names;
}

// The colours of the combo box's items, in order.
std::vector<juce::Colour> itemColoursOf (juce::ComboBox& box)
{
    std::vector<juce::Colour> colours;
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
        colours.push_back (it.getItem().colour);
    return colours;
}

// LFO A's target list as the product shows it: its destinations' names as labels, in a control
// of 200 x 60 (title strip 24, arrows 28.8 wide).
class TargetList : public ::testing::Test
{
protected:
    TargetList()
    {
        target.delegate = &delegate;
        target.setSize (200, 60);
        target.attach (p.state());
        target.update();
    }

    int targetIndex() { return p.host ("LFOADestination").getParameterIndex(); }

    // Picks an item as the list's popup does when the user chooses it.
    void pick (int index) { target.comboBox->setSelectedId (index + 1, juce::sendNotificationSync); }

    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    RecordingDelegate delegate;
    DropdownListContainer target { p.base ("LFOADestination"), "target", destinationNames (lfoADestinations()), {} };
};

TEST_F (TargetList, ListsTheDestinationsWithSpacesBeforeTheirCapitals)
{
    const juce::StringArray expected { "None", "High Freq", "Low Freq", "High Gain", "Mid Gain", "Low Gain", "Lfo2 Free Rate", "Lfo2 Amount" };
    EXPECT_EQ (target.items, expected);
    ASSERT_EQ (target.comboBox->getNumItems(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (target.comboBox->getItemId (i), i + 1);
        EXPECT_EQ (target.comboBox->getItemText (i), expected[i]);
    }
    for (const auto colour : itemColoursOf (*target.comboBox))
        EXPECT_EQ (colour, UIColours::blue);

    EXPECT_TRUE (target.updateOnTimer);
    EXPECT_EQ (&target.comboBox->getLookAndFeel(), &target.lookAndFeel);
    // Stacking order: label, combo box, previous arrow, next arrow.
    const int label = target.getIndexOfChildComponent (target.selectionLabel.get());
    const int box = target.getIndexOfChildComponent (target.comboBox.get());
    const int previous = target.getIndexOfChildComponent (target.previousButton.get());
    const int next = target.getIndexOfChildComponent (target.nextButton.get());
    EXPECT_LT (label, box);
    EXPECT_LT (box, previous);
    EXPECT_LT (previous, next);
}

TEST_F (TargetList, ShowsAHostChangeAfterOneUpdate)
{
    EXPECT_EQ (target.comboBox->getSelectedId(), 1);
    EXPECT_EQ (target.comboBox->getText(), "None");

    p.set ("LFOADestination", 3.0f);
    EXPECT_EQ (target.comboBox->getSelectedId(), 1) << "nothing moves before the timer";
    target.update();
    EXPECT_EQ (target.comboBox->getSelectedId(), 4);
    EXPECT_EQ (target.comboBox->getText(), "High Gain");
    EXPECT_EQ (target.selectionLabel->getText(), "High Gain");
}

TEST_F (TargetList, RoundsAValueToTheNearestIndexHalvesAwayFromZero)
{
    for (const auto& [value, index] : std::vector<std::pair<float, int>> { { 2.5f, 3 }, { 2.4f, 2 }, { 2.6f, 3 }, { 0.49f, 0 }, { 7.0f, 7 }, { -0.5f, -1 } })
    {
        target.parameterChanged ("LFOADestination", value);
        EXPECT_EQ (target.selectedIndex.load(), index) << value;
        EXPECT_TRUE (target.dirty.load()) << value;
        target.update();
        EXPECT_FALSE (target.dirty.load());
        EXPECT_EQ (target.comboBox->getSelectedId(), index + 1) << value;
    }
    // An index outside the list shows no text.
    EXPECT_EQ (target.selectionLabel->getText(), "");
}

TEST_F (TargetList, APickWritesTheParameterInOneGestureAndOneUndoStep)
{
    p.startUndoHistory();
    HostRecorder host (p.processor);

    pick (5);
    EXPECT_EQ (p.valueOf ("LFOADestination"), 5.0f);
    EXPECT_EQ (host.kindsFor (targetIndex()), (std::vector<Kind> { Kind::begin, Kind::change, Kind::end }));
    EXPECT_EQ (target.selectedIndex.load(), 5);

    // The notification comes back through the listener; the next tick confirms without a write.
    host.clear();
    target.update();
    dispatchPendingMessages();
    EXPECT_TRUE (host.events().empty());

    p.flushState();
    ASSERT_TRUE (p.processor.undoManager.canUndo());
    p.processor.undoManager.undo();
    EXPECT_EQ (p.valueOf ("LFOADestination"), 0.0f);
    EXPECT_FALSE (p.processor.undoManager.canUndo());
}

TEST_F (TargetList, ReportingTheItemItHoldsWritesNothingAndOpensNoUndoStep)
{
    p.startUndoHistory();
    pick (2);
    target.update();
    p.flushState();
    HostRecorder host (p.processor);

    // The list reports the item the parameter already holds: nothing to write, so no new
    // transaction either, and the arrow step after it still joins the pick's.
    target.handleComboBoxChange();
    EXPECT_TRUE (host.events().empty());
    target.selectNext();
    EXPECT_EQ (p.valueOf ("LFOADestination"), 3.0f);

    p.flushState();
    p.processor.undoManager.undo();
    EXPECT_EQ (p.valueOf ("LFOADestination"), 0.0f) << "the arrow step undone together with the pick";
    EXPECT_FALSE (p.processor.undoManager.canUndo());
}

TEST_F (TargetList, ArrowsWrapRoundAndJoinTheUndoStepBeforeThem)
{
    p.set ("LFOADestination", 2.0f);
    target.update();
    p.startUndoHistory();
    HostRecorder host (p.processor);

    // Undo steps are recorded when the state takes the values in: after each step here.
    pick (7);
    target.update();
    p.flushState();
    target.selectNext();
    EXPECT_EQ (p.valueOf ("LFOADestination"), 0.0f) << "7 wraps to 0";
    target.update();
    EXPECT_EQ (target.comboBox->getText(), "None");
    p.flushState();
    target.selectPrevious();
    EXPECT_EQ (p.valueOf ("LFOADestination"), 7.0f) << "0 wraps to 7";
    target.update();
    p.flushState();
    target.selectNext();
    EXPECT_EQ (p.valueOf ("LFOADestination"), 0.0f);

    // Each write its own gesture.
    EXPECT_EQ (host.kindsFor (targetIndex()),
               (std::vector<Kind> { Kind::begin, Kind::change, Kind::end, Kind::begin, Kind::change, Kind::end,
                                    Kind::begin, Kind::change, Kind::end, Kind::begin, Kind::change, Kind::end }));

    // One step reverts the pick and the three arrow steps.
    p.flushState();
    p.processor.undoManager.undo();
    EXPECT_EQ (p.valueOf ("LFOADestination"), 2.0f);
    EXPECT_FALSE (p.processor.undoManager.canUndo());
}

TEST_F (TargetList, AnAsynchronousPickArrivesAsTheUserMadeIt)
{
    p.startUndoHistory();
    target.comboBox->setSelectedId (4);  // what the popup does with the user's choice
    EXPECT_EQ (p.valueOf ("LFOADestination"), 0.0f);
    dispatchPendingMessages();
    EXPECT_EQ (p.valueOf ("LFOADestination"), 3.0f);
}

TEST_F (TargetList, ClearingTheListWritesNothingAndTheNextTickSelectsAgain)
{
    p.set ("LFOADestination", 3.0f);
    target.update();
    p.startUndoHistory();
    HostRecorder host (p.processor);

    // What the editor does to recolour the items: clear (posting a change with id 0), refill.
    target.comboBox->clear();
    for (int i = 0; i < target.items.size(); ++i)
        target.comboBox->getRootMenu()->addColouredItem (i + 1, target.items[i], UIColours::orange);
    dispatchPendingMessages();

    EXPECT_EQ (p.valueOf ("LFOADestination"), 3.0f);
    EXPECT_TRUE (host.events().empty());
    p.flushState();
    EXPECT_FALSE (p.processor.undoManager.canUndo());
    EXPECT_EQ (target.selectedIndex.load(), 3);

    target.update();
    EXPECT_EQ (target.comboBox->getSelectedId(), 4);
    EXPECT_EQ (target.comboBox->getText(), "High Gain");
}

TEST_F (TargetList, AnUpdateNeverWritesAnOlderValueBack)
{
    p.set ("LFOADestination", 3.0f);
    target.update();

    // Automation moves on from another thread before any message is delivered.
    std::thread automation ([this] { p.set ("LFOADestination", 5.0f); });
    automation.join();
    dispatchPendingMessages();
    EXPECT_EQ (p.valueOf ("LFOADestination"), 5.0f);

    target.update();
    dispatchPendingMessages();
    EXPECT_EQ (target.comboBox->getSelectedId(), 6);
    EXPECT_EQ (p.valueOf ("LFOADestination"), 5.0f);
}

TEST_F (TargetList, ShowsTheLastValueWhenAnotherThreadKeepsWritingDuringTheTicks)
{
    // Each round ends on an item of its own while the ticks run; a notification landing inside
    // a tick must not be lost.
    auto& host = p.host ("LFOADestination");
    const int count = target.items.size();
    for (int round = 0; round < 30; ++round)
    {
        const int last = round % count;
        std::atomic<bool> done { false };
        std::thread automation ([&host, &done, last, count]
        {
            for (int i = 0; i < 200; ++i)
                host.setValueNotifyingHost (host.convertTo0to1 (static_cast<float> ((last + 1 + i) % count)));
            host.setValueNotifyingHost (host.convertTo0to1 (static_cast<float> (last)));
            done = true;
        });

        while (! done.load())
            target.update();
        automation.join();

        target.update();
        ASSERT_EQ (target.comboBox->getSelectedId(), last + 1) << "round " << round;
        ASSERT_EQ (target.selectionLabel->getText(), target.items[last]) << "round " << round;
    }
}

TEST_F (TargetList, ANotificationFromAnotherThreadOnlyStoresTheIndex)
{
    auto& host = p.host ("LFOADestination");
    const float six = host.convertTo0to1 (6.0f);
    size_t allocations = 1;
    std::thread automation ([&]
    {
        ScopedAllocationCounter counter;
        host.setValueNotifyingHost (six);
        allocations = counter.count();
    });
    automation.join();

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (target.comboBox->getSelectedId(), 1);
    target.update();
    EXPECT_EQ (target.comboBox->getSelectedId(), 7);
}

TEST_F (TargetList, ArrowsStepOnALeftClickAndARightClickAnywhereAsksForTheValueEntry)
{
    p.startUndoHistory();
    HostRecorder host (p.processor);
    WindowHarness window (target);

    // Next arrow: x 171..199, y 24..59.
    window.rightClick ({ 185.0f, 42.0f });
    EXPECT_EQ (p.valueOf ("LFOADestination"), 0.0f);
    ASSERT_EQ (delegate.requests.size(), 1u);
    ASSERT_EQ (delegate.requests[0].size(), 1u);
    EXPECT_EQ (delegate.requests[0][0].name, "TARGET");
    EXPECT_EQ (delegate.requests[0][0].parameter, p.parameter ("LFOADestination"));

    window.click ({ 185.0f, 42.0f });
    EXPECT_EQ (p.valueOf ("LFOADestination"), 1.0f);
    target.update();
    window.click ({ 15.0f, 42.0f });  // previous
    EXPECT_EQ (p.valueOf ("LFOADestination"), 0.0f);
    EXPECT_EQ (host.kindsFor (targetIndex()),
               (std::vector<Kind> { Kind::begin, Kind::change, Kind::end, Kind::begin, Kind::change, Kind::end }));
    EXPECT_EQ (delegate.requests.size(), 1u);

    // On the list itself a right-click asks for the value entry too, and opens no popup.
    window.rightClick ({ 100.0f, 42.0f });
    dispatchPendingMessages();
    EXPECT_EQ (delegate.requests.size(), 2u);
    EXPECT_FALSE (target.comboBox->isPopupActive());
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 1);
}

TEST_F (TargetList, AClickOpensItsItemsInAPopupDrawnInItsColours)
{
    target.setColour (UIColours::orange);
    p.set ("LFOADestination", 3.0f);
    target.update();
    WindowHarness window (target);

    // Through the X server, as a user's click: its press gets the window the focus that the popup
    // needs to stay open (the list itself takes none).
    window.clickThroughX ({ 100, 42 });
    auto* popup = waitForOtherWindow (target);
    ASSERT_NE (popup, nullptr);
    const auto image = snapshot (*popup);
    saveImage (image, "DropdownListContainer-popup");

    // Eight rows in one column: the selected one (High Gain) at full colour, the others halved,
    // each over the menu's orange-tinted background.
    const auto rows = popup->getChildren();
    ASSERT_EQ (rows.size(), 8);
    const auto background = render (popup->getWidth(), popup->getHeight(), [&] (juce::Graphics& g)
                                    { target.lookAndFeel.drawPopupMenuBackground (g, popup->getWidth(), popup->getHeight()); });
    for (int i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ (rows[i]->getX(), rows[0]->getX());
        const int x = rows[i]->getX() + 3;
        const int y = rows[i]->getY() + 2;
        const auto fill = i == 3 ? juce::Colour (0xb2ffa600) : juce::Colour (0xb27f5300);
        EXPECT_TRUE (coloursMatch (pixel (background, x, y).overlaidWith (fill), pixel (image, x, y), 3)) << "row " << i;
    }

    juce::PopupMenu::dismissAllActiveMenus();
    dispatchPendingMessages();
}

TEST_F (TargetList, StopsListeningWhenDeleted)
{
    auto other = std::make_unique<DropdownListContainer> (p.base ("LFOADestination"), "", destinationNames (lfoADestinations()),
                                                          std::vector<juce::Colour> {});
    other->attach (p.state());
    other.reset();
    p.set ("LFOADestination", 2.0f);
    target.update();
    EXPECT_EQ (target.comboBox->getSelectedId(), 3);
}

//==============================================================================
TEST_F (TargetList, LaysOutArrowsLabelAndListBelowTheTitle)
{
    // Line width 2: l2 = 4; arrow width min (36, 0.8 x 36, 0.25 x 200) = 28.8.
    EXPECT_EQ (target.previousButton->getBounds(), juce::Rectangle<int> (4, 24, 28, 36));
    EXPECT_EQ (target.nextButton->getBounds(), juce::Rectangle<int> (171, 24, 28, 36));
    EXPECT_EQ (target.selectionLabel->getBounds(), juce::Rectangle<int> (32, 24, 134, 32));
    EXPECT_EQ (target.comboBox->getBounds(), juce::Rectangle<int> (0, 24, 200, 36));
    EXPECT_EQ (target.selectionLabel->getFont().getHeight(), UIMetrics::getFont().getHeight());

    // A narrow control: a quarter of the width.
    target.setSize (80, 60);
    EXPECT_EQ (target.nextButton->getBounds(), juce::Rectangle<int> (60, 24, 20, 36));

    target.showArrows = false;
    target.setSize (200, 60);
    target.resized();
    EXPECT_EQ (target.previousButton->getWidth(), 0);
    EXPECT_EQ (target.nextButton->getWidth(), 0);
    EXPECT_EQ (target.selectionLabel->getBounds(), juce::Rectangle<int> (4, 24, 192, 32));
}

TEST_F (TargetList, DimsItsTextsArrowsAndMenuColourWhenInactive)
{
    target.setColour (UIColours::orange);
    const auto dimmed = UIColours::orange.withAlpha (static_cast<juce::uint8> (0x66));
    const auto before = itemColoursOf (*target.comboBox);

    target.setInactive (true);
    EXPECT_EQ (target.selectionLabel->findColour (juce::Label::textColourId), dimmed);
    EXPECT_EQ (target.previousButton->arrowColour, dimmed);
    EXPECT_EQ (target.nextButton->arrowColour, dimmed);
    EXPECT_EQ (target.lookAndFeel.menuColour, dimmed);
    EXPECT_EQ (target.colour, UIColours::orange);
    EXPECT_EQ (itemColoursOf (*target.comboBox), before) << "the items are not rebuilt";

    // The arrow as drawn: the dimmed fill over its shadow, inside the triangle.
    const auto image = snapshot (target);
    saveImage (image, "DropdownListContainer-inactive");
    const auto arrowAbove = [&] (const juce::Image& drawn, juce::Colour fill, juce::Point<int> at)
    {
        // Source-over of the fill on the shadow (black at 0x4C) on what lies below.
        const auto below = pixel (snapshot (*target.comboBox), at.x, at.y - 24);
        return coloursMatch (below.overlaidWith (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x4c))).overlaidWith (fill),
                             pixel (drawn, at.x, at.y), 3);
    };
    // The next arrow's side is 28 - 10 = 18; its triangle's inner centre sits 0.309 x 18 = 5.6
    // from its left side at 176, half way down.
    EXPECT_TRUE (arrowAbove (image, dimmed, { 176 + 5, 42 }));

    target.setInactive (false);
    EXPECT_EQ (target.nextButton->arrowColour, UIColours::orange);
    EXPECT_EQ (target.lookAndFeel.menuColour, UIColours::orange);
    EXPECT_TRUE (arrowAbove (snapshot (target), UIColours::orange, { 176 + 5, 42 }));
}

TEST_F (TargetList, RebuildsPlainItemsInANewColourAndSelectsAgain)
{
    p.set ("LFOADestination", 4.0f);
    target.update();

    target.setColour (UIColours::yellow);
    for (const auto colour : itemColoursOf (*target.comboBox))
        EXPECT_EQ (colour, UIColours::yellow);
    EXPECT_EQ (target.comboBox->getNumItems(), 8);

    target.update();
    EXPECT_EQ (target.comboBox->getSelectedId(), 5);
    EXPECT_EQ (target.comboBox->getText(), "Mid Gain");
}

//==============================================================================
TEST (DropdownItemColours, SurviveRecolouringAndItemsWithoutOneFollowTheControl)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p (false);
    const std::vector<juce::Colour> three { UIColours::red, UIColours::green, UIColours::purple };

    DropdownListContainer full (p.base ("LFOBDestination"), "", { "A", "B", "C" }, three);
    EXPECT_TRUE (full.useItemColours);
    EXPECT_EQ (itemColoursOf (*full.comboBox), three);
    full.setColour (UIColours::yellow);
    EXPECT_EQ (itemColoursOf (*full.comboBox), three);

    // Six items, three colours: the last three take the control's colour, and follow it.
    DropdownListContainer shortList (p.base ("LFOBDestination"), "", destinationNames (lfoBDestinations()), three);
    auto expected = three;
    expected.insert (expected.end(), 3, UIColours::blue);
    EXPECT_EQ (itemColoursOf (*shortList.comboBox), expected);
    shortList.setColour (UIColours::yellow);
    std::fill (expected.begin() + 3, expected.end(), UIColours::yellow);
    EXPECT_EQ (itemColoursOf (*shortList.comboBox), expected);

    // The owner can switch to the control's colour for every item.
    shortList.setItemColours ({});
    EXPECT_FALSE (shortList.useItemColours);
    EXPECT_EQ (itemColoursOf (*shortList.comboBox), std::vector<juce::Colour> (6, UIColours::yellow));
}

TEST (DropdownItems, ComeFromTheTextFunctionWhenTheParameterHasOne)
{
    PreparedProcessor p (false);
    DropdownListContainer rates (p.base ("LFOASyncRate"), "rate", { "ignored" }, {});
    ASSERT_EQ (rates.items.size(), 18);
    EXPECT_EQ (rates.items[0], "32/1");
    EXPECT_EQ (rates.items[0], juce::String (p.parameter ("LFOASyncRate")->textFunction (0)));
    EXPECT_EQ (rates.items[17], juce::String (p.parameter ("LFOASyncRate")->textFunction (17)));

    // Labels: a space before every capital but the first; other characters unchanged.
    EXPECT_EQ (DropdownListContainer::spaceBeforeCapitals ("Lfo2FreeRate"), "Lfo2 Free Rate");
    EXPECT_EQ (DropdownListContainer::spaceBeforeCapitals ("ABc"), "A Bc");
    EXPECT_EQ (DropdownListContainer::spaceBeforeCapitals ("low gain"), "low gain");
    EXPECT_EQ (DropdownListContainer::spaceBeforeCapitals (""), "");
}

TEST (DropdownUnbound, StepsThroughItsItemsAndWritesNothing)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    p.startUndoHistory();
    HostRecorder host (p.processor);
    Parameter stray (98, "NotInTheState", ParameterDescriptors()[0], 0.0f);
    ParameterUI meter (99, "LFOAMeter");

    for (ParameterBase* parameter : { static_cast<ParameterBase*> (nullptr), static_cast<ParameterBase*> (&stray),
                                      static_cast<ParameterBase*> (&meter) })
    {
        DropdownListContainer control (parameter, "free", { "One", "Two", "Three" }, {});
        control.setSize (200, 60);
        control.attach (p.state());
        EXPECT_EQ (control.rangedParameter, nullptr);
        EXPECT_EQ (control.parameterState, nullptr);
        control.update();
        EXPECT_EQ (control.comboBox->getText(), "One");

        control.selectPrevious();
        EXPECT_EQ (control.selectedIndex.load(), 2);
        control.selectNext();
        EXPECT_EQ (control.selectedIndex.load(), 0);
        control.comboBox->setSelectedId (2, juce::sendNotificationSync);
        EXPECT_EQ (control.selectedIndex.load(), 1);
        EXPECT_TRUE (hasInk (snapshot (control), { 0, 24, 200, 36 }, transparent, 50));
    }

    EXPECT_TRUE (host.events().empty());
    p.flushState();
    EXPECT_FALSE (p.processor.undoManager.canUndo());
}

TEST (DropdownEmpty, ArrowsDoNothingWithoutItems)
{
    PreparedProcessor p;
    DropdownListContainer empty (p.base ("LFOADestination"), "", {}, {});
    empty.attach (p.state());
    empty.selectNext();
    empty.selectPrevious();
    EXPECT_EQ (p.valueOf ("LFOADestination"), 0.0f);
    EXPECT_EQ (empty.comboBox->getNumItems(), 0);
}

//==============================================================================
struct ArrowCase
{
    const char* name;
    float direction;
    bool down;
    juce::Point<int> inside;   // on the triangle's flat side
    juce::Point<int> outside;  // the pixel just beyond it
};

class ArrowPlacement : public ::testing::TestWithParam<ArrowCase>
{
};

// A 40 x 50 button: side 30, the triangle's box from (5, 10) to (35, 40), one pixel further right
// and down while pressed.
TEST_P (ArrowPlacement, PutsTheTriangleInASquareOfTheWidthLessTen)
{
    const auto& c = GetParam();
    CustomArrowButton arrow (c.name, c.direction, UIColours::red);
    arrow.setSize (40, 50);
    const auto image = render (40, 50, [&] (juce::Graphics& g) { arrow.paintButton (g, false, c.down); });
    saveImage (image, juce::String ("CustomArrowButton-") + c.name + (c.down ? "-down" : "-up"));

    EXPECT_TRUE (pixelIs (image, c.inside.x, c.inside.y, UIColours::red));
    EXPECT_FALSE (isClose (UIColours::red, pixel (image, c.outside.x, c.outside.y), 40));
    // The shadow shows beyond the flat side.
    EXPECT_GT (pixel (image, c.outside.x, c.outside.y).getAlpha(), 0);
    EXPECT_EQ (pixel (image, c.outside.x, c.outside.y).getRed(), 0);
}

INSTANTIATE_TEST_SUITE_P (
    Directions, ArrowPlacement,
    ::testing::Values (ArrowCase { "next", 0.0f, false, { 5, 25 }, { 4, 25 } },
                       ArrowCase { "next", 0.0f, true, { 6, 26 }, { 5, 26 } },
                       ArrowCase { "previous", 0.5f, false, { 34, 25 }, { 35, 25 } },
                       ArrowCase { "previous", 0.5f, true, { 35, 26 }, { 36, 26 } }),
    [] (const ::testing::TestParamInfo<ArrowCase>& info)
    { return std::string (info.param.name) + (info.param.down ? "Down" : "Up"); });

TEST (CustomArrowButton, PointsWhereItsDirectionTurnsIt)
{
    // 40 x 51: the triangle's middle line runs through pixel row 25. The tip: 2 px inside the
    // right end of its box for a right arrow, of the left end for a left one.
    for (const auto& [direction, tipX, baseX] : std::vector<std::tuple<float, int, int>> { { 0.0f, 33, 6 }, { 0.5f, 6, 33 } })
    {
        CustomArrowButton arrow ("arrow", direction, UIColours::red);
        arrow.setSize (40, 51);
        const auto image = render (40, 51, [&] (juce::Graphics& g) { arrow.paintButton (g, false, false); });
        EXPECT_TRUE (pixelIs (image, tipX, 25, UIColours::red)) << direction;
        // Near the base the triangle is tall, near the tip it is not.
        EXPECT_TRUE (pixelIs (image, baseX, 13, UIColours::red)) << direction;
        EXPECT_FALSE (isClose (UIColours::red, pixel (image, tipX, 13), 40)) << direction;
    }
}
} // namespace
