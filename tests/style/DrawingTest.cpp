/*
 * Unit checks for the glass drawing helpers: the press offset of key faces, the well inside a
 * screen, the look of screens, cards, LEDs, glowing strokes, dashed lines, the brand mark and key
 * faces, and reading floats from component properties. Most tests draw through guitest::render
 * into a small image and compare pixels at chosen points with palette colours within a small
 * colour distance. Two tests draw through guitest::ProbeRenderer to confirm the helpers give back
 * the caller's clip, resampling quality and saved-state depth unchanged.
 */
#include "GlassBrand.h"
#include "GlassDrawing.h"
#include "GlassVocabulary.h"
#include "GuiTestKit.h"
#include "Palette.h"

#include <gtest/gtest.h>

namespace
{
using guitest::colourDistance;
using guitest::over;
using guitest::pixelAt;
using guitest::render;

// A mid-grey backdrop, so shadows and glows show up as changes against it.
const juce::Colour backdrop{0xff808080};

struct FaceCase
{
    juce::Rectangle<float> area;
    float press;
    juce::Rectangle<float> face;
};

TEST(FaceBoundsForPress, SinksThreePixelsAtFullPress)
{
    // The face is the area less 3 pixels of height, moved down by 3 times press: 10, 20, 50, 40 at
    // press 0.25 gives y 20.75 and height 37. Heights stop at 0, so a 2-pixel area at full press
    // gives y 8 and height 0.
    const FaceCase cases[] = {
        {{0, 0, 100, 30}, 0.0f, {0, 0, 100, 27}},    {{0, 0, 100, 30}, 1.0f, {0, 3, 100, 27}},
        {{0, 0, 100, 30}, 0.5f, {0, 1.5f, 100, 27}}, {{10, 20, 50, 40}, 0.25f, {10, 20.75f, 50, 37}},
        {{5, 5, 40, 3}, 0.0f, {5, 5, 40, 0}},        {{5, 5, 40, 2}, 1.0f, {5, 8, 40, 0}},
        {{0, 0, 20, 0}, 0.0f, {0, 0, 20, 0}},
    };
    for (const auto& c : cases)
    {
        const auto face = faceBoundsForPress(c.area, c.press);
        EXPECT_FLOAT_EQ(face.getX(), c.face.getX());
        EXPECT_FLOAT_EQ(face.getY(), c.face.getY());
        EXPECT_FLOAT_EQ(face.getWidth(), c.face.getWidth());
        EXPECT_FLOAT_EQ(face.getHeight(), c.face.getHeight()) << c.area.toString() << " press " << c.press;
    }
}

struct WellCase
{
    juce::Rectangle<float> area;
    juce::Rectangle<float> well;
};

TEST(DrawScreen, ReturnsTheWellFivePixelsInside)
{
    // Each side moves in 5 pixels and sizes stop at 0: an 8-wide area keeps 0 width and a 30-high
    // one 20 height.
    const WellCase cases[] = {
        {{0, 0, 100, 60}, {5, 5, 90, 50}},  {{10.5f, 20, 200, 11}, {15.5f, 25, 190, 1}},
        {{10, 10, 8, 30}, {15, 15, 0, 20}}, {{0, 0, 40, 9}, {5, 5, 30, 0}},
        {{3, 4, 4, 4}, {8, 9, 0, 0}},       {{0, 0, 10, 10}, {5, 5, 0, 0}},
    };
    for (const auto& c : cases)
    {
        juce::Rectangle<float> well;
        // The render only supplies a Graphics; the test keeps the returned well, not the image.
        render(220, 60, 1.0f, [&](juce::Graphics& g) { well = glass::drawScreen(g, c.area); });
        EXPECT_EQ(well, c.well) << c.area.toString();
    }
}

TEST(DrawScreen, DrawsBezelWellShadowAndGlare)
{
    const auto image = render(200, 120, 1.0f,
                              [](juce::Graphics& g) {
                                  glass::drawScreen(g, {0, 0, 200, 120});
                              });
    // Far from the top and the left the well is the plain screen colour.
    EXPECT_LE(colourDistance(pixelAt(image, 180, 100), Palette::screen), 1);
    // The top band of the inner shadow darkens the well below the screen colour.
    const auto top = pixelAt(image, 150, 5);
    EXPECT_LT(top.getRed() + top.getGreen() + top.getBlue(),
              Palette::screen.getRed() + Palette::screen.getGreen() + Palette::screen.getBlue());
    // The glare lightens the top-left corner of the well.
    const auto glare = pixelAt(image, 12, 30);
    EXPECT_GT(glare.getBlue(), Palette::screen.getBlue());
    // The bezel runs from darker at the top to lighter at the bottom.
    EXPECT_LT(pixelAt(image, 100, 1).getRed(), pixelAt(image, 100, 118).getRed());
}

TEST(DrawScreen, StillDrawsTheBezelOfATinyScreen)
{
    const auto image = render(20, 20, 1.0f, [](juce::Graphics& g) { glass::drawScreen(g, {2, 2, 8, 8}); });
    // An 8-pixel screen has an empty well, yet its centre pixel must still be fully opaque.
    EXPECT_EQ(pixelAt(image, 6, 6).getAlpha(), 255);
}

TEST(DrawCard, ShowsGradientFaceHighlightAndShadow)
{
    const auto image = render(
        200, 100, 1.0f,
        [](juce::Graphics& g) {
            glass::drawCard(g, {10, 10, 180, 80});
        },
        backdrop);
    // The card spans y 10 to 90: row 10 is the highlight, rows 12 and 87 the ends of the face's
    // gradient, row 90 the shadow.
    EXPECT_EQ(pixelAt(image, 100, 10), juce::Colours::white) << "top highlight line";
    EXPECT_LE(colourDistance(pixelAt(image, 100, 12), Palette::panelTop), 2);
    EXPECT_LE(colourDistance(pixelAt(image, 100, 87), Palette::panelBottom), 3);
    EXPECT_LE(colourDistance(pixelAt(image, 100, 90), over(juce::Colours::black.withAlpha(0.6f), backdrop)),
              2)
        << "the shadow shows one pixel below the card";
}

TEST(DrawLed, UnlitIsTheSameGreyWhateverTheColour)
{
    const auto draw = [](juce::Colour colour)
    {
        return render(20, 20, 2.0f,
                      [=](juce::Graphics& g) {
                          glass::drawLed(g, {10, 10}, colour, false, 7.0f);
                      });
    };
    const auto red = draw(juce::Colours::red);
    EXPECT_TRUE(guitest::imagesEqual(red, draw(Palette::signal)));
    EXPECT_LE(colourDistance(pixelAt(red, 10.5f, 10.5f, 2.0f), juce::Colour(0xffb8bcc3)), 1);
}

TEST(DrawLed, LitShowsCoreSpecularDotAndGlow)
{
    const auto d = 8.0f;
    // Scale 4 gives enough device pixels across an 8-pixel LED to sample core, dot and glow apart.
    const auto image = render(
        40, 40, 4.0f,
        [=](juce::Graphics& g) {
            glass::drawLed(g, {20, 20}, Palette::warn, true, d);
        },
        backdrop);
    // Core a quarter of d right and below centre, the dot a little up and left as 55% white over
    // the core, glow at 0.9 d and plain backdrop by 1.85 d.
    EXPECT_LE(colourDistance(pixelAt(image, 20 + 0.25f * d, 20 + 0.25f * d, 4.0f), Palette::warn), 1);
    const auto dot = pixelAt(image, 20 - 0.08f * d, 20 - 0.1f * d, 4.0f);
    EXPECT_LE(colourDistance(dot, over(juce::Colours::white.withAlpha(0.55f), Palette::warn)), 2);
    const auto glow = pixelAt(image, 20 + 0.9f * d, 20, 4.0f);
    EXPECT_GT(colourDistance(glow, backdrop), 10) << "the glow reaches beyond the core";
    EXPECT_LE(colourDistance(pixelAt(image, 20 + 1.85f * d, 20, 4.0f), backdrop), 1) << "and ends at 1.8 d";
}

TEST(StrokeGlow, GlowAlphasReplaceTheColoursOwn)
{
    juce::Path line;
    line.startNewSubPath(10, 30);
    line.lineTo(110, 30);
    const auto image = render(120, 60, 1.0f,
                              [&](juce::Graphics& g)
                              { glass::strokeGlow(g, line, juce::Colours::white.withAlpha(0.5f), 4.0f); });
    // The colour's 0.5 alpha reaches only the core; the glows use 0.15 and 0.06 whatever the
    // colour. Layers combine as 1 − (1 − a)(1 − b): 3 pixels off centre that is 1 − 0.85 × 0.94,
    // about 0.20, and the core adds one more factor of 0.5. At width 4 the inner glow is 8.8 wide,
    // so 3 is inside and 7 outside it, and the outer glow is 18 wide, so 7 is inside and 10
    // outside.
    const auto alpha = [&](float y) { return static_cast<float>(pixelAt(image, 60, y).getAlpha()) / 255.0f; };
    EXPECT_NEAR(alpha(30), 1.0f - 0.94f * 0.85f * 0.5f, 0.01f) << "core over both glows";
    EXPECT_NEAR(alpha(30 + 3), 1.0f - 0.94f * 0.85f, 0.01f) << "inside 2.2 x width: both glows";
    EXPECT_NEAR(alpha(30 + 7), 0.06f, 0.01f) << "inside 4.5 x width: the outer glow";
    EXPECT_EQ(pixelAt(image, 60, 30 + 10).getAlpha(), 0);
    EXPECT_GT(pixelAt(image, 111, 30).getAlpha(), 0) << "rounded ends";
}

struct DashCase
{
    juce::Line<float> line;
    float thickness;
    float scale;
};

// The displays draw their dashed lines every frame as one shape; they must look exactly as the
// framework's own dashed lines do.
TEST(DrawDashedLine, DrawsTheFrameworksDashesExactly)
{
    // 5 on, 4 off; the cases cover a half-pixel row, fractional scales, a diagonal, a vertical
    // line drawn upward and a 3-pixel line shorter than one dash.
    const float dashes[] = {5.0f, 4.0f};
    const DashCase cases[] = {
        {{10, 20.5f, 190, 20.5f}, 1.1f, 1.0f}, {{10, 30, 190, 30}, 1.6f, 1.5f},
        {{10, 90, 190, 10}, 1.0f, 1.0f},       {{50, 95, 50, 5}, 1.0f, 0.8f},
        {{10, 40, 13, 40}, 1.0f, 1.25f},
    };
    for (const auto& c : cases)
    {
        const auto drawn = [&](bool ours)
        {
            return render(200, 100, c.scale,
                          [&](juce::Graphics& g)
                          {
                              g.setColour(Palette::accent.withAlpha(0.6f));
                              if (ours)
                                  glass::drawDashedLine(g, c.line, dashes, 2, c.thickness);
                              else
                                  g.drawDashedLine(c.line, dashes, 2, c.thickness);
                          });
        };
        // Images must match pixel for pixel, so any change in how dashes are split or rounded
        // shows up here.
        EXPECT_TRUE(guitest::imagesEqual(drawn(true), drawn(false)))
            << c.line.getStart().toString() << " " << c.line.getEnd().toString() << " at " << c.scale;
    }

    const float zero[] = {2.0f, 0.0f};
    const auto nothing = render(200, 100, 1.0f,
                                [&](juce::Graphics& g) {
                                    glass::drawDashedLine(g, {0, 5, 200, 5}, zero, 2, 1.0f);
                                });
    EXPECT_EQ(guitest::mostOpaqueIn(nothing, {0, 0, 200, 100}, 1.0f).getAlpha(), 0)
        << "a zero dash draws nothing";
}

TEST(DrawBrandMark, DrawsPictureAndWordmarkInOneColourAndLeavesHighQuality)
{
    const juce::SharedResourcePointer<glass::Brand> brand;
    juce::Image image(juce::Image::ARGB, 400, 60, true);
    guitest::ProbeRenderer probe(image);
    {
        juce::Graphics g(probe);
        const auto before = g.getClipBounds();
        glass::drawBrandMark(g, 10, 10, 40, Palette::accent);
        EXPECT_EQ(g.getClipBounds(), before);
    }
    EXPECT_EQ(probe.quality(), juce::Graphics::highResamplingQuality);
    EXPECT_EQ(probe.savedDepth(), 0);

    // The logo is 196 by 111, so at height 40 the picture is about 70.6 wide; the wordmark then
    // starts near x 94.6, and its 17.6-pixel band starts at y 21.2.
    const auto pictureWidth = 196.0f * 40.0f / 111.0f;
    // The picture's rails run along its top and bottom edges.
    EXPECT_GT(pixelAt(image, 10 + pictureWidth / 2, 11).getAlpha(), 200);
    // The wordmark starts 0.35 x height to the right and is 0.44 x height high, centred.
    const auto wordLeft = 10 + pictureWidth + 0.35f * 40;
    const auto wordTop = 10 + (40 - 0.44f * 40) / 2;
    const auto word = guitest::mostOpaqueIn(
        image, juce::Rectangle<float>(wordLeft, wordTop, 200, 17.6f).toNearestInt(), 1.0f);
    EXPECT_LE(colourDistance(word, Palette::accent), 1);
    EXPECT_EQ(pixelAt(image, wordLeft - 3, 30).getAlpha(), 0) << "a gap between picture and wordmark";
    EXPECT_EQ(pixelAt(image, wordLeft + 30, wordTop - 2).getAlpha(), 0) << "nothing above the wordmark";
    EXPECT_EQ(pixelAt(image, wordLeft + 30, wordTop + 17.6f + 2).getAlpha(), 0) << "nothing below it";
    // Every pixel more than half opaque must be the accent colour once its alpha is set to full.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 127)
                ASSERT_LE(colourDistance(image.getPixelAt(x, y).withAlpha(1.0f), Palette::accent), 2)
                    << "only the one colour, at " << x << "," << y;
}

TEST(DrawingHelpers, LeaveTheCallersClipAsItWas)
{
    juce::Image image(juce::Image::ARGB, 200, 120, true);
    guitest::ProbeRenderer probe(image);
    juce::Graphics g(probe);
    // The clip is narrowed first, so a helper that reset or widened it would change these bounds.
    g.reduceClipRegion(5, 5, 150, 100);
    const auto before = g.getClipBounds();
    glass::drawScreen(g, {0, 0, 200, 120});
    glass::drawKeyFace(g, {10, 10, 80, 30}, 1.0f, 0.5f, true, false);
    EXPECT_EQ(g.getClipBounds(), before);
    EXPECT_EQ(probe.savedDepth(), 0);
}

// A 100 x 30 key on a 100 x 40 backdrop.
juce::Image keyImage(float on, float press, bool hover, bool dark)
{
    return render(
        100, 40, 1.0f,
        [=](juce::Graphics& g) {
            glass::drawKeyFace(g, {0, 0, 100, 30}, on, press, hover, dark);
        },
        backdrop);
}

TEST(DrawKeyFace, LightKeyReleasedShowsSideAndShadowBelowTheFace)
{
    const auto image = keyImage(0.0f, 0.0f, false, false);
    EXPECT_EQ(pixelAt(image, 50, 0), juce::Colours::white) << "opaque top highlight at on 0";
    EXPECT_LE(colourDistance(pixelAt(image, 50, 1), juce::Colour(0xfffbfbfc)), 2);
    // The face is 27 high, so row 28 falls on the side showing below it.
    EXPECT_LE(colourDistance(pixelAt(image, 50, 28), juce::Colour(0xffb3b7bf)), 1)
        << "the side below the face";
    // Shadow rows 30 and 31 carry 18% and 9% of the dark colour, and row 32 is backdrop again.
    EXPECT_LE(
        colourDistance(pixelAt(image, 50, 30), over(juce::Colour(0xff191c24).withAlpha(0.18f), backdrop)), 2)
        << "the shadow lies 1.5 pixels lower than the key";
    EXPECT_LE(
        colourDistance(pixelAt(image, 50, 31), over(juce::Colour(0xff191c24).withAlpha(0.09f), backdrop)), 2);
    EXPECT_EQ(pixelAt(image, 50, 32), backdrop);
}

TEST(DrawKeyFace, LightKeyPressedHasNoShadowNorSide)
{
    const auto image = keyImage(0.0f, 1.0f, false, false);
    // At full press the face runs from row 3 to row 30 over the side, leaving row 31 as backdrop
    // with no shadow.
    EXPECT_EQ(pixelAt(image, 50, 1), backdrop) << "the face starts 3 pixels down";
    EXPECT_EQ(pixelAt(image, 50, 3), juce::Colours::white);
    EXPECT_LE(colourDistance(pixelAt(image, 50, 29), juce::Colour(0xffe3e5e9)), 2)
        << "face reaches the bottom";
    EXPECT_EQ(pixelAt(image, 50, 31), backdrop);
}

TEST(DrawKeyFace, LightKeyLitIsOpaqueDarkWithoutTopHighlight)
{
    const auto image = keyImage(1.0f, 1.0f, false, false);
    const auto middle = pixelAt(image, 50, 18);
    EXPECT_EQ(middle.getAlpha(), 255);
    // Row 18 is 15 of the face's 27 rows down, about 0.55, so the expected colour lies that far
    // along the lit gradient.
    EXPECT_LE(
        colourDistance(middle, juce::Colour(0xff23262c).interpolatedWith(juce::Colour(0xff2e3138), 0.55f)),
        3);
    EXPECT_LT(pixelAt(image, 50, 3).getRed(), 0x30) << "no white line and the inner shadow on top";
    EXPECT_GT(pixelAt(image, 50, 30).getRed(), 0xc0) << "bottom highlight under the face";
}

TEST(DrawKeyFace, DarkKeyMovesOnePixelDownWhenPressed)
{
    // Dark keys sink one pixel rather than the light key's three, and their gradient turns over
    // when pressed.
    const auto draw = [](float press, bool hover) { return keyImage(0.0f, press, hover, true); };
    const auto released = draw(0.0f, false);
    const auto pressed = draw(1.0f, false);
    EXPECT_LE(colourDistance(pixelAt(released, 50, 0), juce::Colour(0xff2c2f36)), 1) << "outline at the top";
    EXPECT_EQ(pixelAt(pressed, 50, 0), backdrop);
    EXPECT_LE(colourDistance(pixelAt(pressed, 50, 1), juce::Colour(0xff2c2f36)), 1)
        << "outline moved with it";
    EXPECT_LE(colourDistance(pixelAt(draw(0.0f, true), 50, 0), juce::Colour(0xff3a3d45)), 1)
        << "hover outline";
    // Released and off the face is lighter at the top; pressed, darker at the top.
    EXPECT_GT(pixelAt(released, 50, 3).getRed(), pixelAt(released, 50, 27).getRed());
    EXPECT_LT(pixelAt(pressed, 50, 4).getRed(), pixelAt(pressed, 50, 28).getRed());
}

struct PropertyCase
{
    const char* name;
    juce::var value;
    bool fallback;
    float expected;
};

TEST(GetFloatProperty, ReadsVarsAndFallsBack)
{
    // A missing property gives the fallback as 1 or 0. A bool gives 1 or 0, a number gives its
    // value and text gives its parsed number; text that is not a number gives 0 even when the
    // fallback is true.
    const PropertyCase cases[] = {
        {"missing", {}, true, 1.0f},
        {"missing", {}, false, 0.0f},
        {glass::property::press, 0.25, true, 0.25f},
        {glass::property::press, 0.25, false, 0.25f},
        {glass::property::on, true, false, 1.0f},
        {glass::property::on, false, true, 0.0f},
        {glass::property::ticks, 3, false, 3.0f},
        {"text", "0.5", true, 0.5f},
        {"text", "none", true, 0.0f},
    };
    for (const auto& c : cases)
    {
        juce::Component component;
        // A void value marks a case with no property set at all.
        if (!c.value.isVoid())
            component.getProperties().set(c.name, c.value);
        EXPECT_FLOAT_EQ(glass::getFloatProperty(component, c.name, c.fallback), c.expected) << c.name;
    }
}
} // namespace
