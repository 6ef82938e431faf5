/*
 * Parameterized checks of toDecibels and decibelText. Conversion follows 20·log10 with a -120 dB
 * floor that also catches zero, negative values and NaN. The text shows fixed decimals, except
 * that levels of -99 dB and below, and NaN, read "-inf".
 */
#include "DisplayDecibels.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct ToDecibelsCase
{
    float linear;
    float expected;
};

void PrintTo(const ToDecibelsCase& c, std::ostream* os)
{
    *os << c.linear;
}

class ToDecibelsTest : public ::testing::TestWithParam<ToDecibelsCase>
{
};

TEST_P(ToDecibelsTest, ConvertsWithFloor)
{
    // A tolerance of 1e-3 dB covers the rounding in expected values such as -6.0206.
    EXPECT_NEAR(toDecibels(GetParam().linear), GetParam().expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Levels, ToDecibelsTest,
                         ::testing::Values(ToDecibelsCase{1.0f, 0.0f}, ToDecibelsCase{0.5f, -6.0206f},
                                           ToDecibelsCase{2.0f, 6.0206f}, ToDecibelsCase{1e-6f, -120.0f},
                                           ToDecibelsCase{1e-7f, -120.0f}, ToDecibelsCase{0.0f, -120.0f},
                                           ToDecibelsCase{-0.5f, -120.0f},
                                           ToDecibelsCase{std::numeric_limits<float>::quiet_NaN(), -120.0f}));

struct DecibelTextCase
{
    float decibels;
    int decimals;
    const char* expected;
};

void PrintTo(const DecibelTextCase& c, std::ostream* os)
{
    *os << c.decibels << " dB, " << c.decimals << " decimals";
}

class DecibelTextTest : public ::testing::TestWithParam<DecibelTextCase>
{
};

TEST_P(DecibelTextTest, PrintsFixedDecimalsOrMinusInfinity)
{
    EXPECT_EQ(decibelText(GetParam().decibels, GetParam().decimals), juce::String(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DecibelTextTest,
    ::testing::Values(DecibelTextCase{-120.0f, 1, "-inf"}, DecibelTextCase{-99.0f, 1, "-inf"},
                      DecibelTextCase{-98.9f, 1, "-98.9"}, DecibelTextCase{-6.0f, 1, "-6.0"},
                      DecibelTextCase{0.0f, 1, "0.0"}, DecibelTextCase{2.3456f, 2, "2.35"},
                      DecibelTextCase{-12.0f, 0, "-12"},
                      DecibelTextCase{std::numeric_limits<float>::quiet_NaN(), 1, "-inf"}));
} // namespace
