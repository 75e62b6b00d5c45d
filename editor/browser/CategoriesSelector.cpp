/*
 * Builds one toggle per category name, keeps the user's selection in selectedCategories, and lays
 * the toggles out. A toggle's click calls categoryToggled, which adds its name to or removes it
 * from the selection and then reports the whole list to the delegate. setSelectedCategories sets
 * the toggles and the list together without reporting. resized either shares one row among the
 * toggles in proportion to their text lengths, or wraps them into centred rows whose height is
 * split evenly.
 */
#include "editor/browser/CategoriesSelector.h"

#include "toolkit/controls/ClickOnly.h"
#include "toolkit/style/UIColours.h"

#include <algorithm>

CategoriesSelector::CategoriesSelector() = default;

CategoriesSelector::~CategoriesSelector()
{
    // Each toggle uses the selector's own lookAndFeel, so each one is detached from it here.
    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
}

void CategoriesSelector::setCategories (std::vector<juce::String> names)
{
    for (const auto& name : names)
    {
        auto toggle = std::make_unique<juce::ToggleButton> (name);
        toggle->setName (name);
        toggle->setColour (juce::TextButton::buttonColourId, UIColours::background.brighter (0.04f));
        toggle->setColour (juce::TextButton::buttonOnColourId, UIColours::blue);
        // The text of an unselected toggle is hidden by default; PresetBrowser::selectPreset turns
        // it white for the categories of the selected preset.
        toggle->setColour (juce::TextButton::textColourOffId, juce::Colours::transparentBlack);
        toggle->setLookAndFeel (&lookAndFeel);
        makeClickOnly (*toggle);

        auto* raw = toggle.get();
        // The toggle is captured as a raw pointer; buttons owns it, so it stays valid as long as
        // the selector lives.
        toggle->onClick = [this, name, raw] { categoryToggled (name, raw); };

        addAndMakeVisible (*toggle);
        buttons.push_back (std::move (toggle));
    }
    // New toggles are placed at once, without waiting for the next size change.
    resized();
}

void CategoriesSelector::setSelectedCategories (std::vector<juce::String> names)
{
    for (auto& button : buttons)
    {
        // A toggle matches a name only when its button text is exactly equal to that name.
        const bool on = std::find (names.begin(), names.end(), button->getButtonText()) != names.end();
        button->setToggleState (on, juce::dontSendNotification);
    }
    selectedCategories = std::move (names);
}

void CategoriesSelector::categoryToggled (juce::String name, juce::ToggleButton* toggle)
{
    // The click has already flipped the toggle: when it is on, the name is appended; when it is
    // off, every copy of the name is removed.
    if (toggle->getToggleState())
        selectedCategories.push_back (name);
    else
        selectedCategories.erase (std::remove (selectedCategories.begin(), selectedCategories.end(), name),
                                  selectedCategories.end());

    if (delegate != nullptr)
        delegate->categoriesChanged (selectedCategories);
}

void CategoriesSelector::resized()
{
    area = getLocalBounds();
    if (buttons.empty())
        return;

    const auto W = static_cast<float> (area.getWidth());
    const auto H = static_cast<float> (area.getHeight());

    struct Place
    {
        float x = 0.0f, width = 0.0f;
        int row = 0;
    };
    std::vector<Place> places (buttons.size());

    // Text length in characters plus one decides each toggle's share.
    std::vector<float> lengths;
    for (const auto& button : buttons)
        lengths.push_back (static_cast<float> (button->getButtonText().length() + 1));

    int rows = 1;
    if (singleRow)
    {
        float total = 0.0f;
        for (auto n : lengths)
            total += n;

        float x = 0.0f;
        for (size_t i = 0; i < places.size(); ++i)
        {
            // Each toggle gets a share of W equal to its text length plus one. With W = 300,
            // "Bass" (5) and "Lead Synth" (11) give a total of 16, so the widths are 93.75 and
            // 206.25.
            places[i].width = lengths[i] / total * W;
            places[i].x = x;
            x += places[i].width;
        }
    }
    else
    {
        int row = 0;
        float used = 0.0f;
        size_t rowStart = 0;

        // The toggles of the current row start at (W - used) / 2 and follow each other.
        auto centreRow = [&] (size_t rowEnd) {
            const float offset = (W - used) / 2.0f;
            for (size_t j = rowStart; j < rowEnd; ++j)
                places[j].x += offset;
        };

        for (size_t i = 0; i < places.size(); ++i)
        {
            // When wrapping, a toggle's width is length / 9.5 × W / 3; with W = 300, "Bass" is
            // about 52.6 wide. A toggle that would make the row reach W starts a new row instead.
            const float width = lengths[i] / 9.5f * W / 3.0f;
            if (used + width >= W)
            {
                // The row that is finished is shifted right by half its leftover width, which
                // centres it.
                centreRow (i);
                ++row;
                used = 0.0f;
                rowStart = i;
            }
            places[i] = { used, width, row };
            used += width;
        }
        // The last row is centred the same way, and the row count is set from it.
        centreRow (places.size());
        rows = row + 1;
    }

    const auto rowCount = static_cast<float> (rows);
    // Each row is H / rows high and sits at row / rows × H; with H = 60 and 2 rows, the second row
    // starts at y 30 and is 30 high.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (area.getX() + static_cast<int> (places[i].x),
                               area.getY() + static_cast<int> (static_cast<float> (places[i].row) / rowCount * H),
                               static_cast<int> (places[i].width),
                               static_cast<int> (H / rowCount));
}
