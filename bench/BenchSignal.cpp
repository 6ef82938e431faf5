/*
 * Builds the test signals and the case grid that the benchmarks share. Feed renders one program
 * into a source buffer once, at construction. next() then hands out consecutive blocks of it,
 * wrapping back to the start. addCases and caseOf must list the arguments in the same order,
 * because caseOf reads each field by its range index. reportRealtime turns a benchmark's iteration
 * count into seconds of audio processed per second.
 */
#include "BenchSignal.h"

#include <cmath>

namespace BenchSignal
{
namespace
{
// 96 × 512 = 49152 samples, which is 96 blocks of 512 or 768 blocks of 64, so next() wraps to
// exactly 0 and never copies a block that straddles the end.
constexpr int sourceLength = 96 * 512; // about a second, a whole number of 512 and 64-sample blocks

float programSample(int program, int channel, int i, juce::Random& random)
{
    if (program == loudNoise)
        return 1.5f * (random.nextFloat() * 2.0f - 1.0f);

    // Each channel's 110 Hz tone is shifted by its channel index in radians, so the channels
    // differ. The two amplitudes peak together at up to 1.5.
    const double t = i / sampleRate;
    const double twoPi = juce::MathConstants<double>::twoPi;
    return 1.2f * (float)std::sin(twoPi * 110.0 * t + channel) + 0.3f * (float)std::sin(twoPi * 3150.0 * t);
}
} // namespace

Feed::Feed(int program, int numChannels, int size)
    : source(numChannels, sourceLength)
    , blockSize(size)
{
    // With a fixed seed, the noise program is the same in every case and every run, so results can
    // be compared.
    juce::Random random(1);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < sourceLength; ++i)
            source.setSample(ch, i, programSample(program, ch, i, random));
}

void Feed::next(juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < source.getNumChannels(); ++ch)
        buffer.copyFrom(ch, 0, source, ch, position, blockSize);
    // With blocks of 512, the 96th call brings the position back to 0 and the second of audio
    // repeats.
    position = (position + blockSize) % sourceLength;
}

void addCases(benchmark::internal::Benchmark* bench)
{
    // The product gives 4 × 2 × 2 × 2 × 2 = 64 cases, listed in the same order in which caseOf
    // reads them.
    bench->ArgNames({"os", "truePeak", "channels", "block", "program"})
        ->ArgsProduct({{0, 1, 2, 3}, {1, 0}, {2, 1}, {512, 64}, {twoTone, loudNoise}});
}

Case caseOf(const benchmark::State& state)
{
    return {(int)state.range(0), state.range(1) != 0, (int)state.range(2), (int)state.range(3),
            (int)state.range(4)};
}

void reportRealtime(benchmark::State& state, int blockSize)
{
    // kIsRate divides by elapsed time. For example, 9375 iterations of 512 samples is 100 s of
    // audio at 48 kHz, and done in 1 s that reports 100.
    state.counters["realtime"] =
        benchmark::Counter((double)state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace BenchSignal
