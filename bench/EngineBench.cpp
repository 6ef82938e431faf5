// How many times faster than real time the engine runs at 48 kHz: the "realtime" counter is
// seconds of audio processed per second of CPU time.

#include "BenchSignal.h"
#include "ClipEngine.h"

namespace
{
void clipEngineProcess(benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto setup = BenchSignal::caseOf(state);

    ClipEngine engine;
    engine.prepare(BenchSignal::sampleRate, setup.blockSize, setup.numChannels);
    EngineParameters params;
    params.osIndex = setup.osIndex;
    params.truePeak = setup.truePeak;
    engine.setOversamplingIndex(params.osIndex);
    engine.reset();

    BenchSignal::Feed feed(setup.program, setup.numChannels, setup.blockSize);
    juce::AudioBuffer<float> buffer(setup.numChannels, setup.blockSize);

    for (auto _ : state)
    {
        feed.next(buffer);
        engine.process(buffer, params);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    BenchSignal::reportRealtime(state, setup.blockSize);
}

// Baseline: the framework's oversampling filters alone, up and down, at the same factor.
// args: oversampling index, channels, block size
void oversamplingAlone(benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    const int channels = (int)state.range(1);
    const int blockSize = (int)state.range(2);

    juce::dsp::Oversampling<float> stage((size_t)channels, (size_t)state.range(0),
                                         juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true,
                                         true);
    stage.initProcessing((size_t)blockSize);
    BenchSignal::Feed feed(BenchSignal::twoTone, channels, blockSize);
    juce::AudioBuffer<float> buffer(channels, blockSize);

    for (auto _ : state)
    {
        feed.next(buffer);
        juce::dsp::AudioBlock<float> block(buffer);
        stage.processSamplesUp(block);
        stage.processSamplesDown(block);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    BenchSignal::reportRealtime(state, blockSize);
}
} // namespace

BENCHMARK(clipEngineProcess)->Apply(BenchSignal::addCases);

BENCHMARK(oversamplingAlone)
    ->ArgNames({"os", "channels", "block"})
    ->ArgsProduct({{1, 2, 3}, {2, 1}, {512, 64}});
