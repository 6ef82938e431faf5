/*
 * Draws a scrolling scope of the engine's meter history. On each timer tick, new frames from the
 * MeterHistoryReader become columns in a ring; when no audio arrives, empty columns scroll in
 * instead. Each tick also eases the shown ceiling and threshold lines toward their parameters and
 * repaints only the area that moves. Paint first converts every column's driven and output level
 * to a y once, then draws layers back to front, each mirrored about the centre line: input trace,
 * output band, clipped area, output line, the draggable lines and the newest edge. Dragging or
 * double-clicking a line changes the matching host parameter inside a change gesture.
 */
#include "ScopeView.h"

#include "DisplayDecibels.h"
#include "GlassBrand.h"
#include "GlassDrawing.h"
#include "GlassEasing.h"
#include "Palette.h"
#include "ParameterIds.h"

#include <cmath>

namespace
{
constexpr int timerHz = 60;

// A view that fell this far behind shows only the newest frames.
constexpr meterHistory::FrameCount lagLimit = 1024;
// After a skip, the 128 frames kept become 128 columns in one tick, so the trace jumps forward
// instead of replaying the missed stretch.
constexpr meterHistory::FrameCount lagKeep = 128;

// Without audio, silence starts scrolling in after a few ticks until the window is empty.
constexpr int idleTicksBeforeSilence = 6;
// At 60 ticks a second, silence starts after 6 idle ticks, about 0.1 s, and then scrolls in at 120
// columns a second.
constexpr int blankColumnsPerTick = 2;
// Blank columns stop after 468 in a row, which takes 234 idle ticks; arriving frames reset the
// run.
constexpr int maxBlankColumns = 468;

// Both values go to glass::easeShown for each line on every tick, and a true result from it marks
// the view dirty.
constexpr float lineEasing = 0.3f;
constexpr float lineSnapDecibels = 0.01f;

// Vertical scale: -27 dB and below on the centre line, +3 dB at the top edge.
constexpr float floorDecibels = -28.0f;
// Levels are raised to -28 dB before placing, and every level from -28 to -27 dB lands on the
// centre line because the fraction clamps at 0.
constexpr float centreDecibels = -27.0f;
// Example: 0 dB gives (0 + 27) / 30 = 0.9, so y sits at 90% of the half height above the centre;
// +3 dB reaches the top edge.
constexpr float halfHeightDecibels = 30.0f;

// How far what moves reaches beyond the plot, with a unit to spare: the output line's glow 3
// units, the newest output dot 7 at the right, top and bottom, a line label 11.75 above it. The
// spare unit at the right matters: the renderer draws a shape that ends exactly on the right
// edge of the repainted area a trace fainter in the last column.
constexpr float movingReachLeft = 4.0f;
constexpr float movingReach = 8.0f;
constexpr float movingReachTop = 12.0f;
// The plot starts 38 units down and the moving area 12 above it, at 26, so the title strip and the
// moving area meet without overlapping.
constexpr int titleStripHeight = 26;

// A press within 8 units of a line or of its mirror grabs it, and so does one up to 6 units
// outside the plot's sides.
constexpr float grabDistance = 8.0f;
constexpr float grabMargin = 6.0f;
// Shift scales a drag to a quarter: 30 dB per half height becomes 7.5.
constexpr float fineDragFactor = 0.25f;
// A faint vertical line marks every 60th column ever written, so the grid scrolls with the trace.
constexpr int gridColumnSpacing = 60;

// Codes for the draggable lines; noLine also means no hover and no drag.
constexpr int noLine = 0;
constexpr int ceilingLine = 1;
constexpr int thresholdLine = 2;

float gain(float decibels)
{
    return juce::Decibels::decibelsToGain(decibels);
}

// Takes the plot as an argument, so placeColumns and drawClippedArea compute the plot once rather
// than once per column.
float levelToYIn(const juce::Rectangle<float>& plot, float level)
{
    // Silence gives -120 dB from toDecibels, which is raised to the floor and so drawn on the
    // centre line.
    const float decibels = std::max(floorDecibels, toDecibels(level));
    const float fraction = juce::jlimit(0.0f, 1.0f, (decibels - centreDecibels) / halfHeightDecibels);
    return plot.getCentreY() - fraction * plot.getHeight() * 0.5f;
}

// Makes path the one through the points (x of column i, y of column i), in column order. The
// paths are rebuilt on every paint into the same objects, whose storage is then reused.
template <typename YOfColumn>
juce::Path& pathThroughColumns(juce::Path& path, float left, float step, YOfColumn yOfColumn)
{
    path.clear();
    path.startNewSubPath(left, yOfColumn(0));
    for (int i = 1; i < ScopeView::numColumns; ++i)
        path.lineTo(left + static_cast<float>(i) * step, yOfColumn(i));
    return path;
}

// Continues a path back through the columns, newest to oldest, and closes it.
template <typename YOfColumn>
void closeBackThroughColumns(juce::Path& path, float left, float step, YOfColumn yOfColumn)
{
    // Walking back from the newest column closes a single ring: one edge left to right, the other
    // right to left.
    for (int i = ScopeView::numColumns - 1; i >= 0; --i)
        path.lineTo(left + static_cast<float>(i) * step, yOfColumn(i));
    path.closeSubPath();
}

// Alpha is edgeAlpha at top and bottom and middleAlpha halfway between them, which is the centre
// line when the plot's edges are passed.
juce::ColourGradient verticalGradient(juce::Colour colour, float edgeAlpha, float middleAlpha, float top,
                                      float bottom)
{
    juce::ColourGradient gradient(colour.withAlpha(edgeAlpha), 0.0f, top, colour.withAlpha(edgeAlpha), 0.0f,
                                  bottom, false);
    gradient.addColour(0.5, colour.withAlpha(middleAlpha));
    return gradient;
}

// Pairs a line code with its colour for drawLines.
struct LineStyle
{
    int code;
    juce::Colour colour;
};
} // namespace

ScopeView::ScopeView(BrimtoneAudioProcessor& processor)
    : meterReader(processor.engine, lagLimit, lagKeep)
{
    auto& apvts = processor.apvts;
    // Raw values are read on every tick and paint; the parameter objects serve drags and
    // double-clicks.
    ceilingValue = apvts.getRawParameterValue(ParameterIds::ceiling);
    thresholdValue = apvts.getRawParameterValue(ParameterIds::threshold);
    softModeValue = apvts.getRawParameterValue(ParameterIds::softMode);
    ceilingParam = apvts.getParameter(ParameterIds::ceiling);
    thresholdParam = apvts.getParameter(ParameterIds::threshold);

    // The shown lines start at the current values, so the lines do not ease in when the view
    // opens.
    shownCeiling = ceilingValue->load();
    shownThresholdLine = shownCeiling + thresholdValue->load();

    setOpaque(false);
    startTimerHz(timerHz);
}

ScopeView::~ScopeView()
{
    stopTimer();
    // A window closed mid-drag must not leave the host holding the parameter in touch mode.
    endDrag();
}

// Insets are 46 left, 20 right, 38 top and 16 bottom. A view too small for them gets an empty
// plot, not a negative one: at width 50 the right edge is 30, left of 46, so the width clamps to
// 0.
juce::Rectangle<float> ScopeView::plotArea() const
{
    const auto bounds = getLocalBounds().toFloat();
    const float left = bounds.getX() + 46.0f;
    const float top = bounds.getY() + 38.0f;
    const float right = bounds.getX() + 20.0f + std::max(0.0f, bounds.getWidth() - 40.0f);
    const float bottom = bounds.getY() + 16.0f + std::max(0.0f, bounds.getHeight() - 32.0f);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

float ScopeView::levelToY(float level) const
{
    return levelToYIn(plotArea(), level);
}

// The value grows with distance from the centre in either direction, since the lower half mirrors
// the upper. Example: half height 100 and y 90 above centre give 0.9 * 30 - 27 = 0 dB.
float ScopeView::yToDecibels(float y) const
{
    const auto plot = plotArea();
    // Without height there is no scale, and returning the centre value avoids dividing by zero.
    if (plot.getHeight() <= 0.0f)
        return centreDecibels;

    return std::abs(plot.getCentreY() - y) / (plot.getHeight() * 0.5f) * halfHeightDecibels + centreDecibels;
}

// Goes through gain so that toDecibels and the -28 dB floor apply as they do to the traces.
float ScopeView::decibelsToY(float decibels) const
{
    return levelToY(gain(decibels));
}

int ScopeView::lineAt(juce::Point<float> position) const
{
    const auto plot = plotArea();
    if (position.x < plot.getX() - grabMargin || position.x > plot.getRight() + grabMargin)
        return noLine;

    const float centre = plot.getCentreY();
    const auto hitsLine = [&](float decibels)
    {
        const float y = decibelsToY(decibels);
        // The mirror at 2 * centre - y is grabbable as well as the line itself.
        return std::abs(position.y - y) < grabDistance ||
               std::abs(position.y - (2.0f * centre - y)) < grabDistance;
    };

    const bool onCeiling = hitsLine(shownCeiling);
    const bool onThreshold = hitsLine(shownThresholdLine);
    // The lines overlap when the threshold is near 0 dB. The left half then picks the threshold,
    // whose label box is at the left, and the right half picks the ceiling, labelled at the right.
    if (onCeiling && onThreshold)
        return position.x < plot.getX() + plot.getWidth() * 0.5f ? thresholdLine : ceilingLine;
    if (onThreshold)
        return thresholdLine;
    return onCeiling ? ceilingLine : noLine;
}

// writeIndex always points at the oldest column, which the next push overwrites; columnsWritten
// counts every push for the time grid.
void ScopeView::pushColumn(const ScopeColumn& column)
{
    history[static_cast<size_t>(writeIndex)] = column;
    ++columnsWritten;
    writeIndex = (writeIndex + 1) % numColumns;
}

// i runs from 0, the oldest column, to numColumns - 1, the newest, because writeIndex holds the
// oldest slot.
const ScopeColumn& ScopeView::columnAt(int i) const
{
    return history[static_cast<size_t>((writeIndex + i) % numColumns)];
}

// Example: the threshold line at -6 reads "THR -6.0".
juce::String ScopeView::lineLabel(int line, float value)
{
    return (line == thresholdLine ? "THR " : "CEIL ") + juce::String(value, 1);
}

// Null for noLine, which mouseDown, mouseDrag, endDrag and mouseDoubleClick use to ignore presses
// off the lines.
juce::RangedAudioParameter* ScopeView::parameterOfLine(int line) const
{
    if (line == ceilingLine)
        return ceilingParam;
    return line == thresholdLine ? thresholdParam : nullptr;
}

// ---- Timer

void ScopeView::timerCallback()
{
    // Arriving frames reset the idle count and the blank run, so after the next silence the view
    // again waits 6 ticks before scrolling blanks in.
    if (meterReader.readNewFrames([this](const MeterFrame& frame) { pushColumn(frame); }))
    {
        idleTicks = 0;
        blankColumns = 0;
        dirty = true;
    }
    else
    {
        scrollSilenceIn();
    }

    // Easing runs on every tick, so a parameter change moves the lines even while no audio
    // arrives.
    if (easeLines())
        dirty = true;

    // dirty collects new columns, blank columns and line movement; one repaint of the moving area
    // covers them all.
    if (dirty)
    {
        dirty = false;
        repaint(movingArea());
    }
}

// The title, the legend and the level labels never move: a tick repaints only the rest.
juce::Rectangle<int> ScopeView::movingArea() const
{
    const auto plot = plotArea();
    return juce::Rectangle<float>::leftTopRightBottom(
               plot.getX() - movingReachLeft, plot.getY() - movingReachTop, plot.getRight() + movingReach,
               plot.getBottom() + movingReach)
        .getSmallestIntegerContainer();
}

void ScopeView::scrollSilenceIn()
{
    // Counting stops once silence is due, so a long idle time never overflows.
    idleTicks = std::min(idleTicks + 1, idleTicksBeforeSilence + 1);
    // Idle ticks 1 to 6 return here; the 7th tick in a row is the first to push blanks, and the
    // count then holds at 7.
    if (idleTicks <= idleTicksBeforeSilence || blankColumns >= maxBlankColumns)
        return;

    for (int i = 0; i < blankColumnsPerTick; ++i)
        pushColumn({});
    blankColumns += blankColumnsPerTick;
    dirty = true;
}

// The threshold line eases toward ceiling plus threshold, so a ceiling change moves both lines.
// Both eases run before the or, so neither line misses its step.
bool ScopeView::easeLines()
{
    const float ceiling = ceilingValue->load();
    const bool ceilingMoved = glass::easeShown(shownCeiling, ceiling, lineEasing, lineSnapDecibels);
    const bool thresholdMoved =
        glass::easeShown(shownThresholdLine, ceiling + thresholdValue->load(), lineEasing, lineSnapDecibels);
    return ceilingMoved || thresholdMoved;
}

// ---- Mouse

void ScopeView::mouseMove(const juce::MouseEvent& event)
{
    const int line = lineAt(event.position);
    if (line == hoverLine)
        return;

    hoverLine = line;
    // Repaints only when the hovered line changes, not on every move.
    setMouseCursor(line != noLine ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void ScopeView::mouseExit(const juce::MouseEvent&)
{
    // During a drag the hover is kept, so the line stays highlighted while the pointer is outside
    // the view.
    if (hoverLine == noLine || dragLine != noLine)
        return;

    hoverLine = noLine;
    setMouseCursor(juce::MouseCursor::NormalCursor);
    repaint();
}

void ScopeView::mouseDown(const juce::MouseEvent& event)
{
    // dragLine is set even off the lines, where it becomes noLine and later drag events do
    // nothing.
    dragLine = lineAt(event.position);
    auto* parameter = parameterOfLine(dragLine);
    if (parameter == nullptr)
        return;

    parameter->beginChangeGesture();
    // The start value is kept in the parameter's own units, because drag offsets are measured in
    // dB.
    dragStartValue = parameter->convertFrom0to1(parameter->getValue());
    dragStartY = event.position.y;
    // Below the centre the mirror was grabbed; there the scale grows downward, so mouseDrag flips
    // the direction.
    dragOnMirror = event.position.y > plotArea().getCentreY();
}

void ScopeView::mouseDrag(const juce::MouseEvent& event)
{
    auto* parameter = parameterOfLine(dragLine);
    if (parameter == nullptr)
        return;

    // The plot's own scale; a plot without height has none, and the value stays.
    const float halfHeight = plotArea().getHeight() * 0.5f;
    const float decibelsPerPixel = halfHeight > 0.0f ? halfHeightDecibels / halfHeight : 0.0f;
    const float direction = dragOnMirror ? 1.0f : -1.0f;
    const float fineness = event.mods.isShiftDown() ? fineDragFactor : 1.0f;
    const float moved = (event.position.y - dragStartY) * direction * decibelsPerPixel * fineness;

    const auto& range = parameter->getNormalisableRange();
    // Dragging past either end holds the value at that end.
    const float value = juce::jlimit(range.start, range.end, dragStartValue + moved);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    repaint();
}

void ScopeView::mouseUp(const juce::MouseEvent&)
{
    endDrag();
}

void ScopeView::endDrag()
{
    // With no line dragged this does nothing, which the destructor and mouseUp both rely on.
    if (auto* parameter = parameterOfLine(dragLine))
        parameter->endChangeGesture();
    dragLine = noLine;
}

void ScopeView::mouseDoubleClick(const juce::MouseEvent& event)
{
    auto* parameter = parameterOfLine(lineAt(event.position));
    if (parameter == nullptr)
        return;

    parameter->beginChangeGesture();
    // The reset is wrapped in its own gesture, so the host sees one complete change.
    parameter->setValueNotifyingHost(parameter->getDefaultValue());
    parameter->endChangeGesture();
    repaint();
}

// ---- Painting

void ScopeView::paint(juce::Graphics& g)
{
    // Must run first: every layer after it reads driveY and outputY.
    placeColumns();
    // Like the level labels, the title is drawn only when a repaint reaches its strip; ticks never
    // do.
    glass::drawWithin(g, titleArea(), [this, &g] { drawTitleAndLegend(g); });
    drawLevelGrid(g);
    drawTimeGrid(g);
    drawInputTrace(g);
    drawOutputBand(g);
    drawClippedArea(g);
    drawOutputLine(g);
    drawLines(g);
    drawNowEdge(g);
}

// Title and legend lie in the top strip, above the plot.
juce::Rectangle<int> ScopeView::titleArea() const
{
    return getLocalBounds().withHeight(titleStripHeight);
}

void ScopeView::drawTitleAndLegend(juce::Graphics& g) const
{
    const auto bounds = getLocalBounds();
    g.setColour(Palette::textDim);
    g.setFont(glass::font(13.0f, true));
    g.drawText("SIGNAL", juce::Rectangle<int>(bounds.getX() + 20, 12, 100, 14),
               juce::Justification::centredLeft, false);

    // Items are laid out right to left from 20 units inside the right edge. Each moves left by its
    // text width, then 20 to its swatch, then 14 as a gap. Example: CLIPPED's text spans R-72 to
    // R-20, its swatch starts at R-92, and OUTPUT's text starts at R-158.
    float legendX = static_cast<float>(bounds.getRight() - 20);
    const auto drawLegendItem = [&](const char* text, float textWidth, auto drawSwatch)
    {
        legendX -= textWidth;
        g.setColour(Palette::textMuted);
        g.setFont(glass::font(12.5f, true));
        g.drawText(text, juce::Rectangle<int>(static_cast<int>(legendX), 12, static_cast<int>(textWidth), 14),
                   juce::Justification::centredLeft, false);
        legendX -= 20.0f;
        drawSwatch(legendX);
        legendX -= 14.0f;
    };

    drawLegendItem("CLIPPED", 52.0f,
                   [&](float x)
                   {
                       g.setColour(Palette::accentLight.withAlpha(0.65f));
                       g.fillRoundedRectangle(x, 16.0f, 14.0f, 6.0f, 1.5f);
                   });
    drawLegendItem("OUTPUT", 52.0f,
                   [&](float x)
                   {
                       g.setColour(Palette::signal);
                       g.fillRoundedRectangle(x, 16.0f, 14.0f, 6.0f, 1.5f);
                   });
    drawLegendItem("INPUT", 40.0f,
                   [&](float x)
                   {
                       g.setColour(juce::Colours::white.withAlpha(0.55f));
                       g.fillRect(x, 18.25f, 14.0f, 1.5f);
                   });
}

void ScopeView::drawLevelGrid(juce::Graphics& g) const
{
    const auto plot = plotArea();
    const float centre = plot.getCentreY();
    for (const int decibels : {0, -6, -12, -18, -24})
    {
        const float y = decibelsToY(static_cast<float>(decibels));
        g.setColour(juce::Colours::white.withAlpha(decibels == 0 ? 0.08f : 0.045f));
        g.drawHorizontalLine(static_cast<int>(y), plot.getX(), plot.getRight());
        g.drawHorizontalLine(static_cast<int>(2.0f * centre - y), plot.getX(), plot.getRight());

        // Only 0, -12 and -24 dB get labels; -6 and -18 dB get lines only.
        if (decibels % 12 != 0)
            continue;
        // Labels end at plot x - 4, where the moving area starts, so ticks leave them alone.
        const juce::Rectangle<float> label(plot.getX() - 30.0f, y - 7.0f, 26.0f, 14.0f);
        glass::drawWithin(g, label.getSmallestIntegerContainer(),
                          [&]
                          {
                              g.setColour(Palette::textMuted);
                              g.setFont(glass::font(12.0f, false));
                              g.drawText(juce::String(decibels), label, juce::Justification::centredRight,
                                         false);
                          });
    }

    g.setColour(juce::Colours::white.withAlpha(0.1f));
    g.drawHorizontalLine(static_cast<int>(centre), plot.getX(), plot.getRight());
}

// Each level is placed once per paint, though most are drawn more than once.
void ScopeView::placeColumns()
{
    const auto plot = plotArea();
    for (int i = 0; i < numColumns; ++i)
    {
        const auto& column = columnAt(i);
        driveY[static_cast<size_t>(i)] = levelToYIn(plot, column.drivePeak);
        outputY[static_cast<size_t>(i)] = levelToYIn(plot, column.outPeak);
    }
}

bool ScopeView::isGridColumn(int i) const
{
    // age is the 1-based push number of column i; for the newest column it equals columnsWritten.
    // Unsigned wrap keeps it defined before the ring has filled.
    const uint32_t age = columnsWritten + static_cast<uint32_t>(i) - static_cast<uint32_t>(numColumns - 1);
    return age % gridColumnSpacing == 0;
}

void ScopeView::drawTimeGrid(juce::Graphics& g) const
{
    const auto plot = plotArea();
    // There are numColumns - 1 gaps, so the oldest column sits on the plot's left edge and the
    // newest on its right.
    const float step = plot.getWidth() / static_cast<float>(numColumns - 1);
    g.setColour(juce::Colours::white.withAlpha(0.03f));
    for (int i = 0; i < numColumns; ++i)
        if (isGridColumn(i))
            g.fillRect(plot.getX() + static_cast<float>(i) * step, plot.getY(), 1.0f, plot.getHeight());
}

void ScopeView::drawInputTrace(juce::Graphics& g)
{
    const auto plot = plotArea();
    const float step = plot.getWidth() / static_cast<float>(numColumns - 1);
    const float centre = plot.getCentreY();
    const auto upper = [&](int i) { return driveY[static_cast<size_t>(i)]; };
    const auto lower = [&](int i) { return 2.0f * centre - upper(i); };

    g.setColour(juce::Colours::white.withAlpha(0.38f));
    g.strokePath(pathThroughColumns(upperPath, plot.getX(), step, upper), juce::PathStrokeType(1.0f));
    g.strokePath(pathThroughColumns(lowerPath, plot.getX(), step, lower), juce::PathStrokeType(1.0f));
}

void ScopeView::drawOutputBand(juce::Graphics& g)
{
    const auto plot = plotArea();
    const float step = plot.getWidth() / static_cast<float>(numColumns - 1);
    const float centre = plot.getCentreY();
    const auto upper = [&](int i) { return outputY[static_cast<size_t>(i)]; };
    const auto lower = [&](int i) { return 2.0f * centre - upper(i); };

    // Filled between the output level and its mirror, so the band spans the output's full height.
    auto& band = pathThroughColumns(upperPath, plot.getX(), step, upper);
    closeBackThroughColumns(band, plot.getX(), step, lower);
    g.setGradientFill(verticalGradient(Palette::signal, 0.08f, 0.34f, plot.getY(), plot.getBottom()));
    g.fillPath(band);
}

void ScopeView::drawClippedArea(juce::Graphics& g)
{
    const auto plot = plotArea();
    const float step = plot.getWidth() / static_cast<float>(numColumns - 1);
    const float centre = plot.getCentreY();
    // The clip level sits the threshold below the ceiling. Example: ceiling -1 dB and threshold -6
    // dB give -7 dB, a gain of about 0.447.
    const float clipGain = gain(thresholdValue->load()) * gain(ceilingValue->load());
    const bool softMode = softModeValue->load() > 0.5f;
    const float clipY = levelToYIn(plot, clipGain);

    // In soft mode each column's limit is its own output peak; otherwise it is the flat clip
    // level.
    const auto limitOf = [&](int i) { return softMode ? columnAt(i).outPeak : clipGain; };
    const auto limitY = [&](int i) { return softMode ? outputY[static_cast<size_t>(i)] : clipY; };
    // The higher of the two levels, placed as the limit when they are equal.
    const auto edgeY = [&](int i)
    { return columnAt(i).drivePeak > limitOf(i) ? driveY[static_cast<size_t>(i)] : limitY(i); };

    bool anyClipped = false;
    // Only drive more than 1% (about 0.09 dB) above the limit counts, and the search stops at the
    // first such column.
    for (int i = 0; i < numColumns && !anyClipped; ++i)
        anyClipped = columnAt(i).drivePeak > 1.01f * limitOf(i);
    if (!anyClipped)
        return;

    // Where drive does not exceed the limit, edge and limit coincide, so the area has no height
    // there.
    auto& upperArea = pathThroughColumns(upperPath, plot.getX(), step, edgeY);
    closeBackThroughColumns(upperArea, plot.getX(), step, limitY);
    auto& lowerArea =
        pathThroughColumns(lowerPath, plot.getX(), step, [&](int i) { return 2.0f * centre - edgeY(i); });
    closeBackThroughColumns(lowerArea, plot.getX(), step, [&](int i) { return 2.0f * centre - limitY(i); });

    g.setColour(Palette::accentLight.withAlpha(0.34f));
    g.fillPath(upperArea);
    g.fillPath(lowerArea);
}

void ScopeView::drawOutputLine(juce::Graphics& g)
{
    const auto plot = plotArea();
    const float step = plot.getWidth() / static_cast<float>(numColumns - 1);
    const float centre = plot.getCentreY();
    const auto upper = [&](int i) { return outputY[static_cast<size_t>(i)]; };

    glass::strokeGlow(g, pathThroughColumns(upperPath, plot.getX(), step, upper), Palette::signal, 1.3f);
    glass::strokeGlow(
        g, pathThroughColumns(lowerPath, plot.getX(), step, [&](int i) { return 2.0f * centre - upper(i); }),
        Palette::signal, 1.3f);
}

void ScopeView::drawLines(juce::Graphics& g) const
{
    const auto plot = plotArea();
    const float centre = plot.getCentreY();
    const LineStyle thr{thresholdLine, Palette::accent};
    const LineStyle ceil{ceilingLine, Palette::accentLight};
    const auto isActive = [&](const LineStyle& line)
    { return hoverLine == line.code || dragLine == line.code; };
    const auto yOf = [&](const LineStyle& line)
    { return decibelsToY(line.code == thresholdLine ? shownThresholdLine : shownCeiling); };

    // All dashed lines are drawn first and all boxes after them, so each box lies above both
    // lines.
    for (const auto& line : {thr, ceil})
    {
        const bool active = isActive(line);
        const float y = yOf(line);
        const float dashes[] = {5.0f, 4.0f};
        g.setColour(line.colour.withAlpha(active ? 0.95f : 0.6f));
        for (const float lineY : {y, 2.0f * centre - y})
            glass::drawDashedLine(g, {plot.getX(), lineY, plot.getRight(), lineY}, dashes, 2,
                                  active ? 1.6f : 1.1f);
    }

    for (const auto& line : {thr, ceil})
    {
        const bool active = isActive(line);
        const float y = yOf(line);
        // Boxes sit on opposite sides, so coinciding lines do not hide each other's labels.
        const float boxX = line.code == thresholdLine ? plot.getX() + 6.0f : plot.getRight() - 92.0f;
        // The threshold box shows the threshold alone, although its line sits at ceiling plus
        // threshold.
        const float value = (line.code == thresholdLine ? thresholdValue : ceilingValue)->load();
        const juce::Rectangle<float> box(boxX, y - 11.0f, 86.0f, 22.0f);

        g.setColour(Palette::screen);
        g.fillRoundedRectangle(box, 6.0f);
        g.setColour(line.colour.withAlpha(active ? 1.0f : 0.7f));
        g.drawRoundedRectangle(box, 6.0f, active ? 1.5f : 1.0f);
        g.setColour(Palette::text);
        g.setFont(glass::font(12.5f, true));
        g.drawText(lineLabel(line.code, value),
                   juce::Rectangle<int>(juce::roundToInt(boxX), juce::roundToInt(y - 11.0f), 86, 22),
                   juce::Justification::centred, false);
    }
}

void ScopeView::drawNowEdge(juce::Graphics& g) const
{
    const auto plot = plotArea();
    const float centre = plot.getCentreY();
    g.setGradientFill(verticalGradient(Palette::signal, 0.0f, 0.55f, plot.getY(), plot.getBottom()));
    g.fillRect(plot.getRight() - 0.75f, plot.getY(), 1.5f, plot.getHeight());

    // The newest column's output level is marked by a dot, with one at its mirror below the
    // centre.
    const float y = outputY[numColumns - 1];
    for (const float dotY : {y, 2.0f * centre - y})
    {
        g.setColour(Palette::signal.withAlpha(0.25f));
        g.fillEllipse(plot.getRight() - 7.0f, dotY - 7.0f, 14.0f, 14.0f);
        g.setColour(juce::Colours::white);
        g.fillEllipse(plot.getRight() - 2.5f, dotY - 2.5f, 5.0f, 5.0f);
    }
}
