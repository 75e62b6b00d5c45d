#include "editor/valueentry/ControlEditorOverlay.h"

#include "toolkit/controls/ParameterWrites.h"
#include "toolkit/style/UIColours.h"

#include <algorithm>
#include <utility>

ControlEditorOverlay::ControlEditorOverlay() : Overlay (0.95f)
{
    for (int i = 0; i < numPanels; ++i)
    {
        panels.push_back (std::make_unique<ControlEditorParameter>());
        addChildComponent (*panels.back());
        panels.back()->delegate = this;
    }
}

ControlEditorOverlay::~ControlEditorOverlay()
{
    panels.clear();
    targets.clear();
}

void ControlEditorOverlay::open (std::vector<ControlEditorTarget> newTargets)
{
    if (newTargets.empty())
        return;

    // No control makes more than two entries; more would have no panel to show them.
    if (newTargets.size() > panels.size())
        newTargets.erase (newTargets.begin() + static_cast<std::ptrdiff_t> (panels.size()), newTargets.end());

    targets = std::move (newTargets);

    for (size_t j = targets.size(); j-- > 0;)
    {
        panels[j]->setTarget (targets[j]);
        panels[j]->setVisible (true);
    }
    for (size_t j = targets.size(); j < panels.size(); ++j)
        panels[j]->setVisible (false);

    resized();
    setVisible (true);
    toFront (false);
    // Only now that it is showing can the field take the focus.
    panels.front()->focusValueField();
}

void ControlEditorOverlay::showChangedValues()
{
    if (! isVisible())
        return;

    for (size_t j = 0; j < numShownPanels(); ++j)
        panels[j]->showChangedValue();
}

void ControlEditorOverlay::applyEnteredValues()
{
    // Every edited field is read before anything is written: one that holds no number keeps the
    // other's value from being written alone.
    std::vector<std::pair<ControlEditorParameter*, float>> writes;
    ControlEditorParameter* firstMarked = nullptr;
    for (size_t j = 0; j < numShownPanels(); ++j)
    {
        auto& panel = *panels[j];
        if (! panel.isEdited())
            continue;

        if (const auto value = panel.readEnteredValue())
        {
            writes.emplace_back (&panel, *value);
        }
        else
        {
            panel.markAsNoNumber (true);
            if (firstMarked == nullptr)
                firstMarked = &panel;
        }
    }

    if (firstMarked != nullptr)
    {
        firstMarked->focusValueField();
        return;
    }

    for (const auto& [panel, value] : writes)
        assignParameterValue (panel->rangedParameter, value);
    editingFinished();
}

bool ControlEditorOverlay::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::tabKey))
        return false;

    const auto n = numShownPanels();
    for (size_t j = 0; j < n; ++j)
    {
        if (! panels[j]->valueEditor->hasKeyboardFocus (false))
            continue;

        const auto next = key.getModifiers().isShiftDown() ? (j + n - 1) % n : (j + 1) % n;
        if (next != j)
        {
            panels[next]->focusValueField();
            // Also where the field keeps the selection it had when its window lost the focus.
            panels[next]->valueEditor->selectAll();
        }
        break;
    }
    return true;
}

void ControlEditorOverlay::paint (juce::Graphics& g)
{
    // Opaque: the accent at a third of its brightness.
    g.setColour (UIColours::blue.darker (2.0f));
    g.fillRoundedRectangle (panel.toFloat(), 0.015f * static_cast<float> (panel.getHeight()));
}

void ControlEditorOverlay::resized()
{
    const int n = static_cast<int> (targets.size());
    if (n == 0)
        return;

    const auto W = static_cast<float> (getWidth());
    const auto H = static_cast<float> (getHeight());

    // 35 % of the height off the top and the bottom, 40 % / n of the width off each side.
    const int dx = static_cast<int> ((-0.4f / static_cast<float> (n)) * W);
    const int dy = static_cast<int> (H * -0.35f);
    panel = { -dx, -dy, std::max (getWidth() + 2 * dx, 0), std::max (getHeight() + 2 * dy, 0) };

    for (int i = n - 1; i >= 0; --i)
        panels[static_cast<size_t> (i)]->setBounds (panel.getX() + panel.getWidth() * i / n, panel.getY(),
                                                    panel.getWidth() / n, panel.getHeight());
}

void ControlEditorOverlay::returnKeyPressed()
{
    applyEnteredValues();
}

void ControlEditorOverlay::editingFinished()
{
    setVisible (false);
}
