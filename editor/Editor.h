#pragma once

#include "editor/design/PluginDesign.h"
#include "editor/header/PluginHeaderDelegate.h"
#include "editor/pages/PageSelector.h"
#include "editor/pages/PageSelectorDelegate.h"
#include "engine/processor/PluginProcessor.h"
#include "toolkit/controls/UIContainerDelegate.h"
#include "toolkit/platform/ClickFocusKeeper.h"
#include "toolkit/platform/OnScreenState.h"
#include "toolkit/platform/QueuedEventsPump.h"

#include <JuceHeader.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class ContainerBuilder;
class ControlEditorOverlay;
class UIContainer;

// The editor base a product's editor derives from: turns a design into a window of controls bound
// to the processor's parameter state, laid out in the design's sections and pages under the
// header, with the page selector and the value-entry overlay. Its timer polls live values, shows
// preset changes and applies the design's rules; it carries out every preset and edit action of
// the header and the browser (EditorPresetActions.cpp). The host cannot resize it; its corner can,
// within the design's limits at a fixed aspect ratio. The processor remembers its size and page.
class Editor : public juce::AudioProcessorEditor,
               public juce::AudioProcessorValueTreeState::Listener,
               public PluginHeaderDelegate,
               public UIContainerDelegate,
               public PageSelectorDelegate,
               public juce::Timer
{
public:
    // The editor keeps the design; the builder is used while the editor builds itself.
    // It does not listen to the parameters yet: call startListening once the whole editor, a
    // product editor included, is built.
    Editor (PluginProcessor& processor, std::unique_ptr<PluginDesign> design, std::unique_ptr<ContainerBuilder> builder);
    ~Editor() override;

    // Notifications from any thread may reach the editor from now on; the rules take the values
    // the state holds now. The last step of the most derived editor's constructor.
    void startListening();
    // No notification reaches the editor after this returns (one that is running is waited for).
    // The first step of the most derived editor's destructor; the base's destructor calls it too.
    void stopListening();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // The editor itself holds the keyboard focus whenever no field or list of it has it: keys then
    // reach nothing that Return or Space would trigger. Where the framework picks a component for
    // the focus inside the editor (a click on something that takes none, a focused field hidden,
    // the window focused again), the focus stays where it is or goes to the editor; Tab moves it
    // nowhere but between the value box's two fields. Given the focus, the editor passes it on to a
    // field that took it and never lost it. When a host takes the focus in answer to a click in the
    // editor, the editor's window takes it back (ClickFocusKeeper.h).
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void focusOfChildComponentChanged (FocusChangeType cause) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    // Tab and Shift+Tab that nothing inside used: the focus stays where it is.
    bool keyPressed (const juce::KeyPress& key) override;

    // Any thread, the audio thread included: stores the value for the rules and nothing else.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Every rule reads its parameters from the state, then all are applied.
    void initialiseRuleValues();
    // Takes the values notified since the last tick, then applies the rules they changed.
    void applyRules();
    void applyEnablementRule (EnablementRule& rule);
    void applyVisibilityRule (VisibilityRule& rule);

    // The first two entries whose parameter the state holds open the value-entry overlay.
    void openControlEditor (std::vector<ControlEditorEntry> entries) override;
    // Shows that page, hides the others and remembers it in the processor.
    void pageSelected (int pageIndex) override;

    // PluginHeaderDelegate: the preset and edit actions (EditorPresetActions.cpp).
    void selectPresetPack (PresetPack* pack) override;
    void loadPresetFromList (int index) override;
    void loadPreviousPreset() override;
    void loadNextPreset() override;
    void overwritePreset (Preset* preset) override;
    void savePresetAs (const juce::String& name, std::vector<juce::String> categories) override;
    void deletePreset (Preset* preset) override;
    void setCategoryFilter (std::vector<juce::String> categories) override;
    void setSearchText (const juce::String& text) override;
    void favouritesChanged() override;
    void randomizeParameters() override;
    void undo() override;
    void redo() override;
    void presetBrowserOpened() override;

    // The header gets the processor's filtered list and shows the selected preset's row in it.
    void refreshPresetList();
    // The file a user preset of this name is saved to; an invalid File for a name that cannot
    // be one. Creates nothing.
    juce::File getUserPresetFile (const juce::String& name) const;

    // The first editor size of a design of designWidth x designHeight: at most 0.8 of the main
    // display's width (mainDisplayWidth; 0 or less: no main display), at the design's aspect.
    static juce::Point<float> getInitialSize (int designWidth, int designHeight, float mainDisplayWidth);

    std::map<int, std::unique_ptr<UIContainer>> containers;  // every control, by parameter id
    PluginProcessor& pluginProcessor;
    std::unique_ptr<PluginDesign> design;
    std::unique_ptr<ControlEditorOverlay> controlEditorOverlay;
    std::unique_ptr<PageSelector> pageSelector;  // shown only with two or more pages
    bool constructed = false;                    // from then on resized stores the size

private:
    // One parameter that rules read. The notification stores the value, then the flag; the
    // timer takes the flag, then the value, and only then touches the rules.
    struct RuleInput
    {
        juce::String parameterID;
        std::atomic<float> value { 0.0f };
        std::atomic<bool> pending { false };
        std::vector<EnablementCondition*> conditions;  // the first of each rule's conditions on it
        std::vector<EnablementRule*> enablementRules;  // the rules of those conditions
        VisibilityRule* visibilityRule = nullptr;      // the first visibility rule on it
    };

    // What a timer tick does while the editor is on screen.
    void tick();
    void buildControls (ContainerBuilder& builder);
    void buildRuleInputs();
    void setInitialSize();
    // After a host restore, and when the editor opens: the restored or current preset in the
    // header, its row selected in the filtered list (none when filtered out); a restored name
    // that no preset has is shown as it is, with nothing current or selected.
    void showRestoredPreset();
    // The header selects row (an index into the filtered list) and shows the current preset.
    void selectInHeader (int row);
    // Next (+1) or previous (-1) in the filtered list, wrapping round.
    void stepThroughPresets (int direction);
    // Flushes parameter values that the state has not yet written into its tree, so they land in
    // the undo transaction they were made in.
    void flushParameterState();

    static int truncatedValue (float value) noexcept;

    std::vector<EnablementRule*> enablementRules;  // deleted by the editor
    std::vector<VisibilityRule*> visibilityRules;  // deleted by the editor
    std::vector<std::unique_ptr<RuleInput>> ruleInputs;
    // The name the header showed after the editor's last change to it: a failed save shows it again.
    juce::String shownPresetName;
    bool listening = false;
    // Whether the editor is on screen, known without asking the X server at every tick.
    OnScreenState onScreen { *this };
    // Input that Xlib queued while somebody waited for the X server is handled while the editor is open.
    QueuedEventsPump::User queuedEventsPumpUser;
    // The focus a click in the editor gave stays when the host takes it in answer to that click.
    ClickFocusKeeper clickFocusKeeper { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
