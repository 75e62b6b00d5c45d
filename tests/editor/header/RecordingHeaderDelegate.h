/*
 * Implements every PluginHeaderDelegate callback by appending one text line to the public log, so
 * header tests can compare the exact sequence of calls as strings. Preset and pack pointers are
 * logged by their entry name, or "null" when absent. Category lists are logged as names joined
 * with commas inside brackets. Only selectPresetPack does more than log: afterwards it calls the
 * optional onSelectPresetPack hook, so a test can act out what the editor does when a pack is
 * chosen.
 */
#pragma once

#include <JuceHeader.h>

#include "editor/header/PluginHeaderDelegate.h"

#include <functional>
#include <string>
#include <vector>

namespace headertest
{
// Logs every call of the header as one line, e.g. "loadPresetFromList 4".
class RecordingHeaderDelegate final : public PluginHeaderDelegate
{
public:
    void selectPresetPack (PresetPack* pack) override
    {
        // Logging comes before the hook, so any calls the hook triggers appear after this line in
        // the log.
        record ("selectPresetPack " + nameOf (pack));
        // An empty std::function is skipped; calling an empty one would throw
        // std::bad_function_call.
        if (onSelectPresetPack)
            onSelectPresetPack (pack);
    }
    void loadPresetFromList (int index) override { record ("loadPresetFromList " + std::to_string (index)); }
    void loadPreviousPreset() override { record ("loadPreviousPreset"); }
    void loadNextPreset() override { record ("loadNextPreset"); }
    void overwritePreset (Preset* preset) override { record ("overwritePreset " + nameOf (preset)); }
    void savePresetAs (const juce::String& name, std::vector<juce::String> categories) override
    {
        // For example, savePresetAs with name "Pad" and categories {"Warm","Dark"} logs
        // "savePresetAs Pad [Warm,Dark]". An empty list logs "[]".
        record ("savePresetAs " + name.toStdString() + " [" + joined (categories) + "]");
    }
    void deletePreset (Preset* preset) override { record ("deletePreset " + nameOf (preset)); }
    void setCategoryFilter (std::vector<juce::String> categories) override
    {
        record ("setCategoryFilter [" + joined (categories) + "]");
    }
    void setSearchText (const juce::String& text) override { record ("setSearchText " + text.toStdString()); }
    void favouritesChanged() override { record ("favouritesChanged"); }
    void randomizeParameters() override { record ("randomizeParameters"); }
    void undo() override { record ("undo"); }
    void redo() override { record ("redo"); }
    void presetBrowserOpened() override { record ("presetBrowserOpened"); }

    // Lines are kept in call order, and nothing in this class ever clears them.
    std::vector<std::string> log;
    // Runs after selectPresetPack is logged: what the editor does there (filter, refill the header).
    std::function<void (PresetPack*)> onSelectPresetPack;

private:
    // Pack and preset pointers both reach this function through the const PresetEntry* parameter,
    // so one helper names either kind.
    static std::string nameOf (const PresetEntry* entry)
    {
        return entry != nullptr ? entry->name.toStdString() : "null";
    }

    static std::string joined (const std::vector<juce::String>& names)
    {
        // Joined with a bare comma and no spaces. An empty vector gives an empty string, so the
        // brackets around it stay empty.
        return juce::StringArray (names.data(), static_cast<int> (names.size())).joinIntoString (",").toStdString();
    }

    void record (const std::string& line) { log.push_back (line); }
};
} // namespace headertest
