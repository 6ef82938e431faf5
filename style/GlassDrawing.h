#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The recurring pieces of the glass look. They leave the context's colour or fill as they set
// it; any clipping they do is undone before they return.
namespace glass
{
// A light panel with its shadow, gradient face and edge lines.
void drawCard(juce::Graphics& g, juce::Rectangle<float> area);

// A dark display well inside a light bezel; returns the well, in which the caller draws.
juce::Rectangle<float> drawScreen(juce::Graphics& g, juce::Rectangle<float> area);

// A glowing LED when lit; an unlit LED is the same grey whatever the colour.
void drawLed(juce::Graphics& g, juce::Point<float> centre, juce::Colour colour, bool lit, float diameter);

// The path in three strokes: two faint wide ones for the glow, then the line itself.
void strokeGlow(juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width);

// The dashes of juce::Graphics::drawDashedLine, filled as one shape instead of one path per
// dash: the same pixels at a fraction of the cost, which matters on the displays' 60 Hz path.
void drawDashedLine(juce::Graphics& g, juce::Line<float> line, const float* dashLengths, int numDashLengths,
                    float thickness);

// The brand-mark picture at the given height with the wordmark to its right, in one colour.
void drawBrandMark(juce::Graphics& g, float x, float y, float height, juce::Colour colour);

// A push key's body. on and press run from 0 to 1; dark keys are the header's.
void drawKeyFace(juce::Graphics& g, juce::Rectangle<float> area, float on, float press, bool hover,
                 bool dark);

// A component property as float; 1 or 0 when it was never set, as fallback says.
float getFloatProperty(const juce::Component& component, const char* name, bool fallback);

// Runs draw, clipped to area, only when the repainted area reaches it: a part that never moves
// then costs nothing on a repaint elsewhere. Clipping to the area finds that out exactly, also in
// a scaled window, where the clip's bounds may span more than what is repainted.
template <typename Draw>
void drawWithin(juce::Graphics& g, juce::Rectangle<int> area, Draw&& draw)
{
    const juce::Graphics::ScopedSaveState state(g);
    if (g.reduceClipRegion(area))
        draw();
}
} // namespace glass

// The face of a light key pressed in by press (0 to 1): it sinks 3 pixels at full press.
juce::Rectangle<float> faceBoundsForPress(juce::Rectangle<float> area, float press);
