/*
 * Pins down ClipEngine::clipSample, which shapes one sample with one of five curves chosen by
 * index and a knee, and ClipEngine::transferCurve, which adds gain, threshold, ceiling and dry/wet
 * mix around it. The tests check sampled values, the region below 1 - knee that passes unchanged,
 * and where Crisp and Punch reach exactly 1. They also check monotonic odd symmetry, knee
 * clamping, unknown curve indices and non-finite input.
 */
#include "ClipEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr float defaultKnee = 0.218f;
constexpr float tolerance = 5e-4f;

struct CurvePoint
{
    float x;
    float expected[5]; // "Fruity", "Silk", "Punch", "Crisp", "Warm"
};

// Rows at 0.5 lie below 1 - 0.218 = 0.782 and so equal the input, and the -1 row mirrors the 1
// row. For Fruity at 1, the input is (1 - 0.782) / 0.218 = 1 knee past the start, and 0.782 +
// 0.218 × (1 - e^-1) ≈ 0.920.
const CurvePoint kneeTable[] = {
    {0.5f, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
    {0.9f, {0.873f, 0.880f, 0.895f, 0.9f, 0.859f}},
    {1.0f, {0.920f, 0.921f, 0.968f, 0.992f, 0.891f}},
    {2.0f, {0.999f, 0.984f, 1.0f, 1.0f, 0.967f}},
    {-1.0f, {-0.920f, -0.921f, -0.968f, -0.992f, -0.891f}},
};
} // namespace

TEST(ClipSample, FiveCurvesAtTheDefaultKnee)
{
    for (const auto& point : kneeTable)
        for (int curve = 0; curve < 5; ++curve)
            EXPECT_NEAR(ClipEngine::clipSample(point.x, curve, defaultKnee), point.expected[curve], tolerance)
                << "x " << point.x << " curve " << curve;
}

TEST(ClipSample, LinearRegionPassesBitExact)
{
    // d is where the curved part begins; inputs up to and including it, of either sign, must come
    // back bit for bit.
    const float d = 1.0f - defaultKnee;
    for (int curve = 0; curve < 5; ++curve)
        for (float x : {0.0f, 1e-30f, 0.25f, -0.6f, d, -d})
            EXPECT_EQ(ClipEngine::clipSample(x, curve, defaultKnee), x) << "curve " << curve;
}

TEST(ClipSample, CrispAndPunchReachExactlyOne)
{
    const float k = defaultKnee;
    const float d = 1.0f - k;

    // With k 0.218, Crisp still passes about 0.967 unchanged just below d + 0.85k and gives
    // exactly 1 just above d + 1.15k ≈ 1.033; Punch gives exactly 1 just above d + 1.5k ≈ 1.109
    // but is still below 1 at d + 1.4k.
    EXPECT_EQ(ClipEngine::clipSample(d + 0.85f * k * 0.999f, 3, k), d + 0.85f * k * 0.999f);
    EXPECT_EQ(ClipEngine::clipSample(d + 1.15f * k * 1.001f, 3, k), 1.0f);
    EXPECT_EQ(ClipEngine::clipSample(d + 1.5f * k * 1.001f, 2, k), 1.0f);
    EXPECT_LT(ClipEngine::clipSample(d + 1.4f * k, 2, k), 1.0f);

    // The quadratic piece meets 1 with slope 0: just before the join it is within rounding of 1.
    const float justBefore = ClipEngine::clipSample(d + 1.1499f * k, 3, k);
    EXPECT_LE(justBefore, 1.0f);
    EXPECT_GT(justBefore, 0.99999f);
}

TEST(ClipSample, EveryCurveIsMonotonicAndBounded)
{
    for (int curve = 0; curve < 5; ++curve)
    {
        float previous = 0.0f;
        for (int step = 0; step <= 4000; ++step)
        {
            // 4001 points from 0 to 4 in steps of 0.001; previous starts at 0, which is what
            // clipSample(0) returns.
            const float x = (float)step * 0.001f;
            const float y = ClipEngine::clipSample(x, curve, defaultKnee);
            EXPECT_GE(y, previous) << "curve " << curve << " x " << x;
            EXPECT_LE(y, 1.0f);
            // Exact negation: each curve must be odd-symmetric bit for bit, not just within
            // tolerance.
            EXPECT_EQ(ClipEngine::clipSample(-x, curve, defaultKnee), -y);
            previous = y;
        }
    }
}

TEST(ClipSample, KneeLimits)
{
    // Knee 1 makes d 0, so the whole range is curved: Fruity at 1 gives 1 - e^-1 ≈ 0.632.
    EXPECT_NEAR(ClipEngine::clipSample(1.0f, 0, 1.0f), 0.632f, tolerance);
    EXPECT_EQ(ClipEngine::clipSample(1.0f, 4, 1.0f), 0.5f);
    EXPECT_EQ(ClipEngine::clipSample(0.5f, 3, 1.0f), 0.5f);

    // Knee 0 is expected to behave as 0.001: d = 0.999 and x = 1 lies one knee past it, giving
    // 0.999 + 0.001 × (1 - e^-1). Knees below 0.001 or above 1 must match the clamped value.
    const float atMinimum = 0.999f + 0.001f * (1.0f - std::exp(-1.0f));
    EXPECT_NEAR(ClipEngine::clipSample(1.0f, 0, 0.0f), atMinimum, 1e-6f);
    EXPECT_LT(ClipEngine::clipSample(1.0f, 0, 0.0f), 1.0f);
    EXPECT_EQ(ClipEngine::clipSample(1.0f, 0, -3.0f), ClipEngine::clipSample(1.0f, 0, 0.001f));
    EXPECT_EQ(ClipEngine::clipSample(0.7f, 1, 5.0f), ClipEngine::clipSample(0.7f, 1, 1.0f));
}

TEST(ClipSample, UnknownCurvesActAsFruity)
{
    // Negative, out-of-range and extreme indices all must give the index 0 result.
    for (int curve : {5, -1, 1000, std::numeric_limits<int>::min()})
        for (float x : {0.9f, 1.0f, -2.0f})
            EXPECT_EQ(ClipEngine::clipSample(x, curve, defaultKnee),
                      ClipEngine::clipSample(x, 0, defaultKnee));
}

TEST(ClipSample, NonFiniteInputGivesZero)
{
    for (int curve = 0; curve < 5; ++curve)
    {
        EXPECT_EQ(ClipEngine::clipSample(std::numeric_limits<float>::infinity(), curve, defaultKnee), 0.0f);
        EXPECT_EQ(ClipEngine::clipSample(-std::numeric_limits<float>::infinity(), curve, defaultKnee), 0.0f);
        EXPECT_EQ(ClipEngine::clipSample(std::numeric_limits<float>::quiet_NaN(), curve, defaultKnee), 0.0f);
        // EXPECT_EQ against 0.0f also accepts -0.
        EXPECT_EQ(ClipEngine::clipSample(0.0f, curve, defaultKnee), 0.0f);
    }
}

TEST(TransferCurve, Cases)
{
    struct Case
    {
        float x, knee, gainDb, ceilingDb, mix, thresholdDb;
        int curve;
        float expected;
    };
    // Gain 2 dB multiplies by 10^0.1 ≈ 1.259. In the first case that lies 2.19 knees past 0.782,
    // and 0.782 + 0.218 × (1 - e^-2.19) ≈ 0.976. In the last case the threshold and the ceiling of
    // -6 dB each give about 0.501, so the output is limited to about 0.251.
    const Case cases[] = {
        {1.0f, 0.218f, 2.0f, 0.0f, 1.0f, 0.0f, 0, 0.976f},    // default settings at 0 dBFS
        {0.25f, 0.218f, 2.0f, 0.0f, 1.0f, 0.0f, 0, 0.315f},   // linear region: 0.25 x 10^0.1
        {1.0f, 0.218f, 0.0f, 0.0f, 1.0f, 3.0f, 0, 0.920f},    // a threshold above 0 dB acts as 0 dB
        {2.0f, 0.8f, 8.0f, -1.0f, 0.6f, 0.0f, 4, 0.891f},     // the dry share is clamped at the ceiling
        {2.0f, 0.218f, 12.0f, -6.0f, 0.0f, -6.0f, 2, 0.251f}, // mix 0: x limited to t x c
    };

    for (const auto& c : cases)
        EXPECT_NEAR(
            ClipEngine::transferCurve(c.x, c.curve, c.knee, c.gainDb, c.ceilingDb, c.mix, c.thresholdDb),
            c.expected, tolerance)
            << "x " << c.x << " curve " << c.curve;
}

TEST(TransferCurve, AlwaysWithinThresholdTimesCeiling)
{
    for (int curve = 0; curve < 5; ++curve)
        for (float thresholdDb : {-24.0f, -6.0f, 0.0f})
            for (float ceilingDb : {-12.0f, -0.5f})
                for (float mix : {0.0f, 0.3f, 1.0f})
                    for (float x = -4.0f; x <= 4.0f; x += 0.05f)
                    {
                        // The bound is the product of the threshold and ceiling gains, whatever
                        // the curve, the mix or the 24 dB gain.
                        const float limit = juce::Decibels::decibelsToGain(thresholdDb) *
                                            juce::Decibels::decibelsToGain(ceilingDb);
                        const float y =
                            ClipEngine::transferCurve(x, curve, 0.5f, 24.0f, ceilingDb, mix, thresholdDb);
                        EXPECT_LE(std::abs(y), limit) << "x " << x;
                    }
}
