#pragma once

#include <JuceHeader.h>

// The two typefaces compiled into the module. No system font is assumed: every text the
// plug-in draws uses one of these.

// Oswald Light at the framework's default height (14). Callers copy it and set their height.
const juce::Font& getEmbeddedFont();

// Oswald Bold at the framework's default height, for the product name of the about panel.
const juce::Font& getEmbeddedBoldFont();

// Makes Oswald Light the default sans-serif typeface of a look-and-feel.
void useEmbeddedFontAsDefault (juce::LookAndFeel& lookAndFeel);

// The framework resolves fonts without a typeface of their own (a plain juce::Label's, a popup
// menu's) through the process's default look-and-feel, whatever look-and-feel the component
// has: this makes that one use Oswald Light too and drops typefaces the framework has already
// looked up. The editor calls it when it starts.
void useEmbeddedFontByDefault();
