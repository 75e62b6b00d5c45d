#pragma once

#include <JuceHeader.h>

#include "editor/valueentry/ControlEditorParameter.h"
#include "editor/valueentry/ControlEditorParameterDelegate.h"
#include "editor/valueentry/ControlEditorTarget.h"
#include "toolkit/panels/Overlay.h"

#include <algorithm>
#include <memory>
#include <vector>

// The panel for typing exact values, over the editor's page area: one value panel per target
// (at most two, side by side) on an opaque dark-blue panel. Return in a field writes every field
// the user edited; Tab and Shift+Tab move between the fields. It hides itself when a value has
// been written, and, like every overlay, on a press outside its panel.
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

    // Writes the value of every field the user has edited, then hides the overlay. When an edited
    // field holds no number, nothing is written: each such field is marked, the first takes the
    // keyboard focus, and the overlay stays open.
    void applyEnteredValues();

    void paint (juce::Graphics&) override;
    void resized() override;
    // Tab and Shift+Tab from a field: the focus goes to the other field, its text selected as on
    // opening; with one field it stays. What the fields hold stays as typed.
    bool keyPressed (const juce::KeyPress& key) override;

    // ControlEditorParameterDelegate
    void returnKeyPressed() override;
    void editingFinished() override;

    std::vector<std::unique_ptr<ControlEditorParameter>> panels;
    std::vector<ControlEditorTarget> targets;

private:
    // The panels that show a target.
    size_t numShownPanels() const noexcept { return std::min (targets.size(), panels.size()); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlEditorOverlay)
};
