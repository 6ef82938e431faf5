// How many times faster than real time the engine runs at 48 kHz with 512-sample blocks.
// The "xRealtime" counter is seconds of audio processed per second of CPU time.

#include "BenchSignal.h"
#include "ClipEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// A loud two-tone signal: most samples land in the curves' bent region.
void fillProgram(juce::AudioBuffer<float>& buffer, int& phase)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i, ++phase)
    {
        const float t = (float)phase / (float)sampleRate;
        const float v = 1.2f * std::sin(2.0f * juce::MathConstants<float>::pi * 110.0f * t) +
                        0.3f * std::sin(2.0f * juce::MathConstants<float>::pi * 3150.0f * t);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.setSample(ch, i, v);
    }
}

void reportRealtime(benchmark::State& state)
{
    state.counters["xRealtime"] =
        benchmark::Counter((double)state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
}

// args: oversampling index, true peak on/off, channels
void clipEngineProcess(benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    const int channels = (int)state.range(2);

    ClipEngine engine;
    engine.prepare(sampleRate, blockSize, channels);
    EngineParameters params;
    params.osIndex = (int)state.range(0);
    params.truePeak = state.range(1) != 0;
    engine.setOversamplingIndex(params.osIndex);
    engine.reset();

    juce::AudioBuffer<float> input(channels, blockSize), buffer(channels, blockSize);
    int phase = 0;
    fillProgram(input, phase);

    for (auto _ : state)
    {
        for (int ch = 0; ch < channels; ++ch)
            buffer.copyFrom(ch, 0, input, ch, 0, blockSize);
        engine.process(buffer, params);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    reportRealtime(state);
}

// Baseline: the framework's oversampling filters alone, up and down, at the same factor.
void oversamplingAlone(benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    const int channels = (int)state.range(1);

    juce::dsp::Oversampling<float> stage((size_t)channels, (size_t)state.range(0),
                                         juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true,
                                         true);
    stage.initProcessing(blockSize);

    juce::AudioBuffer<float> buffer(channels, blockSize);
    int phase = 0;
    fillProgram(buffer, phase);

    for (auto _ : state)
    {
        juce::dsp::AudioBlock<float> block(buffer);
        stage.processSamplesUp(block);
        stage.processSamplesDown(block);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    reportRealtime(state);
}
} // namespace

BENCHMARK(clipEngineProcess)
    ->ArgNames({"os", "truePeak", "channels"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}, {2, 1}});

BENCHMARK(oversamplingAlone)->ArgNames({"os", "channels"})->ArgsProduct({{1, 2, 3}, {2, 1}});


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
