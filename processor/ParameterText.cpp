/*
 * Converts decibel and percent values to display text and back; percent parameters hold a 0 to 1
 * fraction shown times 100.
 */
#include "ParameterText.h"

namespace
{
// Units, spaces and stray characters are dropped before reading the number.
constexpr const char* numberCharacters = "-0123456789.";

float readNumber(const juce::String& text)
{
    return text.retainCharacters(numberCharacters).getFloatValue();
}
} // namespace

juce::String dbValueToText(float value, int)
{
    return juce::String(value, 1) + " dB";
}

float dbTextToValue(const juce::String& text)
{
    return readNumber(text);
}

juce::String percentValueToText(float value, int)
{
    // 0.218 rounds to "22 %".
    return juce::String(juce::roundToInt(value * 100.0f)) + " %";
}

float percentTextToValue(const juce::String& text)
{
    // "22 %" reads as 22 and becomes 0.22.
    return readNumber(text) / 100.0f;
}
