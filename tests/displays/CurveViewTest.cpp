/*
 * Tests CurveView's envelope, its parameter easing, its curve choice and its knee marker. Each
 * test writes meter frames through the processor and calls the view's timer by hand, then reads
 * private state through CurveViewProbe or checks rendered pixels. The view reads only frames
 * written after it is built, so the order of writing frames and calling makeView decides what a
 * tick can see.
 */
#include "DisplayTestHelpers.h"

#include "ClipEngine.h"
#include "DisplayDecibels.h"
#include "Palette.h"
#include "SoftModeKnee.h"

#include <limits>

using namespace displaytest;
using namespace guitest;

namespace
{
class CurveViewTest : public DisplayFixture
{
protected:
    // Tests that change parameters call prepare again after setting them, so the processor starts
    // from the new values.
    void SetUp() override { prepare(); }

    // Replaces any earlier view. The 210 x 216 size is the one the marker test's plot geometry
    // assumes.
    CurveView& makeView()
    {
        view = std::make_unique<CurveView>(*processor);
        view->setSize(210, 216);
        return *view;
    }

    // Calling timerCallback directly makes each call exactly one display tick, however much real
    // time passes.
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            view->timerCallback();
    }

    float envelope() const { return CurveViewProbe::envelope(*view); }

    std::unique_ptr<CurveView> view;
};

TEST_F(CurveViewTest, EnvelopeRisesFastFallsSlowlyAndStopsAtSilence)
{
    makeView();
    auto& repaints = countRepaints(*view);
    tick();
    EXPECT_EQ(repaints.count, 1) << "a new view paints once";
    tick(10);
    EXPECT_EQ(repaints.count, 1) << "at rest with silence nothing repaints";

    writeFrame(1.0f);
    tick();
    // A new frame at 1.0 sets the envelope to 0.65. Each following tick with no new frame
    // multiplies it by 0.88: 0.65 × 0.88 = 0.572, then 0.572 × 0.88 = 0.50336.
    EXPECT_FLOAT_EQ(envelope(), 0.65f);
    tick();
    EXPECT_FLOAT_EQ(envelope(), 0.572f);
    tick();
    EXPECT_NEAR(envelope(), 0.50336f, 1e-6f);

    float previous = envelope();
    // Starts at 3 to count the three ticks already taken since the frame.
    int ticks = 3;
    while (envelope() > 0.0f && ticks < 200)
    {
        previous = envelope();
        tick();
        ++ticks;
    }
    ASSERT_EQ(envelope(), 0.0f);
    EXPECT_GE(previous, 3e-4f);
    EXPECT_LT(previous * 0.88f, 3e-4f) << "zero as soon as it would fall below 3e-4";
    // The 1 is the new view's first paint; each of the ticks since the frame adds one repaint.
    EXPECT_EQ(repaints.count, 1 + ticks) << "every tick with a signal repaints, the last one included";

    tick(30);
    EXPECT_EQ(repaints.count, 1 + ticks);
}

TEST_F(CurveViewTest, FramesWrittenBeforeCreationAreNeverShown)
{
    writeFrames(5, 1.0f);
    makeView();
    tick();
    EXPECT_EQ(envelope(), 0.0f);
}

TEST_F(CurveViewTest, AnInfiniteInputSampleDoesNotStickTheEnvelope)
{
    makeView();
    writeFrame(std::numeric_limits<float>::infinity());
    writeFrame(0.5f);
    tick();
    // Only 0.5 × 0.65 remains, so the infinite frame adds nothing to the envelope, and the
    // envelope still decays to zero.
    EXPECT_FLOAT_EQ(envelope(), 0.5f * 0.65f);
    tick(100);
    EXPECT_EQ(envelope(), 0.0f);
}

TEST_F(CurveViewTest, InputIsTakenBeforeAnyGain)
{
    // Together these two settings would raise 0.25 by 24 dB. The envelope expected below is still
    // 0.25 × 0.65, so the view reads the raw input peak.
    setPlain("inputGain", 12.0f);
    setPlain("drive", 12.0f);
    prepare();
    makeView();
    writeFrame(0.25f);
    tick();
    EXPECT_FLOAT_EQ(envelope(), 0.25f * 0.65f);
}

TEST_F(CurveViewTest, ParametersEaseAQuarterOfTheWayAndRepaintWhileMoving)
{
    auto& curve = makeView();
    auto& repaints = countRepaints(curve);
    tick();

    setPlain("drive", 12.0f);
    tick();
    // Drive starts at its default of 2 and is moved to 12. The first tick covers a quarter of the
    // gap: 2 + 10 × 0.25 = 4.5. The loop then expects it to land exactly on 12 within 100 ticks.
    EXPECT_FLOAT_EQ(CurveViewProbe::shownDrive(curve), 2.0f + 10.0f * 0.25f);
    int ticks = 1;
    while (CurveViewProbe::shownDrive(curve) != 12.0f && ticks < 100)
    {
        tick();
        ++ticks;
    }
    EXPECT_EQ(CurveViewProbe::shownDrive(curve), 12.0f);
    // Every tick that moves the shown drive repaints, and once it settles the view stops
    // repainting.
    EXPECT_EQ(repaints.count, 1 + ticks);
    tick(5);
    EXPECT_EQ(repaints.count, 1 + ticks);
}

struct CurveChoiceCase
{
    float raw;
    int index;
};

void PrintTo(const CurveChoiceCase& c, std::ostream* os)
{
    *os << c.raw;
}

class CurveChoiceTest : public CurveViewTest, public ::testing::WithParamInterface<CurveChoiceCase>
{
};

// Ties round to even: 2.5 gives 2 and 3.5 gives 4. Values outside the range are clamped: 7 gives 4
// and -3 gives 0.
TEST_P(CurveChoiceTest, RoundsToNearestEvenAndClamps)
{
    auto& curve = makeView();
    setRaw("curve", GetParam().raw);
    tick();
    EXPECT_EQ(CurveViewProbe::curveIndex(curve), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Values, CurveChoiceTest,
                         ::testing::Values(CurveChoiceCase{2.0f, 2}, CurveChoiceCase{2.4f, 2},
                                           CurveChoiceCase{2.5f, 2}, CurveChoiceCase{3.5f, 4},
                                           CurveChoiceCase{1.6f, 2}, CurveChoiceCase{7.0f, 4},
                                           CurveChoiceCase{-3.0f, 0}));

TEST_F(CurveViewTest, OnlyTheNewest256FramesCount)
{
    makeView();
    // The 44 loud frames fall outside the newest 256, so only the quiet level reaches the
    // envelope.
    writeFrames(44, 1.0f);
    writeFrames(256, 0.25f);
    tick();
    EXPECT_FLOAT_EQ(envelope(), 0.25f * 0.65f);
}

TEST_F(CurveViewTest, FrameCountMovingBackwardsReadsTheNewest256)
{
    writeFrames(300, 0.25f);
    makeView();
    // Moves the write count back by 10 after the view was made, so the count the view last saw is
    // now ahead of the current one.
    processor->engine.ringWriteCount.store(processor->engine.ringWriteCount.load() - 10);
    tick();
    EXPECT_FLOAT_EQ(envelope(), 0.25f * 0.65f);
}

struct MarkerCase
{
    const char* name;
    float inputGain;
    float drive;
    float knee;
    float threshold;
    bool softMode;
    float expectedKneeIn; // above 6: no marker
};

void PrintTo(const MarkerCase& c, std::ostream* os)
{
    *os << c.name;
}

class CurveMarkerTest : public CurveViewTest, public ::testing::WithParamInterface<MarkerCase>
{
};

// Plot square at 210 x 216: left 34, top 32, size 162; both axes -42 to +6 dB.
TEST_P(CurveMarkerTest, MarksWhereTheKneeBegins)
{
    const auto& c = GetParam();
    setPlain("inputGain", c.inputGain);
    setPlain("drive", c.drive);
    setPlain("knee", c.knee);
    setPlain("threshold", c.threshold);
    setPlain("softMode", c.softMode ? 1.0f : 0.0f);
    auto& curve = makeView();
    const auto image = render(curve, 1.0f, juce::Colours::black);

    const auto isMarkerFill = [&](int x, int y)
    { return colourDistance(image.getPixelAt(x, y), Palette::screen) <= 1; };
    // A knee start at or above +6 dB lies above the plot's top, so no pixel anywhere may have the
    // marker fill.
    if (c.expectedKneeIn >= 6.0f)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_FALSE(isMarkerFill(x, y)) << x << ", " << y;
        return;
    }

    // Soft mode replaces the knee with softModeKnee(threshold) and plots against a threshold of 0.
    const float knee = c.softMode ? softModeKnee(c.threshold) : c.knee;
    const float threshold = c.softMode ? 0.0f : c.threshold;
    const float gainDb = c.inputGain + c.drive;
    const float out =
        toDecibels(ClipEngine::transferCurve(gain(c.expectedKneeIn), 0, knee, gainDb, 0.0f, 1.0f, threshold));
    // This maps dB to pixels over 162 px spanning 48 dB. For example, Defaults at -4.1359 dB gives
    // x = 34 + 162 × 37.8641 / 48 ≈ 161.8. The value 194 is the plot's bottom edge (32 + 162).
    const float x = 34.0f + 162.0f * (c.expectedKneeIn + 42.0f) / 48.0f;
    const float y = 194.0f - 162.0f * (juce::jlimit(-42.0f, 6.0f, out) + 42.0f) / 48.0f;
    EXPECT_TRUE(isMarkerFill(static_cast<int>(x), static_cast<int>(y))) << x << ", " << y;
    // A point 12 px to the right must lie outside the marker, which bounds the marker's size.
    EXPECT_FALSE(isMarkerFill(static_cast<int>(x) + 12, static_cast<int>(y)));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, CurveMarkerTest,
    ::testing::Values(MarkerCase{"Defaults", 0.0f, 2.0f, 0.218f, 0.0f, false, -4.1359f},
                      MarkerCase{"SoftAtMinus6", 0.0f, 2.0f, 0.218f, -6.0f, true, -8.0f},
                      MarkerCase{"SoftAtZero", 0.0f, 2.0f, 0.218f, 0.0f, true, -2.9151f},
                      MarkerCase{"HardThresholdMinus12", 0.0f, 2.0f, 0.218f, -12.0f, false, -16.1359f},
                      MarkerCase{"HardWidestKnee", 0.0f, 2.0f, 1.0f, 0.0f, false, -41.0f},
                      MarkerCase{"KneeAboveThePlot", -24.0f, 0.0f, 0.1f, 0.0f, false, 23.08f}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
