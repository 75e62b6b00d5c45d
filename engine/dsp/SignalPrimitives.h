#pragma once

#include <cstddef>

// The engine's vector layer. Every operation takes a sample count (at most 4096 in the engine)
// and may run in place (dst may equal any source).
namespace primitives
{
// Picks the fastest code path for this processor (once per process; a machine always takes the
// same path, so its results are reproducible); cheap, called at every kernel prepare.
void initialise();
const char* codePathName(); // the path taken, for diagnostics

void fill (float value, float* dst, size_t n);
void zero (float* dst, size_t n);
void copy (const float* src, float* dst, size_t n);

void multiplyConstant (const float* src, float c, float* dst, size_t n); // dst = src * c
void addConstant (const float* src, float c, float* dst, size_t n);      // dst = src + c
void divideConstant (const float* src, float c, float* dst, size_t n);   // dst = src / c, c != 0

// dst = lo where src < lo, else src where src < hi, else hi (NaN gives hi).
void clip (const float* src, float lo, float hi, float* dst, size_t n);

// Phases wrapped into 0..1 as v - floor (v), where floor (v) is worked out by rounding through
// 1.5 * 2^23 (a value of magnitude 2^22 or more counts as whole already):
void wrappedRamp (float start, float increment, float* dst, size_t n);    // dst[i] = wrap (start + i * increment)
void wrappedSum (const float* a, const float* b, float c, float* dst, size_t n); // dst = wrap ((a + b) + c)

// The product rounded first, then the sum (never a fused multiply-add), as the plain loops do.
void scaleAndOffset (const float* src, float scale, float offset, float* dst, size_t n); // dst = src * scale + offset
void multiplyAdd (const float* a, const float* b, const float* c, float* dst, size_t n);  // dst = a * b + c
void multiplyAddScalar (const float* a, float x, const float* b, float* dst, size_t n);   // dst = x * a + b
// signal = signal * scale, then target = depth * signal + target, in one pass.
void scaleAndAccumulate (float* signal, const float* scale, float depth, float* target, size_t n);

void add (const float* a, const float* b, float* dst, size_t n);      // dst = a + b
void subtract (const float* a, const float* b, float* dst, size_t n); // dst = b - a (second minus first)
void multiply (const float* a, const float* b, float* dst, size_t n); // dst = a * b

void squareInPlace (float* v, size_t n);                          // v = v * v
void squareRoot (const float* src, float* dst, size_t n);         // dst = sqrt (src), src >= 0
void exponential (const float* src, float* dst, size_t n);        // dst = e^src, within 1 ulp
// dst = e^(src * inScale) * outScale in one pass, rounding exactly as multiplyConstant,
// exponential and multiplyConstant one after another do.
void scaledExponential (const float* src, float inScale, float outScale, float* dst, size_t n);
void cosine (const float* src, float* dst, size_t n);             // dst = cos (src), within 3 ulp, |src| <= 39000
// dst = cos (src * scale + offset), the product rounded on its own: scaleAndOffset, then cosine.
void scaledCosine (const float* src, float scale, float offset, float* dst, size_t n);
// dst = sin (src * scale), the product rounded on its own; within 3 ulp, |src * scale| <= 39000.
void scaledSine (const float* src, float scale, float* dst, size_t n);

// Where the samples of a block of a tempo-synced LFO fall in its period, in double precision:
//   x = (start + i * step) + shift, plus (double) ((offset[i] / 100) * period) with offsets,
//   R = x - period * floor (x / period), so 0 <= R < period also before the song's start.
// floor (v) is worked out by rounding through 1.5 * 2^52 (magnitudes of 2^51 and more count as
// whole); x / period is a multiplication by the inverse where period is a power of two (the same
// result).
struct SyncedPositions
{
    double start = 0.0; // quarter notes
    double step = 0.0;  // quarter notes per sample
    double shift = 0.0; // quarter notes
    const float* offset = nullptr; // percent of a period per sample, or null
    float period = 1.0f;           // quarter notes
};
enum class SyncedValue
{
    fraction,  // (float) (R / period)
    firstHalf, // 1 where R <= period * 0.5, else -1
    secondHalf // 1 where R > period * 0.5, else 0
};
void syncedPositions (const SyncedPositions& positions, SyncedValue value, float* dst, size_t n);

// dst[i] = start - i * step (the product rounded on its own), then clipped to lo..hi as clip does.
void clippedRamp (float start, float step, float lo, float hi, float* dst, size_t n);

// 64-byte aligned blocks, released with freeAligned.
void* allocateAligned (size_t bytes);
void freeAligned (void* block);

// One biquad section in transposed direct form II:
//   y[n] = b0 x[n] + s1
//   s1   = b1 x[n] - a1 y[n] + s2
//   s2   = b2 x[n] - a2 y[n]
// which is y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2].
// Its two delay values can be read and loaded, so coefficients can change between sub-blocks
// without clearing the filter's memory.
struct BiquadSection
{
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float delay[2] = { 0.0f, 0.0f };

    // taps in the order b0, b1, b2, a0, a1, a2 (a0 is 1); delayLine may be null for zeros.
    void initialise (const float* taps, const float* delayLine);
    void getDelayLine (float* delayLine) const;
    void process (const float* src, float* dst, size_t n);
    // The output process would give for a first input x, without changing the section.
    float firstOutput (float x) const;
};

// Runs numSections sections in series over n samples in one pass: the result and the sections'
// delay lines end up bit-identical to calling process on each section in turn.
void processBiquadCascade (BiquadSection* const* sections, size_t numSections, const float* src, float* dst, size_t n);

// Runs count independent sections, each in place over its own buffer of n samples, side by side
// in the lanes of a vector: bit-identical to calling process on each section in turn, but the
// sections' recurrences overlap instead of running one after another.
void processBiquadSections (BiquadSection* const* sections, float* const* buffers, size_t count, size_t n);

// Exponentials to work out alongside: dst[k] = e^(src[k] scale) over the same n samples, exactly
// as scaledExponential (src[k], scale, 1, dst[k], n) gives them. The sections' recurrences leave
// the vector units idle most of the time; these fill it. No buffer may overlap another.
struct SideExponentials
{
    static constexpr size_t maxJobs = 4;
    const float* src[maxJobs] = {};
    float* dst[maxJobs] = {};
    size_t count = 0;
    float scale = 1.0f;
};
void processBiquadSections (BiquadSection* const* sections, float* const* buffers, size_t count, size_t n,
                            const SideExponentials& side);

//==============================================================================
// The four crossover filters of a three-band split, each a cascade of four identical sections,
// run side by side as the lanes of one vector per channel:
//   lane 0 lowLowpass, 1 midHighpass, 2 highHighpass (all three fed with the input),
//   lane 3 midLowpass, fed with what lane 1 gave crossoverLag steps earlier.
// The lag lets the midLowpass lane overlap the midHighpass lane instead of waiting a whole
// cascade per sample; each call ends by running the midLowpass lane alone over the last samples,
// so nothing is carried between calls except the filter memory. Every lane does exactly the
// arithmetic of BiquadSection::process (no fused multiply-adds), so each band is bit-identical
// to running the four filters one after another with BiquadSection.
namespace crossover
{
constexpr int numFilters = 4;  // lanes: lowLowpass, midHighpass, highHighpass, midLowpass
constexpr int numSections = 4; // per filter
constexpr size_t lag = 4;      // samples the midLowpass lane runs behind

// Floats of scratch that processCrossoverLanes needs for n samples (any number of channels): the
// crossover steps, then the side sections' steps.
constexpr size_t stepsSize (size_t n) { return (n + lag) * 8; }
constexpr size_t scratchSize (size_t n) { return stepsSize (n) + n * 4; }
} // namespace crossover

// One channel's filter memory: s1/s2 of section s of filter f at [s][f], as BiquadSection's
// delay[0]/delay[1].
struct CrossoverLaneState
{
    float s1[crossover::numSections][crossover::numFilters] = {};
    float s2[crossover::numSections][crossover::numFilters] = {};
};

// One channel's taps for one sub-block, one value per filter (all sections of a filter share them).
struct CrossoverLaneTaps
{
    float b0[crossover::numFilters] = {}, b1[crossover::numFilters] = {}, b2[crossover::numFilters] = {};
    float a1[crossover::numFilters] = {}, a2[crossover::numFilters] = {};
};

struct CrossoverLaneChannel
{
    CrossoverLaneState* state;
    const float* input; // n samples
    float* low;         // n samples each: the outputs of lowLowpass, midLowpass and highHighpass
    float* mid;
    float* high;
};

// Up to four independent sections, each in place over its own n samples, to run along with the
// crossover lanes: their recurrences then overlap the crossovers' instead of running after them.
// Each comes out bit-identical to BiquadSection::process over its buffer.
struct SideSections
{
    static constexpr size_t maxSections = 4;
    BiquadSection* sections[maxSections] = {};
    float* buffers[maxSections] = {};
    size_t count = 0;
};

// Filters n samples of numChannels (1 or 2) channels. Sub-blocks are subBlockLength (>= 1)
// samples long and sample 0 lies `phase` samples into the first one; taps[k * numChannels + c]
// holds channel c's taps for the k-th sub-block the call touches. The outputs must not overlap
// the inputs or the scratch; scratch holds crossover::scratchSize (n) floats, 32-byte aligned.
// The side sections, if given, run over the same n samples, step for step with the crossovers;
// their buffers must not overlap anything else.
void processCrossoverLanes (const CrossoverLaneChannel* channels, int numChannels, const CrossoverLaneTaps* taps,
                            size_t n, size_t subBlockLength, size_t phase, float* scratch,
                            const SideSections* side = nullptr);

// The same filtering one filter after another through processBiquadCascade, without scratch:
// the path of processors without SSE4, and the lanes' reference.
void processCrossoversFilterByFilter (const CrossoverLaneChannel* channels, int numChannels, const CrossoverLaneTaps* taps,
                                      size_t n, size_t subBlockLength, size_t phase);
} // namespace primitives
