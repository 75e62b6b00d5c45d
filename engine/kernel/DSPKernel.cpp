/*
 * Maps host values to ramp targets, prepares the kernel and draws random parameter values.
 * setParameter clamps each value, then either stores it at once (discrete parameters) or posts a
 * ramped target: a value-list entry, a note number for hertz parameters, or the scaled value.
 * prepare reseeds the generator and sets the ramp length on every call, but allocates the per-id
 * display arrays and settles parameters only on the first call with a parameter list, then
 * publishes the arrays with a release store.
 */
#include "engine/kernel/DSPKernel.h"

#include "engine/dsp/SignalPrimitives.h"
#include "engine/dsp/VectorFunctions.h"
#include "engine/parameters/ValueMappers.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>

namespace
{
int roundToIndex (float value)
{
    if (std::isnan (value))
        return 0;

    return static_cast<int> (std::clamp (std::round (static_cast<double> (value)),
                                         static_cast<double> (INT_MIN), static_cast<double> (INT_MAX)));
}
} // namespace

DSPKernel::~DSPKernel()
{
    // The vectors are empty unless prepare allocated them, so an unprepared kernel frees nothing
    // here.
    for (auto* values : displayValues)
        delete[] values;

    for (auto* flag : displayFlags)
        delete flag;
}

float DSPKernel::constrainRandomValue (std::map<int, float>, int, float value)
{
    return value;
}

void DSPKernel::setParameter (int id, float value, uint64_t rampSamples)
{
    auto* parameter = parameterList != nullptr ? parameterList->getParameter (id) : nullptr;
    if (parameter == nullptr)
        return;

    auto& state = *parameter->value;
    // Bounds in scaled units: with min 0, max 1 and scale 100 the range is 0 to 100.
    const float lo = parameter->min * parameter->scale;
    const float hi = parameter->max * parameter->scale;

    // Discrete parameters take no ramp: the clamped value is stored and reported at once.
    if (parameter->isDiscrete())
    {
        const float clamped = clampFloat (value, lo, hi);
        state.value.store (clamped, std::memory_order_release);
        state.assigned.store (true, std::memory_order_release);
        discreteParameterChanged (id, clamped);
        return;
    }

    float target;

    if (! parameter->valueList.empty())
    {
        // The index is capped by both max and the list's last entry: with max 5 and three entries,
        // 4.6 rounds to 5 and is clamped to index 2.
        const int last = std::min (static_cast<int> (parameter->max), static_cast<int> (parameter->valueList.size()) - 1);
        const int index = std::clamp (roundToIndex (value), 0, std::max (0, last));
        target = parameter->valueList[static_cast<size_t> (index)];
    }
    else if (parameter->unit == ParameterUnit::hertz && ! hasFlag (parameter->flags, ParameterFlags::linearFrequencyRamp))
    {
        // Frequencies ramp in semitones: the buffer holds note numbers.
        target = clampFloat (frequencyToNote (value), frequencyToNote (parameter->min), frequencyToNote (parameter->max));
    }
    else
    {
        target = clampFloat (value * parameter->scale, lo, hi);
    }

    // The ramp lasts at least rampLength samples; a longer request is kept.
    state.postTarget (target, std::max (rampSamples, rampLength.load (std::memory_order_relaxed)));
    state.assigned.store (true, std::memory_order_release);
}

void DSPKernel::prepare (int newNumChannels, double newSampleRate)
{
    primitives::initialise();

    // Time alone would give two instances prepared in the same tick the same sequence.
    const auto now = static_cast<uint64_t> (std::chrono::system_clock::now().time_since_epoch().count());
    const auto instance = static_cast<uint64_t> (reinterpret_cast<uintptr_t> (this));
    random.seed (now ^ (instance * 0x9e3779b97f4a7c15ULL));

    numChannels = newNumChannels;
    // Passing through float keeps the rate at single precision, the same value float code would
    // see.
    sampleRate = static_cast<double> (static_cast<float> (newSampleRate));

    // 0.02 in single precision: 881 samples at 44.1 kHz, 959 at 48 kHz.
    const double samples = std::floor (sampleRate * static_cast<double> (0.02f));
    // Zero or negative rates give a zero ramp length instead of a negative cast.
    rampLength.store (samples > 0.0 ? static_cast<uint64_t> (samples) : 0, std::memory_order_relaxed);

    // Later prepares only reseed and update rate and ramp length; the arrays and parameter states
    // stay.
    if (prepared || parameterList == nullptr)
        return;

    const auto numIds = parameterList->parametersById.size();
    displayValues.assign (numIds, nullptr);
    displayValueCounts.assign (numIds, 0);
    displayFlags.assign (numIds, nullptr);

    for (size_t id = 0; id < numIds; ++id)
    {
        // Every id gets a flag, even one with no parameter, so any id indexes displayFlags.
        displayFlags[id] = new std::atomic<uint8_t> (0);

        if (auto* p = parameterList->parametersById[id]; p != nullptr && p->numDisplayValues > 0)
        {
            const auto count = static_cast<size_t> (p->numDisplayValues);
            displayValues[id] = new std::atomic<float>[count];
            for (size_t i = 0; i < count; ++i)
                displayValues[id][i].store (0.0f, std::memory_order_relaxed);
            displayValueCounts[id] = p->numDisplayValues;
        }
    }

    standAtCurrentValues();
    prepared = true;
    // Set only after every array is filled, so a reader that loads true with acquire sees complete
    // arrays.
    displayArraysPublished.store (true, std::memory_order_release);
}

void DSPKernel::standAtCurrentValues()
{
    // Every parameter starts without a ramp: at its default, or at the value already given to
    // it (a host state restored before the first prepare must not be thrown away).
    for (auto* base : parameterList->parametersById)
    {
        auto* parameter = base != nullptr ? parameterList->getParameter (base->id) : nullptr;
        if (parameter == nullptr)
            continue;

        auto& state = *parameter->value;

        // A parameter never assigned gets its default through setParameter, which posts a ramp;
        // the jump below removes it.
        if (! state.assigned.load (std::memory_order_acquire))
            setParameter (parameter->id, parameter->defaultValue, rampLength.load (std::memory_order_relaxed));

        if (state.ramp != nullptr)
        {
            // The pending target is applied first so the jump lands on the newest target.
            state.applyPendingTarget();
            state.ramp->jumpToEnd();
        }
    }
}

std::vector<std::pair<Parameter*, float>> DSPKernel::randomize()
{
    std::vector<std::pair<Parameter*, float>> result;
    if (parameterList == nullptr)
        return result;

    const auto excluded = parameterList->getNonRandomizedParameterIds();
    std::map<int, float> chosen;

    for (auto* parameter : parameterList->parameters)
    {
        if (std::find (excluded.begin(), excluded.end(), parameter->id) != excluded.end())
            continue;

        float value;

        if (parameter->unit == ParameterUnit::onOff)
        {
            // Remainders 501 to 999 give on, so on is drawn slightly less than half the time.
            value = random.next() % 1000 > 500 ? 1.0f : 0.0f;
        }
        else
        {
            const float r = randomUnit (random);

            if (parameter->fromNormalised != nullptr)
            {
                value = r;
                // The normalised draw is mapped in place into the parameter's range.
                parameter->fromNormalised (parameter->min, parameter->max, &value, 1);
            }
            else
            {
                value = parameter->min + (parameter->max - parameter->min) * r;
            }

            if (parameter->unit == ParameterUnit::integer)
                value = std::round (value);
        }

        value = constrainRandomValue (chosen, parameter->id, value);
        // Recorded so constrainRandomValue sees every earlier pick; excluded parameters never
        // appear.
        chosen[parameter->id] = value;
        result.emplace_back (parameter, value);
    }

    return result;
}
