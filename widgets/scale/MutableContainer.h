#pragma once

#include "toolkit/controls/KnobContainer.h"
#include "toolkit/controls/OnOffContainer.h"
#include "toolkit/controls/RadioContainer.h"
#include "toolkit/controls/SliderContainer.h"
#include "toolkit/controls/UIContainer.h"
#include "widgets/common/WidgetParameters.h"
#include "widgets/scale/MutableEntry.h"

#include <JuceHeader.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;

// The scale selector: three parameters shown through a choice of presentations (three vertical
// sliders, three knobs, the scale choice "Chrom" / "Major" / "Minor" and an on/off switch), of
// which the owner picks the rows to show, stacked by weight, and describes each row's display
// range in entryMap under entryKey. Without rows nothing shows. A parameter change rewrites the
// value text of a slider or knob row in the row's display range and unit and can dim a linked
// row; the owner calls update to show changes (the editor's timer does not). A right-click asks
// for the value-entry overlay for the row under the pointer, with that row's display range.
//
// Notifications arrive on any thread: each entry has one slot made at construction, which keeps
// the latest value and a flag; update shows the flagged slots in entry order. Nothing on the
// notifying side locks or allocates.
class MutableContainer final : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    // parameters: [parameter, params...]; entries 0, 1 and 2 drive the sub-controls and every
    // entry is listened to. Any entry may be null.
    MutableContainer (std::vector<Parameter*> parameters, std::string title);
    ~MutableContainer() override;

    void mouseDown (const juce::MouseEvent& e) override;
    // Places the rows; the container draws nothing itself.
    void paint (juce::Graphics& g) override;
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    using UIContainer::setColour;
    void setColour (juce::Colour newColour) override;
    // Shows the changes notified since the last call, then updates every row's control.
    void update() override;

    // Any thread: keeps the value in its entry's slot.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Row k at (0, H x (weights before k) / S) with width W and height H x weight / S, S the sum of
    // the weights, and shown; sub-controls in no row hidden. With S not above 0 no row is placed
    // and every sub-control is hidden.
    void placeRows();
    // The row whose area holds y: 0 without rows, -1 below the last row or when the weights
    // place no row.
    int rowAt (float y) const;
    // The row descriptions entryMap holds under entryKey, or null.
    const std::vector<MutableEntry*>* findEntries() const;

    MutableEntryMap* entryMap = nullptr;                       // not owned
    juce::AudioProcessorValueTreeState* state = nullptr;       // not owned; set by attach
    std::string entryKey = "Volume";
    std::unique_ptr<SliderContainer> slider1;
    std::unique_ptr<SliderContainer> slider2;
    std::unique_ptr<SliderContainer> slider3;
    std::unique_ptr<KnobContainer> knob1;
    std::unique_ptr<KnobContainer> knob2;
    std::unique_ptr<KnobContainer> knob3;
    std::unique_ptr<RadioContainer> scaleRadio;
    std::unique_ptr<OnOffContainer> onOffSwitch;
    std::vector<UIContainer*> subControls;
    std::vector<Row> rows;  // top to bottom; row i presents entry i
    std::vector<Parameter*> parameters;
    // Per entry, the state's parameter of that ID (null when absent or before attach).
    std::vector<juce::RangedAudioParameter*> stateParameters;

    // The latest notified value of one entry and whether update has yet to show it (the value is
    // stored before the flag is raised).
    struct PendingChange
    {
        std::atomic<float> value { 0.0f };
        std::atomic<bool> pending { false };
    };

    // One slot per entry of parameters, never resized.
    std::vector<PendingChange> pendingChanges;

private:
    void detach();
    bool isSubControl (const UIContainer* component) const;
    void showChange (size_t index, float value, const std::vector<MutableEntry*>* entries);

    ListenedParameters listened;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MutableContainer)
};
