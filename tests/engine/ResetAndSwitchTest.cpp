#include "EngineTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// Loud, with an offset that the DC blocker has to hold: leaves memory in every stage.
std::vector<float> loud(int length)
{
    auto signal = sine(length, 3001.0, rate, 1.2f);
    for (auto& sample : signal)
        sample += 0.3f;
    return signal;
}

class ResetAtFactor : public ::testing::TestWithParam<int>
{
};

// After reset the engine sounds exactly like a freshly prepared one: nothing of what it played
// before is left in the oversampling stage, the dry delays, the DC blocker or the limiter.
TEST_P(ResetAtFactor, SoundsLikeAFreshEngine)
{
    EngineParameters params;
    params.osIndex = GetParam();
    params.driveDb = 6.0f;
    const auto in = sine(4 * blockSize, 440.0, rate, 0.4f);

    ClipEngine engine;
    engine.prepare(rate, blockSize, 1);
    runEngine(engine, {loud(4 * blockSize)}, params, blockSize);
    engine.reset();
    EXPECT_EQ(runEngine(engine, {in}, params, blockSize)[0], freshOutput(in, params, rate, blockSize));
}

INSTANTIATE_TEST_SUITE_P(Factors, ResetAtFactor, ::testing::Values(0, 1, 2, 3));

class FactorSwitch : public ::testing::TestWithParam<int>
{
};

// A stage left with a loud signal and selected again later starts from silence: its old
// memory never reaches the output.
TEST_P(FactorSwitch, StartsTheStageFromSilence)
{
    EngineParameters params;
    params.dcFilter = false;
    ClipEngine engine;
    engine.prepare(rate, blockSize, 1);

    params.osIndex = GetParam();
    runEngine(engine, {loud(2 * blockSize)}, params, blockSize);
    params.osIndex = 0;
    runEngine(engine, {constant(blockSize, 0.0f)}, params, blockSize);
    params.osIndex = GetParam();
    const auto out = runEngine(engine, {constant(2 * blockSize, 0.0f)}, params, blockSize)[0];
    EXPECT_EQ(peakOf(out, 0, 2 * blockSize), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Factors, FactorSwitch, ::testing::Values(1, 2, 3));

struct EmptyBlockCase
{
    const char* name;
    bool afterReset;
    int channels;
    int samples;
};

void PrintTo(const EmptyBlockCase& value, std::ostream* out)
{
    *out << value.name;
}

class EmptyBlock : public ::testing::TestWithParam<EmptyBlockCase>
{
};

// A block that returns early changes nothing: the snap that prepare or reset asked for waits
// for the first block with audio.
TEST_P(EmptyBlock, KeepsThePendingSnap)
{
    const auto& c = GetParam();
    EngineParameters earlier;
    earlier.driveDb = 20.0f;
    earlier.mix = 0.3f;
    EngineParameters params;
    params.osIndex = 1;
    const auto in = sine(2 * blockSize, 440.0, rate, 0.4f);

    ClipEngine engine;
    engine.prepare(rate, blockSize, 1);
    if (c.afterReset)
    {
        runEngine(engine, {loud(blockSize)}, earlier, blockSize);
        engine.reset();
    }
    juce::AudioBuffer<float> empty(c.channels, c.samples);
    empty.clear();
    engine.process(empty, earlier);

    EXPECT_EQ(runEngine(engine, {in}, params, blockSize)[0], freshOutput(in, params, rate, blockSize));
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyBlock,
                         ::testing::Values(EmptyBlockCase{"NoSamplesAfterPrepare", false, 1, 0},
                                           EmptyBlockCase{"NoChannelsAfterPrepare", false, 0, 64},
                                           EmptyBlockCase{"NoSamplesAfterReset", true, 1, 0},
                                           EmptyBlockCase{"NoChannelsAfterReset", true, 0, 64}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
