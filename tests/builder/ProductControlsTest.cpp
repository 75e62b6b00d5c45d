/*
 * Builds every control in the product's table with the real container builder, binds each to a
 * prepared processor's state, and checks that the controls follow the host. productControls
 * supplies the descriptions keyed by parameter id. The test turns each description into a
 * container, lays the containers out in a plain grid, moves every host parameter, and after one
 * timer tick reads the value back through shownValue. It then runs audio so the two peak meters
 * get levels. Finally it snapshots the grid and requires every control to have drawn something
 * over the background.
 */
#include <gtest/gtest.h>

#include "engine/parameters/ModulationDestination.h"
#include "engine/parameters/ParameterList.h"
#include "support/ControlTestSupport.h"
#include "support/ImageTestSupport.h"
#include "support/ProcessorTestSupport.h"
#include "support/ScopedUIMetrics.h"
#include "builder/ContainerBuilder.h"
#include "builder/ControlDescription.h"
#include "toolkit/controls/DoubleSliderContainer.h"
#include "toolkit/controls/DropdownListContainer.h"
#include "toolkit/controls/OnOffContainer.h"
#include "toolkit/controls/PeakMeterContainer.h"
#include "toolkit/controls/RadioContainer.h"
#include "toolkit/controls/SliderContainer.h"

#include <cmath>
#include <map>
#include <memory>

namespace
{
using namespace testsupport;
using namespace ContainerType;

// Keeps the destinations in their given order, so the drop-down's items follow the order of the
// parameter's choices.
std::vector<std::string> choiceNames (const std::vector<ModulationDestination>& choices)
{
    std::vector<std::string> names;
    for (const auto& choice : choices)
        names.push_back (choice.name);
    return names;
}

// The product's controls by parameter id: every parameter but the high crossover, which the
// crossover control takes as its extra parameter.
std::map<int, ControlDescription> productControls()
{
    const std::vector<std::string> buses { "1", "2", "3" };
    const std::vector<std::string> mute { "MUTE", "MUTE" };
    const std::vector<std::string> sync { "BEAT", "FREE" };
    const std::vector<std::string> shapes { "sin", "tri", "saw", "isaw", "sqr", "rand" };
    const std::vector<std::string> beats { "32bars", "16bars", "8bars", "4bars", "2bars", "1bar", "1/2", "3/8", "1/3",
                                           "5/16", "1/4", "3/16", "1/6", "1/8", "1/12", "1/16", "1/24", "1/32" };
    // Every control built this way has no extra parameters, no separators and no colour set of its
    // own, and no labels unless some are passed.
    const auto describe = [] (const char* title, int type, std::vector<std::string> labels = {})
    { return ControlDescription (title, type, {}, std::move (labels), { false, false }, {}); };

    // Id 1 has no entry of its own because it is the double slider's extra parameter, so the keys
    // are 0 and 2 to 28: 28 entries, which the test asserts.
    std::map<int, ControlDescription> controls {
        { 0, ControlDescription ("", doubleSlider, { 1 }, {}, { false, false },
                                 { juce::Colour (0xff0083b1), UIColours::blue, juce::Colour (0xff48ccfa) }) },
        { 2, describe ("LOW", slider) },
        { 3, describe ("MID", slider) },
        { 4, describe ("HIGH", slider) },
        { 5, describe ("OUTPUT BUS", radio, buses) },
        { 6, describe ("OUTPUT BUS", radio, buses) },
        { 7, describe ("OUTPUT BUS", radio, buses) },
        { 8, describe ("", onOff, mute) },
        { 9, describe ("", onOff, mute) },
        { 10, describe ("", onOff, mute) },
        { 11, describe ("SYNC", radio, sync) },
        { 12, describe ("RATE", knob) },
        { 13, describe ("RATE", knob, beats) },
        { 14, describe ("OFFSET", knob) },
        { 15, describe ("STEREO", knob) },
        { 16, describe ("AMOUNT", slider) },
        { 17, describe ("TARGET", dropdownList, choiceNames (lfoADestinations())) },
        { 18, describe ("SHAPE", radio, shapes) },
        { 19, describe ("", peakMeter) },
        { 20, describe ("SYNC", radio, sync) },
        { 21, describe ("RATE", knob) },
        { 22, describe ("RATE", knob, beats) },
        { 23, describe ("OFFSET", knob) },
        { 24, describe ("STEREO", knob) },
        { 25, describe ("AMOUNT", slider) },
        { 26, describe ("TARGET", dropdownList, choiceNames (lfoBDestinations())) },
        { 27, describe ("SHAPE", radio, shapes) },
        { 28, describe ("", peakMeter) },
    };

    // Section colours: LFO A, the equaliser, LFO B.
    for (auto& [id, description] : controls)
        description.colour = id >= 20 ? UIColours::yellow : id >= 11 ? UIColours::orange : UIColours::blue;
    // The colour pass above chooses by id: 10 stays blue, 11 and 19 are orange, 20 and 28 are
    // yellow.
    return controls;
}

// Paints a known backdrop, so that hasInk can tell each control's drawing from it.
class Grid final : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (UIColours::background); }
};

// What a control shows of a parameter, in the parameter's own units.
float shownValue (UIContainer& control, const std::string& name)
{
    // Tries the container kinds in turn, and the first dynamic_cast that succeeds decides how the
    // value is read.
    if (auto* s = dynamic_cast<SliderContainer*> (&control))
        return static_cast<float> (s->slider->getValue());
    if (auto* o = dynamic_cast<OnOffContainer*> (&control))
        return o->button->getToggleState() ? 1.0f : 0.0f;
    // Combo item ids start at 1, so id 1 reads as choice 0.
    if (auto* d = dynamic_cast<DropdownListContainer*> (&control))
        return static_cast<float> (d->comboBox->getSelectedId() - 1);
    if (auto* r = dynamic_cast<RadioContainer*> (&control))
    {
        // Returns the index of the first toggled button, or -1 when none is on.
        for (size_t i = 0; i < r->buttons.size(); ++i)
            if (r->buttons[i]->getToggleState())
                return static_cast<float> (i);
        return -1.0f;
    }
    if (auto* crossovers = dynamic_cast<DoubleSliderContainer*> (&control))
    {
        // Thumb positions are linear in note numbers, so in the logarithm of the frequency.
        const float position = name == "EQHighFrequency" ? crossovers->view->highPosition.load() : crossovers->view->lowPosition.load();
        // Maps position 0 to 50 Hz and position 1 to 18000 Hz geometrically. For example, position
        // 0.5 gives 50 × √360 ≈ 949 Hz.
        return 50.0f * std::pow (18000.0f / 50.0f, position);
    }
    // Any other container kind fails the test instead of yielding a reading.
    ADD_FAILURE() << "no reading for " << name;
    return -1.0f;
}

TEST (ProductControls, BuiltFromTheTableBindToTheProcessorAndFollowEachHostParameterWithinOneTick)
{
    // An editor 390 px tall, as the product opens.
    ScopedUIMetrics metrics (390.0f);
    PreparedProcessor p;
    // Parameters are indexed by the same ids as the table, so id 5 fetches parametersById[5].
    auto& parameters = p.kernel().parameterList->parametersById;
    ContainerBuilder builder;

    std::map<int, std::unique_ptr<UIContainer>> controls;
    for (const auto& [id, description] : productControls())
    {
        std::vector<ParameterBase*> extras;
        // Extra parameters are looked up the same way. In this table only the crossover control
        // lists one.
        for (const int extra : description.extraParameters)
            extras.push_back (parameters[static_cast<size_t> (extra)]);
        auto control = builder.createContainer (parameters[static_cast<size_t> (id)], description.title, description.type,
                                                extras, description.labels, description.colours);
        ASSERT_NE (control, nullptr) << "id " << id;
        // Binding to the processor's state is what later lets each control see the host's changes.
        control->attach (p.state());
        control->setColour (description.colour);
        controls[id] = std::move (control);
    }
    ASSERT_EQ (controls.size(), 28u);

    // A plain grid, seven controls a row.
    Grid grid;
    constexpr int cellWidth = 130, cellHeight = 150, columns = 7;
    grid.setSize (columns * cellWidth, 4 * cellHeight);
    int cell = 0;
    for (auto& [id, control] : controls)
    {
        grid.addAndMakeVisible (*control);
        // Cell n sits at column n % 7 and row n / 7, inset by 3 px. For example, cell 8 lands at
        // (133, 153) and is 124 × 144 px; the 28 cells fill exactly four rows.
        control->setBounds ((cell % columns) * cellWidth + 3, (cell / columns) * cellHeight + 3, cellWidth - 6, cellHeight - 6);
        ++cell;
    }

    // Stands in for the editor's timer: only controls that ask for timer updates are refreshed.
    const auto tick = [&]
    {
        for (auto& [id, control] : controls)
            if (control->updateOnTimer)
                control->update();
    };

    // Every host parameter moved away from where it is; one tick later its control shows it.
    std::map<std::string, UIContainer*> controlOf;
    for (auto& [id, control] : controls)
        if (control->parameter != nullptr)
            controlOf[control->parameter->name] = control.get();
    // The high crossover has no control of its own, so its host parameter maps to the double
    // slider, which shownValue reads from the high thumb.
    controlOf["EQHighFrequency"] = controls.at (0).get();

    int checked = 0;
    for (auto* hostParameter : p.processor.getParameters())
    {
        auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (*hostParameter);
        const std::string name = ranged.paramID.toStdString();
        ASSERT_EQ (controlOf.count (name), 1u) << name;

        // Jumps to 0.8 from the lower half and to 0.2 from the upper half, so each parameter moves
        // by at least 0.3 of its normalised range.
        ranged.setValueNotifyingHost (ranged.getValue() < 0.5f ? 0.8f : 0.2f);
        // Compares against what the parameter now holds, not against the requested 0.8 or 0.2.
        const float value = ranged.convertFrom0to1 (ranged.getValue());
        tick();
        // The tolerance grows with magnitude: 0.01 plus half a percent, so a 949 Hz crossover may
        // be off by about 4.76 Hz.
        EXPECT_NEAR (shownValue (*controlOf[name], name), value, 0.01f + 0.005f * std::abs (value)) << name;
        ++checked;
    }
    EXPECT_EQ (checked, 27);

    // The LFOs running at full amount fill the meters.
    juce::AudioBuffer<float> buffer (hostBufferChannels (p.processor), 512);
    juce::MidiBuffer midi;
    // Seven blocks of 512 samples, 3584 in all, run through the processor before one tick reads
    // the meters.
    for (int block = 0; block < 7; ++block)
    {
        fillTestSignal (buffer, 2, block * 512);
        p.processor.processBlock (buffer, midi);
    }
    tick();
    for (const int meter : { 19, 28 })
        EXPECT_NE (dynamic_cast<PeakMeterContainer&> (*controls.at (meter)).view->shownLevels[0], -1.0f) << meter;

    // The image is saved for inspection, and each control's area must then show ink against the
    // background.
    const auto image = snapshot (grid);
    EXPECT_TRUE (saveImage (image, "ProductControls").existsAsFile());
    for (auto& [id, control] : controls)
    {
        EXPECT_TRUE (hasInk (image, control->getBounds(), UIColours::background, 100)) << "id " << id;
        grid.removeChildComponent (control.get());
    }
}
} // namespace
