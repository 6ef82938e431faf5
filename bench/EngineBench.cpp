// How many times faster than real time the engine runs at 48 kHz: the "realtime" counter is
// seconds of audio processed per second of CPU time.

#include "BenchSignal.h"
#include "ClipEngine.h"

#include <cmath>

namespace
{
constexpr int blockSize = 512;

// A loud two-tone signal: most samples land in the curves' bent region.
juce::AudioBuffer<float> makeProgram(int channels)
{
    juce::AudioBuffer<float> buffer(channels, blockSize);
    for (int i = 0; i < blockSize; ++i)
    {
        const float t = (float) i / (float) BenchSignal::sampleRate;
        const float v = 1.2f * std::sin(2.0f * juce::MathConstants<float>::pi * 110.0f * t)
                        + 0.3f * std::sin(2.0f * juce::MathConstants<float>::pi * 3150.0f * t);
        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample(ch, i, v);
    }
    return buffer;
}

// args: oversampling index, true peak on/off, channels
void clipEngineProcess(benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    const int channels = (int) state.range(2);

    ClipEngine engine;
    engine.prepare(BenchSignal::sampleRate, blockSize, channels);
    EngineParameters params;
    params.osIndex = (int) state.range(0);
    params.truePeak = state.range(1) != 0;
    engine.setOversamplingIndex(params.osIndex);
    engine.reset();

    const auto input = makeProgram(channels);
    juce::AudioBuffer<float> buffer(channels, blockSize);

    for (auto _ : state)
    {
        buffer.makeCopyOf(input, true);
        engine.process(buffer, params);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    BenchSignal::reportRealtime(state, blockSize);
}

// Baseline: the framework's oversampling filters alone, up and down, at the same factor.
void oversamplingAlone(benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    const int channels = (int) state.range(1);

    juce::dsp::Oversampling<float> stage((size_t) channels, (size_t) state.range(0),
                                         juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true);
    stage.initProcessing(blockSize);
    auto buffer = makeProgram(channels);

    for (auto _ : state)
    {
        juce::dsp::AudioBlock<float> block(buffer);
        stage.processSamplesUp(block);
        stage.processSamplesDown(block);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    BenchSignal::reportRealtime(state, blockSize);
}

// The engine alone on the processor benchmark's signal and cases: the processor's reference.
void engineProcess(benchmark::State& state)
{
    const int length = (int) state.range(0);
    EngineParameters params;
    params.osIndex = (int) state.range(1);
    ClipEngine engine;
    engine.prepare(BenchSignal::sampleRate, length, BenchSignal::numChannels);
    engine.setOversamplingIndex(params.osIndex);
    engine.reset();
    const auto input = BenchSignal::makeBlock(length);
    juce::AudioBuffer<float> buffer(BenchSignal::numChannels, length);
    const juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        buffer.makeCopyOf(input, true);
        engine.process(buffer, params);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    BenchSignal::reportRealtime(state, length);
}
} // namespace

BENCHMARK(clipEngineProcess)
    ->ArgNames({"os", "truePeak", "channels"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}, {2, 1}});

BENCHMARK(oversamplingAlone)->ArgNames({"os", "channels"})->ArgsProduct({{1, 2, 3}, {2, 1}});

BENCHMARK(engineProcess)->Apply(BenchSignal::addCases);
