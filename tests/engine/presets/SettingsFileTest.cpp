/*
 * Checks that SettingsFile writes the same bytes as the framework's PropertiesFile and reads what
 * it writes. For each case the framework saves compressed binary, and those bytes must equal
 * SettingsFile::bytesOf for the same values. SettingsFile then reads that file back, and a
 * PropertiesFile must read a file written by SettingsFile with the same keys, values and order. A
 * last loop checks that the framework's plain binary and XML files are read too.
 */
#include "engine/presets/SettingsFile.h"

#include <gtest/gtest.h>

// The settings file is written by this build, by older builds (through the framework's own
// properties file) and read by both: the bytes must be the framework's.

namespace
{
juce::PropertiesFile::Options frameworkOptions (juce::PropertiesFile::StorageFormat format)
{
    juce::PropertiesFile::Options options;
    // A negative delay means the framework writes only when save() is called, so the file changes
    // only at known points.
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = format;
    return options;
}

juce::StringPairArray valuesOf (std::initializer_list<std::pair<const char*, juce::String>> pairs)
{
    // The false argument makes key comparison case-sensitive.
    juce::StringPairArray values (false);
    for (const auto& [key, value] : pairs)
        values.set (key, value);
    return values;
}

// Keys and values in their order.
juce::String describe (const juce::StringPairArray& values)
{
    juce::String text;
    // Values are quoted so an empty value shows as a pair of quotes, and walking by index turns a
    // change of order into a mismatch.
    for (int i = 0; i < values.size(); ++i)
        text << values.getAllKeys()[i] << "=" << values.getAllValues()[i].quoted() << ";";
    return text;
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    // EXPECT rather than ASSERT because gtest's fatal assertions need a void function; a failed
    // load returns an empty block, which then fails the comparison.
    EXPECT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
    return bytes;
}
} // namespace

TEST (SettingsFileFormat, WrittenByteForByteAsTheFrameworkWritesItAndReadEitherWay)
{
    // Cleared first, so no file from an earlier run can stand in for one this run writes.
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("settings-format");
    ASSERT_TRUE (folder.deleteRecursively());
    ASSERT_TRUE (folder.createDirectory());
    const auto byFramework = folder.getChildFile ("framework.settings");
    const auto byThisBuild = folder.getChildFile ("this build.settings");

    struct Case
    {
        const char* what;
        juce::StringPairArray values;
    };
    // An empty value and a missing key are separate cases, and the fourth case lists its keys out
    // of alphabetical order, so that order must survive in both directions.
    const Case cases[] = {
        { "favourites", valuesOf ({ { "favorites", "ALL/DEFAULT\nFACTORY/MUD CUT\nUSER/MY SWEEP\n" } }) },
        { "no favourites", valuesOf ({ { "favorites", "" } }) },
        { "no keys at all", valuesOf ({}) },
        { "other keys beside them, in their order", valuesOf ({ { "zeta", "1" }, { "favorites", "FACTORY/KILL LOW\n" }, { "alpha", "x y" } }) },
        { "names beyond ASCII", valuesOf ({ { "favorites", juce::String (juce::CharPointer_UTF8 ("USER/\xc3\x89T\xc3\x89 \xe2\x98\x80\n")) } }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        {
            juce::PropertiesFile framework (byFramework, frameworkOptions (juce::PropertiesFile::storeAsCompressedBinary));
            framework.getAllProperties() = c.values;
            ASSERT_TRUE (framework.save());
        }
        // The local bytesOf reads the disk, while SettingsFile::bytesOf builds bytes from the
        // values alone.
        EXPECT_TRUE (bytesOf (byFramework) == SettingsFile::bytesOf (c.values));

        const auto read = SettingsFile (byFramework).read();
        EXPECT_EQ (read.status, SettingsFile::Status::read);
        EXPECT_EQ (describe (read.values), describe (c.values));

        ASSERT_TRUE (SettingsFile (byThisBuild).write (c.values));
        juce::PropertiesFile framework (byThisBuild, frameworkOptions (juce::PropertiesFile::storeAsCompressedBinary));
        EXPECT_EQ (describe (framework.getAllProperties()), describe (c.values));
    }

    // The framework's other formats are read too.
    for (const auto format : { juce::PropertiesFile::storeAsBinary, juce::PropertiesFile::storeAsXML })
    {
        // The case with three keys out of order, written in each of the other formats.
        const auto values = cases[3].values;
        {
            juce::PropertiesFile framework (byFramework, frameworkOptions (format));
            framework.getAllProperties() = values;
            ASSERT_TRUE (framework.save());
        }
        const auto read = SettingsFile (byFramework).read();
        EXPECT_EQ (read.status, SettingsFile::Status::read) << format;
        EXPECT_EQ (describe (read.values), describe (values)) << format;
    }

    folder.deleteRecursively();
}
