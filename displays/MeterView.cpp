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
// Each meter with its label and readout lies this far in from its edge; the brand mark between
// them never changes, so a tick repaints only the two sides.
constexpr int meterSideWidth = 382;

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
    g.fillRoundedRectangle(juce::Rectangle<float>(barX - 3.0f, barTop - 3.0f, barWidth + 6.0f, 18.0f), 4.0f);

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
    : processorRef(processor)
    , meterReader(processor.engine, lagLimit, lagKeep)
{
    thresholdValue = processorRef.apvts.getRawParameterValue(ParameterIds::threshold);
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

    const auto bounds = getLocalBounds();
    repaint(bounds.withWidth(meterSideWidth));
    repaint(bounds.withTrimmedLeft(bounds.getWidth() - meterSideWidth));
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
    drawMeterBar(g, x + w - barInset - barWidth, centre, outputLevel, outputHold, Palette::signal);

    g.setFont(glass::font(12.5f, true).withExtraKerningFactor(0.12f));
    g.setColour(Palette::textMuted);
    g.drawText("DRIVEN", juce::Rectangle<float>(12.0f, centre - 8.0f, 58.0f, 16.0f),
               juce::Justification::centredLeft, false);
    g.drawText("OUT", juce::Rectangle<float>(x + w - 68.0f, centre - 7.0f, 54.0f, 14.0f),
               juce::Justification::centredRight, false);

    g.setFont(glass::font(13.0f, true));
    g.setColour(clipGlow > clipGlowShownAbove ? Palette::warn : Palette::text);
    g.drawText(readoutText(drivenHold), juce::Rectangle<float>(318.0f, centre - 7.0f, 64.0f, 14.0f),
               juce::Justification::centredLeft, false);
    g.setColour(Palette::text);
    g.drawText(readoutText(outputHold), juce::Rectangle<float>(x + w - 382.0f, centre - 7.0f, 64.0f, 14.0f),
               juce::Justification::centredRight, false);

    // A tick repaints only the sides. Clipping to the mark's own stretch finds out exactly
    // whether any of it is to be drawn, also in a scaled window, where the clip's bounds would
    // span both sides.
    const auto brandX = x + w * 0.5f - 78.0f;
    const juce::Graphics::ScopedSaveState state(g);
    if (g.reduceClipRegion(bounds.withX(brandX).withWidth(156.0f).getSmallestIntegerContainer()))
        glass::drawBrandMark(g, brandX, centre - 9.0f, 18.0f, Palette::textDim);
}
