#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace styletest
{
using Painter = std::function<void(juce::Graphics&)>;

// Renders into a new ARGB image of width x height logical pixels at the given scale,
// over the background colour (transparent by default).
juce::Image render(int width, int height, float scale, const Painter& paint,
                   juce::Colour background = juce::Colours::transparentBlack);

// Renders the component as its parent would paint it, at the given scale.
juce::Image renderComponent(juce::Component& component, float scale, juce::Colour background);

// The unpremultiplied colour at logical point (x, y) of an image rendered at the given scale.
juce::Colour pixelAt(const juce::Image& image, float x, float y, float scale = 1.0f);

// Largest channel difference between two colours, alpha included.
int colourDistance(juce::Colour a, juce::Colour b);

// top composited over an opaque bottom.
juce::Colour over(juce::Colour top, juce::Colour bottom);

bool imagesEqual(const juce::Image& a, const juce::Image& b);

// The brightest pixel (by sum of channels) within the logical area.
juce::Colour brightestIn(const juce::Image& image, juce::Rectangle<int> area, float scale);

// The most opaque pixel within the logical area.
juce::Colour mostOpaqueIn(const juce::Image& image, juce::Rectangle<int> area, float scale);

// A software renderer that reports what the drawing code left behind.
class ProbeRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit ProbeRenderer(const juce::Image& image);

    void saveState() override;
    void restoreState() override;

    int savedDepth() const { return depth; }
    juce::Graphics::ResamplingQuality quality() const { return stack->interpolationQuality; }

private:
    int depth = 0;
};
} // namespace styletest
