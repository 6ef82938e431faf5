#include "DisplayTestHelpers.h"

#include "Palette.h"
#include "ReferenceImage.h"

using namespace displaytest;
using namespace guitest;

namespace
{
constexpr float drive = 6.0f;
constexpr float threshold = -6.0f;
constexpr float ceiling = -1.5f;

// Each view as the editor lays it out, frozen (its timer stopped, ticked by the test), fed a
// fixed sequence of meter frames and drawn over the face it sits on.
class ReferenceImages : public DisplayFixture
{
protected:
    void SetUp() override
    {
        setPlain("drive", drive);
        setPlain("threshold", threshold);
        setPlain("ceiling", ceiling);
        prepare();
    }

    template <typename View>
    std::unique_ptr<View> makeView(int width, int height)
    {
        auto view = std::make_unique<View>(*processor);
        view->stopTimer();
        view->setSize(width, height);
        return view;
    }

    // A drum hit every 40 frames over a bass bed, driven into the threshold: the output holds
    // at threshold times ceiling where the driven level passes it.
    static MeterFrame drumFrame(int frame)
    {
        const float decay = 1.0f / (1.0f + 0.35f * static_cast<float>(frame % 40));
        const float accent = frame % 80 < 40 ? 1.0f : 0.7f;
        const float input = 0.08f + 0.55f * accent * decay;
        const float driven = input * gain(drive);
        const float output = std::min(driven, gain(threshold)) * gain(ceiling);
        return {input, driven, output};
    }
};

// Both lines apart, THR hovered and so drawn active; the clipped area, the mirrored INPUT
// trace and OUTPUT band, the time grid and the newest output dot.
TEST_F(ReferenceImages, ScopeView)
{
    const auto scope = makeView<ScopeView>(744, 216);
    for (int frame = 0; frame < 500; ++frame)
        publishFrame(drumFrame(frame));
    scope->timerCallback();
    scope->mouseMove(mouseAt(*scope, {120.0f, scope->levelToY(gain(threshold + ceiling))}));

    EXPECT_TRUE(matchesReferenceImage(render(*scope, 1.0f, Palette::screen), "scope-view"));
}

// One hit above the threshold 20 ticks ago, lower levels since: both bars fell below their
// held peaks, and the driven readout still shows the clip in the warning colour.
TEST_F(ReferenceImages, MeterView)
{
    const auto meter = makeView<MeterView>(1000, 38);
    publishFrame({gain(1.0f - drive), gain(1.0f), gain(-1.5f)});
    meter->timerCallback();
    for (int tick = 0; tick < 20; ++tick)
    {
        publishFrame({gain(-12.0f - drive), gain(-12.0f), gain(-14.0f)});
        meter->timerCallback();
    }
    ASSERT_GT(MeterViewProbe::clipGlow(*meter), 0.15f);

    EXPECT_TRUE(matchesReferenceImage(render(*meter, 1.0f, Palette::background), "meter-view"));
}

// Left: the knee, an input rising through it with its trail behind, past the knee's start (a
// white core). Right: soft mode, the input falling away below the knee (a light core).
TEST_F(ReferenceImages, CurveView)
{
    const auto curve = makeView<CurveView>(210, 216);
    for (int tick = 0; tick < 24; ++tick)
    {
        publishFrame({gain(-30.0f + 1.2f * static_cast<float>(tick)), 0.0f, 0.0f});
        curve->timerCallback();
    }
    const auto rising = render(*curve, 1.0f, Palette::screen);

    setPlain("softMode", 1.0f);
    for (int tick = 0; tick < 16; ++tick)
        curve->timerCallback();
    const auto falling = render(*curve, 1.0f, Palette::screen);

    juce::Image both(juce::Image::RGB, 420, 216, true);
    juce::Graphics g(both);
    g.drawImageAt(rising, 0, 0);
    g.drawImageAt(falling, 210, 0);
    EXPECT_TRUE(matchesReferenceImage(both, "curve-view"));
}
} // namespace
