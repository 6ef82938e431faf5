#pragma once

#include <juce_core/juce_core.h>

// Text forms of the decibel and percent parameters. The maximum length the framework passes
// is ignored: the texts are always short.
juce::String dbValueToText(float value, int maximumStringLength);
float dbTextToValue(const juce::String& text);
juce::String percentValueToText(float value, int maximumStringLength);
float percentTextToValue(const juce::String& text);
