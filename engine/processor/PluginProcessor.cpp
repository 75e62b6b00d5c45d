/*
 * Connects the kernel to the host. The constructor builds host parameters from the kernel's
 * parameter list, listens to each of them, and pushes every default into the kernel before
 * presets, favourites and the settings file are set up. parameterChanged forwards each change to
 * kernel->setParameter and marks the preset modified. Every audio block runs beginBlock, which
 * forwards MIDI with timestamps and copies the host transport into the kernel. The first block
 * only raises a flag; a 50 ms message-thread timer then sorts the presets under presetListLock,
 * reloads favourites and stops.
 */
#include "engine/processor/PluginProcessor.h"

#include "engine/parameters/Parameter.h"
#include "engine/parameters/ParameterList.h"
#include "engine/presets/PresetParser.h"

#include <ProductInfo.h>

#include <algorithm>
#include <cmath>

PluginProcessor::PluginProcessor (DSPKernel* dspKernel,
                                  std::string extension,
                                  const void* presetArchive,
                                  size_t presetArchiveSize,
                                  std::string defaultPreset,
                                  PresetParser* parser,
                                  const BusesProperties& buses)
    : juce::AudioProcessor (buses),
      kernel (dspKernel),
      presetParser (parser),
      presetFileExtension (std::move (extension)),
      parameterState (*this, &undoManager, "Parameters", createParameterLayout()),
      defaultPresetName (std::move (defaultPreset)),
      factoryPresetData (presetArchive),
      factoryPresetSize (presetArchiveSize)
{
    parameterStateGate.open();

    // Scaled by ten like the clock in handleMidi, so elapsed time is counted in tenths of a
    // millisecond.
    startTime = juce::Time::getMillisecondCounterHiRes() * 10.0;

    // userPack is also held in packs, which the destructor walks to delete each pack exactly once.
    userPack = new PresetPack ("USER", PresetPackType::user);
    packs.push_back (new PresetPack ("ALL", PresetPackType::all));
    packs.push_back (new PresetPack ("FAVOURITES", PresetPackType::favourites));
    packs.push_back (userPack);

    for (auto* parameter : kernel->parameterList->parameters)
    {
        juce::String id (parameter->name);
        // The listener is keyed by the kernel parameter's name, the same string
        // createParameterLayout uses as the host ID.
        parameterState.addParameterListener (id, this);
        // The host parameter's own ID string: the listener receives that very string, so most
        // lookups end at a pointer comparison.
        if (auto* hostParameter = parameterState.getParameter (id))
            id = hostParameter->paramID;
        parameterIdsByName.emplace_back (id, parameter->id);
        kernel->setParameter (parameter->id, parameter->defaultValue, kernel->rampLength);
    }

    // installedState starts as a deep copy; from here InstalledStateKeeper refreshes it each time
    // the tree is replaced.
    initialState = parameterState.copyState();
    installedState = initialState.createCopy();
    parameterState.state.addListener (&installedStateKeeper);

    // Favourites load last, once factory and user presets exist to be marked.
    loadFactoryPresets();
    rescanUserPresets();
    initialiseUserPack();
    createSettingsFile();
    loadFavourites();

    bookkeepingTimer.startTimer (50);
}

PluginProcessor::~PluginProcessor()
{
    // Stops the timer before anything is torn down, so performFirstBlockBookkeeping cannot run on
    // a half-destroyed processor; favourites are saved while the presets still exist.
    bookkeepingTimer.stopTimer();
    saveFavouritesIfChanged();
    parameterState.state.removeListener (&installedStateKeeper);

    for (auto* parameter : kernel->parameterList->parameters)
        parameterState.removeParameterListener (juce::String (parameter->name), this);

    for (auto* preset : presets)
        delete preset;
    presets.clear();
    for (auto* pack : packs)
        delete pack;
    packs.clear();

    // The kernel and parser handed to the constructor are owned here and deleted only after the
    // listeners that call into the kernel are removed.
    delete kernel;
    delete presetParser;
}

//==============================================================================
const juce::String PluginProcessor::getName() const { return ProductInfo::name; }

void PluginProcessor::prepareToPlay (double sampleRate, int)
{
    auto* mainOutput = getBus (false, 0);
    const int numChannels = mainOutput != nullptr ? mainOutput->getNumberOfChannels() : 0;

    kernel->prepare (numChannels, sampleRate);
    kernel->reset();

    const juce::ScopedLock lock (presetListLock);
    // The default preset is applied once per instance, on the first prepareToPlay; the flag is set
    // even when no default is named.
    if (! defaultPresetApplied)
    {
        if (! defaultPresetName.empty())
            selectPresetByName (juce::String (defaultPresetName), true);
        defaultPresetApplied = true;
    }
}

void PluginProcessor::releaseResources() {}

void PluginProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    beginBlock (midi);
}

double PluginProcessor::getTailLengthSeconds() const { return 0.0; }
bool PluginProcessor::acceptsMidi() const { return false; }
bool PluginProcessor::producesMidi() const { return false; }
bool PluginProcessor::hasEditor() const { return true; }
int PluginProcessor::getNumPrograms() { return 1; }
int PluginProcessor::getCurrentProgram() { return 0; }
void PluginProcessor::setCurrentProgram (int) {}
const juce::String PluginProcessor::getProgramName (int index) { return index == 0 ? programName : juce::String(); }
void PluginProcessor::changeProgramName (int, const juce::String&) {}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOutput = layouts.getMainOutputChannelSet();
    // Only mono or stereo output, with an input of the same set: stereo to stereo passes, mono to
    // stereo fails.
    if (mainOutput != juce::AudioChannelSet::mono() && mainOutput != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == mainOutput;
}

//==============================================================================
void PluginProcessor::handleMidi (juce::MidiBuffer& midi)
{
    if (midi.isEmpty())
        return;

    const double elapsed = juce::Time::getMillisecondCounterHiRes() * 10.0 - startTime;
    for (const auto event : midi)
    {
        // Example: an event at sample 64, 2.5 s after construction, gets 64 + 25000 = 25064.
        const auto timeStamp = static_cast<int64_t> (static_cast<double> (event.samplePosition) + elapsed);
        kernel->handleMidi (event.data, timeStamp);
    }
}

void PluginProcessor::saveExtraState (juce::ValueTree&) {}
void PluginProcessor::loadExtraState (const juce::XmlElement&) {}
void PluginProcessor::presetLoaded (Preset*) {}
bool PluginProcessor::hasFooter() { return false; }

void PluginProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Fast path: the listener is handed the host parameter's own ID string, so its character
    // pointer equals the one stored in parameterIdsByName.
    const auto* text = parameterID.getCharPointer().getAddress();
    const auto found = std::find_if (parameterIdsByName.begin(), parameterIdsByName.end(),
                                     [text] (const auto& entry) { return entry.first.getCharPointer().getAddress() == text; });
    if (found != parameterIdsByName.end())
    {
        kernel->setParameter (found->second, newValue, kernel->rampLength);
    }
    else
    {
        // Slow path for an ID held in another string object: compares text and sets every matching
        // entry.
        for (const auto& entry : parameterIdsByName)
            if (entry.first == parameterID)
                kernel->setParameter (entry.second, newValue, kernel->rampLength);
    }

    presetModified = true;
    presetStateChanged = true;
}

//==============================================================================
void PluginProcessor::beginBlock (juce::MidiBuffer& midi)
{
    // The flag is raised only while sorting is pending; once performFirstBlockBookkeeping clears
    // presetListNeedsSorting, later blocks leave firstBlockSeen alone.
    if (presetListNeedsSorting.load (std::memory_order_relaxed))
        firstBlockSeen.store (true, std::memory_order_release);

    handleMidi (midi);
    updateTransport();
}

void PluginProcessor::updateTransport()
{
    auto* playHead = getPlayHead();
    if (playHead == nullptr)
        return;

    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return;

    auto& transport = kernel->transport;
    // Fields the host leaves out fall back to 120 BPM, position 0 and default time signature and
    // loop points, so no field keeps a value from an earlier block.
    const auto timeSignature = position->getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature {});
    const auto loop = position->getLoopPoints().orFallback (juce::AudioPlayHead::LoopPoints {});

    transport.bpm = position->getBpm().orFallback (120.0);
    transport.timeSigNumerator = static_cast<double> (timeSignature.numerator);
    transport.timeSigDenominator = timeSignature.denominator;
    transport.ppqPosition = position->getPpqPosition().orFallback (0.0);
    transport.isPlaying = position->getIsPlaying();
    transport.timeInSamples = static_cast<double> (position->getTimeInSamples().orFallback (0));
    transport.ppqLoopStart = loop.ppqStart;
    transport.ppqLoopEnd = loop.ppqEnd;
}

// The audio thread only raises a flag; the list work, which touches files and the lists the
// editor reads, happens here on the message thread.
void PluginProcessor::BookkeepingTimer::timerCallback()
{
    if (owner.firstBlockSeen.load (std::memory_order_acquire))
        owner.performFirstBlockBookkeeping();
}

void PluginProcessor::performFirstBlockBookkeeping()
{
    // exchange lets the work run once even if the timer fires again before it stops.
    if (! presetListNeedsSorting.exchange (false))
        return;

    bookkeepingTimer.stopTimer();
    {
        // Sorted under the lock, so a host thread never meets the list half sorted.
        const juce::ScopedLock lock (presetListLock);
        std::sort (presets.begin(), presets.end(), comparePresets);
        // Sorting moves pointers, so the current preset's index is recomputed inside the same
        // locked section.
        updateCurrentPresetIndex();
    }
    loadFavourites();
    presetListChanged = true;
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (auto* p : kernel->parameterList->parameters)
    {
        const juce::String id (p->name);
        const juce::ParameterID parameterId (id, 1);

        if (p->unit == ParameterUnit::integer)
        {
            // An integer parameter's text comes from its textFunction when it has one, else from
            // getText.
            auto toText = [p] (int value, int) -> juce::String
            {
                if (p->textFunction != nullptr)
                    return juce::String (p->textFunction (value));
                return juce::String (p->getText (static_cast<float> (value)));
            };
            layout.add (std::make_unique<juce::AudioParameterInt> (
                parameterId, id, static_cast<int> (p->min), static_cast<int> (p->max), static_cast<int> (p->defaultValue),
                juce::AudioParameterIntAttributes().withStringFromValueFunction (toText)));
        }
        else if (p->unit == ParameterUnit::onOff)
        {
            // Any non-zero default makes the switch start on.
            layout.add (std::make_unique<juce::AudioParameterBool> (parameterId, id, p->defaultValue != 0.0f));
        }
        else
        {
            juce::NormalisableRange<float> range (p->min, p->max, 0.0f, 1.0f);

            // The linear range is replaced only when both mapping functions exist; a parameter
            // with just one stays linear.
            if (p->fromNormalised != nullptr && p->toNormalised != nullptr)
            {
                // Positions exchanged with the host are multiples of 0.001.
                static constexpr float q = 0.001f;
                // Rounds to the nearest multiple of q: 0.12345 becomes 0.123.
                auto snap = [] (float n) { return std::round (n / q) * q; };

                range = juce::NormalisableRange<float> (
                    p->min, p->max,
                    [p, snap] (float, float, float normalised)
                    {
                        // The position is snapped first, then fromNormalised maps it in place to a
                        // plain value.
                        float value = snap (normalised);
                        p->fromNormalised (p->min, p->max, &value, 1);
                        return value;
                    },
                    [p, snap] (float, float, float value)
                    {
                        float normalised = value;
                        p->toNormalised (p->min, p->max, &normalised, 1);
                        // Snapping after the conversion keeps positions reported to the host on
                        // multiples of q.
                        return snap (normalised);
                    });
            }

            auto toText = [p] (float value, int) { return juce::String (p->getText (value)); };
            layout.add (std::make_unique<juce::AudioParameterFloat> (
                parameterId, id, range, p->defaultValue,
                juce::AudioParameterFloatAttributes().withStringFromValueFunction (toText)));
        }
    }

    return layout;
}
