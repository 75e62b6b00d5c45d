#include "editor/Editor.h"

#include "editor/header/PluginHeader.h"
#include "engine/presets/UserPresetFiles.h"
#include "toolkit/controls/ParameterWrites.h"

// The header's and the browser's preset and edit actions. They run on the message thread; the
// preset lists, filters, favourites and preset pointers are changed and read under the
// processor's preset lock, because host threads read them too, and so are the undo history and
// the tree that undo and redo write, because a host thread's restore replaces them.

void Editor::selectPresetPack (PresetPack* pack)
{
    {
        const juce::ScopedLock lock (pluginProcessor.presetListLock);
        pluginProcessor.selectedPack = pack;
    }
    refreshPresetList();
}

void Editor::loadPresetFromList (int index)
{
    const juce::ScopedLock lock (pluginProcessor.presetListLock);
    if (pluginProcessor.loadPreset (index, true) && pluginProcessor.selectedPreset != nullptr)
        selectInHeader (index);
}

void Editor::loadPreviousPreset()
{
    stepThroughPresets (-1);
}

void Editor::loadNextPreset()
{
    stepThroughPresets (1);
}

void Editor::stepThroughPresets (int direction)
{
    const juce::ScopedLock lock (pluginProcessor.presetListLock);
    // Also puts the selected preset's position in this list (or -1) into selectedPresetIndex.
    const auto size = static_cast<int> (pluginProcessor.getFilteredPresets().size());
    int index = pluginProcessor.selectedPresetIndex + direction;
    if (direction > 0 && (index < 0 || index >= size))
        index = 0;
    if (direction < 0 && (index < 0 || index >= size))
        index = size - 1;

    pluginProcessor.selectedPresetIndex = index;
    if (pluginProcessor.loadPreset (index, true) && pluginProcessor.selectedPreset != nullptr)
        selectInHeader (index);
}

void Editor::overwritePreset (Preset* preset)
{
    if (preset == nullptr)
        return;

    // The engine keeps a user preset's own file and writes any other under its name.
    PluginHeaderDelegate& delegate = *this;
    delegate.savePresetAs (preset->name, preset->categories);
}

void Editor::savePresetAs (const juce::String& name, std::vector<juce::String> categories)
{
    // The engine checks the name, writes the file, rescans and loads the saved preset, found by
    // its file: "default" or a factory preset's name loads the user preset just written.
    const auto result = pluginProcessor.saveUserPreset (name, std::move (categories));
    if (result.failed())
    {
        design->header->setPresetName (shownPresetName);
        refreshPresetList();
        design->header->presetBrowser->saveAsDialog->showProblem (result.getErrorMessage());
        return;
    }

    refreshPresetList();
}

void Editor::deletePreset (Preset* preset)
{
    // The engine deletes only a listed user preset's own file; it then rescans and clears the
    // current and the selected preset.
    const auto result = pluginProcessor.deleteUserPreset (preset);
    auto& browser = *design->header->presetBrowser;
    if (result.failed())
    {
        // The browser cleared the list's selection before it asked: the preset is still there.
        refreshPresetList();
        browser.confirmDialog->showProblem (result.getErrorMessage());
        return;
    }

    {
        const juce::ScopedLock lock (pluginProcessor.presetListLock);
        design->header->setPresetList (pluginProcessor.getFilteredPresets());
    }
    browser.updateLists();
    browser.showPresetDeleted();
}

void Editor::setCategoryFilter (std::vector<juce::String> categories)
{
    {
        const juce::ScopedLock lock (pluginProcessor.presetListLock);
        pluginProcessor.categoryFilter = std::move (categories);
    }
    refreshPresetList();
}

void Editor::setSearchText (const juce::String& text)
{
    {
        const juce::ScopedLock lock (pluginProcessor.presetListLock);
        pluginProcessor.searchText = text;
    }
    refreshPresetList();
}

void Editor::favouritesChanged()
{
    refreshPresetList();
    // Without the preset-list lock: the save may wait a moment for the settings file's lock, and
    // a change it cannot write now stays pending in the processor.
    pluginProcessor.saveFavourites();
}

void Editor::flushParameterState()
{
    pluginProcessor.parameterState.copyState();
}

void Editor::randomizeParameters()
{
    // The whole step at once beside a host thread's restore, which replaces the tree and clears
    // the undo history.
    const juce::ScopedLock lock (pluginProcessor.presetListLock);
    // Edits made before belong to the transaction before.
    flushParameterState();
    auto& state = pluginProcessor.parameterState;
    beginNewUndoTransaction (&state);

    // Each change a complete gesture, as a click on a control makes it, so hosts record it.
    for (const auto& [parameter, value] : pluginProcessor.kernel->randomize())
        if (parameter != nullptr)
            assignParameterValueAsGesture (state.getParameter (juce::String (parameter->name)), value);

    // Into the open transaction now, before anything can begin another.
    flushParameterState();
}

void Editor::undo()
{
    const juce::ScopedLock lock (pluginProcessor.presetListLock);
    flushParameterState();
    if (pluginProcessor.undoManager.canUndo())
        pluginProcessor.undoManager.undo();
}

void Editor::redo()
{
    const juce::ScopedLock lock (pluginProcessor.presetListLock);
    flushParameterState();
    if (pluginProcessor.undoManager.canRedo())
        pluginProcessor.undoManager.redo();
}

void Editor::presetBrowserOpened()
{
    // Takes the preset-list lock itself, and not while it waits for the settings file's lock.
    pluginProcessor.loadFavourites();
    refreshPresetList();
}

void Editor::refreshPresetList()
{
    const juce::ScopedLock lock (pluginProcessor.presetListLock);
    design->header->setPresetList (pluginProcessor.getFilteredPresets());
    if (pluginProcessor.selectedPreset != nullptr)
        selectInHeader (pluginProcessor.selectedPresetIndex);
    shownPresetName = design->header->presetName;
}

juce::File Editor::getUserPresetFile (const juce::String& name) const
{
    return UserPresetFiles::fileForPresetName (PluginProcessor::getUserPresetFolder(), name,
                                               juce::String (pluginProcessor.presetFileExtension));
}

void Editor::selectInHeader (int row)
{
    design->header->selectPreset (row);
    shownPresetName = design->header->presetName;
}

void Editor::showRestoredPreset()
{
    auto& header = *design->header;
    const juce::ScopedLock lock (pluginProcessor.presetListLock);

    if (! pluginProcessor.restoredPresetFound)
    {
        // The preset loaded before is no longer what the editor shows: SAVE must not overwrite
        // it nor DELETE delete it.
        pluginProcessor.currentPreset = nullptr;
        pluginProcessor.selectedPreset = nullptr;
        header.setPresetList (pluginProcessor.getFilteredPresets());
        header.selectPreset (-1);
        header.setPresetName (pluginProcessor.restoredPresetName);
        shownPresetName = header.presetName;
        return;
    }

    // Its row in the list as filtered now, or none when it is filtered out.
    if (pluginProcessor.currentPreset != nullptr)
        refreshPresetList();
}
