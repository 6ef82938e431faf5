#pragma once

#include <juce_core/juce_core.h>

// Decibel conversions for what the displays draw and print.

// 20 log10 of a linear level, never below -120 dB: silence, negative levels and NaN give -120.
float toDecibels(float linear);

// "-inf" at or below -99 dB, else the value with a fixed number of decimals.
juce::String decibelText(float decibels, int decimals);
