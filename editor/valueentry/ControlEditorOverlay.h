#pragma once

#include <JuceHeader.h>

#include "editor/valueentry/ControlEditorParameter.h"
#include "editor/valueentry/ControlEditorParameterDelegate.h"
#include "editor/valueentry/ControlEditorTarget.h"
#include "toolkit/panels/Overlay.h"

#include <memory>
#include <vector>

// The panel for typing exact values, over the editor's page area: one value panel per target
// (at most two, side by side) on an opaque dark-blue panel. It hides itself when a panel has
// written its value, and, like every overlay, on a press outside its panel.
class ControlEditorOverlay final : public Overlay,
                                   public ControlEditorParameterDelegate
{
public:
    static constexpr int numPanels = 2;

    ControlEditorOverlay();
    ~ControlEditorOverlay() override;

    // Fills the panels from the targets (targets beyond numPanels are left out), hides the unused
    // panel, lays out, and shows the overlay in front with the keyboard focus in the first panel's
    // field. Nothing happens without a target.
    void open (std::vector<ControlEditorTarget> newTargets);

    // The editor's timer: while shown, each field the user has not edited shows its parameter's
    // value as changed since (a preset, the dice, undo, host automation).
    void showChangedValues();

    void paint (juce::Graphics&) override;
    void resized() override;

    // ControlEditorParameterDelegate
    void editingFinished() override;

    std::vector<std::unique_ptr<ControlEditorParameter>> panels;
    std::vector<ControlEditorTarget> targets;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlEditorOverlay)
};
