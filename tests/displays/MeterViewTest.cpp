/*
 * Drives MeterView against a prepared processor: the fixture writes level frames into the engine's
 * ring, tick calls the view's timerCallback directly, and results are read through MeterViewProbe
 * or by rendering the view and sampling each segment's centre pixel. The tests pin the segment
 * scale and zone colours, a peak hold that stays for 90 ticks and then falls by 0.97 per tick, and
 * the length of the clip glow. They also cover the 0.93 per-tick fall of levels without frames,
 * the 256-frame read window, a write count that moves backwards, frames from before the view
 * existed, and infinite samples.
 */
#include "DisplayTestHelpers.h"

#include "DisplayDecibels.h"
#include "Palette.h"

#include <limits>

using namespace displaytest;
using namespace guitest;

namespace
{
// Colour of a dark segment; litSegments treats a segment as lit once its centre pixel differs from
// this by more than 2.
const juce::Colour unlitSegment{0xff1f2126};

// Drive and input gain at 0 dB, so a frame's driven peak is its input peak.
class MeterViewTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        setPlain("drive", 0.0f);
        prepare();
        view = std::make_unique<MeterView>(*processor);
        view->setSize(1000, 38);
    }

    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            view->timerCallback();
    }

    // Segments whose centre pixel shows a lit colour rather than the unlit one.
    std::vector<int> litSegments(float barX, float scale = 1.0f) const
    {
        // The probe point is 2.5 px into each 7 px segment step, at row 19. pixelAt takes the same
        // scale, so one logical point is checked at any render scale.
        const auto image = render(*view, scale, juce::Colours::black);
        std::vector<int> lit;
        for (int s = 0; s < MeterView::numSegments; ++s)
            if (colourDistance(pixelAt(image, barX + static_cast<float>(s) * 7.0f + 2.5f, 19.0f, scale),
                               unlitSegment) > 2)
                lit.push_back(s);
        return lit;
    }

    // Inclusive list from first to last. When last is below first, as for -120 dB where lastLit is
    // -1, the list is empty.
    static std::vector<int> range(int first, int last)
    {
        std::vector<int> r;
        for (int s = first; s <= last; ++s)
            r.push_back(s);
        return r;
    }

    std::unique_ptr<MeterView> view;
};

constexpr float drivenBarX = 72.0f;
// Left edge of the output bar: 1000 - 72 - 236 = 692 in the 1000 px wide view.
constexpr float outputBarX = 1000.0f - 72.0f - 236.0f;

struct SegmentCase
{
    float decibels;
    int lastLit;
};

// gtest prints each parameter with this, so a failing case is named by its level.
void PrintTo(const SegmentCase& c, std::ostream* os)
{
    *os << c.decibels << " dB";
}

class MeterSegmentTest : public MeterViewTest, public ::testing::WithParamInterface<SegmentCase>
{
};

TEST_P(MeterSegmentTest, DrivenLevelLightsSegmentsUpToIt)
{
    writeFrame(gain(GetParam().decibels));
    tick();
    EXPECT_EQ(litSegments(drivenBarX), range(0, GetParam().lastLit));
    EXPECT_EQ(litSegments(drivenBarX, 2.0f), range(0, GetParam().lastLit));
}

// Levels past the top, 2.34 and 6 dB, light no segment beyond 33. -41 dB lights only segment 0,
// and -120 dB lights none.
INSTANTIATE_TEST_SUITE_P(Levels, MeterSegmentTest,
                         ::testing::Values(SegmentCase{-6.0f, 26}, SegmentCase{0.0f, 31},
                                           SegmentCase{2.34f, 33}, SegmentCase{6.0f, 33},
                                           SegmentCase{-41.0f, 0}, SegmentCase{-120.0f, -1}));

TEST_F(MeterViewTest, SegmentsTakeTheirZoneColours)
{
    // At +3 dB every segment is lit, so each centre shows its zone colour: 0 to 26 accent, 27 to
    // 29 warn, the rest hot.
    writeFrame(gain(3.0f));
    tick();
    const auto image = render(*view, 1.0f, juce::Colours::black);
    const auto segmentColour = [&](int s)
    { return pixelAt(image, drivenBarX + static_cast<float>(s) * 7.0f + 2.5f, 19.0f); };
    for (int s = 0; s < MeterView::numSegments; ++s)
    {
        const auto zone = s <= 26 ? Palette::accent : s <= 29 ? Palette::warn : Palette::hot;
        EXPECT_LE(colourDistance(segmentColour(s), zone), 1) << s;
    }
}

TEST_F(MeterViewTest, HeldOutputPeakShowsAsOneWarningSegmentAfterTheLevelFell)
{
    writeFrame(gain(-3.0f));
    tick();
    ASSERT_NEAR(toDecibels(MeterViewProbe::outputHold(*view)), -3.0f, 0.05f);

    // After 86 ticks in all, the output level is below -50 dB but the hold is still inside its 90
    // ticks. Only the hold's own segment, 28, stays lit.
    tick(85);
    EXPECT_LT(MeterViewProbe::outputLevel(*view), gain(-50.0f));
    EXPECT_EQ(litSegments(outputBarX), std::vector<int>{28});
    const auto image = render(*view, 1.0f, juce::Colours::black);
    EXPECT_LE(colourDistance(pixelAt(image, outputBarX + 28.0f * 7.0f + 2.5f, 19.0f), Palette::warn), 1);
}

TEST_F(MeterViewTest, HoldStaysFor90TicksThenFallsEveryTick)
{
    writeFrame(0.5f);
    tick();
    EXPECT_FLOAT_EQ(MeterViewProbe::drivenHold(*view), 0.5f);
    tick(90);
    EXPECT_FLOAT_EQ(MeterViewProbe::drivenHold(*view), 0.5f) << "still held on tick 90";
    tick();
    EXPECT_FLOAT_EQ(MeterViewProbe::drivenHold(*view), 0.5f * 0.97f) << "falls from tick 91";
    tick();
    EXPECT_FLOAT_EQ(MeterViewProbe::drivenHold(*view), 0.5f * 0.97f * 0.97f);

    // A new peak that reaches the falling hold sets it again.
    writeFrame(0.48f);
    // By now the hold has fallen to 0.5 × 0.97², about 0.470. 0.48 lies above it, so it restarts a
    // full 90-tick hold.
    tick();
    EXPECT_FLOAT_EQ(MeterViewProbe::drivenHold(*view), 0.48f);
    tick(90);
    EXPECT_FLOAT_EQ(MeterViewProbe::drivenHold(*view), 0.48f);
}

class MeterClipGlowTest : public MeterViewTest, public ::testing::WithParamInterface<bool>
{
};

// The indication compares with "threshold" as set, also in soft mode.
TEST_P(MeterClipGlowTest, DrivenPeakPastThresholdLightsTheReadoutFor23Ticks)
{
    setPlain("threshold", -6.0f);
    setPlain("softMode", GetParam() ? 1.0f : 0.0f);
    // One full-scale frame (0 dB) is checked against a -6 dB threshold. Over 60 ticks the glow
    // must stay above 0.15 for exactly 23, whether soft mode is on or off.
    writeFrame(1.0f);

    int ticksLit = 0;
    for (int t = 0; t < 60; ++t)
    {
        tick();
        ticksLit += MeterViewProbe::clipGlow(*view) > 0.15f ? 1 : 0;
    }
    EXPECT_EQ(ticksLit, 23);
}

INSTANTIATE_TEST_SUITE_P(SoftModeOffAndOn, MeterClipGlowTest, ::testing::Bool());

TEST_F(MeterViewTest, DrivenPeakBelowThresholdLightsNothing)
{
    setPlain("threshold", -6.0f);
    // 0.5 is about -6.02 dB, just under the -6 dB threshold, so the glow stays exactly 0.
    writeFrame(0.5f);
    tick();
    EXPECT_EQ(MeterViewProbe::clipGlow(*view), 0.0f);
}

TEST_F(MeterViewTest, WithoutFramesLevelsFallAndEveryTickRepaints)
{
    writeFrame(1.0f);
    tick();
    // countRepaints starts after the first tick, so only the ten idle ticks are counted.
    auto& repaints = countRepaints(*view);
    const float driven = MeterViewProbe::drivenLevel(*view);
    tick(10);
    // Ten ticks with no new frames leave 0.93^10, about 0.48, of the level.
    EXPECT_NEAR(MeterViewProbe::drivenLevel(*view), driven * std::pow(0.93f, 10.0f), 1e-6f);
    EXPECT_EQ(repaints.count, 20) << "both meters on every tick";
}

TEST_F(MeterViewTest, OnlyTheNewest256FramesCount)
{
    // The 44 loud frames fall outside the newest 256, so the level reads 0.25. Below, one loud
    // frame inside the window sets the level to 1.0, because the loudest frame in the window
    // decides it.
    writeFrames(44, 1.0f);
    writeFrames(256, 0.25f);
    tick();
    EXPECT_FLOAT_EQ(MeterViewProbe::drivenLevel(*view), 0.25f);

    writeFrames(1, 1.0f);
    writeFrames(255, 0.25f);
    tick();
    EXPECT_FLOAT_EQ(MeterViewProbe::drivenLevel(*view), 1.0f);
}

TEST_F(MeterViewTest, FrameCountMovingBackwardsReadsTheNewest256)
{
    writeFrames(300, 0.25f);
    // Moves the write count back by 10 frames. The view still reads the newest 256, all at 0.25,
    // rather than nothing.
    processor->engine.ringWriteCount.store(processor->engine.ringWriteCount.load() - 10);
    tick();
    EXPECT_FLOAT_EQ(MeterViewProbe::drivenLevel(*view), 0.25f);
}

TEST_F(MeterViewTest, FramesWrittenBeforeCreationAreNeverShown)
{
    writeFrames(5, 1.0f);
    // The new view starts from the current write count, so the five earlier frames never reach it.
    view = std::make_unique<MeterView>(*processor);
    tick();
    EXPECT_EQ(MeterViewProbe::drivenLevel(*view), 0.0f);
    EXPECT_EQ(MeterViewProbe::outputHold(*view), 0.0f);
}

TEST_F(MeterViewTest, AnInfiniteInputSampleDoesNotStickTheMeter)
{
    // The infinite frame leaves the hold at 0. The later 0.5 frame then sets the hold normally,
    // and after 200 ticks it has fallen, so the meter is not stuck.
    writeFrame(std::numeric_limits<float>::infinity());
    tick();
    EXPECT_EQ(MeterViewProbe::drivenHold(*view), 0.0f);

    writeFrame(0.5f);
    tick();
    EXPECT_EQ(MeterViewProbe::drivenHold(*view), 0.5f);
    tick(200);
    EXPECT_LT(MeterViewProbe::drivenHold(*view), 0.5f);
}

TEST_F(MeterViewTest, StartsDarkWithMinusInfinity)
{
    tick();
    EXPECT_TRUE(litSegments(drivenBarX).empty());
    EXPECT_TRUE(litSegments(outputBarX).empty());
    EXPECT_EQ(MeterViewProbe::drivenHold(*view), 0.0f);
}
} // namespace
