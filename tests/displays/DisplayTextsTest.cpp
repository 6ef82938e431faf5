/*
 * Checks the exact text the display views produce for scope line labels, meter readouts, the curve
 * header and the curve's operating-point readout. Each test pairs a produced string with its
 * expected literal, and expectTexts compares them one by one, so a failure names the single case
 * that differs.
 */
#include "DisplayTestHelpers.h"

#include <gtest/gtest.h>

using displaytest::gain;

namespace
{
struct TextCase
{
    juce::String text;
    const char* expected;
};

void expectTexts(std::initializer_list<TextCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(c.text, juce::String(c.expected));
}

TEST(DisplayTexts, ScopeLineLabelsShowTheValueWithOneDecimal)
{
    expectTexts({{ScopeView::lineLabel(2, -6.0f), "THR -6.0"},
                 {ScopeView::lineLabel(1, -0.3f), "CEIL -0.3"},
                 {ScopeView::lineLabel(2, 0.0f), "THR 0.0"},
                 {ScopeView::lineLabel(1, -12.0f), "CEIL -12.0"},
                 {ScopeView::lineLabel(2, -23.96f), "THR -24.0"}});
}

TEST(DisplayTexts, MeterReadoutsAreDecibelsWithOneDecimal)
{
    // A gain of zero has no finite decibel value and reads -inf, while 2.34 dB rounds down to 2.3.
    expectTexts({{MeterView::readoutText(1.0f), "0.0 dB"},
                 {MeterView::readoutText(gain(-6.0f)), "-6.0 dB"},
                 {MeterView::readoutText(gain(2.34f)), "2.3 dB"},
                 {MeterView::readoutText(gain(-98.9f)), "-98.9 dB"},
                 {MeterView::readoutText(0.0f), "-inf dB"}});
}

TEST(DisplayTexts, CurveHeaderShowsTheKneeOrTheSoftThreshold)
{
    // Hard mode shows the knee as a whole percent and ignores the threshold, so 0.218 and 0.216
    // both read 22. Soft mode shows the threshold and ignores the knee, with two spaces after
    // SOFT.
    expectTexts({{CurveView::settingText(false, 0.218f, 0.0f), "KNEE 22 %"},
                 {CurveView::settingText(false, 0.216f, -6.0f), "KNEE 22 %"},
                 {CurveView::settingText(false, 0.1f, 0.0f), "KNEE 10 %"},
                 {CurveView::settingText(false, 1.0f, 0.0f), "KNEE 100 %"},
                 {CurveView::settingText(true, 0.499f, -6.0f), "SOFT  THR -6.0 dB"},
                 {CurveView::settingText(true, 0.1f, 0.0f), "SOFT  THR 0.0 dB"}});
}

TEST(DisplayTexts, CurveReadoutShowsInputAndOutput)
{
    // -120 dB on either side of the arrow reads as -inf.
    expectTexts({{CurveView::operatingPointText(-6.0f, -7.14f), "-6.0 > -7.1"},
                 {CurveView::operatingPointText(2.0f, -0.3f), "2.0 > -0.3"},
                 {CurveView::operatingPointText(-120.0f, -120.0f), "-inf > -inf"}});
}
} // namespace
