#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Keeps the layers of a view that move only with its settings as an image in physical pixels,
// drawn over a copy of what the view's parent paints underneath, so that a repaint copies them
// instead of drawing them again: the copy lies on the same physical pixels as the drawing would,
// and shows the same pixels. It needs a parent whose own painting under the view stays as it is
// while the settings stay (a background) and no sibling below the view overlapping it; a view
// without a parent draws its layers directly. A paint whose settings differ from those of the
// paint before draws them directly too, so that settings moving on every frame cost no copying.
// Message thread only.
class StillLayerCache
{
public:
    using Painter = std::function<void(juce::Graphics&)>;

    // Draws the still layers of view into g, the view's own graphics context. settingsChanged:
    // the layers differ from those of the view's last paint.
    void draw(juce::Graphics& g, const juce::Component& view, bool settingsChanged,
              const Painter& drawLayers);

    // Whether a paint with unchanged settings copies the layers.
    bool holdsLayers() const { return image.isValid(); }

private:
    void render(const juce::Component& view, float scale, const Painter& drawLayers);

    juce::Image image;
    float imageScale = 0.0f;
    // The view's bounds in its parent when the image was drawn.
    juce::Rectangle<int> imageArea;
};
