#include "engine/dsp/Lfo.h"

#include "engine/dsp/Accumulation.h"
#include "engine/dsp/SignalPrimitives.h"
#include "engine/dsp/VectorFunctions.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
constexpr float twoPi = 6.2831855f;
constexpr float minusHalfPi = -1.5707964f;
constexpr float maxRate = 80.0f;   // Hz
constexpr float smootherFrequency = 100.0f; // Hz
constexpr float smootherQDb = -3.0f;

// Picks one of two values through a bit mask. Under IEEE trapping rules the vectoriser will not
// turn a conditional between computed floats into a select; a mask it does vectorise.
inline float selectBits (bool condition, float ifTrue, float ifFalse) noexcept
{
    uint32_t a, b;
    std::memcpy (&a, &ifTrue, sizeof (a));
    std::memcpy (&b, &ifFalse, sizeof (b));
    const uint32_t mask = condition ? ~0u : 0u;
    const uint32_t bits = (a & mask) | (b & ~mask);
    float result;
    std::memcpy (&result, &bits, sizeof (result));
    return result;
}

// std::floor without a library call or a branch, so that the loops below vectorise. Adding
// 1.5 * 2^23 (1.5 * 2^52 for doubles) rounds to a whole number while the magnitude is below
// 2^22 (2^51); larger values are whole already and pass through, as does NaN.
inline float floorOf (float v) noexcept
{
    constexpr float roundingMagic = 12582912.0f;
    const float rounded = (v + roundingMagic) - roundingMagic;
    const float floored = rounded - selectBits (rounded > v, 1.0f, 0.0f);
    return selectBits (std::abs (v) < 4194304.0f, floored, v);
}

inline float wrapUnit (float v) noexcept { return v - floorOf (v); }
} // namespace

LfoShape toLfoShape (int value) noexcept
{
    return value >= 1 && value <= 5 ? static_cast<LfoShape> (value) : LfoShape::sine;
}

Lfo::Lfo (RandomGenerator& randomGenerator) : random (randomGenerator)
{
    smoother = new BiquadFilter();
    smoother->type = BiquadFilterType::lowpass;
    smoother->numStages = 1;

    // The smoother has filter memory from the start, so enabling smoothing before the first
    // prepare cannot reach a filter without states.
    smoother->prepare (numChannels, sampleRate);
    smoother->blockSize = SampleBuffer::capacity;
}

Lfo::~Lfo()
{
    delete smoother;
}

void Lfo::prepare (int newNumChannels, double newSampleRate)
{
    ProcessBlock::prepare (newNumChannels, newSampleRate);
    reset();
    smoother->prepare (newNumChannels, newSampleRate);
    smoother->blockSize = SampleBuffer::capacity; // the smoother works on whole blocks
    loadedSmoothers[0] = loadedSmoothers[1] = nullptr;
}

void Lfo::reset()
{
    freePhase = 0.0f;
}

float Lfo::drawRandom() noexcept
{
    return 2.0f * (static_cast<float> (random.next()) / 32767.0f) - 1.0f;
}

void Lfo::render (float* out, size_t numSamples, int channel, const LfoParameters& params)
{
    renderUnsmoothed (out, numSamples, channel, params);

    const size_t n = std::min (numSamples, SampleBuffer::capacity);
    if (smoothingEnabled && n > 0 && out != nullptr && (channel == 0 || channel == 1))
    {
        const BiquadFilterParameters smoothing { ProcessBlockParameter::constant (smootherFrequency),
                                                 ProcessBlockParameter::constant (smootherQDb),
                                                 ProcessBlockParameter::constant (0.0f) };
        smoother->process (out, n, channel, smoothing);
    }
}

SectionBiquadState* Lfo::loadedSmoother (int channel)
{
    if (! smoothingEnabled || channel < 0 || channel > 1)
        return nullptr;
    if (auto* loaded = loadedSmoothers[channel])
        return loaded;

    auto* state = smoother->sectionState (0, channel);
    if (state == nullptr)
        return nullptr;

    // Every load takes the one design of the smoother's constant settings, so a section loaded
    // once (here or by the smoother's own process) keeps its taps until prepare makes new ones.
    if (! state->initialised || ! smoother->holdsDesign (channel, smootherFrequency, smootherQDb, 0.0f))
    {
        // The smoother's own section, designed and loaded as its process would.
        const auto& design = smoother->designFor (channel, smootherFrequency, smootherQDb, 0.0f);
        const float taps[6] = { design.b0, design.b1, design.b2, 1.0f, design.a1, design.a2 };
        state->load (taps);
    }
    loadedSmoothers[channel] = state;
    return state;
}

float Lfo::firstSmoothedSample (int channel, float first)
{
    // Loading again with the same taps changes nothing, so smoothing afterwards is unaffected.
    auto* state = loadedSmoother (channel);
    return state != nullptr ? state->section.firstOutput (first) : first;
}

void Lfo::smoothingSections (Lfo* const* lfos, const int* channels, float* const* blocks, size_t count,
                             primitives::SideSections& sections)
{
    sections.count = 0;
    for (size_t k = 0; k < count && sections.count < primitives::SideSections::maxSections; ++k)
    {
        auto* state = blocks[k] != nullptr ? lfos[k]->loadedSmoother (channels[k]) : nullptr;
        if (state == nullptr)
            continue;
        sections.sections[sections.count] = &state->section;
        sections.buffers[sections.count] = blocks[k];
        ++sections.count;
    }
}

void Lfo::smoothTogether (Lfo* const* lfos, const int* channels, float* const* blocks, size_t count, size_t numSamples,
                          const primitives::SideExponentials* side)
{
    constexpr size_t maxBlocks = 8;
    const size_t n = std::min (numSamples, SampleBuffer::capacity);
    if (n == 0)
        return;

    primitives::BiquadSection* sections[maxBlocks];
    float* buffers[maxBlocks];
    SectionBiquadState* states[maxBlocks];
    size_t used = 0;

    for (size_t k = 0; k < count && used < maxBlocks; ++k)
    {
        auto* state = blocks[k] != nullptr ? lfos[k]->loadedSmoother (channels[k]) : nullptr;
        if (state == nullptr)
            continue;

        sections[used] = &state->section;
        buffers[used] = blocks[k];
        states[used] = state;
        ++used;
    }

    if (side != nullptr)
        primitives::processBiquadSections (sections, buffers, used, n, *side);
    else
        primitives::processBiquadSections (sections, buffers, used, n);

    for (size_t k = 0; k < used; ++k)
        states[k]->blockProcessed();
}

void Lfo::renderUnsmoothed (float* out, size_t numSamples, int channel, const LfoParameters& params)
{
    jassert (numSamples <= SampleBuffer::capacity);
    jassert (channel == 0 || channel == 1);

    const size_t n = std::min (numSamples, SampleBuffer::capacity);

    if (n == 0 || out == nullptr)
        return;

    // The held values exist for two channels only; anything else gets no modulation rather
    // than a write past them.
    if (channel < 0 || channel > 1)
    {
        primitives::zero (out, n);
        return;
    }

    const LfoShape currentShape = shape.load (std::memory_order_relaxed);
    const float stereoPhase = params.phase != nullptr ? params.phase[0] : 0.0f;

    const bool isSynced = synced.load (std::memory_order_relaxed);

    if (isSynced && isPlaying)
        renderSynced (out, n, channel, stereoPhase, currentShape, params.offset);
    else
        renderFree (out, n, channel, params, stereoPhase, currentShape, isSynced);

    if (params.level != nullptr)
    {
        primitives::multiplyConstant (params.level, 0.01f, levelFactors.get(), n);
        primitives::multiply (out, levelFactors.get(), out, n);
    }
}

void Lfo::renderSynced (float* out, size_t n, int channel, float stereoPhase, LfoShape currentShape, const float* offset)
{
    const float beatLength = 60.0f / bpm; // seconds per quarter note, in single precision

    float period = syncMultiplier.load (std::memory_order_relaxed) * beatsPerWhole;
    if (currentShape == LfoShape::randomSampleAndHold)
        period *= 0.5f;

    primitives::SyncedPositions position;
    // The position inside the block stays in double precision, so that late song positions
    // still advance sample by sample.
    position.start = static_cast<double> (static_cast<float> (ppqPosition));
    position.step = (1.0 / static_cast<double> (beatLength)) / sampleRate;
    position.period = period;
    position.offset = offset;

    // The channel chosen by the sign of the stereo phase lags by |p| periods.
    if (channel == 1 && stereoPhase >= 0.0f)
        position.shift = -static_cast<double> (stereoPhase * period);
    else if (channel == 0 && stereoPhase < 0.0f)
        position.shift = static_cast<double> (stereoPhase * period);

    // Without a stereo phase channel 1 lies where channel 0 does: its shift of -0 changes no
    // position (only a position of -0, which needs a start of -0 and a step that is not
    // positive), so it takes channel 0's block over.
    auto& kept = channelZeroBlock;
    if (channel == 1 && kept.valid && stereoPhase == 0.0f && kept.start == position.start && kept.step == position.step
        && kept.period == period && kept.shape == currentShape && kept.n == n && kept.offset == offset
        && ! (position.start == 0.0 && std::signbit (position.start) && std::signbit (position.step))
        && (offset == nullptr || std::memcmp (offset, channelZeroOffsets.get(), n * sizeof (float)) == 0))
    {
        primitives::copy (channelZeroValues.get(), out, n);
        kept.valid = false;
        return;
    }
    kept.valid = false;

    switch (currentShape)
    {
        case LfoShape::square:
            primitives::syncedPositions (position, primitives::SyncedValue::firstHalf, out, n);
            break;

        case LfoShape::triangle:
            // 0 at u = 0, rising.
            primitives::syncedPositions (position, primitives::SyncedValue::fraction, out, n);
            for (size_t i = 0; i < n; ++i)
            {
                const float t = wrapUnit (out[i] + 0.25f);
                out[i] = 4.0f * selectBits (t > 0.5f, 1.0f - t, t) - 1.0f;
            }
            break;

        case LfoShape::rampUp:
            primitives::syncedPositions (position, primitives::SyncedValue::fraction, out, n);
            scaleAndOffset (out, 2.0f, -1.0f, out, n);
            break;

        case LfoShape::rampDown:
            primitives::syncedPositions (position, primitives::SyncedValue::fraction, out, n);
            for (size_t i = 0; i < n; ++i)
                out[i] = 2.0f * (1.0f - out[i]) - 1.0f;
            break;

        case LfoShape::randomSampleAndHold:
        {
            // A new value at the start of every period (G is half the nominal period here). In
            // stereo only the leading channel draws; the lagging one takes over the leader's value.
            const int c = channel;
            const bool stereo = numChannels > 1;
            const bool drawsItself = ! stereo || (stereoPhase >= 0.0f ? c == 0 : c == 1);
            const int leader = stereoPhase >= 0.0f ? 0 : 1;

            // Per sample: in the second half the channel arms; in the first half an armed channel
            // disarms and takes a new value. Between those events the value holds, so the block
            // goes from event to event, filling the stretches between.
            float* secondHalf = scratch.get();
            primitives::syncedPositions (position, primitives::SyncedValue::secondHalf, secondHalf, n);
            bool armed = syncedRandomArmed[c];
            for (size_t i = 0; i < n;)
            {
                size_t next = i;
                if (armed)
                    while (next < n && secondHalf[next] != 0.0f)
                        ++next;
                else
                    while (next < n && secondHalf[next] == 0.0f)
                        ++next;
                primitives::fill (syncedRandomValues[c], out + i, next - i);
                if (next == n)
                    break;

                if (armed)
                    syncedRandomValues[c] = drawsItself ? drawRandom() : syncedRandomValues[leader];
                armed = ! armed;
                out[next] = syncedRandomValues[c];
                i = next + 1;
            }
            syncedRandomArmed[c] = armed;
            break;
        }

        case LfoShape::sine:
        default:
            primitives::syncedPositions (position, primitives::SyncedValue::fraction, out, n);
            primitives::scaledSine (out, twoPi, out, n);
            break;
    }

    if (channel == 0 && currentShape != LfoShape::randomSampleAndHold && stereoPhase >= 0.0f)
    {
        kept = { true, position.start, position.step, period, currentShape, n, offset };
        primitives::copy (out, channelZeroValues.get(), n);
        if (offset != nullptr)
            primitives::copy (offset, channelZeroOffsets.get(), n);
    }
}

void Lfo::renderFree (float* out, size_t n, int channel, const LfoParameters& params, float stereoPhase, LfoShape currentShape, bool isSynced)
{
    channelZeroBlock.valid = false;

    if (channel == 0)
    {
        float periodMs;

        if (isSynced)
        {
            // Synced while the host is stopped: run at the tempo-derived rate.
            periodMs = 60.0f / bpm * 1000.0f * syncMultiplier.load (std::memory_order_relaxed) * beatsPerWhole;
        }
        else
        {
            const float requested = params.rate != nullptr ? params.rate[0] : 0.0f;
            periodMs = 1000.0f / clampFloat (requested, minRate, maxRate);
        }

        runRandomTimer (n, periodMs, params.phase, stereoPhase);

        const float increment = periodMs > 0.0f ? (1000.0f / periodMs) / static_cast<float> (sampleRate) : 0.0f;

        // out[i] = wrapUnit (freePhase + i * increment), a vector at a time.
        primitives::wrappedRamp (freePhase, increment, out, n);

        freePhase = wrapUnit (out[n - 1] + increment);
        primitives::copy (out, phaseRamp.get(), n);
    }
    else
    {
        primitives::copy (phaseRamp.get(), out, n);
    }

    // Positive stereo phase puts channel 1 ahead, negative puts channel 0 behind.
    const float* phase = params.phase;
    if (phase != nullptr && ((channel == 1 && stereoPhase >= 0.0f) || (channel == 0 && stereoPhase < 0.0f)))
        primitives::wrappedSum (out, phase, 1.0f, out, n); // wrapUnit (out[i] + phase[i] + 1)

    switch (currentShape)
    {
        case LfoShape::triangle:
            for (size_t i = 0; i < n; ++i)
                out[i] = 4.0f * std::min (out[i], 1.0f - out[i]) - 1.0f;
            break;

        case LfoShape::rampUp:
            scaleAndOffset (out, 2.0f, -1.0f, out, n);
            break;

        case LfoShape::rampDown:
            for (size_t i = 0; i < n; ++i)
                out[i] = 1.0f - 2.0f * out[i];
            break;

        case LfoShape::square:
            for (size_t i = 0; i < n; ++i)
                out[i] = out[i] > 0.5f ? -1.0f : 1.0f;
            break;

        case LfoShape::randomSampleAndHold:
            primitives::fill (freeRandomValues[channel], out, n);
            break;

        case LfoShape::sine:
        default:
            primitives::scaledCosine (out, twoPi, minusHalfPi, out, n);
            break;
    }
}

void Lfo::runRandomTimer (size_t n, float periodMs, const float* phaseBuffer, float stereoPhase)
{
    const float msPerSample = 1000.0f / static_cast<float> (sampleRate);
    const float halfPeriod = periodMs * 0.5f;

    // Locals, so the timer stays in a register instead of going through memory every sample.
    float timer = randomTimer;
    float first = freeRandomValues[0];
    float second = freeRandomValues[1];

    // Between the samples where something happens the timer only counts: those stretches go
    // through accumulateBelow, which gives the very sums the sample-by-sample additions would.
    // Below, a sample is either skipped that way or runs the full per-sample rules.
    if (phaseBuffer == nullptr)
    {
        for (size_t i = 0; i < n; ++i)
        {
            i += accumulateBelow (timer, msPerSample, halfPeriod, n - i);
            if (i == n)
                break;

            timer += msPerSample;

            if (timer >= halfPeriod)
            {
                first = second = drawRandom();
                timer -= halfPeriod;
            }
        }
    }
    else
    {
        // The leading channel draws every half period; the other takes its value |p| periods later.
        const float lag = std::abs (stereoPhase) * periodMs;

        for (size_t i = 0; i < n; ++i)
        {
            // While the held values agree, only the half period can fire; otherwise the lag can
            // too, and with no stereo phase the very next sample draws.
            if (first == second)
                i += accumulateBelow (timer, msPerSample, halfPeriod, n - i);
            else if (stereoPhase != 0.0f)
                i += accumulateBelow (timer, msPerSample, std::fmin (lag, halfPeriod), n - i);
            if (i == n)
                break;

            timer += msPerSample;

            if (stereoPhase == 0.0f && first != second)
            {
                first = second = drawRandom();
                continue;
            }

            if (stereoPhase > 0.0f)
            {
                if (timer >= lag && first != second)
                    second = first;

                if (timer >= halfPeriod)
                {
                    first = drawRandom();
                    timer -= halfPeriod;
                }
            }
            else
            {
                if (timer >= lag && first != second)
                    first = second;

                if (timer >= halfPeriod)
                {
                    second = drawRandom();
                    timer -= halfPeriod;
                }
            }
        }
    }

    randomTimer = timer;
    freeRandomValues[0] = first;
    freeRandomValues[1] = second;
}
