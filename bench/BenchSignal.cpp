#include "BenchSignal.h"

#include <cmath>

namespace BenchSignal
{
juce::AudioBuffer<float> makeBlock(int blockSize)
{
    juce::AudioBuffer<float> buffer(numChannels, blockSize);
    juce::Random random(1);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < blockSize; ++i)
        {
            const double phase = juce::MathConstants<double>::twoPi * 220.0 * i / sampleRate + channel;
            buffer.setSample(channel, i, 1.4f * (float)std::sin(phase) + 0.05f * (random.nextFloat() - 0.5f));
        }
    return buffer;
}

void addCases(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"block", "os"});
    for (const int blockSize : {64, 512})
        for (const int osIndex : {0, 2})
            bench->Args({blockSize, osIndex});
}

void reportRealtime(benchmark::State& state, int blockSize)
{
    state.counters["realtime"] =
        benchmark::Counter((double)state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace BenchSignal
