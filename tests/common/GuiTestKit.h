#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

// What the GUI tests share: drawing into images at a display scale, reading and comparing their
// pixels, mouse events delivered straight to a component, and counting repaints.
namespace guitest
{
using Painter = std::function<void(juce::Graphics&)>;

// Renders into a new ARGB image of width x height logical pixels at the given scale,
// over the background colour (transparent by default).
juce::Image render(int width, int height, float scale, const Painter& paint,
                   juce::Colour background = juce::Colours::transparentBlack);

// Renders the component as its parent would paint it, children included, at the given scale.
juce::Image renderComponent(juce::Component& component, float scale, juce::Colour background);

// The unpremultiplied colour at logical point (x, y) of an image rendered at the given scale.
juce::Colour pixelAt(const juce::Image& image, float x, float y, float scale = 1.0f);

// Largest channel difference between two colours, alpha included.
int colourDistance(juce::Colour a, juce::Colour b);

// Sum of the three colour channels, a measure of brightness.
int brightness(juce::Colour c);

// top composited over an opaque bottom.
juce::Colour over(juce::Colour top, juce::Colour bottom);

bool imagesEqual(const juce::Image& a, const juce::Image& b);

// The brightest pixel within the logical area.
juce::Colour brightestIn(const juce::Image& image, juce::Rectangle<int> area, float scale);

// The most opaque pixel within the logical area.
juce::Colour mostOpaqueIn(const juce::Image& image, juce::Rectangle<int> area, float scale);

// A mouse event of the desktop's main mouse on the component, to hand to its mouse callbacks.
// It was pressed at downAt (by default where it is now) and has been dragged or not.
juce::MouseEvent mouseAt(juce::Component& component, juce::Point<float> position,
                         juce::ModifierKeys modifiers = {}, int clicks = 1,
                         std::optional<juce::Point<float>> downAt = std::nullopt, bool dragged = false);

// Counts repaint requests: a visible component hands every repaint to its cached image first.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>&) override;
    void releaseResources() override {}

    int count = 0;
};

// Shows the component and installs a counter, which the component owns from then on.
RepaintCounter& countRepaints(juce::Component& component);

// A desktop window of its own around one component: it records the areas that the components
// ask to repaint, as the platform's window does, and paints them only when asked, into an image
// of the whole window at a display scale that it keeps from one paint to the next.
class RecordingWindow : public juce::Component
{
public:
    RecordingWindow(juce::Component& content, float displayScale);
    ~RecordingWindow() override;

    // Paints everything, as when the window opens.
    void paintAll();
    // Paints the areas asked for since the last paint, each cleared first, as the platform's
    // window does; returns them, in physical pixels.
    juce::RectangleList<int> paintPendingAreas();

    const juce::Image& image() const { return pixels; }

private:
    class Peer;

    juce::ComponentPeer* createNewPeer(int styleFlags, void* nativeWindow) override;
    void paintAreas(const juce::RectangleList<int>& areas);

    const float scale;
    juce::Image pixels;
    juce::RectangleList<int> pendingAreas;
};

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
} // namespace guitest
