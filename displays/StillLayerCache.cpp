#include "StillLayerCache.h"

void StillLayerCache::draw(juce::Graphics& g, const juce::Component& view, bool settingsChanged,
                           const Painter& drawLayers)
{
    if (settingsChanged)
        image = {};
    if (settingsChanged || view.getParentComponent() == nullptr)
    {
        drawLayers(g);
        return;
    }

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (!image.isValid() || scale != imageScale || view.getBoundsInParent() != imageArea)
        render(view, scale, drawLayers);

    // One image pixel on one physical pixel: a plain copy at whole pixels, at full opacity.
    const juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed(
        image, juce::AffineTransform::scale(1.0f / scale).translated(-view.getPosition().toFloat()));
}

// The image starts where the parent starts, so the layers are drawn through the very transform
// that a paint of the whole window uses: the renderer places edges that lie at 45 degrees
// differently at another offset.
void StillLayerCache::render(const juce::Component& view, float scale, const Painter& drawLayers)
{
    const auto area = view.getBoundsInParent();
    const auto physicalArea =
        area.toFloat().transformedBy(juce::AffineTransform::scale(scale)).getSmallestIntegerContainer();
    image = juce::Image(juce::Image::ARGB, physicalArea.getRight(), physicalArea.getBottom(), true);
    imageScale = scale;
    imageArea = area;

    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));
    g.reduceClipRegion(area);
    {
        const juce::Graphics::ScopedSaveState state(g);
        view.getParentComponent()->paint(g);
    }
    g.setOrigin(view.getPosition());
    drawLayers(g);
    image = image.convertedToFormat(juce::Image::RGB);
}
