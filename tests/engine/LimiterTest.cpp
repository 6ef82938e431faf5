#include "EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double rate = 48000.0;
constexpr int delay = 107;
constexpr int blockSize = 512;

class LimiterTest : public ::testing::Test
{
protected:
    void SetUp() override { engine.prepare(rate, blockSize, 2); }

    std::vector<std::vector<float>> run(const std::vector<std::vector<float>>& input, bool truePeak,
                                        float ceilingDb = 0.0f)
    {
        auto params = limiterOnlyParameters(truePeak);
        params.ceilingDb = ceilingDb;
        return runEngine(engine, input, params, blockSize);
    }

    ClipEngine engine;
};
} // namespace

TEST(LimiterLatency, LookaheadPerSampleRate)
{
    const std::pair<double, int> cases[] = {
        {44100.0, 99}, {48000.0, 107},  {96000.0, 203},  {8000.0, 27},
        {2000.0, 27},  {256000.0, 523}, {768000.0, 523},
    };

    for (const auto& [sampleRate, expected] : cases)
    {
        ClipEngine engine;
        engine.prepare(sampleRate, 256, 1);
        EXPECT_EQ(engine.totalLatency, expected) << sampleRate;

        const auto out =
            runEngine(engine, {impulse(expected + 10, 0, 0.5f)}, limiterOnlyParameters(true), 256);
        EXPECT_EQ(out[0][(size_t)expected], 0.5f) << sampleRate;
        EXPECT_EQ(peakOf(out[0], 0, expected), 0.0f) << sampleRate;
    }
}

TEST_F(LimiterTest, QuietSignalPassesDelayedWithUnityGain)
{
    const auto in = sine(4000, 997.0, rate, 0.9f);
    for (bool truePeak : {false, true})
    {
        engine.reset();
        const auto out = run({in, in}, truePeak);
        for (int i = 0; i < 4000 - delay; ++i)
            ASSERT_EQ(out[1][(size_t)(i + delay)], in[(size_t)i])
                << "sample " << i << " truePeak " << truePeak;
        EXPECT_EQ(peakOf(out[0], 0, delay), 0.0f);
    }
}

// A lone 2.0 peak at sample 200; the other channel carries 0.25 throughout and so shows the shared gain.
TEST_F(LimiterTest, SamplePeakImpulseRampsTheLinkedGainToExactlyHalf)
{
    const int peakAt = 200;
    const auto out = run({impulse(1000, peakAt, 2.0f), constant(1000, 0.25f)}, false);
    const auto gainAt = [&out](int n) { return out[1][(size_t)n] / 0.25f; };

    EXPECT_EQ(out[0][(size_t)(peakAt + delay)], 1.0f);
    EXPECT_EQ(gainAt(peakAt + delay), 0.5f);

    for (int n = delay; n < peakAt + 12; ++n)
        ASSERT_EQ(gainAt(n), 1.0f) << n;

    for (int q = 0; q <= 95; ++q)
        EXPECT_NEAR(gainAt(peakAt + delay - q), 1.0f - 0.5f * (96.0f - (float)q) / 96.0f, 1e-6f) << q;

    EXPECT_NEAR(gainAt(peakAt + delay + 96), 0.51f, 0.005f);
    EXPECT_GT(gainAt(peakAt + delay + 96), gainAt(peakAt + delay + 48));
}

TEST_F(LimiterTest, TruePeakImpulseLeavesAtTheTarget)
{
    const int peakAt = 200;
    const auto out = run({impulse(1000, peakAt, 2.0f), constant(1000, 0.25f)}, true);

    EXPECT_NEAR(out[0][(size_t)(peakAt + delay)], 0.983f, 1e-3f);
    EXPECT_NEAR(out[1][(size_t)(peakAt + delay)] / 0.25f, 0.491f, 1e-3f);
}

TEST_F(LimiterTest, ConstantOverloadIsHeldAtTheLimit)
{
    const auto samplePeakOut = run({constant(3000, 1.5f)}, false);
    for (int n = delay; n < 3000; ++n)
        ASSERT_NEAR(samplePeakOut[0][(size_t)n], 1.0f, 1e-6f) << n;

    engine.reset();
    const auto truePeakOut = run({constant(48000, 1.5f)}, true);
    const float early = truePeakOut[0][(size_t)delay + 50];
    const float late = truePeakOut[0].back();
    EXPECT_LT(early, 0.95f); // the interpolated step out of silence overshoots 1.5
    EXPECT_GT(late, early);
    EXPECT_NEAR(late, 0.983f, 2e-3f);
}

TEST_F(LimiterTest, QuarterRateSineIsHeldByItsInterSamplePeaks)
{
    // Samples at +-0.707, peaks between them at 1.0.
    const auto in = sine(24000, rate / 4.0, rate, 1.0f, M_PI / 4.0);
    const float ceilingDb = 20.0f * std::log10(0.8f);

    const auto truePeakOut = run({in}, true, ceilingDb);
    const float settledPeak = peakOf(truePeakOut[0], 20000, 24000);
    EXPECT_NEAR(settledPeak / 0.7071f, 0.786f, 0.01f);
    EXPECT_NEAR(settledPeak, 0.556f, 0.01f);

    engine.reset();
    const auto samplePeakOut = run({in}, false, ceilingDb);
    for (int i = 0; i < 24000 - delay; ++i)
        ASSERT_EQ(samplePeakOut[0][(size_t)(i + delay)], in[(size_t)i]) << i;
}

TEST_F(LimiterTest, SilenceForTheFirstDelaySamplesAfterReset)
{
    run({constant(2000, 0.7f), constant(2000, -0.7f)}, true);
    engine.reset();
    const auto out = run({constant(300, 0.7f), constant(300, -0.7f)}, true);
    EXPECT_EQ(peakOf(out[0], 0, delay), 0.0f);
    EXPECT_EQ(peakOf(out[1], 0, delay), 0.0f);
    EXPECT_EQ(out[0][(size_t)delay], 0.7f);
}

TEST_F(LimiterTest, NonFinitePeaksDoNotPoisonTheGain)
{
    for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        for (bool truePeak : {false, true})
        {
            engine.reset();
            auto left = sine(2000, 440.0, rate, 0.5f);
            left[500] = bad;
            const auto right = sine(2000, 440.0, rate, 0.5f);
            const auto out = run({left, right}, truePeak);

            for (int i = 0; i < 2000 - delay; ++i)
                ASSERT_EQ(out[1][(size_t)(i + delay)], right[(size_t)i]) << i << " truePeak " << truePeak;
            for (int n = 500 + delay + 2; n < 2000; ++n)
                ASSERT_TRUE(std::isfinite(out[0][(size_t)n])) << n;
        }
}
