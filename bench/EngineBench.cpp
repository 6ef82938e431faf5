#include "BenchSignal.h"
#include "ClipEngine.h"

namespace
{
// The engine alone: the reference the processor's cost is measured against.
void engineProcess(benchmark::State& state)
{
    const int blockSize = (int)state.range(0);
    EngineParameters params;
    params.osIndex = (int)state.range(1);
    ClipEngine engine;
    engine.prepare(BenchSignal::sampleRate, blockSize, BenchSignal::numChannels);
    engine.setOversamplingIndex(params.osIndex);
    engine.reset();
    const auto input = BenchSignal::makeBlock(blockSize);
    juce::AudioBuffer<float> buffer(BenchSignal::numChannels, blockSize);
    const juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        buffer.makeCopyOf(input, true);
        engine.process(buffer, params);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    BenchSignal::reportRealtime(state, blockSize);
}
} // namespace

BENCHMARK(engineProcess)->Apply(BenchSignal::addCases);
