#include "EditorTestHelpers.h"
#include "ParameterIds.h"

#include <cmath>

using namespace editortest;

// Whether the curve view keeps its still layers.
struct CurveViewProbe
{
    static bool holdsStillLayers(const CurveView& v) { return v.stillLayers.holdsLayers(); }
};

namespace
{
float gain(float decibels)
{
    return juce::Decibels::decibelsToGain(decibels);
}

struct WindowSize
{
    int width;
    float displayScale;
};

// The editor in a window of its own that paints only the areas asked for, as a platform's
// window does, while its displays move: no timer runs, the displays are ticked by hand on a
// fixed meter history, so every render of a frame is the same.
class EditorRepaints : public StillEditorFixture, public ::testing::WithParamInterface<WindowSize>
{
protected:
    void SetUp() override
    {
        setPlain(ParameterIds::drive, 6.0f);
        setPlain(ParameterIds::threshold, -6.0f);
        setPlain(ParameterIds::ceiling, -1.5f);
        prepare();
        openAt(GetParam().width);
    }

    // Drum hits over a bass bed driven into the threshold, the output held under it.
    void publishFrame()
    {
        const float decay = 1.0f / (1.0f + 0.35f * static_cast<float>(frame % 40));
        const float accent = frame % 80 < 40 ? 1.0f : 0.7f;
        const float wobble = 0.04f * std::sin(static_cast<float>(frame) * 0.7f);
        const float input = 0.08f + wobble + 0.55f * accent * decay;
        const float driven = input * gain(6.0f);
        const float output = std::min(driven, gain(-6.0f)) * gain(-1.5f);
        publishMeterFrame(*processor, input, driven, output);
        ++frame;
    }

    // Three frames every two ticks, as at 48 kHz with 512-sample blocks, then every display's
    // timer once.
    void tick()
    {
        for (int f = 0; f < (ticks % 2 == 0 ? 2 : 1); ++f)
            publishFrame();
        ++ticks;
        for (auto* child : EditorProbe::content(*editor).getChildren())
            if (auto* timer = dynamic_cast<juce::Timer*>(child);
                timer != nullptr && dynamic_cast<GlassKnob*>(child) == nullptr)
                timer->timerCallback();
    }

    // The canvas area in the window's physical pixels.
    juce::Rectangle<int> physical(juce::Rectangle<int> canvasArea) const
    {
        const auto scale = static_cast<float>(editor->getWidth()) / 1000.0f * GetParam().displayScale;
        return canvasArea.toFloat()
            .transformedBy(juce::AffineTransform::scale(scale))
            .getSmallestIntegerContainer();
    }

    int frame = 0;
    int ticks = 0;
};

int largestDifference(const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            largest = std::max(largest, guitest::colourDistance(a.getPixelAt(x, y), b.getPixelAt(x, y)));
    return largest;
}

// Every pixel that a tick changes lies in the areas the displays repaint: the window, painted
// once whole and then only where asked, shows exactly what a paint of the whole editor shows.
TEST_P(EditorRepaints, ShowWhatAWholePaintShows)
{
    guitest::RecordingWindow window(*editor, GetParam().displayScale);
    window.paintAll();
    for (int checkpoint = 0; checkpoint < 3; ++checkpoint)
    {
        for (int i = 0; i < 50; ++i)
        {
            tick();
            window.paintPendingAreas();
        }
        const auto whole =
            editor->createComponentSnapshot(editor->getLocalBounds(), true, GetParam().displayScale);
        EXPECT_EQ(largestDifference(window.image(), whole), 0) << "after " << ticks << " ticks";
    }
}

// A tick repaints neither the scope's title and legend nor the meter strip's brand mark: they
// never move.
TEST_P(EditorRepaints, LeaveWhatNeverMoves)
{
    guitest::RecordingWindow window(*editor, GetParam().displayScale);
    window.paintAll();
    const auto scopeTitle = physical({253, 81, 704, 13});
    const auto brandMark = physical({422, 612, 156, 18});
    for (int i = 0; i < 20; ++i)
    {
        tick();
        const auto areas = window.paintPendingAreas();
        ASSERT_FALSE(areas.isEmpty());
        EXPECT_FALSE(areas.intersects(scopeTitle));
        EXPECT_FALSE(areas.intersects(brandMark));
    }
}

// The curve view copies its still layers from an image once a paint repeats the settings of
// the paint before; the first paint after a change draws them. Both show the same pixels.
TEST_P(EditorRepaints, CurveLayersCopiedShowWhatDrawingShows)
{
    const auto render = [&]
    { return editor->createComponentSnapshot(editor->getLocalBounds(), true, GetParam().displayScale); };
    auto& curve = EditorProbe::curveView(*editor);
    for (const float knee : {0.218f, 0.6f})
    {
        setPlain(ParameterIds::knee, knee);
        for (int i = 0; i < 40; ++i)
            tick();
        const auto drawn = render();
        ASSERT_FALSE(CurveViewProbe::holdsStillLayers(curve));
        const auto copied = render();
        ASSERT_TRUE(CurveViewProbe::holdsStillLayers(curve));
        EXPECT_LE(largestDifference(drawn, copied), 1) << "knee " << knee;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EditorRepaints,
                         ::testing::Values(WindowSize{1000, 1.0f}, WindowSize{1500, 1.0f},
                                           WindowSize{1500, 1.25f}),
                         [](const auto& info)
                         {
                             return "Width" + std::to_string(info.param.width) + "Scale" +
                                    std::to_string(juce::roundToInt(info.param.displayScale * 100.0f));
                         });
} // namespace
