#pragma once

#include <JuceHeader.h>

#include <map>
#include <vector>

// Common head of presets and packs, so one browser list can hold both.
struct PresetEntry
{
    enum Kind
    {
        preset = 0,
        pack = 1
    };

    juce::String name; // presets: upper case
    int kind = preset;
};

enum class PresetPackType
{
    all = 0,
    user = 1,
    favourites = 2,
    makerPack = 3,
    pack = 4
};

struct PresetPack : PresetEntry
{
    PresetPack (juce::String packName, PresetPackType packType);

    PresetPackType type;
    juce::String displayName;
    juce::String description;
    juce::URL webUrl;
    juce::Image image;
    int presetCount = 0;
};

struct Preset : PresetEntry
{
    Preset (juce::String presetName,
            juce::ValueTree presetState,
            PresetPack* presetPack,
            bool fromUserFolder,
            std::vector<juce::String> bankNames,
            std::vector<juce::String> presetCategories,
            std::map<juce::String, juce::String> presetStringProperties);

    static Preset* makeDefault (juce::ValueTree presetState, PresetPack* allPack);

    void setFavourite (bool favourite);

    PresetPack* pack = nullptr;
    juce::ValueTree state;
    bool isDefault = false;
    bool isUser = false;
    bool isFavourite = false;
    std::vector<juce::String> packNames;
    std::vector<juce::String> categories;
    std::map<juce::String, juce::String> stringProperties;
    juce::File file; // a user preset's own file (names are upper-cased, files keep their case)
};

// Default first, then by name in code-point order.
bool comparePresets (const Preset* a, const Preset* b);
// By type, then by name.
bool comparePresetPacks (const PresetPack* a, const PresetPack* b);
