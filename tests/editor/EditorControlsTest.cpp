/*
 * Drives the opened editor through posted clicks and host-style automation, then pumps the message
 * loop until the processor's parameters, gesture counters and undo stack show the result. The
 * fixture already runs audio on its own thread, and private controls are reached through
 * EditorProbe. The tests check four things: one click makes one gesture and one undo entry,
 * automation moves the lit key without writing back, soft mode greys the knee knob from its first
 * paint, and the header follows the active A/B slot.
 */
#include "EditorTestHelpers.h"

#include "Palette.h"

using namespace editortest;

namespace
{
using EditorControls = EditorFixture;
// The alpha the knee knob must carry while soft mode is on; the checks allow one step of 1/255
// around it.
constexpr float softModeKneeAlpha = 0.35f;

// Lets a programmatic click (a posted message) and what follows from it run.
void settle()
{
    // The condition never holds, so this always spends the full 150 ms delivering messages; it is
    // used where nothing should change and so there is nothing to wait for.
    runUntil([] { return false; }, 150);
}

TEST_F(EditorControls, AKeyOrSwitchClickIsOneGestureAndOneUndoEntry)
{
    auto& e = openEditor();
    auto& crisp = EditorProbe::curveKey(e, 3);
    crisp.triggerClick();
    // triggerClick posts the click, so the value changes only once the message loop runs; key
    // index 3 sets the plain value 3.
    ASSERT_TRUE(runUntil([&] { return plain("curve") == 3.0f; }));
    EXPECT_EQ(gestures.begins.load(), 1);
    EXPECT_EQ(gestures.ends.load(), 1);
    EXPECT_EQ(processor->undoStack.size(), 1u);
    EXPECT_TRUE(crisp.getToggleState());
    EXPECT_FALSE(EditorProbe::curveKey(e, 0).getToggleState());

    // The header follows once the processor's change message arrives.
    ASSERT_TRUE(runUntil([&] { return EditorProbe::undoKey(e).isEnabled(); }));
    // The preset key shows the preset name with a trailing asterisk once a value differs from the
    // loaded preset.
    EXPECT_EQ(EditorProbe::presetsKey(e).getButtonText(), "Default *");

    // The key that is already selected writes nothing.
    crisp.triggerClick();
    // The full interval gives any stray write time to reach the counters before they are read.
    settle();
    EXPECT_EQ(gestures.begins.load(), 1);
    EXPECT_EQ(processor->undoStack.size(), 1u);
    EXPECT_EQ(plain("curve"), 3.0f);

    // The DC filter must start on, since its plain value ends at 0; this click counts as a second,
    // separate gesture and undo entry.
    EditorProbe::dcFilterSwitch(e).triggerClick();
    ASSERT_TRUE(runUntil([&] { return plain("dcFilter") == 0.0f; }));
    EXPECT_EQ(gestures.begins.load(), 2);
    EXPECT_EQ(gestures.ends.load(), 2);
    EXPECT_EQ(processor->undoStack.size(), 2u);
}

TEST_F(EditorControls, HostAutomationMovesTheLitOversamplingKeyWithoutWritingBack)
{
    auto& e = openEditor();
    auto& off = EditorProbe::oversamplingKey(e, 0);
    auto& eight = EditorProbe::oversamplingKey(e, 3);
    ASSERT_TRUE(off.getToggleState());

    // Automation sets the value without begin/end gesture calls, so the editor must follow it
    // without recording a gesture or an undo entry.
    automate("osFactor", 3.0f);
    ASSERT_TRUE(runUntil([&] { return eight.getToggleState(); }));
    EXPECT_FALSE(off.getToggleState());
    tick(10);
    EXPECT_EQ(property(eight, "on"), 1.0f);
    EXPECT_EQ(property(off, "on"), 0.0f);

    // Gives any write-back from the editor time to show up before checking that none happened.
    settle();
    EXPECT_EQ(gestures.begins.load(), 0);
    EXPECT_TRUE(processor->undoStack.empty());
    EXPECT_EQ(plain("osFactor"), 3.0f);
}

TEST_F(EditorControls, SoftModeGreysTheKneeKnobFromTheFirstPaint)
{
    // Set before the editor opens, so the greying must come from construction and not from a later
    // change message.
    setPlain("softMode", 1.0f);
    auto& e = openEditor();
    auto& knee = EditorProbe::kneeKnob(e);
    EXPECT_FALSE(knee.isEnabled());
    EXPECT_NEAR(knee.getAlpha(), softModeKneeAlpha, 1.0f / 255.0f);

    // Where the opaque knob stands out most from the card under it, the first paint shows
    // the card through it.
    e.setSize(1000, 640);
    const auto faded = renderEditor(e);
    knee.setAlpha(1.0f);
    const auto opaque = renderEditor(e);
    knee.setAlpha(softModeKneeAlpha);
    const auto& card = EditorProbe::content(e).backgroundImage;
    juce::Point<int> mostVisible;
    // Scans the knob's bounds for the pixel where the opaque render differs most from the cached
    // card background.
    for (int y = knee.getY(); y < knee.getBottom(); ++y)
        for (int x = knee.getX(); x < knee.getRight(); ++x)
            if (guitest::colourDistance(opaque.getPixelAt(x, y), card.getPixelAt(x, y)) >
                guitest::colourDistance(opaque.getPixelAt(mostVisible.x, mostVisible.y),
                                        card.getPixelAt(mostVisible.x, mostVisible.y)))
                mostVisible = {x, y};
    const auto shown = faded.getPixelAt(mostVisible.x, mostVisible.y);
    // The opaque knob colour composited at the soft-mode alpha over the card; a first paint drawn
    // at full opacity would miss this by far.
    const auto expected =
        guitest::over(opaque.getPixelAt(mostVisible.x, mostVisible.y).withAlpha(softModeKneeAlpha),
                      card.getPixelAt(mostVisible.x, mostVisible.y));
    // Makes sure the chosen pixel differs enough from the card for the blend check to mean
    // anything.
    EXPECT_GT(guitest::colourDistance(opaque.getPixelAt(mostVisible.x, mostVisible.y),
                                      card.getPixelAt(mostVisible.x, mostVisible.y)),
              100);
    EXPECT_LT(guitest::colourDistance(shown, expected), 6) << shown.toString() << " " << expected.toString();

    automate("softMode", 0.0f);
    ASSERT_TRUE(runUntil([&] { return knee.isEnabled(); }));
    EXPECT_FLOAT_EQ(knee.getAlpha(), 1.0f);

    EditorProbe::softModeSwitch(e).triggerClick();
    ASSERT_TRUE(runUntil([&] { return plain("softMode") == 1.0f; }));
    EXPECT_FALSE(knee.isEnabled());
    EXPECT_NEAR(knee.getAlpha(), softModeKneeAlpha, 1.0f / 255.0f);
}

TEST_F(EditorControls, HeaderShowsTheActiveSlot)
{
    auto& e = openEditor();
    // Called on the processor directly, so the header can only change through the processor's
    // notification reaching the editor.
    processor->toggleAB();
    ASSERT_TRUE(runUntil([&] { return EditorProbe::abKey(e).getButtonText() == "SLOT B"; }));
    EXPECT_EQ(EditorProbe::copyKey(e).getButtonText(), "B > A");
}
} // namespace
