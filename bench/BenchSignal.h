#pragma once

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

namespace BenchSignal
{
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;

// A stereo block of a hot sine with noise, so the clipper and limiter both work.
juce::AudioBuffer<float> makeBlock(int blockSize);

// Block size and oversampling index (0 off, 1 2x, 2 4x, 3 8x) of every case.
void addCases(benchmark::internal::Benchmark* bench);

// Reports "realtime": seconds of audio processed per second, i.e. times faster than real time.
void reportRealtime(benchmark::State& state, int blockSize);
} // namespace BenchSignal
