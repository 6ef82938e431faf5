/*
 * Exercises ScopeView at the editor's size. It covers the level-to-row mapping and its mirror
 * below the centre, how frames from the engine ring become columns within lag limits, and how idle
 * silence scrolls in. It also covers the moving time grid, the easing of the drawn lines, hit
 * testing and drags of the ceiling and threshold lines, double-click reset, clip shading and when
 * repaints happen. Frames are written through the fixture, ticks call timerCallback directly, and
 * state is read through ScopeViewProbe or by sampling rendered pixels. Parameter edits are checked
 * as host gestures through the fixture's begin and end counts, which each test expects to balance.
 */
#include "DisplayTestHelpers.h"

#include "Palette.h"

#include <limits>

using namespace displaytest;
using namespace guitest;

namespace
{
// Line ids as lineAt, hoverLine and dragLine return them.
constexpr int noLine = 0;
constexpr int ceilingLine = 1;
constexpr int thresholdLine = 2;

// The scope at the editor's size: plot left 46, top 38, width 678, height 162, centre 119.
class ScopeViewTest : public DisplayFixture
{
protected:
    void SetUp() override { prepare(); }

    ScopeView& makeView()
    {
        view = std::make_unique<ScopeView>(*processor);
        view->setSize(744, 216);
        return *view;
    }

    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            view->timerCallback();
    }

    // yOf maps a level in dB to its row in the upper half. mirrorOf reflects a row through the
    // plot centre, 2 × 119 − y at this size, giving the same level's row in the lower half.
    float yOf(float decibels) const { return view->levelToY(gain(decibels)); }
    float mirrorOf(float y) const { return 2.0f * view->plotArea().getCentreY() - y; }
    // Counts the columns the view has taken in since it was created, whether from frames or from
    // idle silence.
    uint32_t columns() const { return ScopeViewProbe::columnsWritten(*view); }

    void settleLines() { tick(60); }

    std::unique_ptr<ScopeView> view;
};

TEST_F(ScopeViewTest, PlotGeometryAtTheEditorSize)
{
    auto& scope = makeView();
    // +3 dB sits on the top edge at 38 and -27 dB on the centre at 119, so 81 px span 30 dB, which
    // is 2.7 px per dB. Lower levels, zero and negative gains all land on the centre, and +12 dB
    // clamps to the top.
    EXPECT_EQ(scope.plotArea(), juce::Rectangle<float>(46.0f, 38.0f, 678.0f, 162.0f));
    EXPECT_FLOAT_EQ(scope.levelToY(gain(3.0f)), 38.0f);
    EXPECT_FLOAT_EQ(scope.levelToY(gain(-27.0f)), 119.0f);
    EXPECT_FLOAT_EQ(scope.levelToY(gain(-40.0f)), 119.0f);
    EXPECT_FLOAT_EQ(scope.levelToY(0.0f), 119.0f);
    EXPECT_FLOAT_EQ(scope.levelToY(-1.0f), 119.0f);
    EXPECT_FLOAT_EQ(scope.levelToY(gain(12.0f)), 38.0f);
    // yToDecibels inverts the mapping from either half. -6 dB at row 62.3 and its mirror at 175.7
    // both read -6.
    EXPECT_NEAR(scope.yToDecibels(scope.levelToY(gain(-6.0f))), -6.0f, 1e-4f);
    EXPECT_NEAR(scope.yToDecibels(mirrorOf(scope.levelToY(gain(-6.0f)))), -6.0f, 1e-4f);
}

TEST_F(ScopeViewTest, ZeroSizedPlotIsLegal)
{
    auto& scope = makeView();
    // At 30 × 20 the plot keeps its 46, 38 origin with zero width and height, so the top and the
    // centre coincide. Any level then maps to 38, and any row reads the bottom of the range, -27
    // dB.
    scope.setSize(30, 20);
    EXPECT_EQ(scope.plotArea(), juce::Rectangle<float>(46.0f, 38.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(scope.levelToY(1.0f), 38.0f);
    EXPECT_FLOAT_EQ(scope.yToDecibels(10.0f), -27.0f);

    // Painting must get through an empty plot.
    render(scope, 1.0f, juce::Colours::black);

    // Both lines sit on the collapsed centre; a drag there cannot move the value anywhere.
    scope.mouseDown(mouseAt(scope, {46.0f, 38.0f}));
    scope.mouseDrag(mouseAt(scope, {46.0f, 38.0f}));
    scope.mouseDrag(mouseAt(scope, {46.0f, 90.0f}));
    scope.mouseUp(mouseAt(scope, {46.0f, 90.0f}));
    // The threshold stays at its default of 0.
    EXPECT_EQ(plain("threshold"), 0.0f);
    EXPECT_EQ(gestures.begins, gestures.ends);
}

TEST_F(ScopeViewTest, FramesWrittenBeforeCreationAreNeverShown)
{
    writeFrames(5, 0.5f);
    makeView();
    tick();
    // The first tick takes in none of the five earlier frames.
    EXPECT_EQ(columns(), 0u);

    writeFrames(3, 0.25f);
    tick();
    EXPECT_EQ(columns(), 3u);
    EXPECT_FLOAT_EQ(ScopeViewProbe::column(*view, ScopeView::numColumns - 1).inPeak, 0.25f);
    // The column just before the three new ones is still empty.
    EXPECT_FLOAT_EQ(ScopeViewProbe::column(*view, ScopeView::numColumns - 4).inPeak, 0.0f);
}

struct LagCase
{
    int framesPending;
    uint32_t columnsExpected;
};

void PrintTo(const LagCase& c, std::ostream* os)
{
    *os << c.framesPending << " frames pending";
}

class ScopeLagTest : public ScopeViewTest, public ::testing::WithParamInterface<LagCase>
{
};

TEST_P(ScopeLagTest, KeepsAllUpTo1024ThenTheNewest128)
{
    makeView();
    const int pending = GetParam().framesPending;
    // Frame i carries (i + 1) / 2048, so each column's value tells which frame it came from.
    for (int i = 0; i < pending; ++i)
        writeFrame(static_cast<float>(i + 1) / 2048.0f);
    tick();

    ASSERT_EQ(columns(), GetParam().columnsExpected);
    // The newest column is the newest frame; the oldest kept one is the expected distance back.
    const int kept = static_cast<int>(GetParam().columnsExpected);
    const int newest = ScopeView::numColumns - 1;
    EXPECT_FLOAT_EQ(ScopeViewProbe::column(*view, newest).inPeak, static_cast<float>(pending) / 2048.0f);
    // When more columns are kept than the window holds, std::max clamps to column 0 and the
    // expected value counts back from the newest. With 460 kept, column newest - 459 holds the
    // first frame, 1 / 2048.
    const int oldestKept = std::max(0, newest - kept + 1);
    EXPECT_FLOAT_EQ(ScopeViewProbe::column(*view, oldestKept).inPeak,
                    static_cast<float>(pending - (newest - oldestKept)) / 2048.0f);
}

// Up to 1024 pending frames each become a column. With 1025 or more, only the newest 128 are kept.
INSTANTIATE_TEST_SUITE_P(Lags, ScopeLagTest,
                         ::testing::Values(LagCase{1, 1}, LagCase{460, 460}, LagCase{1024, 1024},
                                           LagCase{1025, 128}, LagCase{1500, 128}));

TEST_F(ScopeViewTest, FrameCountMovingBackwardsSkipsToTheNewest128)
{
    writeFrames(300, 0.5f);
    makeView();
    // The count drops from 300, where the new view started, to 290, and the view then takes the
    // newest 128 frames.
    processor->engine.ringWriteCount.store(processor->engine.ringWriteCount.load() - 10);
    tick();
    EXPECT_EQ(columns(), 128u);
}

TEST_F(ScopeViewTest, SilenceScrollsInFromTheSeventhIdleTickUntilTheWindowIsEmpty)
{
    makeView();
    writeFrames(1, 0.5f);
    tick();
    ASSERT_EQ(columns(), 1u);

    // Six idle ticks after the frame add nothing. The seventh scrolls in 2 columns of silence, and
    // each later idle tick adds 2 more: 233 ticks add 466. Scrolling stops once 468 silent columns
    // have entered.
    tick(6);
    EXPECT_EQ(columns(), 1u);
    tick();
    EXPECT_EQ(columns(), 3u);
    tick(233);
    EXPECT_EQ(columns(), 1u + 468u);
    tick(100);
    EXPECT_EQ(columns(), 1u + 468u);

    // A real frame starts the count again.
    writeFrames(1, 0.5f);
    // The first of these ticks takes the frame and the next six are idle ticks 1 to 6. The
    // following tick is therefore the seventh idle one and adds 2.
    tick(7);
    EXPECT_EQ(columns(), 1u + 468u + 1u);
    tick();
    EXPECT_EQ(columns(), 1u + 468u + 3u);
}

TEST_F(ScopeViewTest, RepaintsOnlyWhileSomethingMoves)
{
    makeView();
    auto& repaints = countRepaints(*view);

    tick();
    EXPECT_EQ(repaints.count, 1) << "a new view paints once";
    tick(5);
    EXPECT_EQ(repaints.count, 1);

    // These 234 ticks are exactly the silence-scrolling ticks, the 7th through the 240th. Once
    // silence stops, idle ticks repaint nothing.
    tick(234);
    EXPECT_EQ(repaints.count, 1 + 234) << "every tick that scrolls silence in";
    tick(50);
    EXPECT_EQ(repaints.count, 1 + 234);

    // Moving the threshold makes its drawn line ease, which repaints until the line settles; 50
    // ticks cover that.
    setPlain("threshold", -6.0f);
    tick(50);
    const int afterLineMoved = repaints.count;
    EXPECT_GT(afterLineMoved, 1 + 234);
    tick(10);
    EXPECT_EQ(repaints.count, afterLineMoved);

    writeFrames(1, 0.5f);
    tick();
    EXPECT_EQ(repaints.count, afterLineMoved + 1);
}

TEST_F(ScopeViewTest, TimeGridTravelsWithTheColumns)
{
    // Both lines down on the centre, so their labels leave the upper plot free.
    setPlain("ceiling", -12.0f);
    // The threshold line sits at -12 + -24 = -36 dB, below -27, so it lies on the centre.
    setPlain("threshold", -24.0f);
    makeView();

    // The grid line of column 23 is drawn at x = 46 + 23 * 678 / 459, about 80.
    const auto image = render(*view, 1.0f, juce::Colours::black);
    // x 80 is on the grid line and x 70 beside it, both at row 54 in the upper plot.
    EXPECT_GT(brightness(pixelAt(image, 80.0f, 54.0f)), brightness(pixelAt(image, 70.0f, 54.0f)));

    const auto gridColumns = [&]
    {
        std::vector<int> found;
        for (int i = 0; i < ScopeView::numColumns; ++i)
            if (ScopeViewProbe::isGridColumn(*view, i))
                found.push_back(i);
        return found;
    };

    // The newest column too: there the value is columnsWritten itself, 0.
    EXPECT_EQ(gridColumns(), (std::vector<int>{23, 83, 143, 203, 263, 323, 383, 443, 459}));
    // Each pushed column moves every grid line one column left. After 459 pushes the lines sit on
    // multiples of 60, and one more push moves them to 59, 119 and so on, with the line at 0
    // leaving the window.
    for (int i = 0; i < 459; ++i)
        view->pushColumn({});
    EXPECT_EQ(gridColumns(), (std::vector<int>{0, 60, 120, 180, 240, 300, 360, 420}));
    view->pushColumn({});
    EXPECT_EQ(gridColumns(), (std::vector<int>{59, 119, 179, 239, 299, 359, 419}));
}

TEST_F(ScopeViewTest, LinesEaseToTheirTargets)
{
    setPlain("threshold", -6.0f);
    setPlain("ceiling", -0.3f);
    auto& scope = makeView();
    // The threshold line is drawn at ceiling plus threshold: -0.3 + -6 = -6.3 dB.
    EXPECT_NEAR(ScopeViewProbe::shownThresholdLine(scope), -6.3f, 1e-5f) << "no easing on first display";

    setPlain("threshold", -18.3f);
    const float target = plain("ceiling") + plain("threshold");
    ASSERT_NEAR(target, -18.6f, 1e-5f);
    tick();
    // Each tick closes 30% of the gap, so one tick gives -6.3 + (-12.3 × 0.3) = -9.99 dB. The gap
    // left after n ticks is 12.3 × 0.7^n dB: about 0.014 after 19 ticks and 0.0098 after 20, which
    // is when it snaps.
    EXPECT_NEAR(ScopeViewProbe::shownThresholdLine(scope), -6.3f + (target + 6.3f) * 0.3f, 1e-4f);
    tick(18);
    EXPECT_NE(ScopeViewProbe::shownThresholdLine(scope), target);
    tick();
    EXPECT_EQ(ScopeViewProbe::shownThresholdLine(scope), target) << "snaps within 0.01 dB on tick 20";
    // The ceiling did not change, so it shows its value with no easing.
    EXPECT_EQ(ScopeViewProbe::shownCeiling(scope), plain("ceiling"));
}

struct HitCase
{
    float x;
    float decibels; // y given as a level, or the mirror of it when mirrored
    float yOffset;
    bool mirrored;
    int expected;
};

void PrintTo(const HitCase& c, std::ostream* os)
{
    *os << "(" << c.x << ", " << c.decibels << " dB" << (c.mirrored ? " mirrored" : "") << " + " << c.yOffset
        << ")";
}

class ScopeHitTest : public ScopeViewTest, public ::testing::WithParamInterface<HitCase>
{
};

// Both lines at 0 dB (the defaults): THR is the left handle, CEIL the right one.
TEST_P(ScopeHitTest, GrabsWithinEightPixelsOfEitherLine)
{
    auto& scope = makeView();
    const auto& c = GetParam();
    const float y = yOf(c.decibels) + c.yOffset;
    EXPECT_EQ(scope.lineAt({c.x, c.mirrored ? mirrorOf(y) : y}), c.expected);
}

// Both lines share one row, so x decides. Left of 385, the plot's horizontal centre (46 + 678 /
// 2), is the threshold, and from 385 on is the ceiling. A hit reaches 8 px above and below in
// either half, and 6 px past the plot's sides, from 40 to 730; -12 dB is off both lines.
INSTANTIATE_TEST_SUITE_P(
    BothLinesAtZero, ScopeHitTest,
    ::testing::Values(
        HitCase{100.0f, 0.0f, 0.0f, false, thresholdLine}, HitCase{600.0f, 0.0f, 0.0f, false, ceilingLine},
        HitCase{384.9f, 0.0f, 0.0f, false, thresholdLine}, HitCase{385.0f, 0.0f, 0.0f, false, ceilingLine},
        HitCase{100.0f, 0.0f, 0.0f, true, thresholdLine}, HitCase{600.0f, 0.0f, 0.0f, true, ceilingLine},
        HitCase{100.0f, 0.0f, 7.9f, false, thresholdLine}, HitCase{100.0f, 0.0f, -7.9f, false, thresholdLine},
        HitCase{100.0f, 0.0f, 8.05f, false, noLine}, HitCase{100.0f, 0.0f, -8.05f, true, noLine},
        HitCase{40.0f, 0.0f, 0.0f, false, thresholdLine}, HitCase{39.0f, 0.0f, 0.0f, false, noLine},
        HitCase{730.0f, 0.0f, 0.0f, false, ceilingLine}, HitCase{731.0f, 0.0f, 0.0f, false, noLine},
        HitCase{300.0f, -12.0f, 0.0f, false, noLine}));

TEST_F(ScopeViewTest, ASingleLineIsGrabbedAcrossTheWholeWidth)
{
    setPlain("threshold", -12.0f);
    auto& scope = makeView();
    // With the lines apart, each is found at any x: the threshold on the right side and the
    // ceiling on the left.
    EXPECT_EQ(scope.lineAt({650.0f, yOf(-12.0f)}), thresholdLine);
    EXPECT_EQ(scope.lineAt({60.0f, yOf(0.0f)}), ceilingLine);
    EXPECT_EQ(scope.lineAt({60.0f, mirrorOf(yOf(-12.0f))}), thresholdLine);
}

TEST_F(ScopeViewTest, HoverFollowsTheMouseAndSurvivesExitWhileDragging)
{
    auto& scope = makeView();
    scope.mouseMove(mouseAt(scope, {600.0f, yOf(0.0f)}));
    EXPECT_EQ(ScopeViewProbe::hoverLine(scope), ceilingLine);
    EXPECT_TRUE(scope.getMouseCursor() == juce::MouseCursor::UpDownResizeCursor);

    // Leaving without a button held clears the hover and restores the cursor.
    scope.mouseExit(mouseAt(scope, {800.0f, 0.0f}));
    EXPECT_EQ(ScopeViewProbe::hoverLine(scope), noLine);
    EXPECT_TRUE(scope.getMouseCursor() == juce::MouseCursor::NormalCursor);

    scope.mouseMove(mouseAt(scope, {100.0f, yOf(0.0f)}));
    scope.mouseDown(mouseAt(scope, {100.0f, yOf(0.0f)}));
    // Exiting while pressed keeps the hover on the dragged line, and the release then ends the
    // drag.
    scope.mouseExit(mouseAt(scope, {800.0f, 0.0f}));
    EXPECT_EQ(ScopeViewProbe::hoverLine(scope), thresholdLine);
    scope.mouseUp(mouseAt(scope, {100.0f, yOf(0.0f)}));
    EXPECT_EQ(ScopeViewProbe::dragLine(scope), noLine);
}

struct DragCase
{
    const char* name;
    float startCeiling;
    float startThreshold;
    float x;
    bool onMirror;
    float dy;
    bool shift;
    const char* parameter;
    float expected;
};

void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScopeDragTest : public ScopeViewTest, public ::testing::WithParamInterface<DragCase>
{
};

// 81 pixels of the plot's half height span 30 dB: 2.7 pixels a decibel.
TEST_P(ScopeDragTest, DragIsOneGestureOnTheLinesParameter)
{
    const auto& c = GetParam();
    setPlain("ceiling", c.startCeiling);
    setPlain("threshold", c.startThreshold);
    auto& scope = makeView();
    // The counters are zeroed after setup so that only this drag's gesture is counted.
    gestures.begins = 0;
    gestures.ends = 0;

    const bool isCeiling = juce::String(c.parameter) == "ceiling";
    // The threshold line is drawn at ceiling plus threshold, so that sum is where to press.
    const float lineDb = isCeiling ? c.startCeiling : c.startCeiling + c.startThreshold;
    const float startY = c.onMirror ? mirrorOf(yOf(lineDb)) : yOf(lineDb);
    const auto mods = c.shift ? juce::ModifierKeys(juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();

    scope.mouseDown(mouseAt(scope, {c.x, startY}, mods));
    EXPECT_EQ(ScopeViewProbe::dragLine(scope), isCeiling ? ceilingLine : thresholdLine);
    scope.mouseDrag(mouseAt(scope, {c.x, startY + c.dy * 0.5f}, mods));
    // Two drag steps still count as one gesture, which ends only on release.
    scope.mouseDrag(mouseAt(scope, {c.x, startY + c.dy}, mods));
    EXPECT_EQ(gestures.begins, 1);
    EXPECT_EQ(gestures.ends, 0);
    scope.mouseUp(mouseAt(scope, {c.x, startY + c.dy}, mods));

    EXPECT_EQ(gestures.begins, 1);
    EXPECT_EQ(gestures.ends, 1);
    EXPECT_NEAR(plain(c.parameter), c.expected, 0.006f);
    EXPECT_NEAR(plain(isCeiling ? "threshold" : "ceiling"), isCeiling ? c.startThreshold : c.startCeiling,
                1e-6f);
}

// At 2.7 px per dB, 27 px down lowers the ceiling by 10 dB, or by 2.5 dB with shift at a quarter
// rate, and 80 px clamps it at -12 dB. On the mirror the directions swap: 10.8 px down raises -6
// to -2, and 5.4 px up lowers it to -8. For the threshold, 13.5 px up raises -12 to -7, and the
// ends clamp at 0 and -24. On the mirror, 5.4 px up with shift lowers -6 by 0.5 to -6.5.
INSTANTIATE_TEST_SUITE_P(
    Drags, ScopeDragTest,
    ::testing::Values(
        DragCase{"CeilingDown", 0.0f, -12.0f, 600.0f, false, 27.0f, false, "ceiling", -10.0f},
        DragCase{"CeilingDownFine", 0.0f, -12.0f, 600.0f, false, 27.0f, true, "ceiling", -2.5f},
        DragCase{"CeilingPastTheBottom", 0.0f, -12.0f, 600.0f, false, 80.0f, false, "ceiling", -12.0f},
        DragCase{"CeilingMirrorDownRaises", -6.0f, -12.0f, 600.0f, true, 10.8f, false, "ceiling", -2.0f},
        DragCase{"CeilingMirrorDownFine", -6.0f, -12.0f, 600.0f, true, 10.8f, true, "ceiling", -5.0f},
        DragCase{"CeilingMirrorPastTheTop", -6.0f, -12.0f, 600.0f, true, 40.0f, false, "ceiling", 0.0f},
        DragCase{"CeilingMirrorUpLowers", -6.0f, -12.0f, 600.0f, true, -5.4f, false, "ceiling", -8.0f},
        DragCase{"ThresholdUpRaises", 0.0f, -12.0f, 100.0f, false, -13.5f, false, "threshold", -7.0f},
        DragCase{"ThresholdPastTheTop", 0.0f, -12.0f, 100.0f, false, -60.0f, false, "threshold", 0.0f},
        DragCase{"ThresholdPastTheBottom", 0.0f, -6.0f, 100.0f, false, 60.0f, false, "threshold", -24.0f},
        DragCase{"ThresholdMirrorUpFine", 0.0f, -6.0f, 100.0f, true, -5.4f, true, "threshold", -6.5f},
        DragCase{"ThresholdMirrorDown", 0.0f, -12.0f, 100.0f, true, 8.1f, false, "threshold", -9.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScopeViewTest, PressingBesideTheLinesChangesNothing)
{
    auto& scope = makeView();
    gestures.begins = 0;
    // Both lines are at 0 dB here, so -12 dB lies off both of them. No press, drag or double-click
    // there starts a gesture.
    scope.mouseDown(mouseAt(scope, {300.0f, yOf(-12.0f)}));
    scope.mouseDrag(mouseAt(scope, {300.0f, yOf(-12.0f) + 30.0f}));
    scope.mouseUp(mouseAt(scope, {300.0f, yOf(-12.0f) + 30.0f}));
    scope.mouseDoubleClick(mouseAt(scope, {300.0f, yOf(-12.0f)}, {}, 2));
    EXPECT_EQ(gestures.begins, 0);
    EXPECT_EQ(plain("ceiling"), 0.0f);
    EXPECT_EQ(plain("threshold"), 0.0f);
}

TEST_F(ScopeViewTest, DoubleClickResetsTheLineInOneGesture)
{
    setPlain("ceiling", -3.0f);
    setPlain("threshold", -9.0f);
    auto& scope = makeView();
    gestures.begins = 0;
    gestures.ends = 0;

    // At x 100, the row for -12 dB is the threshold line (-3 + -9). The double-click sets the
    // threshold back to its default of 0 and leaves the ceiling alone.
    scope.mouseDoubleClick(mouseAt(scope, {100.0f, yOf(-12.0f)}, {}, 2));
    EXPECT_EQ(gestures.begins, 1);
    EXPECT_EQ(gestures.ends, 1);
    EXPECT_EQ(plain("threshold"), 0.0f);
    EXPECT_EQ(plain("ceiling"), -3.0f);
}

TEST_F(ScopeViewTest, DoubleClickAsTheFrameworkDeliversItLeavesNoGestureOpen)
{
    setPlain("ceiling", -3.0f);
    auto& scope = makeView();
    gestures.begins = 0;
    gestures.ends = 0;

    const juce::Point<float> onCeiling{600.0f, yOf(-3.0f)};
    // This is the sequence a double-click arrives as: two press-and-release pairs, the second with
    // a click count of 2, and then the double-click itself. Whatever gestures the presses open
    // must be closed, and the ceiling must end at 0.
    scope.mouseDown(mouseAt(scope, onCeiling));
    scope.mouseUp(mouseAt(scope, onCeiling));
    scope.mouseDown(mouseAt(scope, onCeiling, {}, 2));
    scope.mouseUp(mouseAt(scope, onCeiling, {}, 2));
    scope.mouseDoubleClick(mouseAt(scope, onCeiling, {}, 2));

    EXPECT_EQ(gestures.begins, gestures.ends);
    EXPECT_EQ(plain("ceiling"), 0.0f);
}

struct ClipCase
{
    const char* name;
    bool softMode;
    float threshold;
    float drivePeak;
    float outPeak;
    bool shaded;
};

void PrintTo(const ClipCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScopeClippedTest : public ScopeViewTest, public ::testing::WithParamInterface<ClipCase>
{
};

// Between -6 dB (y 62.3) and 0 dB (y 46.1), away from lines, labels and the time grid.
TEST_P(ScopeClippedTest, ShadesWhereTheDrivenLevelPassesTheLimit)
{
    const auto& c = GetParam();
    setPlain("softMode", c.softMode ? 1.0f : 0.0f);
    setPlain("threshold", c.threshold);
    auto& scope = makeView();
    for (int i = 0; i < ScopeView::numColumns; ++i)
        scope.pushColumn({c.drivePeak, c.drivePeak, c.outPeak});

    const auto image = render(scope, 1.0f, juce::Colours::black);
    const auto probe = pixelAt(image, 300.0f, 54.0f);
    // The mirrored probe, at 2 × 119 − 54 = 184, must be shaded just like the upper one.
    const auto mirrored = pixelAt(image, 300.0f, 2.0f * 119.0f - 54.0f);
    const auto tint = Palette::accentLight.withAlpha(0.34f);
    // The expected shade is the light accent at 0.34 alpha laid over the black background.
    const auto shaded = juce::Colours::black.overlaidWith(tint);
    if (c.shaded)
    {
        EXPECT_LE(colourDistance(probe, shaded), 3) << probe.toDisplayString(true);
        EXPECT_LE(colourDistance(mirrored, shaded), 3) << mirrored.toDisplayString(true);
    }
    else
    {
        EXPECT_LE(brightness(probe), 6) << probe.toDisplayString(true);
    }
}

// In hard mode, 1.0 (0 dB) passes a -6 dB threshold and is shaded. 0.5, about -6.02 dB, does not
// pass it, and neither does 0 dB against a 0 dB limit. Soft mode compares with the output peak
// instead: 0 dB against 0.5 is shaded, while 0.5 against 0.497 is not.
INSTANTIATE_TEST_SUITE_P(Limits, ScopeClippedTest,
                         ::testing::Values(ClipCase{"HardPastThreshold", false, -6.0f, 1.0f, 0.5f, true},
                                           ClipCase{"HardAtThreshold", false, -6.0f, 0.5f, 0.5f, false},
                                           ClipCase{"HardBelowThreshold", false, 0.0f, 1.0f, 0.5f, false},
                                           ClipCase{"SoftPastOutput", true, -6.0f, 1.0f, 0.5f, true},
                                           ClipCase{"SoftWithinOutput", true, 0.0f, 0.5f, 0.497f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScopeViewTest, AnInfiniteInputSampleReadsAsSilence)
{
    makeView();
    writeFrame(std::numeric_limits<float>::infinity());
    const auto& engine = processor->engine;
    // Confirms that the ring really holds the infinite value in the last written slot before
    // checking that the view reads it as 0.
    ASSERT_TRUE(
        std::isinf(engine.ringDrivePeak[meterHistory::ringIndex(engine.ringWriteCount.load() - 1)].load()));
    tick();
    const auto column = ScopeViewProbe::column(*view, ScopeView::numColumns - 1);
    EXPECT_EQ(column.inPeak, 0.0f);
    EXPECT_EQ(column.drivePeak, 0.0f);
}

TEST_F(ScopeViewTest, TraceEntersFromTheRight)
{
    makeView();
    writeFrames(10, 0.5f);
    tick();
    for (int i = 0; i < ScopeView::numColumns; ++i)
        EXPECT_EQ(ScopeViewProbe::column(*view, i).inPeak > 0.0f, i >= ScopeView::numColumns - 10) << i;
}
} // namespace
