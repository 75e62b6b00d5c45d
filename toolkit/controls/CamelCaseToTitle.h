#pragma once

#include <string>

// A parameter name as an upper-case title: a space before every interior capital, then all in
// capitals ("cutoffFreq" -> "CUTOFF FREQ", "LFOBMeter" -> "L F O B METER"). Only ASCII letters
// are looked at or changed; other bytes (UTF-8 sequences) pass through unchanged.
std::string camelCaseToTitle (const std::string& name);

// The text in capitals, ASCII letters only; other bytes unchanged.
std::string toUpperAscii (std::string text);
