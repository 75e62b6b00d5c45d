#pragma once

#include <JuceHeader.h>

// A small vector glyph fitted to a box. Users decide whether to stroke or fill it, and in which
// colour; the glyphs hold no data, so users make one where needed.
class IconPath
{
public:
    virtual ~IconPath() = default;

    // The glyph for a box of width x height. The glyphs place themselves in (0, 0, width, height):
    // x and y are not used.
    virtual juce::Path getPath (float x, float y, float width, float height) const = 0;
};

// A die showing five: a rounded square with five pips.
class DicePath final : public IconPath
{
public:
    juce::Path getPath (float x, float y, float width, float height) const override;
};

// An arrow turning back to the left (undo; mirrored by its user for redo).
class UndoPath final : public IconPath
{
public:
    juce::Path getPath (float x, float y, float width, float height) const override;
};

// A five-pointed star centred at (height / 2, height / 2): it sits at the left of a wide box.
class StarPath final : public IconPath
{
public:
    juce::Path getPath (float x, float y, float width, float height) const override;
};

// A box with an arrow leaving it at the top right (an external link).
class WebUrlPath final : public IconPath
{
public:
    juce::Path getPath (float x, float y, float width, float height) const override;
};

// A closed folder with a tab (a preset pack).
class PresetPackPath final : public IconPath
{
public:
    juce::Path getPath (float x, float y, float width, float height) const override;
};
