#include "BrimtoneAudioProcessorEditor.h"

#include "EditorSize.h"
#include "GlassDrawing.h"
#include "Palette.h"

#include <cmath>

namespace
{
// A scale change this small (a share of the new scale) keeps the cached background.
constexpr float backgroundRerenderShare = 0.005f;

const juce::Colour bandTop{0xff1c1e23};
const juce::Colour bandBottom{0xff131418};
const juce::Colour titleSecondHalf{0xffb3aaff};

const juce::Rectangle<float> headerBand{0.0f, 0.0f, 1000.0f, 48.0f};
const juce::Rectangle<float> footerBand{0.0f, 602.0f, 1000.0f, 38.0f};
const juce::Rectangle<float> displayWell{18.0f, 64.0f, 964.0f, 226.0f};
const juce::Rectangle<float> displaySeparator{233.0f, 77.0f, 1.0f, 200.0f};
const juce::Rectangle<float> driveInputDivider{404.0f, 352.0f, 1.0f, 232.0f};
// The five lower cards, where every caption lies.
const juce::Rectangle<int> captionedCards{6, 306, 988, 292};

struct Card
{
    juce::Rectangle<float> area;
    const char* caption; // empty: the displays inside draw their own titles
};

const Card cards[] = {
    {{6.0f, 52.0f, 988.0f, 250.0f}, ""},          {{6.0f, 306.0f, 150.0f, 292.0f}, "CURVE"},
    {{160.0f, 306.0f, 330.0f, 292.0f}, "DRIVE"},  {{494.0f, 306.0f, 236.0f, 292.0f}, "SHAPE"},
    {{734.0f, 306.0f, 120.0f, 292.0f}, "OUTPUT"}, {{858.0f, 306.0f, 136.0f, 292.0f}, "QUALITY"},
};

constexpr float cardCaptionHeight = 13.5f;
constexpr float captionKerning = 0.12f;

struct Caption
{
    const char* text;
    float height;
    bool muted;
    juce::Rectangle<int> area;
    bool centred;
};

// The knobs' captions; the drive knob has none, its card's caption names it.
const Caption controlCaptions[] = {
    {"INPUT", 13.0f, false, {404, 395, 86, 18}, true},
    {"KNEE", 13.5f, false, {494, 368, 118, 18}, true},
    {"THRESHOLD", 13.5f, false, {612, 368, 118, 18}, true},
    {"MIX", 13.0f, false, {734, 347, 120, 18}, true},
    {"CEILING", 13.0f, false, {734, 463, 120, 18}, true},
    {"OVERSAMPLING", 11.5f, true, {868, 348, 122, 18}, false},
};

// The logo: one period of a sine wave flattened at both peaks.
constexpr int logoPoints = 33;
constexpr float logoStrokeWidth = 2.0f;
const juce::Line<float> logoDash{14.0f, 17.0f, 38.0f, 17.0f};

constexpr float titleHeight = 15.0f;
constexpr float titleX = 46.0f;
constexpr const char* versionText = "v" JucePlugin_VersionString;

juce::Rectangle<int> captionArea(const Card& card)
{
    const auto area = card.area.toNearestInt();
    return {area.getX() + 14, area.getY() + 12, area.getWidth() - 28, 16};
}

juce::Path logoGlyph()
{
    juce::Path glyph;
    for (int i = 0; i < logoPoints; ++i)
    {
        const auto t = static_cast<float>(i) / static_cast<float>(logoPoints - 1);
        const auto v = juce::jlimit(-0.75f, 0.75f, 1.2f * std::sin(juce::MathConstants<float>::twoPi * t));
        const juce::Point<float> point(16.0f + 20.0f * t, 24.0f - 9.0f * v);
        if (i == 0)
            glyph.startNewSubPath(point);
        else
            glyph.lineTo(point);
    }
    return glyph;
}

void drawLogo(juce::Graphics& g)
{
    glass::strokeGlow(g, logoGlyph(), Palette::accent, logoStrokeWidth);
    g.setColour(Palette::accentLight.withAlpha(0.6f));
    const float dashes[] = {2.0f, 2.0f};
    glass::drawDashedLine(g, logoDash, dashes, 2, 1.0f);
}

// The product's name in two colours, the second half starting where the first one ends, and
// the version after it. The display face is the Brand's, shared for this paint.
void drawTitle(juce::Graphics& g)
{
    const juce::SharedResourcePointer<glass::Brand> brand;
    const auto titleFont = glass::fontFromTypeface(brand->display, titleHeight);
    const juce::String title(JucePlugin_Name);
    const auto firstHalf = title.substring(0, title.length() / 2);
    const auto secondHalf = title.substring(title.length() / 2);
    const auto w1 = titleFont.getStringWidthFloat(firstHalf);
    const auto w2 = titleFont.getStringWidthFloat(secondHalf);
    g.setFont(titleFont);
    g.setColour(Palette::text);
    g.drawText(firstHalf, juce::Rectangle<float>(titleX, 10.0f, w1 + 2.0f, 28.0f),
               juce::Justification::centredLeft, false);
    g.setColour(titleSecondHalf);
    g.drawText(secondHalf, juce::Rectangle<float>(titleX + w1, 10.0f, w2 + 2.0f, 28.0f),
               juce::Justification::centredLeft, false);

    g.setColour(Palette::textMuted);
    g.setFont(glass::font(10.0f, true));
    g.drawText(versionText, juce::Rectangle<float>(titleX + w1 + w2 + 8.0f, 18.0f, 40.0f, 14.0f),
               juce::Justification::centredLeft, false);
}

void drawCaptions(juce::Graphics& g)
{
    const auto drawCaption = [&g](const juce::String& text, juce::Rectangle<int> area, juce::Colour colour,
                                  float height, juce::Justification justification)
    {
        g.setColour(colour);
        g.setFont(glass::font(height, true).withExtraKerningFactor(captionKerning));
        g.drawText(text, area, justification, false);
    };

    for (const auto& card : cards)
        if (*card.caption != 0)
            drawCaption(card.caption, captionArea(card), Palette::panelLabel, cardCaptionHeight,
                        juce::Justification::centredLeft);
    for (const auto& caption : controlCaptions)
        drawCaption(caption.text, caption.area, caption.muted ? Palette::panelMuted : Palette::panelLabel,
                    caption.height,
                    caption.centred ? juce::Justification::centred : juce::Justification::centredLeft);
}
} // namespace

void BrimtoneAudioProcessorEditor::Content::paint(juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (std::abs(scale - backgroundScale) > backgroundRerenderShare * scale && onScaleChanged)
        onScaleChanged(scale);

    if (backgroundImage.isValid())
        g.drawImageTransformed(backgroundImage, juce::AffineTransform::scale(1.0f / backgroundScale), false);

    if (onPaintForeground)
        onPaintForeground(g);
}

// One image pixel per physical pixel, so the background stays sharp at any window size.
void BrimtoneAudioProcessorEditor::renderBackground(float scale)
{
    juce::Image image(juce::Image::ARGB,
                      juce::roundToInt(static_cast<float>(EditorSize::canvasWidth) * scale),
                      juce::roundToInt(static_cast<float>(EditorSize::canvasHeight) * scale), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));

    const auto drawBand = [&g](juce::Rectangle<float> area)
    {
        g.setGradientFill(
            juce::ColourGradient(bandTop, 0.0f, area.getY(), bandBottom, 0.0f, area.getBottom(), false));
        g.fillRect(area);
        g.setColour(Palette::white.withAlpha(0.06f));
        g.fillRect(area.withHeight(1.0f));
    };
    // Engraved: dark, with a light line below a horizontal divider or right of a vertical one.
    const auto drawDivider = [&g](juce::Rectangle<float> line)
    {
        g.setColour(Palette::black.withAlpha(0.09f));
        g.fillRect(line);
        g.setColour(Palette::white.withAlpha(0.8f));
        g.fillRect(line.getWidth() > line.getHeight() ? line.translated(0.0f, 1.0f)
                                                      : line.translated(1.0f, 0.0f));
    };

    g.fillAll(Palette::background);
    drawBand(headerBand);
    drawBand(footerBand);
    for (const auto& card : cards)
        glass::drawCard(g, card.area);
    glass::drawScreen(g, displayWell);
    g.setColour(Palette::white.withAlpha(0.06f));
    g.fillRect(displaySeparator);
    for (const auto& card : cards)
        if (*card.caption != 0)
            drawDivider(
                {card.area.getX() + 12.0f, card.area.getY() + 36.0f, card.area.getWidth() - 24.0f, 1.0f});
    drawDivider(driveInputDivider);

    // Every pixel is opaque: without an alpha channel each paint copies the pixels instead of
    // blending them, with the same result.
    content.backgroundImage = image.convertedToFormat(juce::Image::RGB);
    content.backgroundScale = scale;
}

// The displays repaint 60 times a second and none of this lies under them: each part is drawn
// only when the repainted area reaches it, so a display's repaint builds no path, font or text.
void BrimtoneAudioProcessorEditor::paintForeground(juce::Graphics& g)
{
    glass::drawWithin(g, headerBand.toNearestInt(),
                      [&g]
                      {
                          drawLogo(g);
                          drawTitle(g);
                      });
    glass::drawWithin(g, captionedCards, [&g] { drawCaptions(g); });
}
