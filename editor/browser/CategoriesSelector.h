#pragma once

#include <JuceHeader.h>

#include "toolkit/looks/PresetButtonLookAndFeel.h"

#include <memory>
#include <vector>

// Told of every change the user makes to a category selection.
class CategoriesSelectorDelegate
{
public:
    virtual ~CategoriesSelectorDelegate() = default;

    virtual void categoriesChanged (std::vector<juce::String> selected) = 0;
};

// A block of toggles, one per preset category, any number of them on. Wraps the toggles into
// centred rows, or puts them all in one row in proportion to their texts.
class CategoriesSelector final : public juce::Component
{
public:
    CategoriesSelector();
    ~CategoriesSelector() override;

    // Appends one toggle per name (called once per selector).
    void setCategories (std::vector<juce::String> names);

    // Turns on exactly the toggles named (case-sensitive), without reporting, and keeps names as
    // the selection, also those that match no toggle.
    void setSelectedCategories (std::vector<juce::String> names);

    // A toggle's click: its name joins or leaves the selection, which is reported.
    void categoryToggled (juce::String name, juce::ToggleButton* toggle);

    void resized() override;

    CategoriesSelectorDelegate* delegate = nullptr;
    std::vector<juce::String> selectedCategories;  // in the order selected or set
    bool singleRow = false;
    PresetButtonLookAndFeel lookAndFeel;
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    juce::Rectangle<int> area;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CategoriesSelector)
};
