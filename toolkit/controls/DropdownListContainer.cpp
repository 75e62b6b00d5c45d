/*
 * A dropdown bound to one host parameter whose value is an item index. The parameter listener
 * stores the rounded index and raises a dirty flag. The timer's update then shows that index in
 * the label and the combo box without sending notifications. Picks from the popup or the arrow
 * buttons write the index back as a host gesture; only a popup pick starts a new undo transaction.
 * Items come from the parameter's text function when it has one, otherwise from the given labels.
 * They are rebuilt in per-item or control colours whenever the colouring changes.
 */
#include "toolkit/controls/DropdownListContainer.h"

#include "engine/parameters/Parameter.h"
#include "toolkit/controls/ClickOnly.h"
#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/style/UIMetrics.h"

#include <cmath>
#include <limits>

namespace
{
// Halves away from zero; values beyond any index (and NaN) give -1, which shows nothing.
int nearestIndex (float value) noexcept
{
    const float rounded = std::round (value);
    // Written as a negated comparison so that NaN, which fails every comparison, also returns -1.
    // Otherwise 2.5 gives 3 and -0.4 gives 0.
    if (! (std::abs (rounded) < static_cast<float> (std::numeric_limits<int>::max() / 2)))
        return -1;
    return static_cast<int> (rounded);
}
} // namespace

DropdownListContainer::DropdownListContainer (ParameterBase* parameterToShow, std::string titleToShow,
                                              std::vector<std::string> labels, std::vector<juce::Colour> colours)
    : UIContainer (parameterToShow, std::move (titleToShow)),
      boundParameter (dynamic_cast<Parameter*> (parameterToShow)),
      itemColours (std::move (colours))
{
    selectionLabel = std::make_unique<juce::Label>();
    comboBox = std::make_unique<juce::ComboBox>();
    // The editor holds the keyboard focus while the popup is open, which its popup needs on Linux.
    makeClickOnly (*comboBox);
    previousButton = std::make_unique<CustomArrowButton> ("previous", 0.5f, colour);
    nextButton = std::make_unique<CustomArrowButton> ("next", 0.0f, colour);

    updateOnTimer = true;

    items = makeItems (boundParameter, labels);
    // Per-item colours apply only when singleColour is off and some colours were given.
    useItemColours = ! singleColour && ! itemColours.empty();
    // rebuildItems raises the flag, which the next step clears again.
    rebuildItems (colour);
    // Nothing to show before attach.
    dirty.store (false, std::memory_order_relaxed);

    selectionLabel->setJustificationType (juce::Justification::centred);
    selectionLabel->setInterceptsMouseClicks (false, false);
    selectionLabel->setColour (juce::Label::textColourId, colour);
    lookAndFeel.menuColour = colour;
    comboBox->setLookAndFeel (&lookAndFeel);

    // Also the stacking order.
    addAndMakeVisible (*selectionLabel);
    addAndMakeVisible (*comboBox);
    addAndMakeVisible (*previousButton);
    addAndMakeVisible (*nextButton);

    previousButton->onClick = [this] { selectPrevious(); };
    nextButton->onClick = [this] { selectNext(); };
    previousButton->setArrowColour (colour);
    nextButton->setArrowColour (colour);
    comboBox->onChange = [this] { handleComboBoxChange(); };
}

DropdownListContainer::~DropdownListContainer()
{
    // The listener exists only after a successful attach, which is also what sets parameterState.
    if (parameterState != nullptr && boundParameter != nullptr)
        parameterState->removeParameterListener (juce::String (boundParameter->name), this);

    // Emptied without a change message, so handleComboBoxChange cannot run during teardown.
    comboBox->clear (juce::dontSendNotification);
    // The combo box must not keep a pointer to the member look-and-feel while it is being
    // destroyed.
    comboBox->setLookAndFeel (nullptr);
    nextButton.reset();
    previousButton.reset();
    comboBox.reset();
    selectionLabel.reset();
}

// Only ASCII capitals start a word ("SawUp" becomes "Saw Up"). Other bytes pass unchanged and are
// read as UTF-8.
juce::String DropdownListContainer::spaceBeforeCapitals (const std::string& label)
{
    std::string spaced;
    spaced.reserve (label.size() * 2);
    for (size_t i = 0; i < label.size(); ++i)
    {
        if (i > 0 && label[i] >= 'A' && label[i] <= 'Z')
            spaced += ' ';
        spaced += label[i];
    }
    return juce::String::fromUTF8 (spaced.data(), static_cast<int> (spaced.size()));
}

juce::StringArray DropdownListContainer::makeItems (const Parameter* bound, const std::vector<std::string>& labels)
{
    juce::StringArray texts;

    if (bound != nullptr && bound->textFunction != nullptr)
    {
        // One item per whole number from min to max inclusive: min 0 and max 3 give four items,
        // each text from textFunction. The labels are ignored in this case.
        for (int i = static_cast<int> (bound->min); static_cast<float> (i) <= bound->max; ++i)
        {
            const auto text = bound->textFunction (i);
            texts.add (juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())));
        }
        return texts;
    }

    for (const auto& label : labels)
        texts.add (spaceBeforeCapitals (label));
    return texts;
}

bool DropdownListContainer::hasItemsInControlColour() const noexcept
{
    // True when some item is drawn in the control's colour: either per-item colours are off, or
    // there are fewer colours than items. setColour uses it to skip rebuilds that would change
    // nothing.
    return ! useItemColours || itemColours.size() < static_cast<size_t> (items.size());
}

void DropdownListContainer::rebuildItems (juce::Colour plainColour)
{
    comboBox->clear (juce::dontSendNotification);

    auto& menu = *comboBox->getRootMenu();
    for (int i = 0; i < items.size(); ++i)
    {
        const auto index = static_cast<size_t> (i);
        const auto itemColour = useItemColours && index < itemColours.size() ? itemColours[index] : plainColour;
        // IDs start at 1 because a combo box ID of 0 means no selection, so item index = ID - 1
        // everywhere.
        menu.addColouredItem (i + 1, items[i], itemColour);
    }

    // The list has lost its selection: the next update shows the index again.
    markDirty();
}

void DropdownListContainer::setItemColours (std::vector<juce::Colour> colours)
{
    itemColours = std::move (colours);
    // Unlike the constructor, this ignores singleColour: any non-empty list switches per-item
    // colours on.
    useItemColours = ! itemColours.empty();
    rebuildItems (colour);
}

void DropdownListContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    const juce::String id = boundParameter != nullptr ? juce::String (boundParameter->name) : juce::String();
    auto* hostParameter = boundParameter != nullptr ? state.getParameter (id) : nullptr;

    if (hostParameter == nullptr)
    {
        // Unbound: nothing is listened to or written, and the next update shows the stored index.
        markDirty();
        return;
    }

    // A second attach drops the listener from the earlier state before adding one here.
    if (parameterState != nullptr)
        parameterState->removeParameterListener (id, this);

    state.addParameterListener (id, this);
    rangedParameter = hostParameter;
    // Sends the current real value through the listener path, so the selection shows before any
    // change arrives.
    parameterChanged (id, rangedParameter->convertFrom0to1 (rangedParameter->getValue()));
    parameterState = &state;
}

void DropdownListContainer::parameterChanged (const juce::String&, float newValue)
{
    // A value of 2.4 selects index 2; anything unrepresentable stores -1.
    selectedIndex.store (nearestIndex (newValue), std::memory_order_relaxed);
    markDirty();
}

void DropdownListContainer::update()
{
    // Taken before the index is read, so a notification arriving meanwhile waits for the next tick.
    if (! dirty.exchange (false, std::memory_order_acquire))
        return;

    const int index = selectedIndex.load (std::memory_order_relaxed);
    // An index outside the items, such as -1, shows an empty label.
    selectionLabel->setText (juce::isPositiveAndBelow (index, items.size()) ? items[index] : juce::String(),
                             juce::dontSendNotification);
    // No change message: one arriving after the parameter has moved on would write the older
    // value back. A user's pick still reports through the change callback.
    comboBox->setSelectedId (index + 1, juce::dontSendNotification);
}

void DropdownListContainer::handleComboBoxChange()
{
    const int id = comboBox->getSelectedId();
    // A cleared (or refilled) list reports id 0: nothing was chosen. The next update selects the
    // index again.
    if (id == 0)
    {
        markDirty();
        return;
    }

    // Stored locally first, so the arrows step from this pick without waiting for the listener.
    selectedIndex.store (id - 1, std::memory_order_relaxed);
    writeIndex (id - 1, true);
}

void DropdownListContainer::selectNext()
{
    step (1);
}

void DropdownListContainer::selectPrevious()
{
    step (-1);
}

void DropdownListContainer::step (int delta)
{
    const int count = items.size();
    if (count == 0)
        return;

    // Wraps at both ends: with four items, +1 from 3 gives 0, and -1 from -1 (nothing shown) gives
    // -2, which wraps to 3.
    int index = selectedIndex.load (std::memory_order_relaxed) + delta;
    if (index >= count)
        index = 0;
    else if (index < 0)
        index = count - 1;

    selectedIndex.store (index, std::memory_order_relaxed);
    // Arrow steps write without opening a new transaction, so they join the current undo
    // transaction.
    writeIndex (index, false);
}

void DropdownListContainer::writeIndex (int index, bool inNewTransaction)
{
    const auto value = static_cast<float> (index);
    // No write when the value would not change, so no empty gesture or transaction is recorded.
    if (! wouldChangeParameter (rangedParameter, value))
        return;

    if (inNewTransaction)
        beginNewUndoTransaction (parameterState);

    assignParameterValueAsGesture (rangedParameter, value);
}

void DropdownListContainer::setColour (juce::Colour newColour)
{
    // Must run before UIContainer::setColour, because the comparison reads the old colour.
    if (newColour != colour && hasItemsInControlColour())
        rebuildItems (newColour);

    UIContainer::setColour (newColour);
    // The colour actually drawn, taking the inactive state into account.
    const auto effective = UIColours::accent (colour, inactive);

    lookAndFeel.menuColour = effective;
    selectionLabel->setColour (juce::Label::textColourId, effective);
    previousButton->setArrowColour (effective);
    nextButton->setArrowColour (effective);
}

void DropdownListContainer::setInactive (bool shouldBeInactive)
{
    UIContainer::setInactive (shouldBeInactive);
    // The same colour: only the effective colour changes, the items stay.
    setColour (colour);
}

void DropdownListContainer::resized()
{
    UIContainer::resized();

    const auto w = static_cast<float> (getWidth());
    const float h = titleHeight;
    const float contentHeight = static_cast<float> (getHeight()) - h;
    const float lineWidth = UIMetrics::scaled (UIMetrics::lineWidth);
    const float l2 = 2.0f * lineWidth;
    // Arrow width is the smallest of 18 line widths, 80% of the content height and a quarter of
    // the width. With a line width of 1, height 40 and width 120, it is min(18, 32, 30) = 18. It
    // is 0 when the arrows are hidden.
    const float a = showArrows ? juce::jmin (18.0f * lineWidth, 0.8f * contentHeight, 0.25f * w) : 0.0f;

    const auto truncated = [] (float x, float y, float width, float height)
    {
        return juce::Rectangle<int> (static_cast<int> (x), static_cast<int> (y), static_cast<int> (width),
                                     static_cast<int> (height));
    };

    previousButton->setBounds (truncated (l2, h, a, contentHeight));
    nextButton->setBounds (truncated (w - a, h, a, contentHeight));
    // The label sits between the arrows, inset by two line widths on each side and at the bottom.
    selectionLabel->setBounds (truncated (a + l2, h, w - 2.0f * a - 2.0f * l2, contentHeight - l2));
    // The combo box spans the whole content area under the arrows, so a press anywhere between
    // them opens the popup.
    comboBox->setBounds (truncated (0.0f, h, w, contentHeight));
    selectionLabel->setFont (UIMetrics::getFont());
}
