/*
 * Turns a preset name typed by the user into a file in the user preset folder, and writes preset
 * text to disk. checkPresetName tests its rules in a fixed order and returns the first failing
 * reason, so fileForPresetName builds a child file only for a name that passed.
 * writeFileAtomically turns each outcome of AtomicFileWrite::replaceFile into a juce::Result with
 * a sentence for the user.
 */
#include "engine/presets/UserPresetFiles.h"

#include "engine/presets/AtomicFileWrite.h"

namespace UserPresetFiles
{
namespace
{
// Longest file name most file systems accept, in bytes of UTF-8.
constexpr int maxFileNameBytes = 255;

// Characters that Windows refuses in file names, and the separators of every system.
const char* const forbiddenCharacters = "/\\<>:\"|?*";

bool isControlCharacter (juce::juce_wchar c)
{
    // C0 controls below 0x20, DEL at 0x7f and the C1 range 0x80 to 0x9f are all refused.
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

// Windows opens a device instead of a file for these, whatever extension follows.
bool isReservedDeviceName (const juce::String& name)
{
    // Only the part before the first full stop counts, with trailing spaces cut and case ignored:
    // "com1.txt" and "Nul .x" both yield a reserved stem.
    const auto stem = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();

    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;

    // Exactly one digit after COM or LPT: "COM1" is reserved, "COM10" and "COMA" are not.
    return stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT"))
           && juce::CharacterFunctions::isDigit (stem[3]);
}
} // namespace

juce::String checkPresetName (const juce::String& name, const juce::String& extension)
{
    if (name.trim().isEmpty())
        return "Please enter a name for the preset.";

    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (isControlCharacter (*p))
            return "The name cannot contain control characters.";

    if (name.containsAnyOf (forbiddenCharacters))
        return "The name cannot contain any of these characters: / \\ < > : \" | ? *";

    const auto first = name[0];
    const auto last = name.getLastCharacter();
    if (first == ' ' || first == '.' || last == ' ' || last == '.')
        return "The name cannot begin or end with a space or a full stop.";

    // The byte limit covers the whole file name: 100 characters of a three-byte script with
    // extension "xml" give 300 + 1 + 3 = 304 bytes, so the name fails although its character count
    // passes.
    if (name.length() > maxNameLength
        || name.getNumBytesAsUTF8() + 1 + extension.getNumBytesAsUTF8() > static_cast<size_t> (maxFileNameBytes))
        return "The name is too long: please use at most " + juce::String (maxNameLength) + " characters.";

    if (isReservedDeviceName (name))
        return "This name is reserved by the operating system. Please choose another one.";

    return {};
}

bool isDirectlyInside (const juce::File& file, const juce::File& folder)
{
    return file != juce::File() && folder != juce::File() && file.getParentDirectory() == folder;
}

juce::File fileForPresetName (const juce::File& folder, const juce::String& name, const juce::String& extension)
{
    if (checkPresetName (name, extension).isNotEmpty())
        return {};

    const auto file = folder.getChildFile (name + "." + extension);
    // getChildFile resolves the name, so the file is kept only when its parent is folder and its
    // name is exactly the one asked for.
    return isDirectlyInside (file, folder) && file.getFileName() == name + "." + extension ? file : juce::File();
}

juce::Result writeFileAtomically (const juce::File& target, const juce::String& text)
{
    switch (AtomicFileWrite::replaceFile (target, text.toRawUTF8(), text.getNumBytesAsUTF8()))
    {
        case AtomicFileWrite::Outcome::written:
            return juce::Result::ok();
        case AtomicFileWrite::Outcome::readOnly:
            return juce::Result::fail ("The preset file is read-only.");
        case AtomicFileWrite::Outcome::failed:
            break;
    }
    return juce::Result::fail ("The preset file could not be written.");
}
} // namespace UserPresetFiles
