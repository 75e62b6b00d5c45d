#pragma once

#include <JuceHeader.h>

#include "engine/kernel/DSPKernel.h"
#include "engine/presets/Preset.h"
#include "engine/presets/PresetParser.h"
#include "engine/presets/SettingsFile.h"
#include "engine/processor/TimerCallbackGate.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PresetParser;

// The product-independent processor: owns the kernel, the parameter state, the presets and the
// settings file, and connects them to the host.
class PluginProcessor : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener
{
public:
    PluginProcessor (DSPKernel* kernel,
                     std::string presetFileExtension,
                     const void* factoryPresetData,
                     size_t factoryPresetSize,
                     std::string defaultPresetName,
                     PresetParser* presetParser,
                     const BusesProperties& buses);
    ~PluginProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // After a restore whose preset name named no preset: the restored tree and the state of the
    // then current preset. While both are still in place, saving writes the restored name.
    juce::ValueTree restoredStateTree, presetStateAtRestore;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    virtual void handleMidi (juce::MidiBuffer& midi);
    virtual void saveExtraState (juce::ValueTree& state);
    virtual void loadExtraState (const juce::XmlElement& xml);
    virtual bool loadPreset (int index, bool fromFilteredList);
    virtual void presetLoaded (Preset* preset);
    virtual bool hasFooter();

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Preset library.
    void loadFactoryPresets();
    void rescanUserPresets();
    std::vector<Preset*> getFilteredPresets();
    bool selectPresetByName (const juce::String& name, bool load);
    void updateCurrentPresetIndex();
    static juce::File getUserPresetFolder();

    // Saves the current parameter values as the user preset name (an existing user preset of
    // that name in upper case keeps its own file), rescans, and loads the saved preset. Fails
    // with a text for the user when the name is unsafe (nothing is written then) or the file
    // cannot be written.
    juce::Result saveUserPreset (const juce::String& name, std::vector<juce::String> categories);

    // Deletes a user preset's file, rescans, and clears the current and selected preset; the
    // values that play then count as modified, under the name of the preset that was current.
    // Fails with a text for the user, and nothing changes, when preset is not a listed user preset
    // or its file is gone or cannot be deleted.
    juce::Result deleteUserPreset (Preset* preset);
    // The name a saved state gives the values after the current preset was deleted, while the
    // parameter tree of that moment is still in place (a preset load or a restore replaces it).
    juce::String namePlayingWithoutPreset;
    juce::ValueTree stateTreePlayingWithoutPreset;

    // Favourites.
    static juce::File getSettingsFileLocation();
    // Writes what this instance changed since it last read or wrote the settings file (a star, an
    // unstar) into the file as it is now. Waits only briefly for the file's lock: a change that
    // could not be written (the lock stayed busy, the file could not be read, the write failed)
    // stays pending, shown as marked, and is written by the next save or load that can; the
    // instance's end is the last try. A star and its undo cancel out, and a pending change to a
    // line that another instance changed since this one last read the file is dropped: the later
    // click wins. Takes presetListLock itself, but never while it waits for the file's lock: call
    // it without holding it. True when nothing is left pending.
    bool saveFavourites();
    // Rereads the file (no lock needed: every write replaces it whole) and marks the presets from
    // it, with this instance's pending changes on top; then tries those once more.
    void loadFavourites();
    // Marks the presets again from the favourites this instance last read or wrote, with its
    // pending changes, without reading the file; a rescan calls it so re-created user presets keep
    // their mark.
    void reapplyFavourites();
    // The destructor's save: like saveFavourites, it writes only what this instance changed, and
    // only under the file's lock; it waits longer for it (finalFavouritesLockWaitMilliseconds). A
    // change still pending when the lock stays busy is dropped, never written without it.
    void saveFavouritesIfChanged();
    int finalFavouritesLockWaitMilliseconds = 2000;
    // Whether a change to the favourites waits to be written.
    bool hasPendingFavourites();
    // The marks as this instance last set or collected them: a star click shows as the difference.
    juce::String favouritesInSync;

    // The deferred first-block bookkeeping, run once on the message thread after the first
    // audio block (sort, locate the current preset, reload favourites, flag the list).
    void performFirstBlockBookkeeping();

    // The one program a host's program list shows. The presets are not host programs: this
    // names whatever the plug-in currently holds, so it stays true whichever preset is loaded.
    static constexpr const char* programName = "Current Settings";

    // Hosts call prepareToPlay, setStateInformation and getStateInformation on threads of their
    // own while the message thread sorts, rescans and re-marks the presets and edits the
    // parameters. Whoever changes `presets`, a record's pack memberships or the preset pointers
    // holds this lock, and so does every host call that reads them. It also guards the parameter
    // tree and the undo history: whoever replaces the tree (a preset load, a restore), undoes,
    // redoes or asks whether it can, or groups edits into one undo step holds it. The preset
    // operations take it themselves (it is re-entrant). Taken before the parameter state's own
    // lock and the settings file's lock, never inside either; a parameter listener never takes
    // it. The audio thread never takes it.
    juce::CriticalSection presetListLock;

    //==============================================================================
    DSPKernel* kernel = nullptr;
    PresetParser* presetParser = nullptr;
    std::string presetFileExtension;

private:
    // Closed while the parameter state is built, which starts its timer before it adds its
    // parameters: a host may build the processor on a thread of its own while the message thread
    // runs timers. Opened where the constructor's body begins.
    TimerCallbackGate parameterStateGate;

public:
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameterState;
    juce::ValueTree initialState;

    PresetPack* selectedPack = nullptr;
    int selectedPresetIndex = 0;
    Preset* currentPreset = nullptr;
    Preset* selectedPreset = nullptr;
    bool defaultPresetApplied = false;
    std::atomic<bool> presetModified { false };
    std::atomic<bool> presetStateChanged { true };
    PresetPack* userPack = nullptr;
    std::vector<PresetPack*> packs;
    std::vector<Preset*> presets;
    std::vector<juce::String> categoryFilter;
    juce::String searchText;
    std::atomic<bool> stateRestored { false };
    bool restoredPresetFound = false;
    std::atomic<bool> presetListChanged { false };
    juce::String restoredPresetName;
    int editorPageIndex = 0;
    bool hasEditorSize = false;
    float editorWidth = -1.0f;
    float editorHeight = -1.0f;
    std::string defaultPresetName;
    const void* factoryPresetData = nullptr;
    size_t factoryPresetSize = 0;
    std::unique_ptr<SettingsFile> settingsFile;
    std::atomic<bool> presetListNeedsSorting { true };
    double startTime = 0.0;

protected:
    // Steps shared by every processBlock: first-block hand-over, MIDI, transport.
    void beginBlock (juce::MidiBuffer& midi);

private:
    // Keeps `installedState`: the state calls it on the thread that replaces the tree, inside
    // the replacement, before the state connects the parameters to the new tree.
    struct InstalledStateKeeper final : juce::ValueTree::Listener
    {
        explicit InstalledStateKeeper (PluginProcessor& p) : owner (p) {}
        void valueTreeRedirected (juce::ValueTree& tree) override { owner.installedState = tree.createCopy(); }
        PluginProcessor& owner;
    };

    // What the state's own copy would give after writing the current values into its tree, made
    // from the tree as installed and the values the parameters hold: the live tree, which the
    // message thread writes, and the undo history stay untouched. Under presetListLock.
    juce::ValueTree copyStateForSaving() const;

    void initialiseUserPack();
    void createSettingsFile();
    // The user folder's presets as new records, read without any lock; and their exchange for the
    // user records of the list, under presetListLock.
    std::vector<Preset*> scanUserPresetFolder();
    // The preset a user preset file's text holds, as the folder's scan reads it.
    std::optional<PresetData> readUserPresetText (const juce::String& text) const;
    void replaceUserPresets (std::vector<Preset*> scanned);

    // Favourites changed since the last collection join the pending ones (under presetListLock).
    void collectFavouriteChanges();
    bool writeFavourites (int maxLockWaitMilliseconds);
    void setFavouritesLastRead (const juce::String& text);
    // The favourites text this instance last read from or wrote to the settings file, and its
    // changes not written yet (lines to add, lines to remove). Under presetListLock.
    juce::String favouritesLastRead;
    juce::StringArray favouritesToAdd, favouritesToRemove;
    // Whether the user folder holds a file that the folder scan reads as the preset of this name.
    bool userPresetFileExists (const juce::String& presetName) const;
    void updateTransport();

    // Parameters by host ID, built once so parameterChanged never allocates.
    std::vector<std::pair<juce::String, int>> parameterIdsByName;
    std::atomic<bool> firstBlockSeen { false };

    // The parameter tree as it was last installed (root properties, children and their order),
    // under presetListLock like every replacement of the tree.
    juce::ValueTree installedState;
    InstalledStateKeeper installedStateKeeper { *this };

    // Hands the first-block bookkeeping to the message thread. A member rather than a base: it
    // starts in this constructor, and a hosted module's message thread may call it while the
    // derived processors are still being built (or torn down), when the processor's own virtual
    // table must not be read.
    struct BookkeepingTimer final : juce::Timer
    {
        explicit BookkeepingTimer (PluginProcessor& p) : owner (p) {}
        void timerCallback() override;
        PluginProcessor& owner;
    };
    BookkeepingTimer bookkeepingTimer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
