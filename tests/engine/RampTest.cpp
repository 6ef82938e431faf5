#include "EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr int blockSize = 512;
constexpr int settleSamples = 2 * blockSize;
constexpr int rampRunSamples = 6 * blockSize; // outlasts every ramp and the latency
constexpr float samplePeak = 0.5f;
constexpr float sameOutput = 1e-6f;

// A tone at a quarter of the sample rate, 45 degrees off the samples: every four samples repeat
// bit for bit, and its true peak lies 3 dB above its sample peak.
std::vector<float> quarterRateTone(int length)
{
    std::vector<float> tone((size_t)length);
    for (int i = 0; i < length; ++i)
        tone[(size_t)i] = (i & 2) == 0 ? samplePeak : -samplePeak;
    return tone;
}

// Driven into the knee, nothing limited, DC blocker off: every sample of the settled output
// depends on every ramped quantity.
EngineParameters rampBase()
{
    EngineParameters params;
    params.driveDb = 6.0f;
    params.knee = 0.5f;
    params.dcFilter = false;
    params.truePeak = false;
    return params;
}

// Where a ramped quantity acts, and so when its ramp shows in the output.
enum class Stage
{
    clip,     // on the input, which leaves totalLatency samples later
    limiter,  // on the gain, which the limiter averages over its look-ahead window
    crossFade // on the output sample itself
};

struct RampCase
{
    const char* name;
    std::function<void(EngineParameters&)> setStart;
    std::function<void(EngineParameters&)> setTarget;
    double rampSeconds;
    Stage stage;
};

void PrintTo(const RampCase& value, std::ostream* out)
{
    *out << value.name;
}

// Rising ceiling and threshold keep the limit above the signal, so the limiter stays out of it.
const RampCase rampCases[] = {
    {"Gain", [](auto& p) { p.driveDb = 0.0f; }, [](auto& p) { p.driveDb = 6.0f; }, 0.03, Stage::clip},
    {"Knee", [](auto& p) { p.knee = 0.2f; }, [](auto& p) { p.knee = 0.8f; }, 0.03, Stage::clip},
    {"Ceiling", [](auto& p) { p.ceilingDb = -6.0f; }, [](auto& p) { p.ceilingDb = 0.0f; }, 0.03, Stage::clip},
    {"Threshold", [](auto& p) { p.thresholdDb = -6.0f; }, [](auto& p) { p.thresholdDb = 0.0f; }, 0.03,
     Stage::clip},
    {"Mix", [](auto& p) { p.mix = 0.2f; }, [](auto& p) { p.mix = 0.8f; }, 0.03, Stage::clip},
    {"TruePeak", [](auto& p) { p.truePeak = false; }, [](auto& p) { p.truePeak = true; }, 0.02,
     Stage::limiter},
    {"Bypass", [](auto& p) { p.bypass = false; }, [](auto& p) { p.bypass = true; }, 0.03, Stage::crossFade},
};

std::vector<float> slice(const std::vector<float>& signal, int from, int to)
{
    return {signal.begin() + from, signal.begin() + to};
}

class Ramps : public ::testing::TestWithParam<std::tuple<RampCase, double>>
{
};

// Each ramped quantity starts from its old value at the first sample of the block that changes
// it, moves linearly for floor(ramp length x rate) samples and then holds the target; after a
// reset it jumps straight to the new value.
TEST_P(Ramps, RunFromTheOldValueToTheTargetOverTheirLength)
{
    const auto& [c, rate] = GetParam();
    EngineParameters start = rampBase(), target = rampBase();
    c.setStart(start);
    c.setTarget(target);

    const auto in = quarterRateTone(settleSamples + rampRunSamples);
    const auto startOutput = slice(freshOutput(in, start, rate, blockSize), settleSamples, (int)in.size());
    const auto targetOutput = slice(freshOutput(in, target, rate, blockSize), settleSamples, (int)in.size());

    ClipEngine engine;
    engine.prepare(rate, blockSize, 1);
    runEngine(engine, {slice(in, 0, settleSamples)}, start, blockSize);
    const auto ramped = runEngine(engine, {slice(in, settleSamples, (int)in.size())}, target, blockSize)[0];

    const int length = (int)std::floor(c.rampSeconds * rate);
    const int delay = c.stage == Stage::clip      ? engine.totalLatency
                      : c.stage == Stage::limiter ? juce::roundToInt(0.002 * rate)
                                                  : 0;
    const auto progress = [&](int n)
    {
        const auto i = (size_t)n;
        return (ramped[i] - startOutput[i]) / (targetOutput[i] - startOutput[i]);
    };

    // Nothing moves before the change can show; then the output leaves the start's gradually.
    for (int n = 0; n < delay; ++n)
        ASSERT_NEAR(ramped[(size_t)n], startOutput[(size_t)n], sameOutput) << n;
    EXPECT_LT(std::abs(progress(delay)), 0.02f);
    EXPECT_GT(progress(delay + length * 3 / 4), 0.05f);
    EXPECT_LT(progress(delay + length * 3 / 4), 0.95f);

    // The ramp's last step lands on the target, so the sample before it is the last one off.
    int lastOffTarget = -1;
    for (int n = 0; n < rampRunSamples; ++n)
        if (std::abs(ramped[(size_t)n] - targetOutput[(size_t)n]) > sameOutput)
            lastOffTarget = n;
    EXPECT_EQ(lastOffTarget, delay + length - 2);

    engine.reset();
    EXPECT_EQ(runEngine(engine, {in}, start, blockSize)[0], freshOutput(in, start, rate, blockSize));
}

INSTANTIATE_TEST_SUITE_P(Table, Ramps,
                         ::testing::Combine(::testing::ValuesIn(rampCases),
                                            ::testing::Values(48000.0, 44100.0)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "At" +
                                    std::to_string((int)std::get<1>(info.param));
                         });
} // namespace
