#include "MeterView.h"

#include "DisplayDecibels.h"
#include "GlassBrand.h"
#include "GlassDrawing.h"
#include "Palette.h"
#include "ParameterIds.h"

namespace
{
constexpr int timerHz = 60;

// A view that fell behind counts only the newest frames.
constexpr meterHistory::FrameCount lagLimit = 256;
constexpr meterHistory::FrameCount lagKeep = 256;

constexpr float levelFall = 0.93f;
constexpr int holdTicks = 90;
constexpr float holdFall = 0.97f;
constexpr float clipGlowFall = 0.92f;
constexpr float clipGlowShownAbove = 0.15f;

// 34 segments of 5 x 12 pixels, 2 apart, from -42 to +3 dB.
constexpr float lowestDecibels = -42.0f;
constexpr float spanDecibels = 45.0f;
constexpr float segmentWidth = 5.0f;
constexpr float segmentHeight = 12.0f;
constexpr float segmentPitch = 7.0f;
constexpr float barWidth = 236.0f;
constexpr float barInset = 72.0f;
constexpr float holdShownAbove = 5e-4f;
constexpr float readoutInset = 318.0f;
constexpr float readoutWidth = 64.0f;

const juce::Colour troughColour{0xff08090b};
const juce::Colour unlitColour{0xff1f2126};

// Jumps up to a new peak, otherwise holds for a while and then falls.
void updateHold(float peak, float& hold, int& ticksSinceSet)
{
    if (peak >= hold)
    {
        hold = peak;
        ticksSinceSet = 0;
        return;
    }

    // Counting stops once the hold falls, so a long silence never overflows.
    ticksSinceSet = std::min(ticksSinceSet + 1, holdTicks + 1);
    if (ticksSinceSet > holdTicks)
        hold *= holdFall;
}

float outputBarX(juce::Rectangle<float> bounds)
{
    return bounds.getRight() - barInset - barWidth;
}

// The readouts lie on the centre line, the driven one right of its bar, the output one left.
juce::Rectangle<float> drivenReadoutArea(juce::Rectangle<float> bounds)
{
    return {bounds.getX() + readoutInset, bounds.getCentreY() - 7.0f, readoutWidth, 14.0f};
}

juce::Rectangle<float> outputReadoutArea(juce::Rectangle<float> bounds)
{
    return drivenReadoutArea(bounds).withX(bounds.getRight() - readoutInset - readoutWidth);
}

juce::Rectangle<float> troughArea(float barX, float centre)
{
    return {barX - 3.0f, centre - 9.0f, barWidth + 6.0f, 18.0f};
}

// What a tick changes on one side: the segments, with the whole trough under them, and the
// readout; the captions and the brand mark stay as they are. The area reaches a unit past the
// trough's right edge: the renderer draws a shape that ends exactly on the right edge of the
// repainted area a trace fainter in its last column.
juce::Rectangle<int> movingArea(float barX, juce::Rectangle<float> readout, float centre)
{
    return troughArea(barX, centre).getUnion(readout).expanded(1.0f, 0.0f).getSmallestIntegerContainer();
}

juce::Colour zoneColour(float segmentTopDecibels, juce::Colour barColour)
{
    if (segmentTopDecibels > -1.0f)
        return Palette::hot;
    return segmentTopDecibels > -6.0f ? Palette::warn : barColour;
}

void drawMeterBar(juce::Graphics& g, float barX, float centre, float level, float hold,
                  juce::Colour barColour)
{
    const float barTop = centre - 6.0f;
    g.setColour(troughColour);
    g.fillRoundedRectangle(troughArea(barX, centre), 4.0f);

    const float levelDb = toDecibels(level);
    const float holdDb = toDecibels(hold);
    const float segmentDecibels = spanDecibels / static_cast<float>(MeterView::numSegments);
    const float half = segmentDecibels * 0.5f;

    for (int s = 0; s < MeterView::numSegments; ++s)
    {
        const float top = lowestDecibels + static_cast<float>(s + 1) * segmentDecibels;
        const bool lit = top <= levelDb + half;
        const bool isHold = hold > holdShownAbove && std::abs(top - holdDb) < half;
        g.setColour(lit || isHold ? zoneColour(top, barColour) : unlitColour);
        g.fillRoundedRectangle(barX + static_cast<float>(s) * segmentPitch, barTop, segmentWidth,
                               segmentHeight, 1.0f);
    }
}
} // namespace

MeterView::MeterView(BrimtoneAudioProcessor& processor)
    : meterReader(processor.engine, lagLimit, lagKeep)
{
    thresholdValue = processor.apvts.getRawParameterValue(ParameterIds::threshold);
    setOpaque(false);
    startTimerHz(timerHz);
}

MeterView::~MeterView()
{
    stopTimer();
}

void MeterView::timerCallback()
{
    float driven = 0.0f;
    float output = 0.0f;
    meterReader.readNewFrames(
        [&](const MeterFrame& frame)
        {
            driven = std::max(driven, frame.drivePeak);
            output = std::max(output, frame.outPeak);
        });

    drivenLevel = std::max(drivenLevel * levelFall, driven);
    outputLevel = std::max(outputLevel * levelFall, output);
    updateHold(driven, drivenHold, drivenHoldTicks);
    updateHold(output, outputHold, outputHoldTicks);

    const float thresholdGain = juce::Decibels::decibelsToGain(thresholdValue->load());
    clipGlow = driven > thresholdGain ? 1.0f : clipGlow * clipGlowFall;

    const auto bounds = getLocalBounds().toFloat();
    repaint(movingArea(barInset, drivenReadoutArea(bounds), bounds.getCentreY()));
    repaint(movingArea(outputBarX(bounds), outputReadoutArea(bounds), bounds.getCentreY()));
}

juce::String MeterView::readoutText(float level)
{
    return decibelText(toDecibels(level), 1) + " dB";
}

void MeterView::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const float x = bounds.getX();
    const float w = bounds.getWidth();
    const float centre = bounds.getY() + bounds.getHeight() * 0.5f;

    drawMeterBar(g, barInset, centre, drivenLevel, drivenHold, Palette::accent);
    drawMeterBar(g, outputBarX(bounds), centre, outputLevel, outputHold, Palette::signal);

    // A tick repaints only the segments and readouts: the captions and the brand mark are drawn
    // only when a repaint reaches them.
    const auto drawWithin = [&g](juce::Rectangle<float> area, auto draw)
    { glass::drawWithin(g, area.getSmallestIntegerContainer(), draw); };
    const juce::Rectangle<float> drivenCaption(12.0f, centre - 8.0f, 58.0f, 16.0f);
    const juce::Rectangle<float> outputCaption(x + w - 68.0f, centre - 7.0f, 54.0f, 14.0f);
    g.setFont(glass::font(12.5f, true).withExtraKerningFactor(0.12f));
    g.setColour(Palette::textMuted);
    drawWithin(drivenCaption,
               [&] { g.drawText("DRIVEN", drivenCaption, juce::Justification::centredLeft, false); });
    drawWithin(outputCaption,
               [&] { g.drawText("OUT", outputCaption, juce::Justification::centredRight, false); });

    g.setFont(glass::font(13.0f, true));
    g.setColour(clipGlow > clipGlowShownAbove ? Palette::warn : Palette::text);
    g.drawText(readoutText(drivenHold), drivenReadoutArea(bounds), juce::Justification::centredLeft, false);
    g.setColour(Palette::text);
    g.drawText(readoutText(outputHold), outputReadoutArea(bounds), juce::Justification::centredRight, false);

    const auto brandX = x + w * 0.5f - 78.0f;
    drawWithin(bounds.withX(brandX).withWidth(156.0f),
               [&] { glass::drawBrandMark(g, brandX, centre - 9.0f, 18.0f, Palette::textDim); });
}
