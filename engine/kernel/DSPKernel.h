#pragma once

#include "engine/dsp/RandomGenerator.h"
#include "engine/dsp/SampleBuffer.h"
#include "engine/kernel/TransportInfo.h"
#include "engine/parameters/ParameterList.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The engine's signal-processing object: owns the parameter list, turns parameter changes into
// ramps or immediate settings, renders one output bus per call and keeps the display values.
//
// Threads: process, handleMidi and the transport belong to the audio thread; prepare and reset
// run while process does not; setParameter may come from any thread at any time. A continuous
// parameter's new target is posted atomically and taken by the next renderBuffers, so only the
// audio thread touches a ramp; a discrete value is stored atomically and discreteParameterChanged
// runs at once on the calling thread.
class DSPKernel
{
public:
    // No call renders more samples than the engine's block buffers hold.
    static constexpr size_t maxBlockSize = SampleBuffer::capacity;

    DSPKernel() = default;
    virtual ~DSPKernel();

    DSPKernel (const DSPKernel&) = delete;
    DSPKernel& operator= (const DSPKernel&) = delete;

    // Lets a kernel overrule a random value; chosenSoFar holds the values picked before it.
    virtual float constrainRandomValue (std::map<int, float> chosenSoFar, int id, float value);
    virtual void reset() {}
    virtual void process (size_t numSamples, size_t offset, int busIndex) {}
    virtual void handleMidi (const uint8_t* data, int64_t timeStamp) {}
    virtual void discreteParameterChanged (int id, float value) = 0;
    virtual void customHook() = 0;

    // Any thread. value is in display units; the ramp runs over at least rampLength samples.
    virtual void setParameter (int id, float value, uint64_t rampSamples);

    void prepare (int numChannels, double sampleRate);

    // A random value for every parameter the list does not exclude, in creation order.
    std::vector<std::pair<Parameter*, float>> randomize();

    std::unique_ptr<ParameterList> parameterList; // created by the derived kernel
    TransportInfo transport;
    int numChannels = 2;
    std::atomic<uint64_t> rampLength { 0 };       // samples; 0 until the first prepare
    bool prepared = false;
    double sampleRate = 44100.0;

    // Live values for the editor, by id: an owned array of displayValueCounts[id] values for
    // each display-only parameter (else null) and one owned flag per id. The audio thread writes
    // them while the editor's timer reads them, so every element is an atomic (relaxed: a value
    // shown one tick late is fine). The first prepare creates the vectors and then sets
    // displayArraysPublished (release); a reader loads it (acquire) before touching them, and
    // they never change afterwards.
    std::vector<std::atomic<float>*> displayValues;
    std::vector<int> displayValueCounts;
    std::vector<std::atomic<uint8_t>*> displayFlags;
    std::atomic<bool> displayArraysPublished { false };

    // The kernel's own generator (0..32767), seeded at every prepare; the LFOs draw from it too.
    RandomGenerator random;

private:
    void standAtCurrentValues();
};
