// Arbitrary bytes as a preset file (or a pack description), read the way the library reads
// one. Nothing may crash, every value the reader puts into the state must be a finite number,
// and loading that state must leave the engine finite.
#include "FuzzSupport.h"

#include "engine/presets/PresetParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzsupport::processor();

    juce::MemoryInputStream stream (data, size, false);
    const auto text = readPresetText (stream);
    if (! text.has_value())
        return 0;

    const auto xml = parsePresetText (*text);
    if (xml == nullptr || xml->getFirstChildElement() == nullptr)
        return 0;

    const auto* dict = xml->getFirstChildElement();
    processor.presetParser->readPackInfo (*dict);
    const auto preset = processor.presetParser->readPreset (processor.initialState, dict, *processor.kernel->parameterList);

    for (const auto& child : preset.state)
    {
        const auto value = static_cast<double> (child.getProperty ("value"));
        if (! std::isfinite (value))
            fuzzsupport::fail ("the reader stored a value that is not finite for", child.getProperty ("id").toString());
    }

    // As loadPreset applies it.
    processor.parameterState.replaceState (preset.state.createCopy());
    fuzzsupport::checkProcessor (processor);
    return 0;
}
