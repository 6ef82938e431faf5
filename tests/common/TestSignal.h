#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace TestSignal
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numChannels = 2;

// A hot, busy stereo signal: sines above full scale plus a little noise, continuous across
// blocks that start at firstSample.
void fill(juce::AudioBuffer<float>& buffer, int firstSample);
} // namespace TestSignal
