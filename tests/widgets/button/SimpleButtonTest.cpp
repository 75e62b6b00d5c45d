#include "widgets/WidgetTestFixture.h"

#include "builder/ContainerType.h"
#include "toolkit/style/UIColours.h"
#include "widgets/button/SimpleButtonContainer.h"

namespace
{
using namespace widgettest;
using namespace testsupport;

// With the metrics at their start values the insets are 1 px and the paddings 2 px, with no title
// strip: a 122 x 44 control holds its button at (1, 2), 120 x 40.
constexpr int controlWidth = 122;
constexpr int controlHeight = 44;
const juce::Rectangle<int> buttonArea { 1, 2, 120, 40 };

struct ClickCounter final : public juce::Button::Listener
{
    void buttonClicked (juce::Button* b) override { clicked.push_back (b); }

    std::vector<juce::Button*> clicked;
};

struct SimpleButton
{
    SimpleButton (WidgetBench& bench, std::string title)
        : control (bench.make (ContainerType::simpleButton, "HoldSwitch", {}, controlWidth, controlHeight, std::move (title))),
          view (dynamic_cast<SimpleButtonContainer*> (control.get()))
    {
    }

    std::unique_ptr<UIContainer> control;
    SimpleButtonContainer* view;
};

//==============================================================================
TEST_F (WidgetTest, TheBuilderMakesASimpleButtonCaptionedWithTheTitleAsGivenWithoutATitleStrip)
{
    ScopedUIMetrics readable { controlMetrics() };
    SimpleButton b (bench, "reset all");
    ASSERT_NE (b.view, nullptr);
    auto& view = *b.view;

    EXPECT_EQ (view.button->getButtonText(), "reset all") << "not upper-cased";
    EXPECT_EQ (view.parameter, bench.base ("HoldSwitch"));
    EXPECT_FALSE (view.showTitle);
    EXPECT_EQ (view.titleHeight, 0.0f);
    EXPECT_FALSE (view.titleLabel->isVisible());
    EXPECT_EQ (&view.button->getLookAndFeel(), &view.lookAndFeel);
    EXPECT_EQ (view.clickListener, nullptr);

    // Scaled spacing 2.2: the button at (2, 4), inset 2.2 and padded 4.4 at either end.
    view.setSize (200, 60);
    EXPECT_EQ (view.button->getBounds(), juce::Rectangle<int> (2, 4, 195, 51));

    // The accent fill with the caption in black, in lower case.
    view.setColour (UIColours::orange);
    const auto image = renderAndKeep (view, testImageName());
    EXPECT_TRUE (pixelIs (image, 6, 8, UIColours::orange));
    EXPECT_GT (countNear (image, view.button->getBounds().reduced (4), juce::Colours::black, 60), 40) << "the caption";
    EXPECT_TRUE (hasNoInk (image, { 0, 0, 200, 4 }, juce::Colours::transparentBlack)) << "no title strip";

    // Inactive: the fill at alpha 0x66.
    view.setInactive (true);
    EXPECT_TRUE (view.lookAndFeel.inactive);
    const auto dimmed = renderAndKeep (view, testImageName ("-inactive"));
    EXPECT_TRUE (pixelIs (dimmed, 6, 8, UIColours::orange.withAlpha (juce::uint8 (0x66))));

    // Lower case is not special: the caption keeps whatever it was given.
    SimpleButton mixed (bench, "Tap Tempo");
    EXPECT_EQ (mixed.view->button->getButtonText(), "Tap Tempo");
}

//==============================================================================
TEST_F (WidgetTest, AClickGoesToTheClickListenerAndTouchesNoParameter)
{
    SimpleButton b (bench, "go");
    ASSERT_NE (b.view, nullptr);
    auto& view = *b.view;
    const float before = bench.valueOf ("HoldSwitch");
    bench.startUndoHistory();
    HostRecorder host (bench.processor);
    ASSERT_EQ (view.button->getBounds(), buttonArea);
    const auto middle = buttonArea.getCentre().toFloat();

    {
        WindowHarness window (*b.control);
        // Without a listener nothing happens.
        window.click (middle);

        ClickCounter counter;
        view.clickListener = &counter;
        window.click (middle);
        ASSERT_EQ (counter.clicked.size(), 1u);
        EXPECT_EQ (counter.clicked.front(), view.button.get());

        // A right-click asks for the value-entry overlay for the control's parameter, and does not click.
        window.rightClick (middle);
        EXPECT_EQ (counter.clicked.size(), 1u);
        ASSERT_EQ (bench.delegate.requests.size(), 1u);
        ASSERT_EQ (bench.delegate.requests.front().size(), 1u);
        EXPECT_EQ (bench.delegate.requests.front().front().parameter, bench.parameter ("HoldSwitch"));
        view.clickListener = nullptr;
    }

    EXPECT_EQ (bench.valueOf ("HoldSwitch"), before);
    EXPECT_TRUE (host.events().empty());
    bench.flushState();
    EXPECT_FALSE (bench.processor.undoManager.canUndo());
}
} // namespace
