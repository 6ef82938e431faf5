/*
 * Pins down, through table-driven parameterised tests, the text conversions used for showing and
 * typing parameter values and the mapping from threshold to soft-mode knee.
 */
#include "ParameterText.h"
#include "SoftModeKnee.h"

#include <gtest/gtest.h>

namespace
{
struct ValueTextCase
{
    float value;
    const char* text;
};

// gtest finds these PrintTo overloads in the same namespace and uses them to show a case in
// failure messages instead of raw bytes.
void PrintTo(const ValueTextCase& value, std::ostream* out)
{
    *out << value.value << " -> " << value.text;
}

class DecibelText : public ::testing::TestWithParam<ValueTextCase>
{
};

TEST_P(DecibelText, PrintsOneDecimalAndUnit)
{
    EXPECT_EQ(dbValueToText(GetParam().value, 2), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, DecibelText,
                         ::testing::Values(ValueTextCase{2.0f, "2.0 dB"}, ValueTextCase{-12.0f, "-12.0 dB"},
                                           ValueTextCase{-0.04f, "-0.0 dB"}, ValueTextCase{0.0f, "0.0 dB"},
                                           ValueTextCase{23.96f, "24.0 dB"}));

class PercentText : public ::testing::TestWithParam<ValueTextCase>
{
};

TEST_P(PercentText, PrintsRoundedPercentage)
{
    EXPECT_EQ(percentValueToText(GetParam().value, 2), GetParam().text);
}

// Fractions print as whole percents, so 0.218 gives 22 %. The halfway inputs 0.125 and 0.225 give
// 12 % and 22 %, so ties do not simply round up.
INSTANTIATE_TEST_SUITE_P(Values, PercentText,
                         ::testing::Values(ValueTextCase{0.218f, "22 %"}, ValueTextCase{1.0f, "100 %"},
                                           ValueTextCase{0.125f, "12 %"}, ValueTextCase{0.215f, "22 %"},
                                           ValueTextCase{0.225f, "22 %"}, ValueTextCase{0.0f, "0 %"}));

struct TextValueCase
{
    const char* text;
    float value;
};

void PrintTo(const TextValueCase& value, std::ostream* out)
{
    *out << '"' << value.text << "\" -> " << value.value;
}

class DecibelParsing : public ::testing::TestWithParam<TextValueCase>
{
};

TEST_P(DecibelParsing, KeepsOnlyNumberCharacters)
{
    EXPECT_FLOAT_EQ(dbTextToValue(GetParam().text), GetParam().value);
}

// Only number characters survive: "-3,5 dB" loses the comma and reads as -35, and text with no
// digits reads as 0.
INSTANTIATE_TEST_SUITE_P(Texts, DecibelParsing,
                         ::testing::Values(TextValueCase{"-3.5 dB", -3.5f}, TextValueCase{"+6dB", 6.0f},
                                           TextValueCase{"-3,5 dB", -35.0f}, TextValueCase{"dB", 0.0f},
                                           TextValueCase{"", 0.0f}, TextValueCase{"12", 12.0f}));

class PercentParsing : public ::testing::TestWithParam<TextValueCase>
{
};

TEST_P(PercentParsing, ReadsPercentAsFraction)
{
    EXPECT_FLOAT_EQ(percentTextToValue(GetParam().text), GetParam().value);
}

// The number is divided by 100 whether or not a % sign follows it, and text with no number gives
// 0.
INSTANTIATE_TEST_SUITE_P(Texts, PercentParsing,
                         ::testing::Values(TextValueCase{"50 %", 0.5f}, TextValueCase{"50", 0.5f},
                                           TextValueCase{"100%", 1.0f}, TextValueCase{"none", 0.0f}));

struct ThresholdKneeCase
{
    float thresholdDb;
    float knee;
};

void PrintTo(const ThresholdKneeCase& value, std::ostream* out)
{
    *out << value.thresholdDb << " dB -> " << value.knee;
}

class SoftKnee : public ::testing::TestWithParam<ThresholdKneeCase>
{
};

TEST_P(SoftKnee, WidensAsThresholdFalls)
{
    EXPECT_NEAR(softModeKnee(GetParam().thresholdDb), GetParam().knee, 0.0005f);
}

// The knee stays at 0.1 from 0 dB upward and at 1.0 from -100 dB downward, and grows in between,
// for example 0.4988 at -6 dB; EXPECT_NEAR allows 0.0005 either way.
INSTANTIATE_TEST_SUITE_P(Thresholds, SoftKnee,
                         ::testing::Values(ThresholdKneeCase{0.0f, 0.1f}, ThresholdKneeCase{-1.0f, 0.1087f},
                                           ThresholdKneeCase{-2.14f, 0.2187f},
                                           ThresholdKneeCase{-6.0f, 0.4988f},
                                           ThresholdKneeCase{-24.0f, 0.9369f}, ThresholdKneeCase{6.0f, 0.1f},
                                           ThresholdKneeCase{-100.0f, 1.0f},
                                           ThresholdKneeCase{-200.0f, 1.0f}));
} // namespace
