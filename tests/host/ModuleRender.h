#pragma once

#include <juce_core/juce_core.h>

// Renders two seconds of the test signal through the module at bundle into a WAV file and
// prints what it measured. False when the module cannot be loaded or its output is broken.
bool renderThroughModule(const juce::File& bundle, const juce::File& output);
