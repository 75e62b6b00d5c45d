#include "editor/Editor.h"

#include "editor/header/PluginHeader.h"
#include "editor/pages/Page.h"
#include "editor/pages/Section.h"
#include "editor/valueentry/ControlEditorOverlay.h"
#include "engine/parameters/ModulationDestination.h"
#include "engine/presets/UserPresetFiles.h"
#include "builder/ContainerBuilder.h"
#include "toolkit/controls/DropdownListContainer.h"
#include "toolkit/controls/KeepsKeyboardFocus.h"
#include "toolkit/controls/UIContainer.h"
#include "toolkit/platform/WindowSystem.h"
#include "toolkit/style/EmbeddedFonts.h"
#include "toolkit/style/UIColours.h"
#include "toolkit/style/UIMetrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Where the framework picks a component for the keyboard focus inside the editor (a click on
// something that takes none, a focused field hidden), the focus stays where it is, or goes to the
// editor; it never moves on by itself. The framework's own choice is the first control that
// wants the focus.
class EditorFocusTraverser final : public juce::ComponentTraverser
{
public:
    explicit EditorFocusTraverser (juce::Component& editorToFocus) : editor (editorToFocus) {}

    // The framework asks for this after `parent` could not take the focus, then hands the focus to
    // what it gets, asking again when that cannot take it either: only a component that can take
    // it now is named. (A window focused again hands the focus back to a field whose panel was
    // disabled meanwhile; named again, that field would be asked forever.)
    juce::Component* getDefaultComponent (juce::Component* parent) override
    {
        const auto canTake = [parent] (juce::Component* c)
        { return c != nullptr && c != parent && c->isShowing() && c->isEnabled() && c->getWantsKeyboardFocus(); };

        auto* current = juce::Component::getCurrentlyFocusedComponent();
        if (canTake (current) && (current == &editor || editor.isParentOf (current)))
            return current;
        return canTake (&editor) ? &editor : nullptr;
    }
    juce::Component* getNextComponent (juce::Component*) override { return nullptr; }
    juce::Component* getPreviousComponent (juce::Component*) override { return nullptr; }
    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override
    {
        return juce::KeyboardFocusTraverser().getAllComponents (parent);
    }

private:
    juce::Component& editor;
};
} // namespace

Editor::Editor (PluginProcessor& processor, std::unique_ptr<PluginDesign> designToUse, std::unique_ptr<ContainerBuilder> builder)
    : juce::AudioProcessorEditor (processor), pluginProcessor (processor), design (std::move (designToUse))
{
    // Labels and menus without a font of their own draw with the default look-and-feel's.
    useEmbeddedFontByDefault();
    setWantsKeyboardFocus (true);

    controlEditorOverlay = std::make_unique<ControlEditorOverlay>();
    pageSelector = std::make_unique<PageSelector> (this);

    design->initialise();
    // Before the first listener is registered: notifications read this table from then on.
    buildRuleInputs();
    auto& header = *design->header;
    {
        const juce::ScopedLock lock (pluginProcessor.presetListLock);
        if (header.presetBrowser->categoriesSelector != nullptr)
            header.presetBrowser->categoriesSelector->setSelectedCategories (pluginProcessor.categoryFilter);
    }
    // The dialog refuses what the engine would refuse to save, before the user confirms.
    const juce::String extension (pluginProcessor.presetFileExtension);
    header.presetBrowser->saveAsDialog->checkName = [extension] (const juce::String& name)
    { return UserPresetFiles::checkPresetName (name, extension); };

    buildControls (*builder);

    header.processor = &pluginProcessor;
    header.delegate = this;
    header.presetBrowser->setPresetLock (&pluginProcessor.presetListLock);
    builder.reset();

    if (const int rate = design->getRefreshRate(); rate >= 1)
        startTimer (1000 / rate);

    pluginProcessor.updateCurrentPresetIndex();
    if (pluginProcessor.stateRestored.exchange (false))
        showRestoredPreset();
    else
        refreshPresetList();

    addAndMakeVisible (header);
    std::vector<std::string> pageNames;
    for (auto* page : design->pages)
    {
        addAndMakeVisible (page);
        pageNames.push_back (page->name);
    }
    if (design->pages.size() > 1)
    {
        pageSelector->setPages (pageNames, pluginProcessor.editorPageIndex);
        addAndMakeVisible (*pageSelector);
    }
    pageSelected (pluginProcessor.editorPageIndex);

    // Later children lie above earlier ones, and all above the pages.
    addChildComponent (*controlEditorOverlay);
    addChildComponent (*header.presetBrowser);
    addChildComponent (*header.aboutOverlay);

    header.presetBrowser->setPresetPacks (pluginProcessor.packs);
    {
        const juce::ScopedLock lock (pluginProcessor.presetListLock);
        header.setPresetList (pluginProcessor.getFilteredPresets());
    }

    initialiseRuleValues();

    setInitialSize();

    refreshPresetList();
    constructed = true;
}

Editor::~Editor()
{
    stopTimer();
    stopListening();

    containers.clear();
    for (auto* rule : enablementRules)
        delete rule;
    for (auto* rule : visibilityRules)
        delete rule;

    design.reset();
    pageSelector.reset();
    controlEditorOverlay.reset();
}

void Editor::startListening()
{
    if (listening)
        return;

    auto& state = pluginProcessor.parameterState;
    for (auto* parameter : pluginProcessor.kernel->parameterList->parameters)
        if (const juce::String parameterID (parameter->name); state.getParameter (parameterID) != nullptr)
            state.addParameterListener (parameterID, this);
    listening = true;

    // A change made while the editor was being built reached no listener.
    initialiseRuleValues();
}

void Editor::stopListening()
{
    if (! listening)
        return;

    for (auto* parameter : pluginProcessor.kernel->parameterList->parameters)
        pluginProcessor.parameterState.removeParameterListener (juce::String (parameter->name), this);
    listening = false;
}

void Editor::buildControls (ContainerBuilder& builder)
{
    auto& state = pluginProcessor.parameterState;
    const auto& byId = pluginProcessor.kernel->parameterList->parametersById;
    std::vector<DropdownListContainer*> choiceDropdowns;

    for (size_t i = 0; i < byId.size(); ++i)
    {
        auto* parameter = byId[i];
        if (parameter == nullptr)
            continue;

        const int id = static_cast<int> (i);

        auto& description = design->controlDescriptions[id];
        if (description.type < 0)
            continue;

        // An extra index beyond the list is the design's mistake: that control is left out
        // rather than the host's editor window failing to open.
        std::vector<ParameterBase*> extras;
        for (auto index : description.extraParameters)
            extras.push_back (juce::isPositiveAndBelow (index, byId.size()) ? byId[static_cast<size_t> (index)] : nullptr);
        if (std::find (extras.begin(), extras.end(), nullptr) != extras.end())
        {
            jassertfalse;
            continue;
        }

        // A drop-down without labels lists its parameter's choices.
        auto labels = description.labels;
        auto* withChoices = dynamic_cast<Parameter*> (parameter);
        const bool listsChoices = description.type == ContainerType::dropdownList && labels.empty()
                                  && withChoices != nullptr && withChoices->choices != nullptr;
        if (listsChoices)
            for (const auto& choice : *withChoices->choices)
                labels.push_back (choice.name);

        auto control = builder.createContainer (parameter, description.title, description.type, extras, labels,
                                                description.colours);
        if (control == nullptr)
            continue;

        control->delegate = this;
        control->attach (state);
        control->separators = description.separators;
        auto* placed = control.get();
        containers[id] = std::move (control);

        if (listsChoices)
            if (auto* dropdown = dynamic_cast<DropdownListContainer*> (placed))
                choiceDropdowns.push_back (dropdown);

        for (auto* page : design->pages)
        {
            for (const auto& entry : page->entries)
            {
                auto* section = entry.section;
                if (section == nullptr || ! section->containsParameter (id))
                    continue;

                section->addAndMakeVisible (placed);
                section->containers[id] = placed;
                description.colour = section->colour;
                for (auto index : description.extraParameters)
                    design->controlDescriptions[index].colour = section->colour;
                break;
            }
        }
    }

    for (auto* page : design->pages)
        for (const auto& entry : page->entries)
            if (entry.section != nullptr)
                entry.section->initialiseContainers();

    // Each choice in the colour of the control of the parameter it names.
    for (auto* dropdown : choiceDropdowns)
    {
        if (dropdown->singleColour)
            continue;

        std::vector<juce::Colour> colours;
        for (const auto& choice : *dropdown->boundParameter->choices)
        {
            auto colour = UIColours::offWhite;
            for (size_t i = 0; i < byId.size(); ++i)
            {
                if (byId[i] != nullptr && byId[i]->name == choice.name)
                {
                    colour = design->controlDescriptions[static_cast<int> (i)].colour;
                    break;
                }
            }
            colours.push_back (colour);
        }
        dropdown->setItemColours (colours);
    }
}

juce::Point<float> Editor::getInitialSize (int designWidth, int designHeight, float mainDisplayWidth)
{
    auto w0 = static_cast<float> (designWidth);
    if (mainDisplayWidth > 0.0f)
        w0 = std::min (w0, 0.8f * mainDisplayWidth);
    return { w0, w0 * static_cast<float> (designHeight) / static_cast<float> (designWidth) };
}

void Editor::setInitialSize()
{
    const auto* main = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto size = getInitialSize (design->width, design->height,
                                      main != nullptr ? static_cast<float> (main->userArea.getWidth()) : 0.0f);
    const float w = static_cast<float> (design->width), h = static_cast<float> (design->height);

    setResizeLimits (static_cast<int> (design->minScale * w), static_cast<int> (design->minScale * h),
                     static_cast<int> (design->maxScale * w), static_cast<int> (design->maxScale * h));
    getConstrainer()->setFixedAspectRatio (static_cast<double> (size.x / size.y));
    // After the limits, which the framework takes as a wish for host resizing.
    setResizable (false, true);

    if (pluginProcessor.hasEditorSize)
    {
        setSize (static_cast<int> (pluginProcessor.editorWidth), static_cast<int> (pluginProcessor.editorHeight));
        return;
    }

    UIMetrics::compute (size.y, static_cast<int> (design->pages.size()), pluginProcessor.hasFooter());
    setSize (static_cast<int> (size.x), static_cast<int> (size.y));
    pluginProcessor.editorWidth = size.x;
    pluginProcessor.editorHeight = size.y;
    pluginProcessor.hasEditorSize = true;
}

void Editor::focusGained (FocusChangeType)
{
    keyboardFocus::holderGained (*this);
}

void Editor::focusLost (FocusChangeType)
{
    if (! hasKeyboardFocus (true))
        clickFocusKeeper.focusLeft();
}

void Editor::focusOfChildComponentChanged (FocusChangeType)
{
    if (! hasKeyboardFocus (true))
        clickFocusKeeper.focusLeft();
}

std::unique_ptr<juce::ComponentTraverser> Editor::createKeyboardFocusTraverser()
{
    return std::make_unique<EditorFocusTraverser> (*this);
}

bool Editor::keyPressed (const juce::KeyPress& key)
{
    // Left unused, Tab would have the framework move the focus on from the field or list that has
    // it, out of the editor to the first control of the window that wants it (the host's, or the
    // standalone window's "Options"), and the keys typed after it would be lost.
    return key.isKeyCode (juce::KeyPress::tabKey);
}

void Editor::paint (juce::Graphics& g)
{
    // The metrics are shared by every editor in the process: this one draws at its own height.
    UIMetrics::currentHeight = static_cast<float> (getHeight());
    g.fillAll (UIColours::background);
}

void Editor::resized()
{
    if (design == nullptr || design->header == nullptr)
        return;

    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    UIMetrics::currentHeight = height;
    const float scale = height / UIMetrics::initialHeight;
    const float headerBand = scale * UIMetrics::headerHeight;
    const float selectorBand = scale * UIMetrics::pageSelectorHeight;
    const float footerBand = scale * UIMetrics::footerHeight;

    design->header->setBounds (0, 0, static_cast<int> (width), static_cast<int> (headerBand));
    for (auto* page : design->pages)
        page->setBounds (0, static_cast<int> (selectorBand + headerBand), static_cast<int> (width),
                         static_cast<int> (height - headerBand - selectorBand - footerBand));
    if (design->pages.size() > 1)
        pageSelector->setBounds (0, static_cast<int> (headerBand), static_cast<int> (width), static_cast<int> (selectorBand));

    // Below the header, which stays usable while a panel is open.
    const auto panelArea = juce::Rectangle<float> (0.0f, headerBand, width, height - headerBand - footerBand).toNearestInt();
    controlEditorOverlay->setBounds (panelArea);
    design->header->presetBrowser->setBounds (panelArea);
    design->header->aboutOverlay->setBounds (panelArea);

    if (constructed)
    {
        pluginProcessor.editorWidth = width;
        pluginProcessor.editorHeight = height;
    }
}

void Editor::timerCallback()
{
    // Nothing is polled or repainted off screen; the flags and values wait, and the first tick
    // once shown catches up.
    if (onScreen.isOnScreen())
        tick();

    // Input that Xlib read while this tick waited for the X server is handled now, not when the
    // next event arrives. Nothing may follow: an event handled here may close the editor.
    if (onScreen.askedWindowSystem())
        windowSystem::handleQueuedEvents();
}

void Editor::tick()
{
    auto& header = *design->header;

    if (pluginProcessor.stateRestored.exchange (false))
        showRestoredPreset();

    if (pluginProcessor.presetListChanged.exchange (false))
        refreshPresetList();

    // Also without a current preset (a restored name no preset has): the mark follows edits.
    if (pluginProcessor.presetStateChanged.exchange (false))
        header.updatePresetNameButton();

    bool canUndo = false, canRedo = false;
    {
        // A host thread's restore may be clearing the history.
        const juce::ScopedLock lock (pluginProcessor.presetListLock);
        canUndo = pluginProcessor.undoManager.canUndo();
        canRedo = pluginProcessor.undoManager.canRedo();
    }
    header.undoButton->setEnabled (canUndo);
    header.redoButton->setEnabled (canRedo);

    for (auto& [id, control] : containers)
        if (control->updateOnTimer)
            control->update();

    controlEditorOverlay->showChangedValues();

    applyRules();
}

//==============================================================================
void Editor::buildRuleInputs()
{
    enablementRules = design->getEnablementRules();
    visibilityRules = design->getVisibilityRules();

    const auto inputFor = [this] (const char* parameterID) -> RuleInput&
    {
        for (auto& input : ruleInputs)
            if (input->parameterID == parameterID)
                return *input;
        ruleInputs.push_back (std::make_unique<RuleInput>());
        ruleInputs.back()->parameterID = parameterID;
        return *ruleInputs.back();
    };

    for (auto* rule : enablementRules)
    {
        for (auto& condition : rule->conditions)
        {
            if (condition.parameterID == nullptr)
                continue;

            // A rule takes a notified value into its first condition on that parameter only.
            auto& input = inputFor (condition.parameterID);
            if (std::find (input.enablementRules.begin(), input.enablementRules.end(), rule) != input.enablementRules.end())
                continue;
            input.conditions.push_back (&condition);
            input.enablementRules.push_back (rule);
        }
    }

    for (auto* rule : visibilityRules)
    {
        if (rule->parameterID == nullptr)
            continue;
        auto& input = inputFor (rule->parameterID);
        if (input.visibilityRule == nullptr)
            input.visibilityRule = rule;
    }
}

void Editor::parameterChanged (const juce::String& parameterID, float newValue)
{
    for (auto& input : ruleInputs)
    {
        if (input->parameterID == parameterID)
        {
            input->value.store (newValue, std::memory_order_relaxed);
            input->pending.store (true, std::memory_order_release);
            return;
        }
    }
}

int Editor::truncatedValue (float value) noexcept
{
    // Towards zero; a value no int can hold is limited, and NaN reads as 0.
    if (std::isnan (value))
        return 0;
    const double limited = juce::jlimit (static_cast<double> (std::numeric_limits<int>::min()),
                                         static_cast<double> (std::numeric_limits<int>::max()), static_cast<double> (value));
    return static_cast<int> (limited);
}

void Editor::initialiseRuleValues()
{
    // The state holds values at least as new as any notified before now.
    for (auto& input : ruleInputs)
        input->pending.store (false, std::memory_order_relaxed);

    const auto valueOf = [this] (const char* parameterID)
    {
        auto* value = parameterID != nullptr ? pluginProcessor.parameterState.getRawParameterValue (parameterID) : nullptr;
        return value != nullptr ? truncatedValue (value->load()) : 0;
    };

    for (auto* rule : enablementRules)
    {
        for (auto& condition : rule->conditions)
            condition.currentValue = valueOf (condition.parameterID);
        rule->dirty = true;
    }

    for (auto* rule : visibilityRules)
    {
        rule->currentValue = valueOf (rule->parameterID);
        rule->dirty = true;
    }

    applyRules();
}

void Editor::applyRules()
{
    for (auto& input : ruleInputs)
    {
        if (! input->pending.exchange (false, std::memory_order_acquire))
            continue;

        const int value = truncatedValue (input->value.load (std::memory_order_relaxed));
        for (auto* condition : input->conditions)
            condition->currentValue = value;
        for (auto* rule : input->enablementRules)
            rule->dirty = true;
        if (auto* rule = input->visibilityRule)
        {
            rule->currentValue = value;
            rule->dirty = true;
        }
    }

    for (auto* rule : enablementRules)
        applyEnablementRule (*rule);
    for (auto* rule : visibilityRules)
        applyVisibilityRule (*rule);
}

void Editor::applyEnablementRule (EnablementRule& rule)
{
    if (! rule.dirty)
        return;

    const bool inactive = ! rule.allConditionsHold();
    for (auto id : rule.targetParameterIndices)
    {
        const auto found = containers.find (id);
        if (found != containers.end())
            found->second->setInactive (inactive);
    }
    rule.dirty = false;
}

void Editor::applyVisibilityRule (VisibilityRule& rule)
{
    if (! rule.dirty)
        return;

    const auto setVisible = [this] (int id, bool visible)
    {
        const auto found = containers.find (id);
        if (found != containers.end())
            found->second->setVisible (visible);
    };

    for (const auto& group : rule.groups)
        for (auto id : group)
            setVisible (id, false);

    if (rule.currentValue >= 0 && static_cast<size_t> (rule.currentValue) < rule.groups.size())
        for (auto id : rule.groups[static_cast<size_t> (rule.currentValue)])
            setVisible (id, true);

    rule.dirty = false;
}

//==============================================================================
void Editor::openControlEditor (std::vector<ControlEditorEntry> entries)
{
    std::vector<ControlEditorTarget> targets;
    for (const auto& entry : entries)
    {
        if (entry.parameter == nullptr)
            continue;

        auto* parameter = pluginProcessor.parameterState.getParameter (juce::String (entry.parameter->name));
        if (parameter == nullptr)
            continue;

        targets.push_back ({ parameter, entry });
        // The overlay has two value panels.
        if (targets.size() == 2)
            break;
    }

    if (! targets.empty())
        controlEditorOverlay->open (std::move (targets));
}

void Editor::pageSelected (int pageIndex)
{
    for (size_t i = 0; i < design->pages.size(); ++i)
        design->pages[i]->setVisible (static_cast<int> (i) == pageIndex);
    pluginProcessor.editorPageIndex = pageIndex;
}
