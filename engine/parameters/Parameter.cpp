/*
 * Implements the parameter objects: the text the editor shows, and the lock-free hand-over of ramp
 * targets. Any thread calls postTarget, which packs target and ramp length into one 64-bit word;
 * the rendering thread calls applyPendingTarget, which swaps the word to zero and aims the ramp.
 * getText picks, in order, a text function, a value list, then a per-unit format built on
 * formatNumber and the locale-independent toFixed.
 */
#include "engine/parameters/Parameter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>

namespace
{
// Nearest integer, halves away from zero; NaN and huge values stay inside int.
int roundToIndex (float value)
{
    if (std::isnan (value))
        return 0;

    // Rounding goes halves away from zero, so 2.5 gives 3 and -2.5 gives -3; the clamp keeps the
    // cast defined for values beyond int.
    const double rounded = std::round (static_cast<double> (value));
    return static_cast<int> (std::clamp (rounded, static_cast<double> (INT_MIN), static_cast<double> (INT_MAX)));
}

std::string toFixed (double value, int decimals)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic()); // a host's locale must not turn the point into a comma
    stream << std::fixed << std::setprecision (std::max (0, decimals)) << value;
    auto text = stream.str();

    // A value that rounds to zero shows no sign: a gain held a hair below 0 dB reads "0dB", not "-0dB".
    if (! text.empty() && text[0] == '-' && text.find_first_of ("123456789") == std::string::npos)
        text.erase (0, 1);
    return text;
}

// Fraction digits up to and including the last non-zero one.
int significantDecimals (const std::string& text)
{
    // "0.250000" gives 2, "12.000000" gives 0 because the last non-zero character is the point
    // itself, and text without a point gives 0.
    const auto point = text.find ('.');
    if (point == std::string::npos)
        return 0;

    const auto lastNonZero = text.find_last_not_of ('0');
    return lastNonZero > point ? static_cast<int> (lastNonZero - point) : 0;
}

// Bit 63 marks a waiting target, so even target 0 with length 0 packs to a non-zero word, and zero
// can mean empty.
constexpr uint64_t pendingFlag = uint64_t (1) << 63;
// The largest length that fits bits 32 to 62; longer ramps are cut to it.
constexpr uint64_t maxPendingRamp = 0x7fffffffu;

static_assert (std::atomic<uint64_t>::is_always_lock_free, "parameter hand-over must be lock-free");
static_assert (std::atomic<float>::is_always_lock_free, "discrete values must be lock-free");
} // namespace

//==============================================================================
ParameterBase::ParameterBase (int idToUse, std::string nameToUse, int displayValues)
    : id (idToUse), name (std::move (nameToUse)), numDisplayValues (displayValues)
{
}

//==============================================================================
ParameterValue::ParameterValue (bool hasRamp, bool shouldRoundToInt)
    : ramp (hasRamp ? std::make_unique<ParameterRamp>() : nullptr), roundToInt (shouldRoundToInt)
{
}

void ParameterValue::postTarget (float target, uint64_t rampSamples) noexcept
{
    uint32_t bits = 0;
    std::memcpy (&bits, &target, sizeof (bits));

    const uint64_t length = std::min (rampSamples, maxPendingRamp);
    // The release store pairs with the acquire exchange, and a second post before the exchange
    // simply overwrites the first.
    pendingTarget.store (pendingFlag | (length << 32) | bits, std::memory_order_release);
}

bool ParameterValue::applyPendingTarget() noexcept
{
    // A relaxed peek skips the read-modify-write when nothing waits; without a ramp the posted
    // word is left in place.
    if (ramp == nullptr || pendingTarget.load (std::memory_order_relaxed) == 0)
        return false;

    // The exchange takes and clears in one step, so a target posted just after it stays for the
    // next call.
    const uint64_t packed = pendingTarget.exchange (0, std::memory_order_acquire);
    if ((packed & pendingFlag) == 0)
        return false;

    const auto bits = static_cast<uint32_t> (packed & 0xffffffffu);
    float target = 0.0f;
    std::memcpy (&target, &bits, sizeof (target));

    // Masking off the flag and shifting down leaves the length.
    ramp->setTarget (target, (packed & ~pendingFlag) >> 32, roundToInt);
    return true;
}

//==============================================================================
Parameter::Parameter (int idToUse, std::string nameToUse, ParameterDescriptor descriptor, float defaultValueToUse)
    : ParameterBase (idToUse, std::move (nameToUse), 0),
      min (descriptor.min),
      max (descriptor.max),
      defaultValue (defaultValueToUse),
      unit (descriptor.unit),
      flags (descriptor.flags),
      scale (descriptor.scale),
      valueList (std::move (descriptor.valueList)),
      choices (descriptor.choices),
      fromNormalised (descriptor.fromNormalised),
      toNormalised (descriptor.toNormalised),
      textFunction (descriptor.textFunction),
      value (std::make_unique<ParameterValue> (! hasFlag (descriptor.flags, ParameterFlags::discrete),
                                               descriptor.unit == ParameterUnit::integer && valueList.empty()))
{
}

Parameter::~Parameter() = default;

std::string Parameter::getText (float v) const
{
    if (textFunction != nullptr)
        return textFunction (roundToIndex (v));

    if (! valueList.empty())
    {
        // The rounded index is clamped to the list, and the entry is printed with only its
        // significant decimals: 0.25 reads "0.25", 3 reads "3".
        const auto index = static_cast<size_t> (std::clamp (roundToIndex (v), 0, static_cast<int> (valueList.size()) - 1));
        const double entry = valueList[index];
        return toFixed (entry, significantDecimals (toFixed (entry, 6)));
    }

    switch (unit)
    {
        case ParameterUnit::integer:
            return formatNumber (v, 0);

        case ParameterUnit::onOff:
            return roundToIndex (v) == 1 ? "On" : "Off";

        case ParameterUnit::percent:
            return formatNumber (v, 0) + "%";

        case ParameterUnit::seconds:
            return formatNumber (v, 1) + "s";

        case ParameterUnit::degrees:
            return formatNumber (v, 0) + "\xc2\xb0";

        // Without rateInHertz, 4 becomes a period of 250 and reads "250ms"; 0.5 becomes 2000 and
        // reads "2.0s".
        case ParameterUnit::rate:
            if (hasFlag (flags, ParameterFlags::rateInHertz))
                return formatNumber (v, 2) + "Hz";

            // Shown as its period, by the milliseconds rule.
            v = static_cast<float> (1000.0 / static_cast<double> (v));
            [[fallthrough]];

        case ParameterUnit::milliseconds:
            if (v < 1000.0f)
                return formatNumber (v, 0) + "ms";
            return formatNumber (v / 1000.0f, 1) + "s";

        case ParameterUnit::hertz:
            // 440 reads "440Hz", 2.5 reads "2.5Hz".
            return formatNumber (v, (v >= 10.0f || v <= -10.0f) ? 0 : 1) + "Hz";

        case ParameterUnit::decibels:
            return formatNumber (v, 0) + "dB";

        case ParameterUnit::plain:
        case ParameterUnit::semitones:
        case ParameterUnit::angle:
        case ParameterUnit::generic:
        default:
            return formatNumber (v, 1);
    }
}

std::string Parameter::formatNumber (float v, int decimals) const
{
    // Both bounds must lie inside (-1, 1); an onOff range of 0..1 fails this and prints normally.
    // In a small range the decimals argument is ignored.
    const bool smallRange = std::abs (min) < 1.0f && std::abs (max) < 1.0f;

    if (! smallRange)
        return toFixed (v, decimals);

    auto text = toFixed (v, 2);

    // Drop the leading zero: ".50", "-.25".
    const size_t zeroIndex = (! text.empty() && text[0] == '-') ? 1 : 0;
    // For "-0.25" the zero sits at index 1, after the sign.
    if (zeroIndex < text.size() && text[zeroIndex] == '0')
        text.erase (zeroIndex, 1);

    return text;
}

//==============================================================================
ParameterUI::ParameterUI (int idToUse, std::string nameToUse, int displayValueCount)
    : ParameterBase (idToUse, std::move (nameToUse), std::max (displayValueCount, 0))
{
}
