/*
 * Shows a list of parameters as rows of sub-controls: three sliders and three knobs bound to the
 * first three parameters, plus a radio and an on/off switch bound to the second, all hidden until
 * rows lists them. The listener, on any thread, only stores each value in its pendingChanges slot.
 * update, on the editor's timer, turns pending values into the row slider's text and updates the
 * controls in rows. paint lays the rows out by weight, and a right press asks the delegate for a
 * value editor for the row under the pointer.
 */
#include "widgets/scale/MutableContainer.h"

#include "engine/parameters/Parameter.h"

#include <algorithm>
#include <cmath>

namespace
{
// Past the end of the list this gives null instead of reading out of range, so the constructor
// accepts lists shorter than three.
Parameter* entryOf (const std::vector<Parameter*>& parameters, size_t index)
{
    return index < parameters.size() ? parameters[index] : nullptr;
}
} // namespace

// The base control gets the first parameter. stateParameters and pendingChanges get one slot per
// parameter, in the same order.
MutableContainer::MutableContainer (std::vector<Parameter*> params, std::string titleToShow)
    : UIContainer (entryOf (params, 0), std::move (titleToShow)),
      parameters (std::move (params)),
      stateParameters (parameters.size(), nullptr),
      pendingChanges (parameters.size())
{
    showTitle = false;
    titleLabel->setVisible (false);

    auto* first = entryOf (parameters, 0);
    auto* second = entryOf (parameters, 1);
    auto* third = entryOf (parameters, 2);

    slider1 = std::make_unique<SliderContainer> (first, "1", std::vector<std::string>());
    slider2 = std::make_unique<SliderContainer> (second, "2", std::vector<std::string>());
    slider3 = std::make_unique<SliderContainer> (third, "3", std::vector<std::string>());
    knob1 = std::make_unique<KnobContainer> (first, "1", std::vector<std::string>());
    knob2 = std::make_unique<KnobContainer> (second, "2", std::vector<std::string>());
    knob3 = std::make_unique<KnobContainer> (third, "3", std::vector<std::string>());
    scaleRadio = std::make_unique<RadioContainer> (second, std::string(), std::vector<std::string> { "Chrom", "Major", "Minor" });
    scaleRadio->normalised = true;
    onOffSwitch = std::make_unique<OnOffContainer> (second, std::string(), std::vector<std::string> { "ON", "OFF" });

    subControls = { slider1.get(), slider2.get(), slider3.get(), knob1.get(),
                    knob2.get(),   knob3.get(),   scaleRadio.get(), onOffSwitch.get() };

    // Hidden until a row shows them.
    for (auto* control : subControls)
    {
        addChildComponent (*control);
        control->setColour (colour);
    }
}

MutableContainer::~MutableContainer()
{
    detach();
    rows.clear();
    subControls.clear();
}

void MutableContainer::attach (juce::AudioProcessorValueTreeState& newState)
{
    // A second attach first drops the listeners and lookups made for the previous state.
    detach();
    state = &newState;

    for (auto* control : subControls)
        control->attach (newState);

    // All looked up before the first listener goes in: the listener reads them on any thread.
    for (size_t i = 0; i < parameters.size(); ++i)
        stateParameters[i] = parameters[i] != nullptr ? newState.getParameter (juce::String (parameters[i]->name)) : nullptr;

    for (auto* hostParameter : stateParameters)
        listened.listen (newState, hostParameter, this);
}

void MutableContainer::detach()
{
    listened.removeAll (this);
    std::fill (stateParameters.begin(), stateParameters.end(), nullptr);
    state = nullptr;
}

void MutableContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Finds the slot by comparing against each looked-up parameter's ID, and ignores an ID with no
    // match. Between two updates each slot keeps only the latest value.
    for (size_t i = 0; i < stateParameters.size(); ++i)
    {
        const auto* hostParameter = stateParameters[i];
        if (hostParameter != nullptr && hostParameter->paramID == parameterID)
        {
            pendingChanges[i].value.store (newValue, std::memory_order_relaxed);
            // The flag is raised after the value with release order, paired with the acquire in
            // update, so a reader that sees the flag also sees this value.
            pendingChanges[i].pending.store (true, std::memory_order_release);
            return;
        }
    }
}

const std::vector<MutableEntry*>* MutableContainer::findEntries() const
{
    if (entryMap == nullptr)
        return nullptr;

    const auto found = entryMap->find (entryKey);
    return found != entryMap->end() ? &found->second : nullptr;
}

bool MutableContainer::isSubControl (const UIContainer* component) const
{
    return component != nullptr && std::find (subControls.begin(), subControls.end(), component) != subControls.end();
}

void MutableContainer::update()
{
    const auto* entries = findEntries();
    for (size_t i = 0; i < pendingChanges.size(); ++i)
    {
        auto& slot = pendingChanges[i];
        // Taking the flag clears it. A change that lands between this and the load is shown now
        // and again on the next update.
        if (! slot.pending.exchange (false, std::memory_order_acquire))
            continue;

        showChange (i, slot.value.load (std::memory_order_relaxed), entries);
    }

    // Only rows holding one of this container's sub-controls are updated.
    for (const auto& row : rows)
        if (isSubControl (row.component))
            row.component->update();
}

void MutableContainer::showChange (size_t index, float value, const std::vector<MutableEntry*>* entries)
{
    // A change needs its row and that row's description; without either it is dropped.
    if (index >= rows.size() || entries == nullptr || index >= entries->size())
        return;

    const auto* entry = (*entries)[index];
    if (entry == nullptr || entry->range == nullptr)
        return;

    const auto& range = *entry->range;
    float shown = value;
    if (range.fromNormalised != nullptr)
        range.fromNormalised (range.rangeMin, range.rangeMax, &shown, 1);
    else
        shown = range.rangeMin + value * (range.rangeMax - range.rangeMin);

    const auto linked = static_cast<int64_t> (range.linkedRow);
    // The linked row is dimmed while currentValue of this row's parameter is 0, not while the
    // value just received is 0.
    if (linked >= 0 && linked < static_cast<int64_t> (rows.size()) && stateParameters[index] != nullptr)
    {
        auto* linkedControl = rows[static_cast<size_t> (linked)].component;
        if (isSubControl (linkedControl))
            linkedControl->setInactive (currentValue (stateParameters[index]) == 0.0f);
    }

    auto* control = rows[index].component;
    if (! isSubControl (control))
        return;

    // Knobs are sliders too.
    if (auto* slider = dynamic_cast<SliderContainer*> (control))
    {
        // Shows one decimal followed by the unit, so 3 appears as "3.0" then range.unit.
        slider->lookAndFeel.textOverride = juce::String (shown, 1) + range.unit;
        slider->repaint();
    }
}

void MutableContainer::placeRows()
{
    float sum = 0.0f;
    for (const auto& row : rows)
        sum += row.weight;

    // The layout divides by the sum.
    const bool placeable = sum > 0.0f && std::isfinite (sum);
    const auto height = static_cast<float> (getHeight());
    const int width = std::max (0, getWidth());

    // Weights of 1, 2 and 1 on a height of 120 give rows at y 0, 30 and 90 with heights 30, 60 and
    // 30. A row holding some other component is not placed but still takes its share.
    float before = 0.0f;
    for (const auto& row : rows)
    {
        if (placeable && isSubControl (row.component))
        {
            const int y = static_cast<int> (height * before / sum);
            const int h = std::max (0, static_cast<int> (height * row.weight / sum));
            row.component->setBounds (0, y, width, h);
        }
        before += row.weight;
    }

    for (auto* control : subControls)
    {
        const bool inARow = std::any_of (rows.begin(), rows.end(), [control] (const Row& row) { return row.component == control; });
        // A sub-control is shown only if some row holds it and the weights allow a layout.
        control->setVisible (placeable && inARow);
    }
}

int MutableContainer::rowAt (float y) const
{
    // With no rows this returns 0, not -1.
    if (rows.empty())
        return 0;

    float sum = 0.0f;
    for (const auto& row : rows)
        sum += row.weight;
    if (! (sum > 0.0f && std::isfinite (sum)))
        return -1;

    const auto height = static_cast<float> (getHeight());
    float upTo = 0.0f;
    for (size_t k = 0; k < rows.size(); ++k)
    {
        upTo += rows[k].weight;
        // With weights 1, 2, 1 on a height of 120, y = 45 is past 30 but before 90, so it falls in
        // row 1. A y at or past the height gives -1.
        if (height * upTo / sum > y)
            return static_cast<int> (k);
    }
    return -1;
}

void MutableContainer::paint (juce::Graphics&)
{
    // Because layout happens here, a change to rows or weights takes effect at the next repaint,
    // with no resize needed.
    placeRows();
}

void MutableContainer::resized()
{
    // The rows are placed on paint, which follows every resize.
}

void MutableContainer::setColour (juce::Colour newColour)
{
    UIContainer::setColour (newColour);
    for (auto* control : subControls)
        control->setColour (newColour);
}

void MutableContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr || entryMap == nullptr)
        return;

    // The row is found from the press's y in this container's coordinates. A row past the end of
    // the descriptions is ignored.
    const int row = rowAt (e.getEventRelativeTo (this).position.y);
    const auto* entries = findEntries();
    if (row < 0 || entries == nullptr || static_cast<size_t> (row) >= entries->size())
        return;

    const auto index = static_cast<size_t> (row);
    const auto* entry = (*entries)[index];
    auto* rowParameter = entryOf (parameters, index);
    if (entry == nullptr || entry->range == nullptr || rowParameter == nullptr || ! isRightClickForThisContainer (e))
        return;

    const auto& range = *entry->range;
    // Opens the editor for this one row, passing the range's default, unit, bounds and mapping
    // functions. The name is read as UTF-8 using its stored length.
    delegate->openControlEditor ({ ControlEditorEntry (juce::String::fromUTF8 (entry->name.data(), static_cast<int> (entry->name.size())),
                                                       rowParameter, range.defaultValue, range.unit, range.rangeMin,
                                                       range.rangeMax, range.toNormalised, range.fromNormalised) });
}
