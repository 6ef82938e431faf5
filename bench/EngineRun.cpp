// Runs one engine case of the benchmark for a fixed number of blocks, so that callgrind can count
// the instructions per sample, which load on the machine does not change. Under
//   valgrind --tool=callgrind --toggle-collect='ClipEngine::process(*'
//            --toggle-collect='*processWithFiltersAlone*'
//            BrimtoneEngineRun os truePeak channels block program blocks
// (one command line) callgrind counts only the engine's (or the filters') own work; divide its
// total by blocks x block.
// program: 0 two-tone, 1 loud noise, -1 the oversampling filters alone (os 1 to 3).

#include "BenchSignal.h"
#include "ClipEngine.h"

#include <cstdio>
#include <cstdlib>

namespace
{
__attribute__((noinline)) void processWithFiltersAlone(juce::dsp::Oversampling<float>& stage,
                                                       juce::AudioBuffer<float>& buffer)
{
    juce::dsp::AudioBlock<float> block(buffer);
    stage.processSamplesUp(block);
    stage.processSamplesDown(block);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 7)
    {
        std::fprintf(stderr, "usage: %s os truePeak channels block program blocks\n", argv[0]);
        return 2;
    }

    const int osIndex = std::atoi(argv[1]);
    const bool truePeak = std::atoi(argv[2]) != 0;
    const int channels = std::atoi(argv[3]);
    const int blockSize = std::atoi(argv[4]);
    const int program = std::atoi(argv[5]);
    const int blocks = std::atoi(argv[6]);

    const juce::ScopedNoDenormals noDenormals;
    BenchSignal::Feed feed(program < 0 ? BenchSignal::twoTone : program, channels, blockSize);
    juce::AudioBuffer<float> buffer(channels, blockSize);

    if (program < 0)
    {
        juce::dsp::Oversampling<float> stage((size_t)channels, (size_t)osIndex,
                                             juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                             true, true);
        stage.initProcessing((size_t)blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            feed.next(buffer);
            processWithFiltersAlone(stage, buffer);
        }
        return 0;
    }

    ClipEngine engine;
    engine.prepare(BenchSignal::sampleRate, blockSize, channels);
    EngineParameters params;
    params.osIndex = osIndex;
    params.truePeak = truePeak;
    engine.setOversamplingIndex(params.osIndex);
    engine.reset();

    for (int b = 0; b < blocks; ++b)
    {
        feed.next(buffer);
        engine.process(buffer, params);
    }
    return 0;
}
