#include "BrimtoneAudioProcessorEditor.h"

#include "GlassDrawing.h"
#include "GlassEasing.h"
#include "Palette.h"

namespace
{
constexpr int veilRateHz = 60;
// 20 % of the remaining way per tick: in or out in 21 ticks, about a third of a second.
constexpr float fadeEase = 0.2f;
constexpr float fadeSnap = 0.01f;

const juce::Colour violet{0xff6a4cf0};

constexpr float washAlpha = 0.74f;
constexpr float frameAlpha = 0.45f;
constexpr float frameCorner = 7.0f;
constexpr float shadowRadius = 320.0f;
constexpr float shadowSquash = 0.42f;
constexpr float edgeDepth = 44.0f;

constexpr const char* titleText = "BYPASS";
constexpr float titleHeight = 46.0f;
constexpr float titleKerning = 0.32f;
constexpr const char* subtitleText = "Signal passes through unprocessed";
constexpr float subtitleHeight = 17.0f;
// Both titles lie within this distance of the centre line, so the band it spans stays clear of
// the displays and the meter strip, which repaint 60 times a second.
constexpr float titlesHalfHeight = 56.0f;

// The outline of one line of text, the left end of its baseline at (0, 0).
juce::Path textOutline(const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, text, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath(outline);
    return outline;
}

juce::Path makeTextPath(const juce::String& text, float height)
{
    return textOutline(glass::font(height, false), text);
}

// A soft dark ellipse, 640 wide and about 269 tall, behind the titles.
void drawShadow(juce::Graphics& g, juce::Point<float> centre, float f)
{
    const juce::Graphics::ScopedSaveState state(g);
    g.addTransform(juce::AffineTransform::scale(1.0f, shadowSquash, centre.x, centre.y));
    g.setGradientFill(juce::ColourGradient(Palette::black.withAlpha(0.6f * f), centre,
                                           Palette::black.withAlpha(0.0f),
                                           centre.translated(shadowRadius, 0.0f), true));
    g.fillEllipse(juce::Rectangle<float>(2.0f * shadowRadius, 2.0f * shadowRadius).withCentre(centre));
}

// "BYPASS" and the line under it, each centred by its outline; the subtitle is sized so that its
// outline is exactly as wide as the title's, whatever the fonts' metrics.
void drawTitles(juce::Graphics& g, juce::Point<float> centre, float f)
{
    const auto title =
        textOutline(glass::font(titleHeight, true).withExtraKerningFactor(titleKerning), titleText);
    const auto b1 = title.getBounds();
    g.setColour(violet.brighter(0.15f).withAlpha(f));
    g.fillPath(title, juce::AffineTransform::translation(centre.x - b1.getCentreX(), centre.y + 2.0f));

    const auto w17 = makeTextPath(subtitleText, subtitleHeight).getBounds().getWidth();
    if (!(w17 > 0.0f))
        return;
    const auto subtitle = makeTextPath(subtitleText, subtitleHeight * b1.getWidth() / w17);
    const auto b2 = subtitle.getBounds();
    g.setColour(Palette::text.withAlpha(0.85f * f));
    g.fillPath(subtitle, juce::AffineTransform::translation(centre.x - b2.getCentreX(), centre.y + 36.0f));
}

// Violet along the four edges, fading inwards; the corners get two glows, one over the other.
void drawEdgeGlows(juce::Graphics& g, float w, float h, float f)
{
    // The glow from an edge's point (from) fading out at a point inside (to).
    const auto fillEdgeFade =
        [&g, f](juce::Rectangle<float> area, juce::Point<float> from, juce::Point<float> to)
    {
        juce::ColourGradient glow(violet.withMultipliedAlpha(f), from, violet.withAlpha(0.0f), to, false);
        glow.addColour(0.12, violet.withAlpha(0.7f * f));
        glow.addColour(0.35, violet.withAlpha(0.3f * f));
        glow.addColour(0.65, violet.withAlpha(0.08f * f));
        g.setGradientFill(glow);
        g.fillRect(area);
    };
    fillEdgeFade({0.0f, 0.0f, w, edgeDepth}, {0.0f, 0.0f}, {0.0f, edgeDepth});
    fillEdgeFade({0.0f, h - edgeDepth, w, edgeDepth}, {0.0f, h}, {0.0f, h - edgeDepth});
    fillEdgeFade({0.0f, 0.0f, edgeDepth, h}, {0.0f, 0.0f}, {edgeDepth, 0.0f});
    fillEdgeFade({w - edgeDepth, 0.0f, edgeDepth, h}, {w, 0.0f}, {w - edgeDepth, 0.0f});
}
} // namespace

BrimtoneAudioProcessorEditor::BypassVeil::BypassVeil(std::atomic<float>* bypass)
    : bypassValue(bypass)
    , fadeAmount(bypass->load() > 0.5f ? 1.0f : 0.0f)
{
    setInterceptsMouseClicks(false, false);
    startTimerHz(veilRateHz);
}

BrimtoneAudioProcessorEditor::BypassVeil::~BypassVeil()
{
    stopTimer();
}

// At rest this is one atomic load and one comparison.
void BrimtoneAudioProcessorEditor::BypassVeil::timerCallback()
{
    const auto target = bypassValue->load() > 0.5f ? 1.0f : 0.0f;
    if (!glass::easeShown(fadeAmount, target, fadeEase, fadeSnap))
        return;
    if (onFadeAmountChanged)
        onFadeAmountChanged(fadeAmount);
}

void BrimtoneAudioProcessorEditor::BypassVeil::paint(juce::Graphics& g)
{
    const auto f = fadeAmount;
    if (!(f > 0.0f))
        return;

    const auto b = getLocalBounds().toFloat();
    const auto top = b.getY() + topInset;
    const auto washHeight = juce::jmax(b.getBottom() - top, 0.0f);
    g.setColour(Palette::black.withAlpha(washAlpha * f));
    g.fillRect(b.getX(), top, b.getWidth(), washHeight);
    g.setColour(Palette::screen.withAlpha(frameAlpha * f));
    g.fillRoundedRectangle(frameArea, frameCorner);

    const juce::Point<float> centre(b.getX() + b.getWidth() / 2.0f, top + washHeight / 2.0f);
    drawShadow(g, centre, f);
    const auto titlesBand = b.withY(centre.y - titlesHalfHeight).withHeight(2.0f * titlesHalfHeight);
    glass::drawWithin(g, titlesBand.getSmallestIntegerContainer(),
                      [&g, centre, f] { drawTitles(g, centre, f); });
    drawEdgeGlows(g, b.getWidth(), b.getHeight(), f);
}
