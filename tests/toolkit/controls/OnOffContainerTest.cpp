/*
 * Exercises OnOffContainer, a titled control whose toggle button is bound to an on/off parameter.
 * The fixture builds a 100 x 80 mute control on EQMuteLow with a recording delegate and attaches
 * it to the processor's state. Tests then drive it through a WindowHarness and watch the
 * parameter, the host notifications and the undo history. Further tests cover which labels become
 * the on and off texts, a parameter that defaults on, and controls whose parameter is null or
 * missing from the state, which still toggle but write nothing.
 */
#include <gtest/gtest.h>

#include "engine/parameters/ParameterDescriptors.h"
#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "support/WindowHarness.h"
#include "toolkit/controls/OnOffContainer.h"

namespace
{
using namespace testsupport;
using Kind = HostRecorder::Kind;

const juce::Colour transparent = juce::Colours::transparentBlack;

class OnOffControl : public ::testing::Test
{
protected:
    OnOffControl()
    {
        // Set before any click so that right-click value-entry requests land in the recorder.
        mute.delegate = &delegate;
        mute.setSize (100, 80);
        // Binds the button to its parameter through the processor's state; a parameter missing
        // from the state leaves the attachment null, as the unbound test shows.
        mute.attach (p.state());
    }

    // The host-side index, used to pick this parameter's notifications out of the recorder.
    int muteIndex() { return p.host ("EQMuteLow").getParameterIndex(); }

    // The button fills the content area: (2, 28) to (97, 75) in a 100 x 80 control.
    const juce::Point<float> onButton { 50.0f, 50.0f };

    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    RecordingDelegate delegate;
    OnOffContainer mute { p.parameter ("EQMuteLow"), "mute", {} };
};

TEST_F (OnOffControl, FillsTheContentAreaBelowItsTitle)
{
    EXPECT_EQ (mute.button->getBounds(), juce::Rectangle<int> (2, 28, 95, 47));
    // The button draws with the container's own look-and-feel, which carries the on and off texts
    // and the inactive flag.
    EXPECT_EQ (&mute.button->getLookAndFeel(), &mute.lookAndFeel);
    EXPECT_FALSE (mute.button->getToggleState());
}

TEST_F (OnOffControl, AClickTogglesTheParameterInOneGestureAndOneUndoStep)
{
    // Started before the click so that the toggle is recorded as an undoable step.
    p.startUndoHistory();
    HostRecorder host (p.processor);

    {
        WindowHarness window (mute);
        window.click (onButton);
    }

    EXPECT_EQ (p.valueOf ("EQMuteLow"), 1.0f);
    EXPECT_TRUE (mute.button->getToggleState());
    // One press and release gives exactly one begin, one change and one end, that is, a single
    // gesture.
    EXPECT_EQ (host.kindsFor (muteIndex()), (std::vector<Kind> { Kind::begin, Kind::change, Kind::end }));

    // Flushed before the undo manager is inspected, so that the state change has reached it.
    p.flushState();
    ASSERT_TRUE (p.processor.undoManager.canUndo());
    p.processor.undoManager.undo();
    EXPECT_EQ (p.valueOf ("EQMuteLow"), 0.0f);
    EXPECT_FALSE (mute.button->getToggleState());
    // Nothing is left to undo after one undo, so the click made a single step.
    EXPECT_FALSE (p.processor.undoManager.canUndo());
}

TEST_F (OnOffControl, ARightClickAsksForTheValueEntryAndDoesNotToggle)
{
    HostRecorder host (p.processor);
    WindowHarness window (mute);

    // Two right presses follow, one clean and one that drags before release; each must yield
    // exactly one value-entry request and no toggle.
    window.rightClick (onButton);
    // A right press that wanders a little before its release.
    window.press (onButton, juce::ModifierKeys::rightButtonModifier);
    window.dragTo (onButton + juce::Point<float> (3.0f, 2.0f));
    window.release (onButton + juce::Point<float> (3.0f, 2.0f));

    EXPECT_EQ (p.valueOf ("EQMuteLow"), 0.0f);
    EXPECT_FALSE (mute.button->getToggleState());
    // No begin, change or end reached the host, so right presses never start a gesture.
    EXPECT_TRUE (host.events().empty());
    ASSERT_EQ (delegate.requests.size(), 2u);
    EXPECT_EQ (delegate.requests[0][0].name, "MUTE");

    // A left click afterwards still toggles.
    window.click (onButton);
    EXPECT_EQ (p.valueOf ("EQMuteLow"), 1.0f);
}

TEST_F (OnOffControl, FollowsTheParameter)
{
    // A change made on the processor side, not through the button, shows in the toggle state.
    p.set ("EQMuteLow", 1.0f);
    EXPECT_TRUE (mute.button->getToggleState());
    p.set ("EQMuteLow", 0.0f);
    EXPECT_FALSE (mute.button->getToggleState());
}

TEST_F (OnOffControl, DrawsItsAccentAtAlpha0x66WhenInactive)
{
    // Turned on first, so that the button is filled with its accent at the sampled pixel.
    p.set ("EQMuteLow", 1.0f);
    mute.setColour (UIColours::red);

    // Left of the centred text, inside the filled button.
    EXPECT_TRUE (pixelIs (snapshot (mute), 8, 50, UIColours::red));
    mute.setInactive (true);
    EXPECT_TRUE (mute.lookAndFeel.inactive);
    // Once inactive, the same pixel shows the accent at alpha 0x66 instead of fully opaque.
    EXPECT_TRUE (pixelIs (snapshot (mute), 8, 50, UIColours::red.withAlpha ((juce::uint8) 0x66)));
}

//==============================================================================
struct LabelCase
{
    // The labels passed to the container, and the on and off texts they should yield.
    std::vector<std::string> labels;
    const char* on;
    const char* off;
};

class OnOffLabels : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P (OnOffLabels, ExactlyTwoLabelsBecomeTheOnAndOffTexts)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p (false);
    OnOffContainer control (p.parameter ("EQMuteLow"), "mute", GetParam().labels);
    // Only the two-label case replaces the defaults; no label, one label or three labels keep ON
    // and OFF, as the instantiation below lists.
    EXPECT_EQ (control.lookAndFeel.onText, juce::String::fromUTF8 (GetParam().on));
    EXPECT_EQ (control.lookAndFeel.offText, juce::String::fromUTF8 (GetParam().off));

    // The off text as drawn: the same ink as the look-and-feel draws for that text.
    control.setSize (100, 80);
    control.attach (p.state());
    const auto drawn = snapshot (control);

    // A plain toggle button painted by a fresh ButtonLookAndFeel with the expected off text gives
    // the reference image at the same bounds.
    juce::ToggleButton reference (juce::String::fromUTF8 (GetParam().off));
    ButtonLookAndFeel look;
    reference.setLookAndFeel (&look);
    reference.setBounds (control.button->getBounds());
    const auto expected = snapshot (reference);
    // Cleared here because the look-and-feel, declared after the button, is destroyed first; the
    // button must not keep a pointer to it.
    reference.setLookAndFeel (nullptr);

    const auto area = control.button->getBounds();
    int differing = 0;
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            differing += isClose (pixel (expected, x, y), pixel (drawn, area.getX() + x, area.getY() + y), 8) ? 0 : 1;
    // On failure the drawn image is saved and its path is printed.
    EXPECT_EQ (differing, 0) << saveFailureImage (drawn).getFullPathName();
}

INSTANTIATE_TEST_SUITE_P (Labels, OnOffLabels,
                          ::testing::Values (LabelCase { {}, "ON", "OFF" }, LabelCase { { "BYPASS" }, "ON", "OFF" },
                                             LabelCase { { "A", "B", "C" }, "ON", "OFF" },
                                             LabelCase { { "MUTED", "LIVE" }, "MUTED", "LIVE" }));

TEST (OnOffDefault, AButtonWhoseParameterDefaultsOnStartsDown)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p (false);
    // A parameter built outside any state, with a default of 1.
    Parameter onByDefault (98, "OnByDefault", ParameterDescriptors()[0], 1.0f);

    OnOffContainer on (&onByDefault, "", {});
    OnOffContainer off (p.parameter ("EQMuteLow"), "", {});
    // The default-on button is drawn pressed from construction, before any attach.
    EXPECT_EQ (on.button->getState(), juce::Button::buttonDown);
    EXPECT_EQ (off.button->getState(), juce::Button::buttonNormal);
}

TEST (OnOffUnbound, DrawsTogglesAndWritesNothing)
{
    ScopedUIMetrics metrics { controlMetrics() };
    PreparedProcessor p;
    p.startUndoHistory();
    HostRecorder host (p.processor);
    Parameter stray (98, "NotInTheState", ParameterDescriptors()[0], 0.0f);

    // A null parameter and one missing from the state both leave the control unbound.
    for (auto* parameter : { static_cast<Parameter*> (nullptr), &stray })
    {
        OnOffContainer control (parameter, "free", {});
        control.setSize (100, 80);
        control.attach (p.state());
        EXPECT_EQ (control.attachment, nullptr);
        // Even unbound, the control draws something in its content area.
        EXPECT_TRUE (hasInk (snapshot (control), { 2, 28, 95, 47 }, transparent, 50));

        WindowHarness window (control);
        window.click ({ 50.0f, 50.0f });
        // The click still toggles the button locally.
        EXPECT_TRUE (control.button->getToggleState());
    }

    EXPECT_TRUE (host.events().empty());
    p.flushState();
    // Neither the host nor the undo history saw either click.
    EXPECT_FALSE (p.processor.undoManager.canUndo());
}
} // namespace
