#include "editor/pages/PageSelector.h"

#include "toolkit/controls/ClickOnly.h"
#include "toolkit/style/UIColours.h"

#include <algorithm>

PageSelector::PageSelector (PageSelectorDelegate* selectorDelegate) : delegate (selectorDelegate)
{
    // The current tab is an off-white block with dark text, the others a faint blue gradient
    // with white text.
    lookAndFeel.useCustomColours = true;
    lookAndFeel.colours[0] = UIColours::background;
    lookAndFeel.colours[1] = juce::Colours::white;
    lookAndFeel.colours[2] = UIColours::offWhite;
    lookAndFeel.colours[3] = UIColours::blue;
    lookAndFeel.square = false;
    lookAndFeel.outline = false;
    lookAndFeel.gradient = true;
    lookAndFeel.fitFontToButton = true;
    lookAndFeel.iconMode = false;
}

PageSelector::~PageSelector()
{
    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
    buttons.clear();
}

void PageSelector::setPages (std::vector<std::string> pageNames, int selectedIndex)
{
    for (size_t i = 0; i < pageNames.size(); ++i)
    {
        const int index = static_cast<int> (i);
        auto button = std::make_unique<juce::ToggleButton>();
        makeClickOnly (*button);
        button->setLookAndFeel (&lookAndFeel);
        button->setButtonText (juce::String (pageNames[i]));
        button->setRadioGroupId (1);
        addAndMakeVisible (*button);

        if (index == selectedIndex)
            button->setToggleState (true, juce::dontSendNotification);

        // The framework also sends a click to the tab that a click turns off; only the tab that
        // is on reports.
        auto* tab = button.get();
        button->onClick = [this, index, tab]
        {
            if (delegate != nullptr && tab->getToggleState())
                delegate->pageSelected (index);
        };

        buttons.push_back (std::move (button));
    }

    resized();
}

void PageSelector::resized()
{
    const int width = std::max (0, getWidth() - 2);
    const int height = std::max (0, getHeight() - 2);
    if (buttons.empty())
        return;

    const float step = static_cast<float> (width) / static_cast<float> (buttons.size());
    const int tabWidth = static_cast<int> (step);

    // One pixel of margin on every side; the positions accumulate as floats.
    float position = 0.0f;
    for (auto& button : buttons)
    {
        button->setBounds (static_cast<int> (position + 1.0f), 1, tabWidth, height);
        position += step;
    }
}
