/*
 * Builds preset and pack records and orders them for the browser. A preset's packNames starts with
 * "ALL", then its bank names, and setFavourite adds or removes the favourites bank in that same
 * list. The two comparators give preset and pack lists their display order.
 */
#include "engine/presets/Preset.h"

#include <algorithm>

namespace
{
const juce::String favouritesBank ("FAVOURITES");
}

PresetPack::PresetPack (juce::String packName, PresetPackType packType) : type (packType)
{
    name = std::move (packName);
    kind = PresetEntry::pack;
}

Preset::Preset (juce::String presetName,
                juce::ValueTree presetState,
                PresetPack* presetPack,
                bool fromUserFolder,
                std::vector<juce::String> bankNames,
                std::vector<juce::String> presetCategories,
                std::map<juce::String, juce::String> presetStringProperties)
    : pack (presetPack),
      state (presetState.createCopy()),
      isUser (fromUserFolder),
      categories (std::move (presetCategories)),
      stringProperties (std::move (presetStringProperties))
{
    name = std::move (presetName);
    kind = PresetEntry::preset;
    packNames.push_back ("ALL");
    packNames.insert (packNames.end(), bankNames.begin(), bankNames.end());
}

Preset* Preset::makeDefault (juce::ValueTree presetState, PresetPack* allPack)
{
    // The default record has only the "ALL" bank, no categories and is not a user preset;
    // isDefault sorts it first.
    auto* preset = new Preset ("DEFAULT", presetState, allPack, false, {}, {}, {});
    preset->isDefault = true;
    return preset;
}

void Preset::setFavourite (bool favourite)
{
    isFavourite = favourite;
    // A repeated true appends the bank again, while false erases every copy.
    if (favourite)
        packNames.push_back (favouritesBank);
    else
        packNames.erase (std::remove (packNames.begin(), packNames.end(), favouritesBank), packNames.end());
}

bool comparePresets (const Preset* a, const Preset* b)
{
    // When exactly one is the default, it sorts first; two defaults fall through to their names.
    if (a->isDefault != b->isDefault)
        return a->isDefault;
    // Code-point order; juce::String::compare is lexicographic on code points.
    return a->name.compare (b->name) < 0;
}

bool comparePresetPacks (const PresetPack* a, const PresetPack* b)
{
    // Types sort in their enum order: all, user, favourites, makerPack, then pack.
    if (a->type != b->type)
        return a->type < b->type;
    return a->name.compare (b->name) < 0;
}
