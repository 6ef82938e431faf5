/*
 * Tests for GlassKnob's motion and GlassLookAndFeel's rotary drawing. The first tests call
 * timerCallback by hand to check that shownPosition eases onto the slider's proportion, that
 * hoverAmount fades, that repaints happen only while either moves, and that holding shift at the
 * press gives a finer drag. KnobDrawing calls drawRotarySlider directly on a 284-pixel square at
 * double scale and samples points given by a radius and an angle around the centre; for a
 * GlassKnob the drawing follows the shownPosition and hoverAmount set on it, not the value.
 * KnobRow lays out four frozen knobs and compares them with a stored reference image.
 */
#include "GlassEasing.h"
#include "GlassKnob.h"
#include "GlassLookAndFeel.h"
#include "GlassVocabulary.h"
#include "GuiTestKit.h"
#include "Palette.h"
#include "ReferenceImage.h"

#include <gtest/gtest.h>

namespace
{
using guitest::colourDistance;
using guitest::pixelAt;

const juce::Colour backdrop{0xff808080};
const juce::Colour ledGrey{0xffa3a7af};
constexpr float pi = juce::MathConstants<float>::pi;

// Returns the tick on which shownPosition first equals target exactly, or -1 within 1000 ticks;
// exact equality works only because the easing snaps onto its target.
int ticksToReach(GlassKnob& knob, float target)
{
    for (int tick = 1; tick <= 1000; ++tick)
    {
        knob.timerCallback();
        if (knob.shownPosition == target)
            return tick;
    }
    return -1;
}

// Counts ticks for glass::easeTowards alone, so the hover constants can be checked without a knob.
int easingTicks(float from, float to, float fraction, float snap)
{
    auto value = from;
    for (int tick = 1; tick <= 1000; ++tick)
    {
        value = glass::easeTowards(value, to, fraction, snap);
        if (value == to)
            return tick;
    }
    return -1;
}

TEST(GlassKnob, StartsAsAVerticalDragRotaryWithItsTimer)
{
    GlassKnob knob;
    EXPECT_EQ(knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ(knob.getMouseDragSensitivity(), 300);
    EXPECT_FALSE(knob.getSliderSnapsToMousePosition());
    EXPECT_TRUE(knob.isScrollWheelEnabled());
    EXPECT_TRUE(knob.isTimerRunning());
    // Integer division: 1000 / 60 gives a 16 ms interval.
    EXPECT_EQ(knob.getTimerInterval(), 1000 / 60);
    EXPECT_EQ(knob.shownPosition, 0.0f);
    EXPECT_EQ(knob.hoverAmount, 0.0f);
}

struct EaseCase
{
    double value;
    float target;
    int ticks;
};

// Each case uses a fresh knob starting at shownPosition 0; with range 0 to 1 the value is the
// proportion, reaching 1 in 28 ticks and 0.5 in 25.
TEST(GlassKnob, PositionEasesOntoItsTargetInAFixedNumberOfTicks)
{
    for (const auto c : {EaseCase{1.0, 1.0f, 28}, EaseCase{0.5, 0.5f, 25}})
    {
        GlassKnob knob;
        knob.setRange(0.0, 1.0);
        knob.setValue(c.value, juce::dontSendNotification);
        EXPECT_EQ(ticksToReach(knob, c.target), c.ticks) << c.value;
    }
}

// With skew 0.5 on 0 to 100 the proportion of 25 is (25 / 100)^0.5 = 0.5, so the shown position
// must be that, not 0.25.
TEST(GlassKnob, PositionFollowsTheSkewedProportion)
{
    GlassKnob knob;
    knob.setRange(0.0, 100.0);
    knob.setSkewFactor(0.5);
    knob.setValue(25.0, juce::dontSendNotification);
    EXPECT_GT(ticksToReach(knob, static_cast<float>(knob.valueToProportionOfLength(25.0))), 0);
    EXPECT_NEAR(knob.shownPosition, 0.5f, 1e-6f);
}

TEST(GlassKnob, HoverFadesInAndOutInTwentyFiveTicks)
{
    EXPECT_EQ(easingTicks(0.0f, 1.0f, GlassKnob::hoverEase, GlassKnob::hoverSnap), 25);
    EXPECT_EQ(easingTicks(1.0f, 0.0f, GlassKnob::hoverEase, GlassKnob::hoverSnap), 25);
}

// No mouse is over the knob, so a full hover fades to exactly zero in 25 ticks.
TEST(GlassKnob, HoverFadesOutWhileTheMouseIsElsewhere)
{
    GlassKnob knob;
    knob.hoverAmount = 1.0f;
    for (int tick = 0; tick < 25; ++tick)
        knob.timerCallback();
    EXPECT_EQ(knob.hoverAmount, 0.0f);
}

// Each tick that moves the position or the hover repaints once: 25 while easing to 0.5, none in 30
// idle ticks, and 25 more for the hover fading out.
TEST(GlassKnob, RepaintsOnlyOnTicksInWhichAnEasedValueMoves)
{
    GlassKnob knob;
    knob.setRange(0.0, 1.0);
    knob.setValue(0.5, juce::dontSendNotification);
    auto& repaints = guitest::countRepaints(knob);

    EXPECT_EQ(ticksToReach(knob, 0.5f), 25);
    EXPECT_EQ(repaints.count, 25);
    for (int tick = 0; tick < 30; ++tick)
        knob.timerCallback();
    EXPECT_EQ(repaints.count, 25) << "a knob at rest does not repaint";

    knob.hoverAmount = 1.0f;
    for (int tick = 0; tick < 60; ++tick)
        knob.timerCallback();
    EXPECT_EQ(repaints.count, 25 + 25) << "the hover fading out";
}

// Simulates press, one drag and release straight up from (50, 200); only the press carries
// atPress, so the fine drag depends on modifiers at the press alone. Returns the change in value.
double dragUp(GlassKnob& knob, float pixels, juce::ModifierKeys atPress)
{
    const auto before = knob.getValue();
    const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
    const juce::Point<float> start(50.0f, 200.0f);
    const auto end = start.translated(0, -pixels);
    knob.mouseDown(
        guitest::mouseAt(knob, start, atPress.withFlags(juce::ModifierKeys::leftButtonModifier), 1, start));
    knob.mouseDrag(guitest::mouseAt(knob, end, left, 1, start, true));
    knob.mouseUp(guitest::mouseAt(knob, end, left, 1, start, true));
    return knob.getValue() - before;
}

// Shift: 160 pixels over a sensitivity of 1600 gives 0.1. After release the sensitivity is back to
// 300, so 150 pixels give 0.5.
TEST(GlassKnob, ShiftAtThePressGivesTheFineDrag)
{
    GlassKnob knob;
    knob.setBounds(0, 0, 100, 100);
    knob.setRange(0.0, 1.0);
    EXPECT_NEAR(dragUp(knob, 160.0f, juce::ModifierKeys::shiftModifier), 0.1, 1e-9);
    EXPECT_EQ(knob.getMouseDragSensitivity(), 1600);
    EXPECT_NEAR(dragUp(knob, 150.0f, {}), 0.5, 1e-9);
    EXPECT_EQ(knob.getMouseDragSensitivity(), 300);
}

class KnobDrawing : public ::testing::Test
{
protected:
    static constexpr int size = 284; // radius R = 200
    static constexpr float scale = 2.0f;
    static constexpr float centre = size / 2.0f;
    // Samples use fractions of this radius: ticks at 0.7R = 140, the arc at 0.585R = 117 and the
    // pointer at 0.365R = 73 pixels from the centre at 142.
    static constexpr float radius = size / 1.42f;

    // Detached again in the destructor body, before either member is destroyed.
    KnobDrawing() { knob.setLookAndFeel(&lookAndFeel); }
    ~KnobDrawing() override { knob.setLookAndFeel(nullptr); }

    // sliderPos only matters for a plain juce::Slider; the GlassKnob tests set shownPosition and
    // leave it at zero.
    juce::Image draw(juce::Slider& slider, float sliderPos = 0.0f)
    {
        return guitest::render(
            size, size, scale,
            [&](juce::Graphics& g)
            { lookAndFeel.drawRotarySlider(g, 0, 0, size, size, sliderPos, startAngle, endAngle, slider); },
            backdrop);
    }

    juce::Point<float> at(float r, float angle) const
    {
        // Angle runs clockwise from twelve o'clock; y subtracts the cosine because image y grows
        // downwards, so angle 0 gives (142, 142 - r).
        return {centre + r * std::sin(angle), centre - r * std::cos(angle)};
    }

    float angleOf(float proportion) const { return startAngle + proportion * (endAngle - startAngle); }

    static juce::Colour colourAt(const juce::Image& image, juce::Point<float> p)
    {
        return pixelAt(image, p.x, p.y, scale);
    }

    // Tick i sits at proportion i / (count - 1), so count must exceed one; with 25 ticks tick 12
    // is at 0.5.
    juce::Colour tick(const juce::Image& image, int i, int count) const
    {
        return colourAt(image,
                        at(0.7f * radius, angleOf(static_cast<float>(i) / static_cast<float>(count - 1))));
    }

    juce::Colour arcAt(const juce::Image& image, float proportion) const
    {
        return colourAt(image, at(0.585f * radius, angleOf(proportion)));
    }

    // The usual arc from seven to five o'clock; tests that look at the bottom of the arc move
    // it, as the knob's shadow darkens the arc there.
    float startAngle = -0.75f * pi;
    float endAngle = 0.75f * pi;
    GlassLookAndFeel lookAndFeel;
    GlassKnob knob;
};

// At 0.5, ticks 0 to 12 are lit, tick 12 sitting exactly on the position; of the unlit ticks,
// indices divisible by five (15, 20) take the darker colour.
TEST_F(KnobDrawing, TicksLightUpToThePositionAndEveryFifthIsDarker)
{
    knob.getProperties().set(glass::property::ticks, 25);
    knob.shownPosition = 0.5f;
    const auto image = draw(knob);
    for (int i = 0; i < 25; ++i)
    {
        const auto expected =
            i <= 12 ? Palette::accentDeep : juce::Colour(i % 5 == 0 ? 0xff8a8e97 : 0xffa9adb5);
        EXPECT_LE(colourDistance(tick(image, i, 25), expected), 3) << "tick " << i;
    }
}

// At position 0 only tick 0 is lit; ticks 5 and 10 are darker and the rest light grey.
TEST_F(KnobDrawing, ElevenTicksMarkFirstMiddleAndLast)
{
    knob.getProperties().set(glass::property::ticks, 11);
    const auto image = draw(knob);
    EXPECT_LE(colourDistance(tick(image, 0, 11), Palette::accentDeep), 3) << "at position 0 the first is lit";
    for (const auto i : {5, 10})
        EXPECT_LE(colourDistance(tick(image, i, 11), juce::Colour(0xff8a8e97)), 3) << i;
    for (const auto i : {1, 4, 6, 9})
        EXPECT_LE(colourDistance(tick(image, i, 11), juce::Colour(0xffa9adb5)), 3) << i;
}

// Zero and negative counts draw no ticks, so the middle tick's spot shows the backdrop.
TEST_F(KnobDrawing, NoTicksWithoutAPositiveCount)
{
    for (const auto count : {0, -3})
    {
        knob.getProperties().set(glass::property::ticks, count);
        EXPECT_EQ(tick(draw(knob), 5, 11), backdrop) << count;
    }
}

// The start moved to -0.4π per the fixture's note. At zero only a dot at the start; at 0.6 the arc
// covers 0.3 and 0.59 but not 0.7.
TEST_F(KnobDrawing, UnipolarArcStartsAtTheStartAndLeavesADotAtZero)
{
    startAngle = -0.4f * pi;
    const auto atZero = draw(knob);
    EXPECT_LE(colourDistance(arcAt(atZero, 0.0f), Palette::accent), 3);
    EXPECT_GT(colourDistance(arcAt(atZero, 0.1f), Palette::accent), 60);

    knob.shownPosition = 0.6f;
    const auto image = draw(knob);
    EXPECT_LE(colourDistance(arcAt(image, 0.3f), Palette::accent), 3);
    EXPECT_LE(colourDistance(arcAt(image, 0.59f), Palette::accent), 3);
    EXPECT_GT(colourDistance(arcAt(image, 0.7f), Palette::accent), 60);
}

// A bipolar arc runs from the middle to the position: a dot at 0.5, and at 0.25 it covers 0.35 but
// neither 0.65 nor 0.1.
TEST_F(KnobDrawing, BipolarArcGrowsFromTheMiddle)
{
    knob.getProperties().set(glass::property::bipolar, true);
    knob.shownPosition = 0.5f;
    const auto centred = draw(knob);
    EXPECT_LE(colourDistance(arcAt(centred, 0.5f), Palette::accent), 3) << "a dot at the middle";
    EXPECT_GT(colourDistance(arcAt(centred, 0.0f), Palette::accent), 60);

    knob.shownPosition = 0.25f;
    const auto left = draw(knob);
    EXPECT_LE(colourDistance(arcAt(left, 0.35f), Palette::accent), 3);
    EXPECT_GT(colourDistance(arcAt(left, 0.65f), Palette::accent), 60);
    EXPECT_GT(colourDistance(arcAt(left, 0.1f), Palette::accent), 60);
}

TEST_F(KnobDrawing, HoverTurnsThePointerDeepVioletAndWidensTheArc)
{
    knob.shownPosition = 0.3f;
    // Pointer sample along the position's angle; the edge sample is 3.25 pixels outside the arc
    // radius, reached only when hover widens the arc.
    const auto pointer = at(0.365f * radius, angleOf(0.3f));
    const auto edge = at(0.585f * radius + 3.25f, angleOf(0.15f));

    const auto still = draw(knob);
    EXPECT_LE(colourDistance(colourAt(still, pointer), juce::Colour(0xff2f333b)), 3);
    knob.hoverAmount = 0.5f;
    EXPECT_LE(colourDistance(colourAt(draw(knob), pointer), juce::Colour(0xff2f333b)), 3) << "not past 0.5";
    knob.hoverAmount = 1.0f;
    const auto hovered = draw(knob);
    EXPECT_LE(colourDistance(colourAt(hovered, pointer), Palette::accentDeep), 3);
    EXPECT_LT(colourDistance(colourAt(hovered, edge), Palette::accent),
              colourDistance(colourAt(still, edge), Palette::accent));
}

// Tick 2 is at proportion 0.2, below 0.6, so it is lit and must be grey; the fully hovered pointer
// keeps accentDeep.
TEST_F(KnobDrawing, AccentAmountZeroGreysArcAndTicksButNotTheHoveredPointer)
{
    lookAndFeel.accentAmount = 0.0f;
    knob.getProperties().set(glass::property::ticks, 11);
    knob.shownPosition = 0.6f;
    knob.hoverAmount = 1.0f;
    const auto image = draw(knob);
    EXPECT_LE(colourDistance(arcAt(image, 0.3f), ledGrey), 3);
    EXPECT_LE(colourDistance(tick(image, 2, 11), ledGrey), 3);
    EXPECT_LE(colourDistance(colourAt(image, at(0.365f * radius, angleOf(0.6f))), Palette::accentDeep), 3);
}

// A plain slider has no shownPosition, so the arc follows sliderPos 0.8 and the pointer keeps its
// unhovered colour.
TEST_F(KnobDrawing, PlainSliderIsDrawnAtItsOwnPositionWithoutHover)
{
    juce::Slider plain(juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    const auto image = draw(plain, 0.8f);
    EXPECT_LE(colourDistance(arcAt(image, 0.75f), Palette::accent), 3);
    EXPECT_LE(colourDistance(colourAt(image, at(0.365f * radius, angleOf(0.8f))), juce::Colour(0xff2f333b)),
              3);
}

TEST_F(KnobDrawing, ValueBoxIsBoldCentredAtTheValueFontHeight)
{
    const std::unique_ptr<juce::Label> standard(lookAndFeel.createSliderTextBox(knob));
    EXPECT_EQ(standard->getFont().getTypefacePtr(), lookAndFeel.brand->extraBold);
    EXPECT_FLOAT_EQ(standard->getFont().getHeight(), 14.0f);
    EXPECT_EQ(standard->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ(standard->findColour(juce::Label::textColourId), Palette::panelLabel);

    // The valueFont property overrides the default 14-pixel height.
    knob.getProperties().set(glass::property::valueFont, 18.5);
    const std::unique_ptr<juce::Label> large(lookAndFeel.createSliderTextBox(knob));
    EXPECT_FLOAT_EQ(large->getFont().getHeight(), 18.5f);
}

// The editor's three knob sizes, frozen at set positions: the drive knob with 25 ticks, a knee
// knob hovered, the bipolar input knob at its centre, and a knee knob greyed as under the
// bypass veil. Each with its value box below.
class KnobRow : public juce::Component
{
public:
    // veiled is greyed first; each setUp gives bounds, text box size, value font, ticks, bipolar,
    // position, hover and suffix.
    KnobRow()
    {
        veiled.accentAmount = 0.0f;
        setUp(drive, {0, 0, 228, 248}, 140, 34, 24.0f, 25, false, 0.62f, 0.0f, " dB");
        setUp(hovered, {240, 50, 106, 150}, 104, 24, 16.5f, 11, false, 0.3f, 1.0f, " %");
        setUp(input, {360, 80, 68, 96}, 84, 22, 15.0f, 0, true, 0.5f, 0.0f, " dB");
        setUp(greyed, {440, 50, 106, 150}, 104, 24, 16.5f, 11, false, 0.8f, 0.0f, " %");
        // Must come after setUp, which attaches look to every knob.
        greyed.setLookAndFeel(&veiled);
        setSize(560, 250);
    }

    // Knobs are detached before the members holding the look-and-feels are destroyed.
    ~KnobRow() override
    {
        for (auto* knob : {&drive, &hovered, &input, &greyed})
            knob->setLookAndFeel(nullptr);
    }

    void paint(juce::Graphics& g) override { g.fillAll(Palette::panelTop); }

private:
    void setUp(GlassKnob& knob, juce::Rectangle<int> bounds, int boxWidth, int boxHeight, float valueFont,
               int ticks, bool bipolar, float position, float hover, const char* suffix)
    {
        // Stopping the timer keeps timerCallback from easing the frozen position and hover away
        // from the values set below.
        knob.stopTimer();
        knob.getProperties().set(glass::property::ticks, ticks);
        knob.getProperties().set(glass::property::bipolar, bipolar);
        knob.getProperties().set(glass::property::valueFont, valueFont);
        knob.setLookAndFeel(&look);
        // Same 1.5π sweep as -0.75π to 0.75π, shifted by a full turn.
        knob.setRotaryParameters(1.25f * pi, 2.75f * pi, true);
        knob.setTextBoxStyle(juce::Slider::TextBoxBelow, false, boxWidth, boxHeight);
        knob.setRange(-10.0, 10.0, 0.1);
        knob.setTextValueSuffix(suffix);
        // The range is linear, so 0.62 gives -10 + 0.62 × 20 = 2.4, and the value matches the
        // position drawn.
        knob.setValue(knob.proportionOfLengthToValue(position), juce::dontSendNotification);
        knob.shownPosition = position;
        knob.hoverAmount = hover;
        knob.setBounds(bounds);
        addAndMakeVisible(knob);
    }

    GlassLookAndFeel look;
    GlassLookAndFeel veiled;
    GlassKnob drive, hovered, input, greyed;
};

// Rendered at scale 1 over the panel colour and matched against the stored "glass-knob" image.
TEST(ReferenceImages, GlassKnob)
{
    KnobRow row;
    EXPECT_TRUE(
        guitest::matchesReferenceImage(guitest::renderComponent(row, 1.0f, Palette::panelTop), "glass-knob"));
}
} // namespace
