/*
 * Plays the drums-and-bass program through the processor, ticking all three views at 60 Hz, then
 * draws them together on a canvas laid out like the editor. Each state is written as PNGs at
 * scales 1 and 2 into the folder named by BRIMTONE_DISPLAY_IMAGES. Each test checks a few probes
 * or pixels first; the saved images are not compared with anything.
 */
#include "DisplayTestHelpers.h"

#include "GlassDrawing.h"
#include "Palette.h"

using namespace displaytest;
using namespace guitest;

namespace
{
// The three displays as the editor lays them out: the curve and the scope in the dark well,
// the meter strip on the footer band. The canvas is the editor's, cut to y 58 to 348 and with the
// meter strip moved up under the well.
constexpr int canvasWidth = 1000;
// Tall enough for the meter strip, which ends at 246 + 38 = 284.
constexpr int canvasHeight = 290;
const juce::Rectangle<int> wellArea{18, 6, 964, 226};
// The views sit 5 px inside the well's top-left corner (18 + 5, 6 + 5).
const juce::Rectangle<int> curveBounds{23, 11, 210, 216};
// The scope begins where the curve ends: 23 + 210 = 233.
const juce::Rectangle<int> scopeBounds{233, 11, 744, 216};
const juce::Rectangle<int> meterBounds{0, 246, 1000, 38};

class DisplayImagesTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        // Set before prepare, so the processor starts with these values.
        setPlain("drive", 6.0f);
        setPlain("threshold", -6.0f);
        setPlain("ceiling", -0.3f);
        prepare();
        curve = std::make_unique<CurveView>(*processor);
        scope = std::make_unique<ScopeView>(*processor);
        meter = std::make_unique<MeterView>(*processor);
        curve->setBounds(curveBounds);
        scope->setBounds(scopeBounds);
        meter->setBounds(meterBounds);
    }

    void playSeconds(double seconds)
    {
        // Sixty ticks per second, each fed 800 samples in two blocks of 400.
        playProgram(juce::roundToInt(seconds * 60.0),
                    [this]
                    {
                        curve->timerCallback();
                        scope->timerCallback();
                        meter->timerCallback();
                    });
    }

    juce::Image renderCanvas(float scale) const
    {
        juce::Image image(juce::Image::ARGB, juce::roundToInt(canvasWidth * scale),
                          juce::roundToInt(canvasHeight * scale), true);
        juce::Graphics g(image);
        // The scale transform keeps the layout in logical pixels, so scale 2 draws the same
        // picture at double resolution.
        g.addTransform(juce::AffineTransform::scale(scale));
        g.fillAll(Palette::background);

        const auto footer = meterBounds.toFloat();
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff1c1e23), 0.0f, footer.getY(),
                                               juce::Colour(0xff131418), 0.0f, footer.getBottom(), false));
        g.fillRect(footer);
        glass::drawScreen(g, wellArea.toFloat());
        g.setColour(juce::Colours::white.withAlpha(0.06f));
        // Draws a faint 1 px divider at x 233, the boundary between curve and scope.
        g.fillRect(233, 19, 1, 200);

        for (auto* view :
             {static_cast<juce::Component*>(curve.get()), static_cast<juce::Component*>(scope.get()),
              static_cast<juce::Component*>(meter.get())})
        {
            // Restores the origin after each view, so offsets do not add up from one view to the
            // next.
            juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(view->getPosition());
            view->paint(g);
        }
        return image;
    }

    void saveBothScales(const juce::String& name)
    {
        for (const float scale : {1.0f, 2.0f})
        {
            const auto image = renderCanvas(scale);
            const auto file =
                juce::File(BRIMTONE_DISPLAY_IMAGES)
                    .getChildFile(name + "-scale" + juce::String(static_cast<int>(scale)) + ".png");
            // juce::FileOutputStream appends to an existing file, so the old image is deleted
            // first.
            file.deleteFile();
            juce::FileOutputStream stream(file);
            ASSERT_TRUE(stream.openedOk()) << file.getFullPathName();
            ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, stream));
        }
    }

    std::unique_ptr<CurveView> curve;
    std::unique_ptr<ScopeView> scope;
    std::unique_ptr<MeterView> meter;
};

TEST_F(DisplayImagesTest, DrumsAndBassDrivenIntoTheClipper)
{
    playSeconds(4.0);

    // The signal reached every display: a driven bar, a clipped scope, a live operating point.
    const auto image = renderCanvas(1.0f);
    EXPECT_GT(MeterViewProbe::drivenHold(*meter), gain(-6.0f));
    EXPECT_GT(CurveViewProbe::envelope(*curve), 0.0f);
    // Samples a point in the meter strip that must show the accent colour once the driven level
    // lights its lowest segment.
    EXPECT_LE(colourDistance(pixelAt(image, 72.0f + 2.5f, 265.0f), Palette::accent), 1)
        << "lowest driven segment";
    saveBothScales("displays-hard");
}

TEST_F(DisplayImagesTest, SoftModeWithTheThresholdLineHovered)
{
    setPlain("softMode", 1.0f);
    setPlain("curve", 1.0f);
    playSeconds(3.0);
    // -6.3 dB is the threshold of -6 plus the ceiling of -0.3, the level of the threshold line the
    // hover is meant to hit.
    const float thresholdY = scope->levelToY(gain(-6.3f));
    scope->mouseMove(mouseAt(*scope, {120.0f, thresholdY}));
    saveBothScales("displays-soft");
}

TEST_F(DisplayImagesTest, SilenceAfterTheMusic)
{
    playSeconds(2.0);
    // Two seconds of ticks with no new frames, long enough for the envelope to decay to zero.
    for (int t = 0; t < 120; ++t)
    {
        curve->timerCallback();
        scope->timerCallback();
        meter->timerCallback();
    }
    EXPECT_EQ(CurveViewProbe::envelope(*curve), 0.0f);
    saveBothScales("displays-after");
}
} // namespace
