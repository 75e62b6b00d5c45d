#include <gtest/gtest.h>

#include "editor/pages/Page.h"
#include "editor/valueentry/ControlEditorOverlay.h"
#include "support/ImageTestSupport.h"
#include "tests/product/ProductEditorTestSupport.h"
#include "tests/editor/valueentry/ValueEntryTestSupport.h"
#include "toolkit/style/UIColours.h"

#include <functional>
#include <string>
#include <typeinfo>

namespace
{
using namespace producttest;
using namespace testsupport;
using valueentrytest::CountingStateListener;

constexpr int lowGain = 2;        // "EQGainLow"
constexpr int lowCrossover = 0;   // with the high crossover: two panels

// The value box of the product's editor, opened and used as a musician does: a right-click on a
// control, keys into the field that has the keyboard focus, OK or Return.
class ValueBox : public ProductEditorTest
{
public:
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        openEditor();
        showInWindow();
    }

    ControlEditorOverlay& overlay() { return *editor->controlEditorOverlay; }
    ControlEditorParameter& panel (size_t i = 0) { return *overlay().panels[i]; }
    juce::TextEditor& field (size_t i = 0) { return *panel (i).valueEditor; }

    void openOn (int id)
    {
        window->rightClick (boundsInEditor (control (id)).getCentre().toFloat());
        dispatchPendingMessages();
        ASSERT_TRUE (overlay().isVisible()) << id;
    }

    void clickIn (juce::Component& c)
    {
        window->click (editor->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat());
    }

    // The text the user replaces the shown value with (the whole value is selected on opening).
    void typeOver (const juce::String& text)
    {
        field().selectAll();
        window->pressKey (field(), juce::KeyPress (juce::KeyPress::deleteKey));
        window->type (field(), text);
    }

    void pressReturn() { window->pressKey (field(), juce::KeyPress (juce::KeyPress::returnKey)); }

    juce::String shownValueOf (const juce::String& id) { return juce::String (static_cast<double> (valueOf (id))); }

    // Changes a musician makes with the header while the box is open, and a host's automation.
    void nextPreset() { clickIn (*header().nextButton); }
    void dice() { clickIn (*header().randomizeButton); }
    void undo() { clickIn (*header().undoButton); }
    void automate() { setFromAnotherThread ({ { "EQGainLow", 4.5f } }); }
};

//==============================================================================
// A parameter the box shows changes elsewhere

struct ElsewhereCase
{
    const char* label;
    void (ValueBox::*change)();
};

class ValueBoxFollows : public ValueBox, public ::testing::WithParamInterface<ElsewhereCase>
{
};

TEST_P (ValueBoxFollows, TheFieldShowsTheNewValueAndOkWritesNothing)
{
    // An edit before, for undo to take back.
    processor().undoManager.beginNewTransaction();
    set ("EQGainLow", -23.968f);
    processor().parameterState.copyState();
    processor().undoManager.beginNewTransaction();
    tick();

    openOn (lowGain);
    EXPECT_EQ (field().getText(), shownValueOf ("EQGainLow"));
    const auto before = valueOf ("EQGainLow");

    (this->*GetParam().change)();
    tick();
    const auto after = valueOf ("EQGainLow");
    ASSERT_NE (after, before) << "the change must move LOW for this test to mean anything";
    EXPECT_TRUE (overlay().isVisible()) << "the header stays usable under an open box";
    EXPECT_EQ (field().getText(), shownValueOf ("EQGainLow")) << "the field follows the parameter";
    EXPECT_EQ (field().getHighlightedRegion(), juce::Range<int> (0, field().getTotalNumChars())) << "typing replaces it";

    const bool modifiedBefore = processor().presetModified.load();
    CountingStateListener writes (processor().parameterState, "EQGainLow");
    clickIn (*panel().okButton);
    EXPECT_EQ (writes.count, 0);
    EXPECT_EQ (valueOf ("EQGainLow"), after);
    EXPECT_EQ (processor().presetModified.load(), modifiedBefore);
    EXPECT_FALSE (overlay().isVisible());
}

INSTANTIATE_TEST_SUITE_P (Changes, ValueBoxFollows,
                          ::testing::Values (ElsewhereCase { "NextPreset", &ValueBox::nextPreset },
                                             ElsewhereCase { "Dice", &ValueBox::dice },
                                             ElsewhereCase { "Undo", &ValueBox::undo },
                                             ElsewhereCase { "HostAutomation", &ValueBox::automate }),
                          [] (const ::testing::TestParamInfo<ElsewhereCase>& info) { return std::string (info.param.label); });

TEST_F (ValueBox, AChangeBetweenTicksIsNeverOverwrittenByAnUneditedField)
{
    set ("EQGainLow", -23.968f);
    openOn (lowGain);

    // Automation moves LOW after the last tick; the user presses OK at once.
    setFromAnotherThread ({ { "EQGainLow", 6.0f } });
    const auto automated = valueOf ("EQGainLow");
    pressReturn();
    EXPECT_EQ (valueOf ("EQGainLow"), automated);
    EXPECT_FALSE (overlay().isVisible());
}

TEST_F (ValueBox, WhatTheUserTypedStaysAndIsWritten)
{
    openOn (lowGain);
    window->type (field(), "-6");
    clickIn (*header().nextButton);
    tick();
    EXPECT_EQ (field().getText(), "-6") << "a typed value is the user's: the field keeps it";
    pressReturn();
    EXPECT_FLOAT_EQ (valueOf ("EQGainLow"), presettest::hostValue (processor(), "EQGainLow", -6.0f));
    EXPECT_FALSE (overlay().isVisible());
}

//==============================================================================
// Text that holds no number

TEST_F (ValueBox, TextThatHoldsNoNumberWritesNothingAndMarksTheFieldUntilANumberIsTyped)
{
    set ("EQLowFrequency", 700.0f);
    openOn (lowCrossover);
    const auto start = valueOf ("EQLowFrequency");
    CountingStateListener writes (processor().parameterState, "EQLowFrequency");

    for (const juce::String text : { "abc", "", "Hz", "-", ".", "e5", "1.2.3", "12abc", "nan", "5 dB", "1e" })
    {
        typeOver (text);
        if (text == "abc")
            clickIn (*panel().okButton);
        else
            pressReturn();

        EXPECT_EQ (writes.count, 0) << "\"" << text << "\"";
        EXPECT_TRUE (overlay().isVisible()) << "\"" << text << "\"";
        EXPECT_TRUE (panel().isMarkedAsNoNumber()) << "\"" << text << "\"";
        EXPECT_EQ (field().getText(), text) << "the text stays for the user to mend";
    }
    EXPECT_EQ (valueOf ("EQLowFrequency"), start);

    // Marked in red: the outline (the field has the focus) and the text.
    typeOver ("abc");
    pressReturn();
    auto image = snapshot (*editor);
    saveImage (image, "QuillaroEditorValueEntry-NoNumber");
    const auto box = editor->getLocalArea (&field(), field().getLocalBounds());
    EXPECT_TRUE (isClose (UIColours::red, pixel (image, box.getX(), box.getCentreY()), 40))
        << toHex (pixel (image, box.getX(), box.getCentreY()));
    EXPECT_GT (countInk (image, box.reduced (4), field().findColour (juce::TextEditor::backgroundColourId)), 0);
    EXPECT_EQ (field().findColour (juce::TextEditor::textColourId), UIColours::red);

    // A number with the field's unit mends it; Return then writes it.
    typeOver ("300 Hz");
    EXPECT_FALSE (panel().isMarkedAsNoNumber());
    EXPECT_NE (field().findColour (juce::TextEditor::textColourId), UIColours::red);
    EXPECT_NE (field().findColour (juce::TextEditor::focusedOutlineColourId), UIColours::red);
    pressReturn();
    EXPECT_FLOAT_EQ (valueOf ("EQLowFrequency"), presettest::hostValue (processor(), "EQLowFrequency", 300.0f));
    EXPECT_FALSE (overlay().isVisible());

    // Closed while marked, the next opening starts unmarked.
    openOn (lowCrossover);
    typeOver ("x");
    pressReturn();
    ASSERT_TRUE (panel().isMarkedAsNoNumber());
    window->click ({ 5.0f, static_cast<float> (editor->getHeight() - 5) });
    EXPECT_FALSE (overlay().isVisible());
    openOn (lowCrossover);
    EXPECT_FALSE (panel().isMarkedAsNoNumber());
    EXPECT_EQ (field().findColour (juce::TextEditor::focusedOutlineColourId), UIColours::blue);
}

//==============================================================================
// Return in the crossover box

struct ReturnCase
{
    const char* label;
    const char* low;   // typed into the first field; null: left as shown
    const char* high;  // typed into the second
    int returnIn;      // the field Return is struck in
    int marked;        // the field that holds no number (-1: none); then nothing is written
};

class ValueBoxReturn : public ValueBox, public ::testing::WithParamInterface<ReturnCase>
{
};

TEST_P (ValueBoxReturn, WritesEveryFieldTheUserChangedOrNothingWhileOneHoldsNoNumber)
{
    const auto& c = GetParam();
    ASSERT_TRUE (window->takeKeyboardFocus());
    openOn (lowCrossover);
    ASSERT_TRUE (panel (1).isVisible());
    ASSERT_TRUE (field (0).hasKeyboardFocus (false));
    const float start[] = { valueOf ("EQLowFrequency"), valueOf ("EQHighFrequency") };
    CountingStateListener lowWrites (processor().parameterState, "EQLowFrequency");
    CountingStateListener highWrites (processor().parameterState, "EQHighFrequency");

    // Keys through the X server, Tab from the first field to the second and Shift+Tab back.
    const auto strike = [this] (int keyCode, bool shift = false)
    { window->pressKeyThroughX (juce::KeyPress (keyCode, shift ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys::noModifiers, 0)); };
    if (c.low != nullptr)
        window->typeThroughX (c.low);
    strike (juce::KeyPress::tabKey);
    if (c.high != nullptr)
        window->typeThroughX (c.high);
    if (c.returnIn == 0)
        strike (juce::KeyPress::tabKey, true);
    ASSERT_TRUE (field (static_cast<size_t> (c.returnIn)).hasKeyboardFocus (false));
    strike (juce::KeyPress::returnKey);

    const char* typed[] = { c.low, c.high };
    const char* ids[] = { "EQLowFrequency", "EQHighFrequency" };
    const int writes[] = { lowWrites.count, highWrites.count };
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (ids[i]);
        const bool written = c.marked < 0 && typed[i] != nullptr;
        EXPECT_EQ (writes[i], written ? 1 : 0);
        EXPECT_FLOAT_EQ (valueOf (ids[i]), written ? presettest::hostValue (processor(), ids[i], juce::String (typed[i]).getFloatValue())
                                                   : start[i]);
        EXPECT_EQ (panel (static_cast<size_t> (i)).isMarkedAsNoNumber(), i == c.marked);
        if (c.marked >= 0 && typed[i] != nullptr)
        {
            EXPECT_EQ (field (static_cast<size_t> (i)).getText(), typed[i]) << "the text stays for the user to mend";
        }
    }
    EXPECT_EQ (overlay().isVisible(), c.marked >= 0) << "the box stays open while a field holds no number";
    if (c.marked >= 0)
    {
        EXPECT_TRUE (field (static_cast<size_t> (c.marked)).hasKeyboardFocus (false)) << "the field to mend has the focus";
    }
}

INSTANTIATE_TEST_SUITE_P (Fields, ValueBoxReturn,
                          ::testing::Values (ReturnCase { "OnlyTheSecondChangedReturnInTheFirst", nullptr, "4000", 0, -1 },
                                             ReturnCase { "OnlyTheFirstChangedReturnInTheSecond", "180", nullptr, 1, -1 },
                                             ReturnCase { "BothChangedReturnInTheSecond", "180", "6000", 1, -1 },
                                             ReturnCase { "TheFirstHoldsNoNumberReturnInTheSecond", "abc", "6000", 1, 0 },
                                             ReturnCase { "TheSecondHoldsNoNumberReturnInTheFirst", "180", "6 k", 0, 1 }),
                          [] (const ::testing::TestParamInfo<ReturnCase>& info) { return std::string (info.param.label); });

//==============================================================================
// Keyboard focus

TEST_F (ValueBox, EveryOpeningGivesTheFieldTheKeyboardFocusAndNoButtonEverTakesIt)
{
    ASSERT_TRUE (window->takeKeyboardFocus());

    // Each way of closing the box, then a header button clicked between openings.
    struct Opening
    {
        int id;
        const char* typed;
        float expected;
        const char* parameter;
    };
    const Opening openings[] = { { lowGain, "-6", -6.0f, "EQGainLow" },
                                 { lowGain, "-3", -3.0f, "EQGainLow" },
                                 { 3, "2", 2.0f, "EQGainMid" },
                                 { lowCrossover, "200", 200.0f, "EQLowFrequency" },
                                 { lowGain, "1.5", 1.5f, "EQGainLow" } };

    int n = 0;
    for (const auto& o : openings)
    {
        SCOPED_TRACE (n);
        openOn (o.id);
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_EQ (focused, &field()) << (focused != nullptr ? focused->getName() : juce::String ("nothing")) << " has the focus";
        EXPECT_EQ (field().getHighlightedRegion(), juce::Range<int> (0, field().getTotalNumChars()));

        // Keys go where the framework sends them: to the focused component.
        window->type (*focused, o.typed);
        EXPECT_EQ (field().getText(), o.typed);
        if (n % 2 == 0)
            window->pressKey (*focused, juce::KeyPress (juce::KeyPress::returnKey));
        else
            clickIn (*panel().okButton);
        EXPECT_FALSE (overlay().isVisible());
        EXPECT_FLOAT_EQ (valueOf (o.parameter), presettest::hostValue (processor(), o.parameter, o.expected));

        // Closed, a Return reaches no button: the about panel and the browser stay shut.
        if (auto* after = juce::Component::getCurrentlyFocusedComponent())
        {
            EXPECT_FALSE (header().isParentOf (after)) << after->getName();
            window->pressKey (*after, juce::KeyPress (juce::KeyPress::returnKey));
        }
        EXPECT_FALSE (header().aboutOverlay->isVisible());
        EXPECT_FALSE (header().presetBrowser->isVisible());

        // A click on a header button between openings takes no focus either.
        clickIn (n % 2 == 0 ? static_cast<juce::Component&> (*header().randomizeButton)
                            : static_cast<juce::Component&> (*header().nextButton));
        tick();
        if (auto* after = juce::Component::getCurrentlyFocusedComponent())
        {
            EXPECT_FALSE (header().isParentOf (after)) << after->getName();
        }
        ++n;
    }

    // A click into the field asks for the focus again, after something else took it.
    openOn (lowGain);
    juce::Component::unfocusAllComponents();
    ASSERT_FALSE (field().hasKeyboardFocus (false));
    clickIn (field());
    EXPECT_TRUE (field().hasKeyboardFocus (false));
    saveImage (snapshot (*editor), "QuillaroEditorValueEntry-Focused");
}

TEST_F (ValueBox, ClickOnlyControlsNeverWantTheKeyboardFocus)
{
    // Every button and drop-down a musician clicks outside the browser and its dialogs: the
    // header, the pages (buttons, switches, arrows, lists) and the value box's own buttons.
    std::vector<juce::Component*> roots { &header() };
    for (auto* page : design().pages)
        roots.push_back (page);
    roots.push_back (&overlay());

    int checked = 0;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        if (&c == header().presetBrowser.get() || &c == header().aboutOverlay.get())
            return;
        if (dynamic_cast<juce::Button*> (&c) != nullptr || dynamic_cast<juce::ComboBox*> (&c) != nullptr)
        {
            ++checked;
            EXPECT_FALSE (c.getWantsKeyboardFocus()) << c.getName() << " " << typeid (c).name();
            EXPECT_FALSE (c.getMouseClickGrabsKeyboardFocus()) << c.getName() << " " << typeid (c).name();
        }
        for (auto* child : c.getChildren())
            visit (*child);
    };
    for (auto* root : roots)
        visit (*root);
    EXPECT_GT (checked, 20);
}
} // namespace
