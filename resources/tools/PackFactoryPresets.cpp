// Build-time tool: packs the factory preset files into the ZIP archive that the module embeds.
//
//   quillaro_pack_factory_presets <output.zip> <preset file>...
//
// The archive holds the folder entries "Presets/" and "Presets/Factory/" followed by one entry
// "Presets/Factory/<file name>" per preset, in code-point order of the file names. Every entry
// carries the same fixed date and nothing else taken from the disk (no access or change times,
// no owner), so the same preset files always give the same bytes. A preset file that is not a
// property list with a child element stops the build instead of vanishing from the product.

#include <juce_core/juce_core.h>

#include <algorithm>
#include <iostream>

namespace
{
    const juce::String archiveFolder { "Presets/" };
    const juce::String packFolder { "Presets/Factory/" };

    juce::Time fixedEntryTime()
    {
        // ZIP stores the local date fields as they are, so this is 2024-01-01 00:00 everywhere.
        return juce::Time (2024, 0, 1, 0, 0, 0, 0, true);
    }

    bool isReadablePreset (const juce::File& file)
    {
        auto document = juce::parseXML (file.loadFileAsString());
        return document != nullptr && document->hasTagName ("plist") && document->getFirstChildElement() != nullptr;
    }

    void addFolder (juce::ZipFile::Builder& builder, const juce::String& name)
    {
        builder.addEntry (new juce::MemoryInputStream (nullptr, 0, false), 0, name, fixedEntryTime());
    }
}

int main (int argc, char* argv[])
{
    if (argc < 3)
    {
        std::cerr << "usage: quillaro_pack_factory_presets <output.zip> <preset file>...\n";
        return 2;
    }

    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));

    juce::Array<juce::File> presets;
    for (int i = 2; i < argc; ++i)
        presets.add (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[i])));

    std::sort (presets.begin(), presets.end(), [] (const juce::File& a, const juce::File& b)
    {
        return a.getFileName().compare (b.getFileName()) < 0;
    });

    juce::ZipFile::Builder builder;
    addFolder (builder, archiveFolder);
    addFolder (builder, packFolder);

    for (const auto& preset : presets)
    {
        if (! preset.existsAsFile() || ! isReadablePreset (preset))
        {
            std::cerr << "not a readable preset file: " << preset.getFullPathName() << "\n";
            return 1;
        }

        builder.addEntry (new juce::FileInputStream (preset), 9, packFolder + preset.getFileName(), fixedEntryTime());
    }

    // Written beside the target and moved over it, so a failed run never leaves half an archive.
    juce::TemporaryFile temporary (output);
    {
        juce::FileOutputStream stream (temporary.getFile());

        if (stream.failedToOpen() || ! builder.writeToStream (stream, nullptr))
        {
            std::cerr << "cannot write " << temporary.getFile().getFullPathName() << "\n";
            return 1;
        }

        stream.flush();

        if (stream.getStatus().failed())
        {
            std::cerr << "cannot write " << temporary.getFile().getFullPathName() << "\n";
            return 1;
        }
    }

    if (! temporary.overwriteTargetFileWithTemporary())
    {
        std::cerr << "cannot replace " << output.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
