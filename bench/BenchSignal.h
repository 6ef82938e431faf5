#pragma once

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

namespace BenchSignal
{
constexpr double sampleRate = 48000.0;

// The programs every case runs on: 0, a loud two-tone (a 110 Hz and a 3150 Hz sine, most samples
// in the curves' bent region); 1, loud white noise (peaks near +3.5 dBFS, the clipper and the
// limiter work on nearly every sample).
constexpr int twoTone = 0;
constexpr int loudNoise = 1;

// Feeds a benchmark one block after another of a second of the program, so the limiter and the
// branch predictor see a continuing signal rather than one repeated block.
class Feed
{
public:
    Feed(int program, int numChannels, int blockSize);

    // Copies the next block into `buffer` (numChannels x blockSize).
    void next(juce::AudioBuffer<float>& buffer);

private:
    juce::AudioBuffer<float> source;
    int blockSize;
    int position = 0;
};

// Every engine and processor case: oversampling index (0 off, 1 2x, 2 4x, 3 8x), true peak on
// or off, channels, block size and program.
void addCases(benchmark::internal::Benchmark* bench);

struct Case
{
    int osIndex;
    bool truePeak;
    int numChannels;
    int blockSize;
    int program;
};

Case caseOf(const benchmark::State& state);

// Reports "realtime": seconds of audio processed per second, i.e. times faster than real time.
void reportRealtime(benchmark::State& state, int blockSize);
} // namespace BenchSignal
