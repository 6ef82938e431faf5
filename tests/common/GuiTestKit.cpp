/*
 * Offscreen rendering and pixel inspection for GUI tests. render and renderComponent paint through
 * a scale transform into an image sized in physical pixels, and the readers turn logical
 * coordinates back into pixels with the same scale. RecordingWindow places a component on the
 * desktop through a private peer that only records repaint requests, then paints them on demand
 * into its own image. RepaintCounter and ProbeRenderer hook into the framework to count repaint
 * requests and unmatched saveState calls.
 */
#include "GuiTestKit.h"

namespace guitest
{
juce::Image render(int width, int height, float scale, const Painter& paint, juce::Colour background)
{
    // The size is rounded to whole pixels: 100 x 40 logical at scale 1.5 gives 150 x 60.
    juce::Image image(juce::Image::ARGB, juce::roundToInt(static_cast<float>(width) * scale),
                      juce::roundToInt(static_cast<float>(height) * scale), true);
    juce::Graphics g(image);
    // Filled before the transform is added, so the whole image is covered.
    g.fillAll(background);
    // Scaled, so the painting code works in logical coordinates.
    g.addTransform(juce::AffineTransform::scale(scale));
    paint(g);
    return image;
}

juce::Image renderComponent(juce::Component& component, float scale, juce::Colour background)
{
    // false keeps the component's own alpha level applied, as when its parent paints it.
    return render(
        component.getWidth(), component.getHeight(), scale,
        [&](juce::Graphics& g) { component.paintEntireComponent(g, false); }, background);
}

juce::Colour pixelAt(const juce::Image& image, float x, float y, float scale)
{
    // Truncates rather than rounds: x = 10.7 at scale 2 reads pixel column 21.
    return image.getPixelAt(static_cast<int>(x * scale), static_cast<int>(y * scale));
}

int colourDistance(juce::Colour a, juce::Colour b)
{
    const auto d = [](juce::uint8 p, juce::uint8 q)
    { return std::abs(static_cast<int>(p) - static_cast<int>(q)); };
    // For example, (10, 20, 30, 255) against (12, 25, 30, 250) gives 5, the largest single channel
    // difference.
    return juce::jmax(d(a.getRed(), b.getRed()), d(a.getGreen(), b.getGreen()), d(a.getBlue(), b.getBlue()),
                      d(a.getAlpha(), b.getAlpha()));
}

int brightness(juce::Colour c)
{
    // Ranges from 0 to 765 and ignores alpha.
    return c.getRed() + c.getGreen() + c.getBlue();
}

juce::Colour over(juce::Colour top, juce::Colour bottom)
{
    return bottom.overlaidWith(top);
}

bool imagesEqual(const juce::Image& a, const juce::Image& b)
{
    // Different sizes are unequal, and the check keeps the loops below inside both images.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

namespace
{
template <typename Measure>
juce::Colour bestIn(const juce::Image& image, juce::Rectangle<int> area, float scale, Measure measure)
{
    // Covers every pixel the logical area touches: x 1, width 3 at scale 1.5 becomes 1.5 to 6.0,
    // so pixel columns 1 to 5.
    const auto pixels =
        area.toFloat().transformedBy(juce::AffineTransform::scale(scale)).getSmallestIntegerContainer();
    juce::Colour best;
    // Starting below any score lets the first pixel win even when it scores 0. With strict > a tie
    // keeps the earlier pixel in row order, and an empty area returns the default colour.
    int bestScore = -1;
    for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
        for (int x = pixels.getX(); x < pixels.getRight(); ++x)
        {
            const auto c = image.getPixelAt(x, y);
            if (measure(c) > bestScore)
            {
                bestScore = measure(c);
                best = c;
            }
        }
    return best;
}
} // namespace

juce::Colour brightestIn(const juce::Image& image, juce::Rectangle<int> area, float scale)
{
    return bestIn(image, area, scale, brightness);
}

juce::Colour mostOpaqueIn(const juce::Image& image, juce::Rectangle<int> area, float scale)
{
    // Measures opacity by the alpha channel alone.
    return bestIn(image, area, scale, [](juce::Colour c) { return static_cast<int>(c.getAlpha()); });
}

juce::MouseEvent mouseAt(juce::Component& component, juce::Point<float> position,
                         juce::ModifierKeys modifiers, int clicks, std::optional<juce::Point<float>> downAt,
                         bool dragged)
{
    // One timestamp serves as both the event time and the press time.
    const auto now = juce::Time::getCurrentTime();
    // The component is both the event's target and its originator, so positions need no
    // conversion. With no downAt, the press is where the mouse is now.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                            juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &component, &component, now,
                            downAt.value_or(position), now, clicks, dragged);
}

// ---- RepaintCounter

bool RepaintCounter::invalidateAll()
{
    // Returning false tells the component that the request is handled, so it goes no further
    // toward a parent or window.
    ++count;
    return false;
}

bool RepaintCounter::invalidate(const juce::Rectangle<int>&)
{
    ++count;
    return false;
}

RepaintCounter& countRepaints(juce::Component& component)
{
    // Allocated raw because setCachedComponentImage hands ownership to the component.
    auto* counter = new RepaintCounter;
    component.setCachedComponentImage(counter);
    // Only a visible component passes repaints to its cached image.
    component.setVisible(true);
    // Zeroed after showing, so the repaint that showing itself may request is not counted.
    counter->count = 0;
    return *counter;
}

// ---- RecordingWindow

// Everything a window needs for painting and nothing more: it never shows on a screen.
class RecordingWindow::Peer : public juce::ComponentPeer
{
public:
    Peer(RecordingWindow& owner, int styleFlags)
        : juce::ComponentPeer(owner, styleFlags)
        , window(owner)
    {
    }

    // Records the request in physical pixels instead of painting: a logical (10, 10, 5, 5) at
    // scale 2 is stored as (20, 20, 10, 10).
    void repaint(const juce::Rectangle<int>& area) override { window.pendingAreas.add(area * window.scale); }
    // Painting happens only when RecordingWindow::paintAreas asks for it.
    void performAnyPendingRepaintsNow() override {}

    void* getNativeHandle() const override { return nullptr; }
    void setVisible(bool) override {}
    void setTitle(const juce::String&) override {}
    // Bounds are kept here so that getBounds and the coordinate conversions agree with what was
    // set.
    void setBounds(const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    juce::Point<float> localToGlobal(juce::Point<float> p) override
    {
        // Offsets by the window's position, the only transform between the window and the desktop.
        return p + bounds.getPosition().toFloat();
    }
    juce::Point<float> globalToLocal(juce::Point<float> p) override
    {
        return p - bounds.getPosition().toFloat();
    }
    void setMinimised(bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen(bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon(const juce::Image&) override {}
    // Tests the point in the window's own coordinates.
    bool contains(juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains(p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop(bool) override { return false; }
    void toFront(bool) override {}
    void toBehind(juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void textInputRequired(juce::Point<int>, juce::TextInputTarget&) override {}
    void setAlpha(float) override {}
    // Offers only the software renderer, which paintAreas also uses.
    juce::StringArray getAvailableRenderingEngines() override { return {"Software Renderer"}; }

private:
    // Gives the peer access to the window's pending areas and scale.
    RecordingWindow& window;
    juce::Rectangle<int> bounds;
};

RecordingWindow::RecordingWindow(juce::Component& content, float displayScale)
    : scale(displayScale)
{
    // Opaque, so painting never looks for anything behind the window.
    setOpaque(true);
    addAndMakeVisible(content);
    // The window takes the content's size at the origin.
    setBounds(content.getBounds().withZeroOrigin());
    // Sized in physical pixels, matching the scaled repaint areas.
    pixels = juce::Image(juce::Image::ARGB, juce::roundToInt(static_cast<float>(getWidth()) * scale),
                         juce::roundToInt(static_cast<float>(getHeight()) * scale), true);
    // Creates the peer through createNewPeer.
    addToDesktop(0);
    setVisible(true);
}

RecordingWindow::~RecordingWindow()
{
    // Deletes the peer before the window goes away.
    removeFromDesktop();
    // Detaches the caller's content, so it is not left with a parent that has been destroyed.
    removeAllChildren();
}

juce::ComponentPeer* RecordingWindow::createNewPeer(int styleFlags, void*)
{
    // The framework owns the peer and deletes it when the window leaves the desktop.
    return new Peer(*this, styleFlags);
}

void RecordingWindow::paintAll()
{
    // Pending areas are dropped, because a full paint covers them.
    pendingAreas.clear();
    paintAreas(juce::RectangleList<int>(pixels.getBounds()));
}

juce::RectangleList<int> RecordingWindow::paintPendingAreas()
{
    // Copied and cleared before painting, so any repaints requested while painting wait for the
    // next call.
    auto areas = pendingAreas;
    pendingAreas.clear();
    // Scaled areas can reach past the image, so they are clipped to it.
    areas.clipTo(pixels.getBounds());
    paintAreas(areas);
    return areas;
}

void RecordingWindow::paintAreas(const juce::RectangleList<int>& areas)
{
    // With nothing to paint, the peer is not asked to paint at all.
    if (areas.isEmpty())
        return;
    for (const auto& area : areas)
        pixels.clear(area);
    // The clip is limited to the areas, so pixels outside them keep what was painted before.
    juce::LowLevelGraphicsSoftwareRenderer context(pixels, {}, areas);
    context.addTransform(juce::AffineTransform::scale(scale));
    // Paints the window's component tree through the peer, as the platform would.
    getPeer()->handlePaint(context);
}

// ---- ProbeRenderer

ProbeRenderer::ProbeRenderer(const juce::Image& image)
    : juce::LowLevelGraphicsSoftwareRenderer(image)
{
}

void ProbeRenderer::saveState()
{
    // Counts saves that have not been restored, so a nonzero depth after drawing shows a save left
    // unmatched.
    ++depth;
    juce::LowLevelGraphicsSoftwareRenderer::saveState();
}

void ProbeRenderer::restoreState()
{
    --depth;
    juce::LowLevelGraphicsSoftwareRenderer::restoreState();
}
} // namespace guitest
