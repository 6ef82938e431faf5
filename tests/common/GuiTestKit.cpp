#include "GuiTestKit.h"

namespace guitest
{
juce::Image render(int width, int height, float scale, const Painter& paint, juce::Colour background)
{
    juce::Image image(juce::Image::ARGB, juce::roundToInt(static_cast<float>(width) * scale),
                      juce::roundToInt(static_cast<float>(height) * scale), true);
    juce::Graphics g(image);
    g.fillAll(background);
    g.addTransform(juce::AffineTransform::scale(scale));
    paint(g);
    return image;
}

juce::Image renderComponent(juce::Component& component, float scale, juce::Colour background)
{
    return render(
        component.getWidth(), component.getHeight(), scale,
        [&](juce::Graphics& g) { component.paintEntireComponent(g, false); }, background);
}

juce::Colour pixelAt(const juce::Image& image, float x, float y, float scale)
{
    return image.getPixelAt(static_cast<int>(x * scale), static_cast<int>(y * scale));
}

int colourDistance(juce::Colour a, juce::Colour b)
{
    const auto d = [](juce::uint8 p, juce::uint8 q)
    { return std::abs(static_cast<int>(p) - static_cast<int>(q)); };
    return juce::jmax(d(a.getRed(), b.getRed()), d(a.getGreen(), b.getGreen()), d(a.getBlue(), b.getBlue()),
                      d(a.getAlpha(), b.getAlpha()));
}

int brightness(juce::Colour c)
{
    return c.getRed() + c.getGreen() + c.getBlue();
}

juce::Colour over(juce::Colour top, juce::Colour bottom)
{
    return bottom.overlaidWith(top);
}

bool imagesEqual(const juce::Image& a, const juce::Image& b)
{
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
    const auto pixels =
        area.toFloat().transformedBy(juce::AffineTransform::scale(scale)).getSmallestIntegerContainer();
    juce::Colour best;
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
    return bestIn(image, area, scale, [](juce::Colour c) { return static_cast<int>(c.getAlpha()); });
}

juce::MouseEvent mouseAt(juce::Component& component, juce::Point<float> position,
                         juce::ModifierKeys modifiers, int clicks, std::optional<juce::Point<float>> downAt,
                         bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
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
    auto* counter = new RepaintCounter;
    component.setCachedComponentImage(counter);
    component.setVisible(true);
    counter->count = 0;
    return *counter;
}

// ---- ProbeRenderer

ProbeRenderer::ProbeRenderer(const juce::Image& image)
    : juce::LowLevelGraphicsSoftwareRenderer(image)
{
}

void ProbeRenderer::saveState()
{
    ++depth;
    juce::LowLevelGraphicsSoftwareRenderer::saveState();
}

void ProbeRenderer::restoreState()
{
    --depth;
    juce::LowLevelGraphicsSoftwareRenderer::restoreState();
}
} // namespace guitest
