#pragma once

#include "widgets/WidgetTestFixture.h"

#include <JuceHeader.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace compressortest
{
// The compressor tests' ground: the widget bench with metrics in round numbers (title strip 24 px,
// insets 2.2 and paddings 4.4 px, line width 2, outlines 1 px).
class CompressorTest : public widgettest::WidgetTest
{
protected:
    // Writes the kernel's live values of a display-only parameter, from the first on, as the audio
    // thread does.
    void setLive (const std::string& name, std::initializer_list<float> values)
    {
        const int id = bench.base (name)->id;
        auto* live = bench.kernel().displayValues[static_cast<size_t> (id)];
        int i = 0;
        for (const float v : values)
            live[i++].store (v, std::memory_order_relaxed);
    }

    // One undo step (of what the press wrote) takes each named parameter back to its value, and
    // no further step is left.
    void expectOneUndoStepBackTo (std::initializer_list<std::pair<const char*, float>> values)
    {
        bench.flushState();
        auto& undo = bench.processor.undoManager;
        ASSERT_TRUE (undo.undo());
        for (const auto& [name, value] : values)
            EXPECT_EQ (bench.valueOf (name), value) << name;
        EXPECT_FALSE (undo.canUndo()) << "one step for the whole press";
    }

    testsupport::ScopedUIMetrics metrics { testsupport::controlMetrics() };
};

// A colour made lighter as the framework's brighter (0.4) does: each channel c becomes
// 255 - (255 - c) / 1.4, truncated.
inline juce::Colour lightened (juce::Colour c)
{
    auto channel = [] (juce::uint8 v) { return static_cast<juce::uint8> (255.0 - (255.0 - v) * (1.0 / 1.4)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// A colour made darker as the framework's darker (0.4) does: each channel times 1 / 1.4, truncated.
inline juce::Colour darkened (juce::Colour c)
{
    auto channel = [] (juce::uint8 v) { return static_cast<juce::uint8> (v * (1.0 / 1.4)); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}
} // namespace compressortest
