/*
 * Draws the transfer plot, output level over input level, and animates it. A 60 Hz timer eases the
 * shown parameter values toward the parameter atomics and follows the curve choice. It also folds
 * the new meter frames into an input peak, smooths that peak into an envelope and records the
 * envelope in a ring of trail values. It repaints only when something moved or the envelope is
 * still above zero. paint builds a TransferPlot from the shown values. It redraws the layers that
 * depend only on the settings when their StillSettings differ from the last paint, and it draws
 * the trail and operating point on top every time.
 */
#include "CurveView.h"

#include "ClipEngine.h"
#include "DisplayDecibels.h"
#include "GlassBrand.h"
#include "GlassDrawing.h"
#include "Palette.h"
#include "ParameterIds.h"
#include "SoftModeKnee.h"

#include <array>

namespace
{
constexpr int timerHz = 60;

// A view that fell behind follows only the newest frames.
constexpr meterHistory::FrameCount lagLimit = 256;
constexpr meterHistory::FrameCount lagKeep = 256;

// With easing, shown 0 and target 1 go 0.25, 0.4375, 0.578 and so on, until the remaining gap is
// under parameterSnap and the value jumps to the target.
constexpr float parameterEasing = 0.25f;
constexpr float parameterSnap = 0.003f;
// Each tick the envelope covers 65% of the gap on a rise and 12% on a fall. For example, it goes 1
// → 0.88 → 0.774 with no input.
constexpr float envelopeRise = 0.65f;
constexpr float envelopeFall = 0.12f;
// About −70 dB. Below this the envelope is set to exactly 0, so the decay ends and the timer stops
// repainting.
constexpr float envelopeSilentBelow = 3e-4f;
// Trail entries at or below this level are skipped, so a silent history draws no dots.
constexpr float trailDotShownAbove = 5e-4f;

// Both axes span -42 to +6 dB.
constexpr float plotLowestDecibels = -42.0f;
constexpr float plotHighestDecibels = 6.0f;
constexpr float plotSpanDecibels = plotHighestDecibels - plotLowestDecibels;
// 240 steps across 48 dB is 0.2 dB per step, giving 241 sampled points.
constexpr int curveSteps = 240;
// A near-hard knee. It draws the reference curve and is the lowest knee used for the knee's start.
constexpr float referenceKnee = 0.001f;
// Keeps the knee marker just inside the plot's −42 dB edge.
constexpr float lowestKneeMarker = -41.0f;

float gain(float decibels)
{
    return juce::Decibels::decibelsToGain(decibels);
}

int curveIndexOf(float curveValue)
{
    // The choice parameter arrives as a float, so it is rounded and clamped, for example 1.6 → 2.
    return juce::jlimit(0, EngineParameters::lastCurve, juce::roundToInt(curveValue));
}

// Moves shown toward target a quarter of the way, snapping when close; returns whether it moved.
bool easeToward(float& shown, float target)
{
    // Returning false when nothing changed lets the timer skip a repaint.
    if (shown == target)
        return false;

    shown = std::abs(target - shown) < parameterSnap ? target : shown + (target - shown) * parameterEasing;
    return true;
}

// The settings and the plot square of one paint.
struct TransferPlot
{
    int curve;
    float knee;
    float gainDb;
    float ceilingDb;
    float mix;
    float thresholdDb;
    bool softMode;
    float shownThreshold;
    float left, top, size;

    float right() const { return left + size; }
    float bottom() const { return top + size; }

    // Where a level lies along either axis, 0 at -42 dB and 1 at +6 dB.
    static float axisFraction(float decibels)
    {
        // For example, −18 dB gives (−18 + 42) / 48 = 0.5. Levels beyond the axes sit on the edge.
        return (juce::jlimit(plotLowestDecibels, plotHighestDecibels, decibels) - plotLowestDecibels) /
               plotSpanDecibels;
    }

    float decibelsToX(float decibels) const { return left + size * axisFraction(decibels); }
    // Screen y grows downward, so higher output levels are measured up from the bottom.
    float decibelsToY(float decibels) const { return bottom() - size * axisFraction(decibels); }

    float outputDecibelsWithKnee(float inputDecibels, float curveKnee) const
    {
        // The engine's own transfer curve is called on a linear gain and converted back to dB, so
        // the plot matches what the engine does.
        return toDecibels(ClipEngine::transferCurve(gain(inputDecibels), curve, curveKnee, gainDb, ceilingDb,
                                                    mix, thresholdDb));
    }

    float outputDecibels(float inputDecibels) const { return outputDecibelsWithKnee(inputDecibels, knee); }
    float referenceOutputDecibels(float inputDecibels) const
    {
        return outputDecibelsWithKnee(inputDecibels, referenceKnee);
    }

    juce::Point<float> livePoint(float inputDecibels) const
    {
        return {decibelsToX(inputDecibels), decibelsToY(outputDecibels(inputDecibels))};
    }

    // The driven level, relative to the threshold, at which the knee begins.
    float kneeStartDecibels() const
    {
        // The knee is clamped into [referenceKnee, 1]. For example, knee 0.5 gives toDecibels(0.5)
        // ≈ −6 dB, added to the threshold.
        return toDecibels(1.0f - juce::jlimit(referenceKnee, 1.0f, knee)) + thresholdDb;
    }
};

// Everything the still layers depend on, for telling whether they moved since the last paint.
CurveView::StillSettings stillSettingsOf(const TransferPlot& plot)
{
    // The order must stay fixed, and the 11 entries fill the StillSettings array. The bool is
    // stored as 1 or 0 so that it fits the float array.
    return {static_cast<float>(plot.curve),
            plot.knee,
            plot.gainDb,
            plot.ceilingDb,
            plot.mix,
            plot.thresholdDb,
            plot.softMode ? 1.0f : 0.0f,
            plot.shownThreshold,
            plot.left,
            plot.top,
            plot.size};
}

float sampledInputDecibels(int i)
{
    // i = 0 gives −42 dB, i = 120 gives −18 dB and i = 240 gives +6 dB.
    return static_cast<float>(i) / static_cast<float>(curveSteps) * plotSpanDecibels + plotLowestDecibels;
}

juce::Rectangle<int> truncated(float x, float y, float w, float h)
{
    // The casts truncate toward zero rather than round.
    return {static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

void drawHeader(juce::Graphics& g, const TransferPlot& plot, juce::Rectangle<float> bounds)
{
    g.setFont(glass::font(13.0f, true));
    g.setColour(Palette::textDim);
    g.drawText("TRANSFER", truncated(bounds.getX() + 12.0f, 10.0f, 100.0f, 14.0f),
               juce::Justification::centredLeft, false);

    g.setColour(Palette::accent);
    g.drawText(CurveView::settingText(plot.softMode, plot.knee, plot.shownThreshold),
               truncated(bounds.getRight() - 112.0f, 10.0f, 100.0f, 14.0f), juce::Justification::centredRight,
               false);
}

void drawGrid(juce::Graphics& g, const TransferPlot& plot)
{
    // Each level gets a vertical and a horizontal line with labels on both axes. The 0 dB line is
    // brighter.
    for (const int decibels : {-36, -24, -12, 0})
    {
        const float x = plot.decibelsToX(static_cast<float>(decibels));
        const float y = plot.decibelsToY(static_cast<float>(decibels));
        g.setColour(juce::Colours::white.withAlpha(decibels == 0 ? 0.12f : 0.05f));
        g.drawLine(x, plot.top, x, plot.bottom(), 1.0f);
        g.drawLine(plot.left, y, plot.right(), y, 1.0f);

        g.setColour(Palette::textMuted);
        g.setFont(glass::font(13.0f, false));
        g.drawText(juce::String(decibels), truncated(x - 14.0f, plot.bottom() + 4.0f, 28.0f, 12.0f),
                   juce::Justification::centred, false);
        g.drawText(juce::String(decibels), truncated(plot.left - 32.0f, y - 6.0f, 26.0f, 12.0f),
                   juce::Justification::centredRight, false);
    }

    g.setColour(juce::Colours::white.withAlpha(0.1f));
    g.drawRect(juce::Rectangle<float>(plot.left, plot.top, plot.size, plot.size), 1.0f);

    const float dashes[] = {4.0f, 4.0f};
    g.setColour(juce::Colours::white.withAlpha(0.22f));
    // The unity diagonal runs from bottom left to top right, where output equals input.
    glass::drawDashedLine(g, {plot.left, plot.bottom(), plot.right(), plot.top}, dashes, 2, 1.0f);

    const float ceilingY = plot.decibelsToY(plot.ceilingDb);
    g.setColour(Palette::accentLight.withAlpha(0.45f));
    glass::drawDashedLine(g, {plot.left, ceilingY, plot.right(), ceilingY}, dashes, 2, 1.0f);
}

void drawCurves(juce::Graphics& g, const TransferPlot& plot)
{
    // The live points are kept because the shaded region walks them again in reverse.
    std::array<juce::Point<float>, curveSteps + 1> livePoints;
    juce::Path reference;
    juce::Path live;
    for (int i = 0; i <= curveSteps; ++i)
    {
        const float in = sampledInputDecibels(i);
        const juce::Point<float> referencePoint{plot.decibelsToX(in),
                                                plot.decibelsToY(plot.referenceOutputDecibels(in))};
        livePoints[(size_t)i] = plot.livePoint(in);
        if (i == 0)
        {
            reference.startNewSubPath(referencePoint);
            live.startNewSubPath(livePoints[0]);
        }
        else
        {
            reference.lineTo(referencePoint);
            live.lineTo(livePoints[(size_t)i]);
        }
    }

    // The reference runs forward and the live curve runs backward, and closing the path encloses
    // the area between them.
    auto difference = reference;
    for (auto point = livePoints.rbegin(); point != livePoints.rend(); ++point)
        difference.lineTo(*point);
    difference.closeSubPath();

    g.setColour(Palette::accent.withAlpha(0.24f));
    g.fillPath(difference);
    g.setColour(juce::Colours::white.withAlpha(0.3f));
    g.strokePath(reference, juce::PathStrokeType(1.0f));
    glass::strokeGlow(g, live, Palette::accent, 2.0f);
}

void drawKneeMarker(juce::Graphics& g, const TransferPlot& plot)
{
    // The knee start is a driven level, so the gain is subtracted to place it on the input axis.
    // For example, a start of −6 dB with 12 dB of gain gives −18 dB in.
    const float kneeIn = std::max(plot.kneeStartDecibels() - plot.gainDb, lowestKneeMarker);
    // Written as a negation, so a NaN level also returns.
    if (!(kneeIn < plotHighestDecibels))
        return;

    const auto point = plot.livePoint(kneeIn);
    const juce::Rectangle<float> box(point.x - 4.0f, point.y - 4.0f, 8.0f, 8.0f);
    g.setColour(Palette::screen);
    g.fillEllipse(box);
    g.setColour(Palette::accentLight);
    g.drawEllipse(box, 1.4f);
    g.setFont(glass::font(13.0f, true));
    g.drawText(plot.softMode ? "THR" : "KNEE", truncated(point.x - 12.0f, point.y + 7.0f, 30.0f, 11.0f),
               juce::Justification::centred, false);
}

void drawTrail(juce::Graphics& g, const TransferPlot& plot, const float* trail, int oldest)
{
    for (int j = 0; j < CurveView::trailLength; ++j)
    {
        // trailIndex is the next slot to be written, which holds the oldest value, so j = 0 is
        // oldest and j = 19 is newest.
        const float value = trail[(oldest + j) % CurveView::trailLength];
        if (value <= trailDotShownAbove)
            continue;

        // Age runs from 0.05 to 1, so newer dots are larger (radius 1.625 to 4) and more opaque.
        const float age = static_cast<float>(j + 1) / static_cast<float>(CurveView::trailLength);
        const float radius = age * 2.5f + 1.5f;
        const auto centre = plot.livePoint(toDecibels(value));
        g.setColour(Palette::accentLight.withAlpha(age * 0.3f));
        g.fillEllipse(centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    }
}

void drawOperatingPoint(juce::Graphics& g, const TransferPlot& plot, float envelope)
{
    const float in = toDecibels(envelope);
    const float out = plot.outputDecibels(in);
    const float x = plot.decibelsToX(in);
    const float y = plot.decibelsToY(out);

    const float dashes[] = {2.0f, 3.0f};
    g.setColour(Palette::accentLight.withAlpha(0.28f));
    glass::drawDashedLine(g, {x, y, x, plot.bottom()}, dashes, 2, 1.0f);
    glass::drawDashedLine(g, {x, y, plot.left, y}, dashes, 2, 1.0f);

    g.setColour(Palette::accent.withAlpha(0.16f));
    g.fillEllipse(x - 13.0f, y - 13.0f, 26.0f, 26.0f);
    g.setColour(Palette::accent.withAlpha(0.34f));
    g.fillEllipse(x - 7.5f, y - 7.5f, 15.0f, 15.0f);
    // The input level plus the gain is compared with the knee start, so the centre dot turns white
    // once the signal reaches the bent region.
    const bool pastKneeStart = in + plot.gainDb > plot.kneeStartDecibels();
    g.setColour(pastKneeStart ? juce::Colours::white : Palette::accentLight);
    g.fillEllipse(x - 3.5f, y - 3.5f, 7.0f, 7.0f);

    g.setColour(Palette::text);
    g.setFont(glass::font(12.5f, true));
    g.drawText(CurveView::operatingPointText(in, out),
               truncated(plot.left, plot.top + 4.0f, plot.size - 6.0f, 12.0f),
               juce::Justification::centredRight, false);
}
} // namespace

CurveView::CurveView(BrimtoneAudioProcessor& processor)
    : meterReader(processor.engine, lagLimit, lagKeep)
{
    auto& apvts = processor.apvts;
    inputGainValue = apvts.getRawParameterValue(ParameterIds::inputGain);
    driveValue = apvts.getRawParameterValue(ParameterIds::drive);
    kneeValue = apvts.getRawParameterValue(ParameterIds::knee);
    ceilingValue = apvts.getRawParameterValue(ParameterIds::ceiling);
    curveValue = apvts.getRawParameterValue(ParameterIds::curve);
    softModeValue = apvts.getRawParameterValue(ParameterIds::softMode);
    mixValue = apvts.getRawParameterValue(ParameterIds::mix);
    thresholdValue = apvts.getRawParameterValue(ParameterIds::threshold);

    // The shown values start at the current settings, so opening the view does not ease in from
    // zero.
    shownInputGain = inputGainValue->load();
    shownDrive = driveValue->load();
    shownKnee = kneeValue->load();
    shownCeiling = ceilingValue->load();
    shownMix = mixValue->load();
    shownThreshold = thresholdValue->load();
    curveIndex = curveIndexOf(curveValue->load());

    setOpaque(false);
    startTimerHz(timerHz);
}

CurveView::~CurveView()
{
    // The timer is stopped first, so no callback runs while the members are being destroyed.
    stopTimer();
}

juce::String CurveView::settingText(bool softMode, float knee, float thresholdDb)
{
    if (softMode)
        return "SOFT  THR " + juce::String(thresholdDb, 1) + " dB";
    // The knee fraction is shown as a whole percent, for example 0.224 → "KNEE 22 %".
    return "KNEE " + juce::String(juce::roundToInt(knee * 100.0f)) + " %";
}

juce::String CurveView::operatingPointText(float inputDb, float outputDb)
{
    return decibelText(inputDb, 1) + " > " + decibelText(outputDb, 1);
}

bool CurveView::easeParameters()
{
    bool moved = false;
    // |= rather than || is used, so every parameter eases on each tick instead of stopping at the
    // first that moved.
    moved |= easeToward(shownInputGain, inputGainValue->load());
    moved |= easeToward(shownDrive, driveValue->load());
    moved |= easeToward(shownKnee, kneeValue->load());
    moved |= easeToward(shownCeiling, ceilingValue->load());
    moved |= easeToward(shownMix, mixValue->load());
    moved |= easeToward(shownThreshold, thresholdValue->load());
    return moved;
}

bool CurveView::followCurveChoice()
{
    const int choice = curveIndexOf(curveValue->load());
    if (choice == curveIndex)
        return false;

    curveIndex = choice;
    return true;
}

float CurveView::inputPeakSinceLastTick()
{
    float peak = 0.0f;
    // Only the frames that arrived since the last call are read. With none, the peak stays 0 and
    // the envelope decays.
    meterReader.readNewFrames([&](const MeterFrame& frame) { peak = std::max(peak, frame.inPeak); });
    return peak;
}

void CurveView::timerCallback()
{
    if (easeParameters())
        dirty = true;
    if (followCurveChoice())
        dirty = true;

    const float peak = inputPeakSinceLastTick();
    const float previousEnvelope = envelope;
    // For example, envelope 0.2 and peak 0.6 give 0.2 + 0.4 × 0.65 = 0.46.
    envelope += (peak - envelope) * (peak > envelope ? envelopeRise : envelopeFall);
    if (envelope < envelopeSilentBelow)
        envelope = 0.0f;

    // One value is written each tick, so the 20 entries cover a third of a second at 60 Hz.
    trail[static_cast<size_t>(trailIndex)] = envelope;
    trailIndex = (trailIndex + 1) % trailLength;

    // A non-zero envelope keeps repainting so the trail keeps fading, even if its value held
    // still.
    if (dirty || envelope != previousEnvelope || envelope > 0.0f)
    {
        dirty = false;
        repaint();
    }
}

void CurveView::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    // The mode is read directly with no easing, so it switches at once.
    const bool softMode = softModeValue->load() > 0.5f;

    TransferPlot plot{};
    plot.curve = curveIndex;
    // In soft mode the knee and threshold drawn are those returned here, while the header still
    // shows the eased threshold.
    const auto clip = clipKneeAndThreshold(softMode, shownKnee, shownThreshold);
    plot.knee = clip.knee;
    // The two gains add in dB to give the total drive before the curve.
    plot.gainDb = shownDrive + shownInputGain;
    plot.ceilingDb = shownCeiling;
    plot.mix = shownMix;
    plot.thresholdDb = clip.thresholdDb;
    plot.softMode = softMode;
    plot.shownThreshold = shownThreshold;
    // A view too small for the square gets an empty one rather than a mirrored one.
    plot.size = std::max(0.0f, std::min(bounds.getHeight() - 54.0f, bounds.getWidth() - 46.0f));
    plot.left = bounds.getX() + 34.0f;
    plot.top = bounds.getY() + 32.0f;

    // Everything but the operating point moves only with the settings.
    const auto settings = stillSettingsOf(plot);
    // The comparison is made before the new settings are stored, so a change is reported once.
    const bool settingsChanged = settings != stillSettings;
    stillSettings = settings;
    // The lambda draws only the layers that follow the settings, and settingsChanged tells the
    // cache whether they must be drawn again.
    stillLayers.draw(g, *this, settingsChanged,
                     [&](juce::Graphics& still)
                     {
                         drawHeader(still, plot, bounds);
                         drawGrid(still, plot);
                         drawCurves(still, plot);
                         drawKneeMarker(still, plot);
                     });

    // At a zero envelope the operating point and trail are left out, matching the timer's stopped
    // repaints.
    if (envelope > 0.0f)
    {
        drawTrail(g, plot, trail.data(), trailIndex);
        drawOperatingPoint(g, plot, envelope);
    }
}
