#include "BenchSignal.h"
#include "BrimtoneAudioProcessor.h"
#include "ParameterIds.h"

namespace
{
// The same work through the processor: parameter read, output clearing, engine, latency check.
void processorProcessBlock(benchmark::State& state)
{
    const int blockSize = (int)state.range(0);
    BrimtoneAudioProcessor processor;
    auto* osFactor = processor.apvts.getParameter(ParameterIds::osFactor);
    osFactor->setValueNotifyingHost(osFactor->convertTo0to1((float)state.range(1)));
    processor.prepareToPlay(BenchSignal::sampleRate, blockSize);
    const auto input = BenchSignal::makeBlock(blockSize);
    juce::AudioBuffer<float> buffer(BenchSignal::numChannels, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        buffer.makeCopyOf(input, true);
        processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }
    BenchSignal::reportRealtime(state, blockSize);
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
        benchmark::DoNotOptimize(processor.engineParams);
    }
}
} // namespace

BENCHMARK(processorParameterRead);
