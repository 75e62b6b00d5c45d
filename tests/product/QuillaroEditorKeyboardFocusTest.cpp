#include <gtest/gtest.h>

#include "editor/browser/PresetBrowser.h"
#include "editor/valueentry/ControlEditorOverlay.h"
#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "tests/product/ProductEditorTestSupport.h"
#include "support/XDisplay.h"
#include "toolkit/controls/DropdownListContainer.h"
#include "toolkit/platform/ClickFocusKeeper.h"

#include <functional>
#include <set>
#include <string>
#include <typeinfo>

namespace
{
// A point of the component where none of its children is (-1, -1 when there is none): a click
// there lands on the component itself.
juce::Point<int> pointBetweenChildren (juce::Component& component)
{
    for (int y = 0; y < component.getHeight(); ++y)
        for (int x = 0; x < component.getWidth(); ++x)
            if (component.getComponentAt (x, y) == &component)
                return { x, y };
    return { -1, -1 };
}

using namespace producttest;
using namespace testsupport;

constexpr int lowCrossover = 0;    // with the high crossover: two fields
constexpr int lowGain = 2;         // "EQGainLow"
constexpr int midGain = 3;         // "EQGainMid"
constexpr int lfoATarget = 17;     // "LFOADestination", a drop-down

juce::String describe (const juce::Component* c)
{
    return c == nullptr ? juce::String ("nothing") : juce::String (typeid (*c).name()) + " '" + c->getName() + "'";
}

// The product's editor in a window that holds the display's keyboard focus, used with clicks that
// go through the X server as a user's do: every press makes the framework ask for its window's
// focus. In a host a window manager often takes the focus to the host's frame on the press first
// (hostClick): the window then gets a FocusOut, and a FocusIn once its own request is granted.
class EditorKeyboardFocus : public ProductEditorTest
{
public:
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        openEditor();
        showEditor();
        ASSERT_TRUE (window->takeKeyboardFocus());
        // A host's window, around the editor, takes no focus itself.
        window->getPeer().getComponent().setWantsKeyboardFocus (false);
        window->deliverXEvents();
        editor->grabKeyboardFocus();
        ASSERT_EQ (focused(), editor.get()) << describe (focused());
    }

    virtual void showEditor() { showInWindow(); }

    static juce::Component* focused() { return juce::Component::getCurrentlyFocusedComponent(); }

    juce::Point<int> centreOf (juce::Component& c) const
    {
        return editor->getLocalPoint (&c, c.getLocalBounds().getCentre());
    }

    // A click as a user makes it in a host: the host's window manager takes the focus first.
    void hostClick (juce::Component& c, int button = 1)
    {
        window->giveKeyboardFocusAway();
        ASSERT_EQ (focused(), nullptr) << "the window has lost the focus: " << describe (focused());
        window->clickThroughX (centreOf (c), button);
    }

    // Keys go where the framework sends them: to the focused component.
    void type (const juce::String& text)
    {
        ASSERT_NE (focused(), nullptr);
        window->type (*focused(), text);
    }
    bool press (int keyCode)
    {
        auto* target = focused() != nullptr ? focused() : editor.get();
        return window->pressKey (*target, juce::KeyPress (keyCode));
    }

    // Keys struck as a user strikes them, through the X server: the framework's own key handling
    // runs, its moving the focus on a Tab that no component used included.
    void strike (int keyCode, bool shift = false)
    {
        window->pressKeyThroughX (juce::KeyPress (keyCode, shift ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys::noModifiers, 0));
    }
    void typeThroughX (const juce::String& text) { window->typeThroughX (text); }

    static bool selectsAll (const juce::TextEditor& field)
    {
        return field.getHighlightedRegion() == juce::Range<int> (0, field.getTotalNumChars());
    }

    static bool aListIsOpen() { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }

    ControlEditorOverlay& box() { return *editor->controlEditorOverlay; }
    juce::TextEditor& valueField (size_t panel = 0) { return *box().panels[panel]->valueEditor; }
    PresetBrowser& browser() { return *header().presetBrowser; }
    juce::ComboBox& targetList() { return *control<DropdownListContainer> (lfoATarget).comboBox; }

    // What Return and Space could set off: an open list, panel or dialog, a changed parameter.
    void expectReturnAndSpaceTriggerNothing (const char* after)
    {
        SCOPED_TRACE (after);
        const auto before = processor().parameterState.copyState().createXml()->toString();
        const bool browserOpen = browser().isVisible();
        for (const int key : { juce::KeyPress::returnKey, juce::KeyPress::spaceKey })
        {
            EXPECT_FALSE (press (key)) << describe (focused()) << " used the key";
            EXPECT_FALSE (aListIsOpen());
            EXPECT_FALSE (box().isVisible());
            EXPECT_FALSE (header().aboutOverlay->isVisible());
            EXPECT_EQ (browser().isVisible(), browserOpen);
            EXPECT_FALSE (browser().confirmDialog->isVisible());
            EXPECT_FALSE (browser().saveAsDialog->isVisible());
        }
        EXPECT_EQ (processor().parameterState.copyState().createXml()->toString(), before);
    }
};

//==============================================================================
TEST_F (EditorKeyboardFocus, EveryValueBoxOpenedWithAHostClickTakesTheTyping)
{
    // As a musician in a host: LOW, MID, LOW, each opened with a right-click, typed into, Return.
    const std::tuple<int, const char*, const char*, float> openings[] = {
        { lowGain, "EQGainLow", "-6", -6.0f }, { midGain, "EQGainMid", "-3", -3.0f }, { lowGain, "EQGainLow", "4", 4.0f }
    };
    for (const auto& [id, parameter, typed, expected] : openings)
    {
        SCOPED_TRACE (parameter);
        hostClick (control (id), 3);
        ASSERT_TRUE (box().isVisible());
        EXPECT_TRUE (window->getPeer().isFocused()) << "the window asked for the focus back";
        ASSERT_EQ (focused(), &valueField()) << describe (focused()) << " has the focus";
        EXPECT_EQ (valueField().getHighlightedRegion(), juce::Range<int> (0, valueField().getTotalNumChars()));

        type (typed);
        EXPECT_EQ (valueField().getText(), typed);
        press (juce::KeyPress::returnKey);
        EXPECT_FALSE (box().isVisible());
        EXPECT_FLOAT_EQ (valueOf (parameter), presettest::hostValue (processor(), parameter, expected));
        EXPECT_EQ (focused(), editor.get()) << describe (focused());
    }
}

TEST_F (EditorKeyboardFocus, TheSaveAsNameAndTheSearchFieldTakeTheTypingAfterHostClicks)
{
    hostClick (*header().presetNameButton);
    ASSERT_TRUE (browser().isVisible());
    EXPECT_EQ (focused(), browser().presetListBox.get()) << describe (focused());

    // The search field, clicked, from the list.
    auto& search = *browser().searchEditor;
    hostClick (search);
    ASSERT_EQ (focused(), &search) << describe (focused());
    type ("GATED");
    EXPECT_EQ (search.getText(), "GATED");

    // SAVE AS, from the search field.
    hostClick (*browser().saveAsButton);
    auto& name = *browser().saveAsDialog->nameEditor;
    ASSERT_TRUE (browser().saveAsDialog->isVisible());
    ASSERT_EQ (focused(), &name) << describe (focused());
    EXPECT_EQ (name.getHighlightedRegion(), juce::Range<int> (0, name.getTotalNumChars())) << "typing replaces the name";
    type ("Typed Name 7");
    EXPECT_EQ (name.getText(), "Typed Name 7");

    // A click into the name after a click elsewhere in the dialog keeps the typing there, and
    // places the caret where it lands (past the end of the text) as in a window that kept its
    // focus: the name is not selected as on a first click.
    hostClick (*browser().saveAsDialog->categoriesSelector);
    hostClick (name);
    EXPECT_EQ (focused(), &name) << describe (focused());
    EXPECT_TRUE (name.getHighlightedRegion().isEmpty()) << name.getHighlightedRegion().getStart() << ".." << name.getHighlightedRegion().getEnd();
    EXPECT_EQ (name.getCaretPosition(), name.getTotalNumChars());
    type (" B");
    EXPECT_EQ (name.getText(), "Typed Name 7 B");
    press (juce::KeyPress::backspaceKey);
    press (juce::KeyPress::backspaceKey);

    // A click between the category buttons, where nothing takes the focus, leaves it in the name.
    auto& categories = *browser().saveAsDialog->categoriesSelector;
    const auto gap = pointBetweenChildren (categories);
    ASSERT_GE (gap.x, 0) << "the selector shows between its buttons";
    window->click (editor->getLocalPoint (&categories, gap).toFloat());
    EXPECT_EQ (focused(), &name) << describe (focused());
    saveImage (snapshot (*editor), "QuillaroEditorKeyboardFocus-SaveAsTyped");

    press (juce::KeyPress::returnKey);
    EXPECT_FALSE (browser().saveAsDialog->isVisible());
    EXPECT_TRUE (presettest::userFolder().getChildFile ("Typed Name 7.eq3prs").existsAsFile());
    EXPECT_EQ (focused(), editor.get()) << "closed, the dialog leaves the focus on the editor, not the search field: "
                                        << describe (focused());
}

TEST_F (EditorKeyboardFocus, ClosingTheBoxAnyWayLeavesItOnTheEditorWhereReturnAndSpaceTriggerNothing)
{
    const std::pair<const char*, std::function<void()>> closings[] = {
        { "Return", [this] { press (juce::KeyPress::returnKey); } },
        { "OK", [this] { window->click (centreOf (*box().panels[0]->okButton).toFloat()); } },
        { "default", [this] { window->click (centreOf (*box().panels[0]->defaultButton).toFloat()); } },
        { "a click outside the panel", [this] { window->click ({ 3.0f, 200.0f }); } },
    };
    for (const auto& [how, close] : closings)
    {
        SCOPED_TRACE (how);
        hostClick (control (lowGain), 3);
        ASSERT_EQ (focused(), &valueField()) << describe (focused());
        type ("-2");
        close();
        ASSERT_FALSE (box().isVisible());
        EXPECT_EQ (focused(), editor.get()) << describe (focused());
        expectReturnAndSpaceTriggerNothing (how);
    }

    // Nor after a click on a header arrow, or with the window's focus given back.
    hostClick (*header().nextButton);
    expectReturnAndSpaceTriggerNothing ("the next-preset arrow");
    window->giveKeyboardFocusAway();
    editor->getPeer()->grabFocus();
    window->deliverXEvents();
    EXPECT_EQ (focused(), editor.get()) << describe (focused());
    expectReturnAndSpaceTriggerNothing ("the window focused again");
}

// As a program that injects input in one batch sends it: a right-click, a click outside the panel
// and the same right-click again, all three with one X time. The second right-click is a press
// of its own and opens the box again.
TEST_F (EditorKeyboardFocus, ARightClickInTheSameMillisecondAsTheOneBeforeOpensTheBoxAgain)
{
    const auto time = nextXInputTime();
    for (const int opening : { 1, 2 })
    {
        SCOPED_TRACE (opening);
        window->clickThroughXAt (centreOf (control (lowGain)), 3, time);
        ASSERT_TRUE (box().isVisible());
        EXPECT_EQ (focused(), &valueField()) << describe (focused());
        window->clickThroughXAt ({ 3, 200 }, 1, time);
        ASSERT_FALSE (box().isVisible());
    }
}

TEST_F (EditorKeyboardFocus, ADropDownOpensItsListOnAHostClickAndTakesNoFocus)
{
    hostClick (targetList());
    ASSERT_TRUE (aListIsOpen()) << "the list opens";
    // Its list closes itself once no component of the process holds the focus; it stays open.
    for (int i = 0; i < 10; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_TRUE (aListIsOpen()) << "the list stays open";
    EXPECT_EQ (focused(), editor.get()) << describe (focused());

    juce::PopupMenu::dismissAllActiveMenus();
    dispatchPendingMessages();
    ASSERT_FALSE (aListIsOpen());
    expectReturnAndSpaceTriggerNothing ("the list closed");
}

TEST_F (EditorKeyboardFocus, AFieldAsksItsWindowForTheFocusWhenAnotherWindowHasIt)
{
    window->giveKeyboardFocusAway();
    ASSERT_FALSE (window->getPeer().isFocused());

    // Opened without a click reaching the window (nothing asked the window for the focus yet).
    window->rightClick (centreOf (control (lowGain)).toFloat());
    ASSERT_TRUE (box().isVisible());
    EXPECT_TRUE (window->getPeer().isFocused());
    EXPECT_EQ (focused(), &valueField()) << describe (focused());
    // The window's focus arriving hands the framework's idea of the focus back: it stays.
    window->deliverXEvents();
    EXPECT_EQ (focused(), &valueField()) << describe (focused());
}

TEST_F (EditorKeyboardFocus, OnlyTheFieldsTheListsTheQuestionsAnswerAndTheEditorWantIt)
{
    // Everything built: the browser with its rows, both dialogs, the about panel, the value box.
    browser().setVisible (true);
    browser().saveAsDialog->setVisible (true);
    browser().saveAsDialog->setVisible (false);
    browser().confirmDialog->setVisible (true);
    window->rightClick (centreOf (control (lowGain)).toFloat());
    dispatchPendingMessages();

    const std::set<const juce::Component*> mayHaveIt {
        editor.get(), box().panels[0]->valueEditor.get(), box().panels[1]->valueEditor.get(),
        browser().searchEditor.get(), browser().saveAsDialog->nameEditor.get(), browser().packListBox.get(),
        browser().presetListBox.get(), browser().confirmDialog->actionButton.get()
    };
    int visited = 0;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        ++visited;
        if (c.getWantsKeyboardFocus())
        {
            EXPECT_EQ (mayHaveIt.count (&c), 1u) << describe (&c) << " wants the keyboard focus";
        }
        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (*editor);
    EXPECT_GT (visited, 200);
    EXPECT_FALSE (targetList().getWantsKeyboardFocus());
}

//==============================================================================
// Tab

TEST_F (EditorKeyboardFocus, TabAndShiftTabMoveBetweenTheCrossoverFieldsAndReturnWritesWhatWasTypedInBoth)
{
    using Kind = testsupport::HostRecorder::Kind;
    testsupport::HostRecorder recorder (processor());

    hostClick (control (lowCrossover), 3);
    ASSERT_TRUE (box().isVisible());
    ASSERT_TRUE (box().panels[1]->isVisible()) << "the crossover box has two fields";
    ASSERT_EQ (focused(), &valueField (0)) << describe (focused());

    typeThroughX ("300");
    strike (juce::KeyPress::tabKey);
    ASSERT_EQ (focused(), &valueField (1)) << describe (focused());
    EXPECT_TRUE (selectsAll (valueField (1))) << "typing replaces the shown value, as on opening";
    typeThroughX ("5000");
    saveImage (snapshot (*editor), "QuillaroEditorKeyboardFocus-SecondCrossoverField");

    // Back, and round again both ways: each field keeps what was typed into it.
    strike (juce::KeyPress::tabKey, true);
    ASSERT_EQ (focused(), &valueField (0)) << describe (focused());
    EXPECT_TRUE (selectsAll (valueField (0)));
    strike (juce::KeyPress::tabKey, true);
    EXPECT_EQ (focused(), &valueField (1)) << describe (focused());
    strike (juce::KeyPress::tabKey);
    EXPECT_EQ (focused(), &valueField (0)) << describe (focused());
    EXPECT_EQ (valueField (0).getText(), "300");
    EXPECT_EQ (valueField (1).getText(), "5000");

    strike (juce::KeyPress::returnKey);
    EXPECT_FALSE (box().isVisible());
    EXPECT_EQ (focused(), editor.get()) << describe (focused());
    for (const auto& [parameter, typed] : { std::pair { "EQLowFrequency", 300.0f }, std::pair { "EQHighFrequency", 5000.0f } })
    {
        SCOPED_TRACE (parameter);
        EXPECT_FLOAT_EQ (valueOf (parameter), presettest::hostValue (processor(), parameter, typed));
        // The host records one change to the value written, and no gesture.
        const int index = host (parameter).getParameterIndex();
        EXPECT_EQ (recorder.kindsFor (index), std::vector<Kind> { Kind::change });
        const auto events = recorder.events();
        for (const auto& e : events)
        {
            if (e.index == index)
            {
                EXPECT_FLOAT_EQ (e.value, host (parameter).getValue());
            }
        }
    }
}

TEST_F (EditorKeyboardFocus, TabNeverTakesTheFocusOrTheTypingAwayFromAOneFieldBoxTheSearchOrTheSaveAsName)
{
    struct Case
    {
        const char* where;
        std::function<void()> open;
        std::function<juce::TextEditor&()> field;
        const char* before;  // typed before Tab
        const char* after;   // typed after it
        std::function<void()> expectReturnDone;
    };
    const Case cases[] = {
        { "a one-field box", [this] { hostClick (control (lowGain), 3); }, [this]() -> juce::TextEditor& { return valueField(); },
          "-", "2",
          [this] {
              EXPECT_FALSE (box().isVisible());
              EXPECT_FLOAT_EQ (valueOf ("EQGainLow"), presettest::hostValue (processor(), "EQGainLow", -2.0f));
          } },
        { "the search field",
          [this] {
              hostClick (*header().presetNameButton);
              hostClick (*browser().searchEditor);
          },
          [this]() -> juce::TextEditor& { return *browser().searchEditor; }, "GAT", "ED",
          [this] { EXPECT_TRUE (browser().isVisible()); } },
        { "the save-as name", [this] { hostClick (*browser().saveAsButton); },
          [this]() -> juce::TextEditor& { return *browser().saveAsDialog->nameEditor; }, "Tab", " Name",
          [this] {
              EXPECT_FALSE (browser().saveAsDialog->isVisible());
              EXPECT_TRUE (presettest::userFolder().getChildFile ("Tab Name.eq3prs").existsAsFile());
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        c.open();
        auto& field = c.field();
        ASSERT_EQ (focused(), &field) << describe (focused());

        typeThroughX (c.before);
        strike (juce::KeyPress::tabKey);
        EXPECT_EQ (focused(), &field) << describe (focused());
        typeThroughX (c.after);
        strike (juce::KeyPress::tabKey, true);
        EXPECT_EQ (focused(), &field) << describe (focused());
        EXPECT_EQ (field.getText(), juce::String (c.before) + c.after);

        strike (juce::KeyPress::returnKey);
        c.expectReturnDone();
    }
}

TEST_F (EditorKeyboardFocus, AFieldDisabledWhileItsWindowWasAwayIsNotOfferedTheFocusAgainAndAgain)
{
    hostClick (control (lowGain), 3);
    ASSERT_EQ (focused(), &valueField()) << describe (focused());

    // The window, focused again, hands the focus back to the component that had it when it still
    // wants it, without asking whether a parent of it has been disabled meanwhile.
    window->giveKeyboardFocusAway();
    box().panels[0]->setEnabled (false);
    editor->getPeer()->grabFocus();
    window->deliverXEvents();
    ASSERT_EQ (focused(), &valueField()) << describe (focused());
    ASSERT_FALSE (valueField().isEnabled());

    // A click on the header between its buttons, where nothing takes the focus: the editor picks
    // where it goes.
    auto& bar = header();
    const auto gap = pointBetweenChildren (bar);
    ASSERT_GE (gap.x, 0) << "the header shows between its buttons";
    window->click (editor->getLocalPoint (&bar, gap).toFloat());
    EXPECT_EQ (focused(), editor.get()) << describe (focused());
}

//==============================================================================
// In a host's window

// The editor embedded in a stand-in for a host's window, as a host holds a plug-in's view, with
// room of the host's own below it. In a host, the window manager gives the focus to the host's
// window on a press first; the press then reaches the editor, whose framework asks for the focus
// for the editor's window; the host's toolkit, answering the window manager, then asks for it for
// its own focus window, and when both requests fall in one millisecond of the X server's the
// host's is granted, although it stands for the earlier moment.
class EditorInAHostWindow : public EditorKeyboardFocus
{
public:
    static constexpr int hostAreaHeight = 60;

    void showEditor() override
    {
        const auto at = WindowHarness::getScreenPosition();
        hostWindow = std::make_unique<StandInHostWindow> (at.x, at.y, editor->getWidth(), editor->getHeight() + hostAreaHeight);
        showInWindow (0, hostWindow->getNativeHandle());
    }

    void TearDown() override
    {
        EditorKeyboardFocus::TearDown();
        hostWindow.reset();
    }

    // A click on the component as the window manager and the host answer it, the host's request
    // for the focus granted after the editor's own.
    void clickThatTheHostAnswers (juce::Component& c, int button = 1)
    {
        clickThatTheHostDoesNotAnswer (c, button);
        hostWindow->takeFocus();
        // The window's loss of the focus, then whatever comes of it.
        window->deliverXEvents();
        window->deliverXEvents();
    }

    // The same click with the editor's request granted last: the window keeps the focus.
    void clickThatTheHostDoesNotAnswer (juce::Component& c, int button = 1)
    {
        hostWindow->takeFocus();
        window->deliverXEvents();
        window->clickThroughX (centreOf (c), button);
    }

    std::unique_ptr<StandInHostWindow> hostWindow;
};

TEST_F (EditorInAHostWindow, TheFieldThatAClickOpensGetsTheFocusBackFromTheHostAndTheTypedKeys)
{
    struct Case
    {
        const char* field;
        std::function<void()> open;
        std::function<juce::TextEditor&()> get;
        const char* typed;
        std::function<void()> expectReturnDone;
        const char* image;
    };
    const Case cases[] = {
        { "the value box", [this] { clickThatTheHostAnswers (control (lowGain), 3); },
          [this]() -> juce::TextEditor& { return valueField(); }, "-6",
          [this] {
              EXPECT_FALSE (box().isVisible());
              EXPECT_FLOAT_EQ (valueOf ("EQGainLow"), presettest::hostValue (processor(), "EQGainLow", -6.0f));
          },
          "ValueBox" },
        { "the search field",
          [this] {
              clickThatTheHostAnswers (*header().presetNameButton);
              ASSERT_TRUE (browser().isVisible());
              EXPECT_EQ (focused(), browser().presetListBox.get()) << describe (focused());
              clickThatTheHostAnswers (*browser().searchEditor);
          },
          [this]() -> juce::TextEditor& { return *browser().searchEditor; }, "GATED",
          [this] { EXPECT_TRUE (browser().isVisible()); }, "Search" },
        { "the save-as name", [this] { clickThatTheHostAnswers (*browser().saveAsButton); },
          [this]() -> juce::TextEditor& { return *browser().saveAsDialog->nameEditor; }, "Typed Name 7",
          [this] {
              EXPECT_FALSE (browser().saveAsDialog->isVisible());
              EXPECT_TRUE (presettest::userFolder().getChildFile ("Typed Name 7.eq3prs").existsAsFile());
          },
          "SaveAsName" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.field);
        c.open();
        auto& field = c.get();
        EXPECT_FALSE (hostWindow->hasFocus()) << "the host's window kept the X focus";
        EXPECT_TRUE (window->getPeer().isFocused());
        EXPECT_EQ (focused(), &field) << describe (focused());

        typeThroughX (c.typed);
        ASSERT_EQ (field.getText(), c.typed) << "the typed keys reached the field";
        saveImage (snapshot (*editor), juce::String ("QuillaroEditorKeyboardFocus-InAHostWindow-") + c.image);
        strike (juce::KeyPress::returnKey);
        c.expectReturnDone();
    }
}

TEST_F (EditorInAHostWindow, TheFocusStaysWhereTheHostOrTheUserPutItInAnyOtherCase)
{
    const auto hostArea = WindowHarness::getScreenPosition() + juce::Point<int> (20, editor->getHeight() + hostAreaHeight / 2);
    struct Case
    {
        const char* how;
        bool clickAnswered;  // the click that opened the box was answered by the host
        std::function<void()> moveTheFocus;
        bool toTheHostsWindow;
    };
    const Case cases[] = {
        { "a click on the host's own window", false,
          [&] {
              warpXPointer (hostArea.x, hostArea.y);
              hostWindow->takeFocus();
          },
          true },
        { "the host taking it again after the editor took it back", true, [this] { hostWindow->takeFocus(); }, true },
        { "the host taking it later (a shortcut)", false,
          [this] {
              juce::Thread::sleep (static_cast<int> (ClickFocusKeeper::answerTimeMs) + 100);
              hostWindow->takeFocus();
          },
          true },
        { "another top-level window, switched to with the keyboard", false, [] { focusOtherXWindow(); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        if (c.clickAnswered)
            clickThatTheHostAnswers (control (lowGain), 3);
        else
            clickThatTheHostDoesNotAnswer (control (lowGain), 3);
        ASSERT_TRUE (box().isVisible());
        ASSERT_EQ (focused(), &valueField()) << describe (focused());
        ASSERT_TRUE (window->getPeer().isFocused());

        c.moveTheFocus();
        for (int i = 0; i < 3; ++i)
            window->deliverXEvents();
        EXPECT_FALSE (window->getPeer().isFocused()) << "the editor's window took the X focus back";
        EXPECT_EQ (hostWindow->hasFocus(), c.toTheHostsWindow);
        EXPECT_EQ (focused(), nullptr) << describe (focused());

        // Closed for the next case by a click outside its panel.
        window->click ({ 3.0f, 200.0f });
        ASSERT_FALSE (box().isVisible());
    }
}
} // namespace
