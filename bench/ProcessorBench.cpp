/*
 * Times the full processor's processBlock over the engine benchmark's case grid, and separately
 * times its parameter read. Each case sets the bus layout, the oversampling and true-peak
 * parameters, and only then calls prepareToPlay, so preparation runs with the case's configuration
 * in place. Blocks come from the shared Feed, as they do for the engine bench, so the two sets of
 * figures line up case for case.
 */
#include "BenchSignal.h"
#include "BrimtoneAudioProcessor.h"
#include "ParameterIds.h"

namespace
{
void setPlainValue(BrimtoneAudioProcessor& processor, const char* id, float value)
{
    // Looks the parameter up by its ID string in the processor's parameter tree.
    auto* parameter = processor.apvts.getParameter(id);
    // Parameters take normalized 0 to 1 values, so the plain value, such as an oversampling index
    // of 2, is first mapped through the parameter's own range.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
}

// The engine's cases through the processor: parameter read, output clearing, engine, latency check.
void processorProcessBlock(benchmark::State& state)
{
    const auto setup = BenchSignal::caseOf(state);
    BrimtoneAudioProcessor processor;
    const auto layout =
        setup.numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    processor.setBusesLayout({{layout}, {layout}});
    setPlainValue(processor, ParameterIds::osFactor, (float)setup.osIndex);
    setPlainValue(processor, ParameterIds::truePeak, setup.truePeak ? 1.0f : 0.0f);
    // This comes after the layout and parameters, so prepareToPlay sees the case's channel count
    // and oversampling.
    processor.prepareToPlay(BenchSignal::sampleRate, setup.blockSize);

    BenchSignal::Feed feed(setup.program, setup.numChannels, setup.blockSize);
    juce::AudioBuffer<float> buffer(setup.numChannels, setup.blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        feed.next(buffer);
        processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    BenchSignal::reportRealtime(state, setup.blockSize);
}
} // namespace

BENCHMARK(processorProcessBlock)->Apply(BenchSignal::addCases);

namespace
{
// The processor's own share of a block, too small to see next to the engine's timing noise.
void processorParameterRead(benchmark::State& state)
{
    BrimtoneAudioProcessor processor;
    for (auto _ : state)
    {
        processor.updateEngineParameters();
        // Keeps the compiler from dropping the parameter read, since nothing else uses its result.
        benchmark::DoNotOptimize(processor.engineParams);
    }
}
} // namespace

BENCHMARK(processorParameterRead);
