#pragma once

#include "toolkit/controls/CustomArrowButton.h"
#include "toolkit/controls/UIContainer.h"
#include "toolkit/looks/ComboBoxLookAndFeel.h"

#include <JuceHeader.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;

// A parameter with a list of choices shown as a combo box, with a previous and a next arrow
// beside it. Item i (combo-box id i + 1) stands for the value i. The items come from the
// parameter's text function when it has one, else from the labels ("HighFreq" shows as
// "High Freq"). It listens to the parameter state: a notification, on any thread, only stores the
// index and sets a flag, and update (the editor's timer) shows it. A pick in the list writes the
// host parameter in its own undo step; an arrow step writes it as part of the step before.
// Both are one host gesture. Unbound (a null parameter, or a name the state lacks) it shows and
// steps through its items and writes nothing.
class DropdownListContainer final : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // colours: one per item; items without one take the control's colour.
    DropdownListContainer (ParameterBase* parameter, std::string title, std::vector<std::string> labels,
                           std::vector<juce::Colour> colours);
    ~DropdownListContainer() override;

    void attach (juce::AudioProcessorValueTreeState& state) override;
    // Without item colours a new colour rebuilds the items in it; then the menu, the selection text
    // and the arrows take the colour (alpha 0x66 while inactive).
    void setColour (juce::Colour newColour) override;
    using UIContainer::setColour;
    void setInactive (bool shouldBeInactive) override;
    // Shows the index the listener stored, without a change notification of its own.
    void update() override;
    void resized() override;

    // Any thread: stores the value rounded to the nearest index (halves away from zero).
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // The combo box's change callback: writes the picked index. A cleared list (id 0) writes
    // nothing and keeps the index.
    void handleComboBoxChange();
    // The arrows: the next or previous item, wrapping round at either end.
    void selectNext();
    void selectPrevious();

    // Gives the items their own colours (the first ones, when the list is shorter; the rest take
    // the control's colour) and rebuilds the list, which is then selected again on the next
    // update. An empty list draws every item in the control's colour. useItemColours follows.
    void setItemColours (std::vector<juce::Colour> colours);

    // The items' texts, from the parameter's text function or from the labels.
    static juce::StringArray makeItems (const Parameter* boundParameter, const std::vector<std::string>& labels);
    // A choice name as a text: a space before every interior capital ("Lfo2FreeRate" gives
    // "Lfo2 Free Rate").
    static juce::String spaceBeforeCapitals (const std::string& label);

    Parameter* const boundParameter;  // not owned; null leaves the control unbound
    bool showArrows = true;           // when false the arrows get no width
    bool useItemColours = false;      // item i is drawn in its own colour, not the control's
    bool singleColour = false;        // for the owner: it leaves the items' colours alone when set
    ComboBoxLookAndFeel lookAndFeel;
    juce::AudioProcessorValueTreeState* parameterState = nullptr;  // not owned; set by attach when bound
    juce::RangedAudioParameter* rangedParameter = nullptr;         // not owned; set by attach when bound
    juce::StringArray items;
    std::atomic<int> selectedIndex { 0 };  // last received or chosen; stored before dirty is set
    std::atomic<bool> dirty { false };     // selectedIndex waits to be shown
    std::unique_ptr<juce::Label> selectionLabel;
    std::unique_ptr<juce::ComboBox> comboBox;
    std::unique_ptr<CustomArrowButton> previousButton;
    std::unique_ptr<CustomArrowButton> nextButton;

private:
    // Fills the combo box afresh: id i + 1 for item i, in the item's own colour when item colours
    // are used and it has one, else in plainColour. Leaves nothing selected and marks the control
    // dirty so that the next update selects the index again.
    void rebuildItems (juce::Colour plainColour);
    // The arrows' step: writes without a new undo transaction; unbound, only the index moves.
    void step (int delta);
    // Writes an index to the host parameter in one gesture, opening a new undo transaction first
    // when asked. Nothing when the parameter already holds it.
    void writeIndex (int index, bool inNewTransaction);
    void markDirty() noexcept { dirty.store (true, std::memory_order_release); }

    // Some item is drawn in the control's colour, so a new colour means new items.
    bool hasItemsInControlColour() const noexcept;

    std::vector<juce::Colour> itemColours;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropdownListContainer)
};
