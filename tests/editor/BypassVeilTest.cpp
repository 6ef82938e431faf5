/*
 * Checks the editor's bypass veil: a fade that follows the bypass parameter while the
 * look-and-feel accent tracks 1 minus the fade. It also checks the repaints the fade causes, that
 * the veil lets clicks reach the controls below, and what a full veil draws. Ticks call the veil's
 * own timerCallback directly, and tickVeil records each fade and checks the accent after every
 * tick.
 */
#include "EditorTestHelpers.h"
#include "ParameterIds.h"

#include <vector>

using namespace editortest;

namespace
{
namespace id = ParameterIds;

class BypassVeil : public EditorFixture
{
protected:
    Editor::BypassVeil& veil() { return EditorProbe::veil(*editor); }
    float accent() { return EditorProbe::lookAndFeel(*editor).accentAmount; }

    // Ticks the veil's own timer; each fade after a tick, with the accent checked in step.
    std::vector<float> tickVeil(int n)
    {
        std::vector<float> fades;
        for (int i = 0; i < n; ++i)
        {
            veil().timerCallback();
            fades.push_back(veil().fadeAmount);
            EXPECT_EQ(accent(), 1.0f - veil().fadeAmount) << "tick " << i;
        }
        return fades;
    }
};

TEST_F(BypassVeil, FadesInTwentyOneTicksAndTurnsBackMidFadeWithoutAJump)
{
    auto& e = openEditor();
    EXPECT_EQ(veil().fadeAmount, 0.0f);
    EXPECT_EQ(accent(), 1.0f);
    auto& repaints = guitest::countRepaints(EditorProbe::content(e));

    // With bypass off, ticking leaves the fade at 0 and repaints nothing.
    tickVeil(3);
    EXPECT_EQ(veil().fadeAmount, 0.0f);
    EXPECT_EQ(repaints.count, 0) << "an idle veil repaints nothing";

    setPlain(id::bypass, 1.0f);
    repaints.count = 0; // the switch follows the parameter
    const auto in = tickVeil(21);
    // Each tick closes a fifth of the gap: 0.2 first, then 0.2 + 0.8 × 0.2 = 0.36. The fade
    // reaches exactly 1 on tick 21.
    EXPECT_FLOAT_EQ(in[0], 0.2f);
    EXPECT_FLOAT_EQ(in[1], 0.36f);
    EXPECT_LT(in[19], 1.0f);
    EXPECT_EQ(in[20], 1.0f);
    EXPECT_EQ(repaints.count, 21) << "each fading tick repaints the whole canvas once";
    tickVeil(2);
    EXPECT_EQ(repaints.count, 21);

    setPlain(id::bypass, 0.0f);
    const auto out = tickVeil(4);
    setPlain(id::bypass, 1.0f);
    const auto back = tickVeil(21);
    // Turning back mid-fade starts from the current fade and again closes a fifth of the gap, with
    // no jump to either end.
    EXPECT_NEAR(back[0] - out.back(), 0.2f * (1.0f - out.back()), 1e-6f) << "eases on from where it was";
    EXPECT_EQ(back.back(), 1.0f);

    for (size_t i = 1; i < in.size(); ++i)
        EXPECT_GT(in[i], in[i - 1]);
    for (size_t i = 1; i < out.size(); ++i)
        EXPECT_LT(out[i], out[i - 1]);
}

TEST_F(BypassVeil, OpensFullyVeiledWhenBypassIsAlreadyOnAndLetsClicksThrough)
{
    setPlain(id::bypass, 1.0f);
    auto& e = openEditor();
    EXPECT_EQ(veil().fadeAmount, 1.0f);
    EXPECT_EQ(accent(), 0.0f);

    bool childrenTakeClicks = true;
    bool takesClicks = true;
    // The veil takes no clicks for itself or its children, so hit testing finds the controls under
    // it: the bypass switch at 944, 24 and curve key 3 at 81, 505.
    veil().getInterceptsMouseClicks(takesClicks, childrenTakeClicks);
    EXPECT_FALSE(takesClicks);
    EXPECT_FALSE(childrenTakeClicks);
    auto& content = EditorProbe::content(e);
    EXPECT_EQ(content.getComponentAt(944, 24), &EditorProbe::bypassSwitch(e));
    EXPECT_EQ(content.getComponentAt(81, 505), &EditorProbe::curveKey(e, 3));

    EditorProbe::bypassSwitch(e).triggerClick();
    // runUntil polls until the click has turned bypass off.
    ASSERT_TRUE(runUntil([&] { return plain(id::bypass) == 0.0f; }));
}

// What the veil draws: the canvas below the header darkened, the header clear but for the
// violet glow along the top edge, and the title and the subtitle equally wide.
TEST_F(BypassVeil, DarkensBelowTheHeaderAndSizesTheSubtitleToTheTitle)
{
    auto& e = openEditor();
    // Rendered at 1000 × 640, so the horizontal centre is x 500.
    e.setSize(1000, 640);
    const auto clear = renderEditor(e);
    setPlain(id::bypass, 1.0f);
    tickVeil(21);
    const auto veiled = renderEditor(e);

    const auto silkKey = juce::Point<int>(80, 418);
    // This point below the header must look like black at 0.74 alpha laid over the same point
    // unveiled.
    EXPECT_LE(guitest::colourDistance(veiled.getPixelAt(silkKey.x, silkKey.y),
                                      guitest::over(juce::Colours::black.withAlpha(0.74f),
                                                    clear.getPixelAt(silkKey.x, silkKey.y))),
              3);
    EXPECT_GE(guitest::brightness(veiled.getPixelAt(300, 30)), guitest::brightness(clear.getPixelAt(300, 30)))
        << "the header is not washed";
    const auto topEdge = veiled.getPixelAt(300, 0);
    EXPECT_GT(topEdge.getBlue(), topEdge.getGreen() + 60) << topEdge.toString();

    // Title pixels are violet, subtitle pixels light; both centred on x 500.
    juce::Range<int> title, subtitle;
    // Title pixels are searched in rows 300 to 347 and subtitle pixels in rows 361 to 389. Each
    // union of one-pixel ranges grows into the widest horizontal span found.
    for (int y = 300; y < 390; ++y)
        for (int x = 300; x < 700; ++x)
        {
            const auto c = veiled.getPixelAt(x, y);
            const auto range = juce::Range<int>(x, x + 1);
            if (y < 348 && c.getBlue() > 200 && c.getRed() < c.getBlue() - 60)
                title = title.isEmpty() ? range : title.getUnionWith(range);
            if (y > 360 && guitest::brightness(c) > 400)
                subtitle = subtitle.isEmpty() ? range : subtitle.getUnionWith(range);
        }
    ASSERT_FALSE(title.isEmpty());
    ASSERT_FALSE(subtitle.isEmpty());
    EXPECT_GT(title.getLength(), 150);
    EXPECT_NEAR(subtitle.getLength(), title.getLength(), 3);
    // start + end is twice the middle of the span, so a sum of 1000 puts that middle on x 500.
    EXPECT_NEAR(title.getStart() + title.getEnd(), 1000, 3);
    EXPECT_NEAR(subtitle.getStart() + subtitle.getEnd(), 1000, 3);
}
} // namespace
