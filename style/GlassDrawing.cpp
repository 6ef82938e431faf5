/*
 * Paints the glass interface into a juce::Graphics: raised cards, LEDs, glowing strokes, dashed
 * lines, the brand mark and key faces. It also draws a bezelled screen and returns its inner well
 * for the caller to fill. Key faces take on and press as amounts from 0 to 1. A light key sinks
 * keyTravel pixels, and faceBoundsForPress gives the face rectangle for a press amount. Helpers
 * that clip to a rounded outline do so inside a saved state, so the clip ends with them.
 */
#include "GlassDrawing.h"

#include "GlassBrand.h"
#include "Palette.h"

#include <algorithm>

namespace
{
constexpr float cardCorner = 10.0f;
constexpr float bezelCorner = 10.0f;
constexpr float bezelWidth = 5.0f;
constexpr float wellCorner = 7.0f;
constexpr float keyCorner = 8.0f;
// Pixels a light key's face sinks from rest to full press.
constexpr float keyTravel = 3.0f;

juce::ColourGradient verticalGradient(juce::Colour top, float topY, juce::Colour bottom, float bottomY)
{
    return juce::ColourGradient(top, 0.0f, topY, bottom, 0.0f, bottomY, false);
}

juce::Path roundedOutline(juce::Rectangle<float> area, float corner)
{
    juce::Path outline;
    outline.addRoundedRectangle(area, corner);
    return outline;
}

// Dark bands from the top edge of the well, fading downwards.
void drawWellShadow(juce::Graphics& g, juce::Rectangle<float> well)
{
    juce::Graphics::ScopedSaveState clip(g);
    g.reduceClipRegion(roundedOutline(well, wellCorner));
    // Six stacked bands, 2 to 14.5 pixels tall, with alpha falling from 0.16 to 0.035; their
    // overlap makes the top edge darkest.
    for (int i = 0; i < 6; ++i)
    {
        g.setColour(Palette::black.withAlpha(0.16f - 0.025f * static_cast<float>(i)));
        g.fillRect(well.withHeight(2.0f + 2.5f * static_cast<float>(i)));
    }
}

// A faint diagonal sheen over the left of the well.
void drawWellGlare(juce::Graphics& g, juce::Rectangle<float> well)
{
    juce::Graphics::ScopedSaveState clip(g);
    g.reduceClipRegion(roundedOutline(well, wellCorner));
    juce::Path triangle;
    triangle.addTriangle(well.getX(), well.getY(), well.getX() + 0.42f * well.getWidth(), well.getY(),
                         well.getX(), well.getBottom());
    // The fade spans a fixed 160 pixels diagonally, whatever the well's size.
    g.setGradientFill(juce::ColourGradient(Palette::white.withAlpha(0.06f), well.getX(), well.getY(),
                                           Palette::white.withAlpha(0.0f), well.getX() + 160.0f,
                                           well.getY() + 160.0f, false));
    g.fillPath(triangle);
}

void drawDarkKeyFace(juce::Graphics& g, juce::Rectangle<float> area, float on, float press, bool hover)
{
    // The face darkens by whichever of on and press is further along, and shifts down by up to one
    // pixel with press.
    const auto t = juce::jmax(on, press);
    const auto face = area.translated(0.0f, press);
    g.setGradientFill(verticalGradient(
        juce::Colour(0xff272a30).interpolatedWith(juce::Colour(0xff16181c), t), face.getY(),
        juce::Colour(0xff1a1c21).interpolatedWith(juce::Colour(0xff1d1f24), t), face.getBottom()));
    g.fillRoundedRectangle(face, keyCorner);
    g.setColour(juce::Colour(hover ? 0xff3a3d45 : 0xff2c2f36));
    // Inset half a pixel so the 1-pixel stroke falls inside the face; jmax keeps a tiny key from
    // giving negative sizes.
    g.drawRoundedRectangle(face.getX() + 0.5f, face.getY() + 0.5f, juce::jmax(face.getWidth() - 1.0f, 0.0f),
                           juce::jmax(face.getHeight() - 1.0f, 0.0f), keyCorner, 1.0f);
}

// The dark, sunken face of a lit light key, faded in by on.
void drawLitLayer(juce::Graphics& g, juce::Rectangle<float> face, float on)
{
    g.setGradientFill(verticalGradient(juce::Colour(0xff23262c).withAlpha(on), face.getY(),
                                       juce::Colour(0xff2e3138).withAlpha(on), face.getBottom()));
    g.fillRoundedRectangle(face, keyCorner);
    {
        juce::Graphics::ScopedSaveState clip(g);
        g.reduceClipRegion(roundedOutline(face, keyCorner));
        for (int i = 0; i < 3; ++i)
        {
            g.setColour(Palette::black.withAlpha((0.22f - 0.06f * static_cast<float>(i)) * on));
            g.fillRect(face.withHeight(2.0f + 2.0f * static_cast<float>(i)));
        }
    }
    g.setColour(Palette::white.withAlpha(0.85f * on));
    g.drawLine(face.getX() + 8.0f, face.getBottom() + 0.5f, face.getRight() - 8.0f, face.getBottom() + 0.5f,
               1.0f);
}

void drawLightKeyFace(juce::Graphics& g, juce::Rectangle<float> area, float on, float press, bool hover)
{
    // Lift is the height left above full press: press 0 gives 3 pixels, press 1 gives 0.
    const auto lift = keyTravel * (1.0f - press);
    const auto face = faceBoundsForPress(area, press);
    // Shadow and side are skipped once the key is all but fully down.
    if (lift > 0.05f)
    {
        g.setColour(juce::Colour(0xff191c24).withAlpha(0.06f * lift));
        g.fillRoundedRectangle(area.translated(0.0f, lift / 2.0f), keyCorner);
        g.setColour(juce::Colour(0xffb3b7bf));
        // The side fills from the face's top to the area's bottom, so below the face it shows as a
        // band lift pixels tall.
        g.fillRoundedRectangle(face.withHeight(juce::jmax(area.getBottom() - face.getY(), 0.0f)), keyCorner);
    }
    g.setGradientFill(verticalGradient(juce::Colour(hover ? 0xffffffff : 0xfffbfbfc), face.getY(),
                                       juce::Colour(hover ? 0xffeceef1 : 0xffe3e5e9), face.getBottom()));
    g.fillRoundedRectangle(face, keyCorner);
    // The top highlight fades out as the key lights.
    g.setColour(Palette::white.withAlpha(1.0f - on));
    g.drawLine(face.getX() + 8.0f, face.getY() + 0.5f, face.getRight() - 8.0f, face.getY() + 0.5f, 1.0f);
    if (on > 0.0f)
        drawLitLayer(g, face, on);
}
} // namespace

namespace glass
{
void drawCard(juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour(Palette::black.withAlpha(0.6f));
    // The shadow goes first and one pixel lower, so it shows only under the bottom edge.
    g.fillRoundedRectangle(area.translated(0.0f, 1.0f), cardCorner);
    g.setGradientFill(
        verticalGradient(Palette::panelTop, area.getY(), Palette::panelBottom, area.getBottom()));
    g.fillRoundedRectangle(area, cardCorner);
    g.setColour(Palette::white);
    g.drawLine(area.getX() + 10.0f, area.getY() + 0.5f, area.getRight() - 10.0f, area.getY() + 0.5f, 1.0f);
    g.setColour(Palette::black.withAlpha(0.07f));
    g.drawLine(area.getX() + 10.0f, area.getBottom() - 1.0f, area.getRight() - 10.0f, area.getBottom() - 1.0f,
               2.0f);
}

juce::Rectangle<float> drawScreen(juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setGradientFill(
        verticalGradient(juce::Colour(0xffc4c7cd), area.getY(), juce::Colour(0xfff4f5f7), area.getBottom()));
    g.fillRoundedRectangle(area, bezelCorner);

    // The well sits 5 pixels inside the bezel on each side; jmax keeps a small area from going
    // negative.
    const juce::Rectangle<float> well(area.getX() + bezelWidth, area.getY() + bezelWidth,
                                      juce::jmax(area.getWidth() - 2.0f * bezelWidth, 0.0f),
                                      juce::jmax(area.getHeight() - 2.0f * bezelWidth, 0.0f));
    g.setColour(Palette::screen);
    g.fillRoundedRectangle(well, wellCorner);
    drawWellShadow(g, well);
    drawWellGlare(g, well);
    return well;
}

void drawLed(juce::Graphics& g, juce::Point<float> centre, juce::Colour colour, bool lit, float diameter)
{
    const auto body = juce::Rectangle<float>(diameter, diameter).withCentre(centre);
    if (!lit)
    {
        g.setColour(juce::Colour(0xffb8bcc3));
        g.fillEllipse(body);
        g.setColour(Palette::black.withAlpha(0.25f));
        g.drawEllipse(body.getX() + 0.5f, body.getY() + 0.5f, juce::jmax(diameter - 1.0f, 0.0f),
                      juce::jmax(diameter - 1.0f, 0.0f), 1.0f);
        return;
    }
    // The true flag makes the gradient radial, fading to clear 1.8 diameters from the centre.
    const auto glow = 1.8f * diameter;
    g.setGradientFill(juce::ColourGradient(colour.withAlpha(0.55f), centre, colour.withAlpha(0.0f),
                                           centre.translated(glow, 0.0f), true));
    g.fillEllipse(juce::Rectangle<float>(2.0f * glow, 2.0f * glow).withCentre(centre));
    g.setColour(colour);
    g.fillEllipse(body);
    g.setColour(Palette::white.withAlpha(0.55f));
    g.fillEllipse(body.getX() + 0.22f * diameter, body.getY() + 0.2f * diameter, 0.4f * diameter,
                  0.4f * diameter);
}

void strokeGlow(juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width)
{
    const auto stroke = [&](juce::Colour c, float w)
    {
        g.setColour(c);
        g.strokePath(path,
                     juce::PathStrokeType(w, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };
    // The widest and faintest pass goes first, so the solid line ends on top.
    stroke(colour.withAlpha(0.06f), 4.5f * width);
    stroke(colour.withAlpha(0.15f), 2.2f * width);
    stroke(colour, width);
}

void drawDashedLine(juce::Graphics& g, juce::Line<float> line, const float* dashLengths, int numDashLengths,
                    float thickness)
{
    const auto delta = (line.getEnd() - line.getStart()).toDouble();
    const auto length = delta.getDistanceFromOrigin();
    const auto positive = [](float dash) { return dash > 0.0f; };
    // Nothing is drawn for a line under 0.1 pixel or with no dashes. A dash that is not positive
    // also stops it, since it would never advance alpha.
    if (length < 0.1 || numDashLengths <= 0 ||
        !std::all_of(dashLengths, dashLengths + numDashLengths, positive))
        return;

    // Stepped in the framework's own arithmetic, so the dashes fall on the same coordinates.
    const auto onePixelAlpha = 1.0 / length;
    juce::Path dashes;
    int n = 0;
    // Alpha is a fraction of the line's length, and a span is drawn when the index after its
    // length is odd. With {4, 2} on a 20-pixel line it draws 0 to 0.2, 0.3 to 0.5, 0.6 to 0.8 and
    // 0.9 to 1.0, the last cut by jmin.
    for (double alpha = 0.0; alpha < 1.0;)
    {
        const auto dashStart = alpha;
        alpha += dashLengths[n] * onePixelAlpha;
        n = (n + 1) % numDashLengths;
        if ((n & 1) != 0)
            dashes.addLineSegment({line.getStart() + (delta * dashStart).toFloat(),
                                   line.getStart() + (delta * juce::jmin(1.0, alpha)).toFloat()},
                                  thickness);
    }
    g.fillPath(dashes);
}

void drawBrandMark(juce::Graphics& g, float x, float y, float height, juce::Colour colour)
{
    const juce::SharedResourcePointer<Brand> brand;
    const auto& picture = brand->logoMark;
    // The picture is scaled to height, keeping its aspect; an invalid image takes no width.
    const auto pictureWidth = picture.isValid() ? static_cast<float>(picture.getWidth()) * height /
                                                      static_cast<float>(picture.getHeight())
                                                : 0.0f;
    g.setColour(colour);
    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    // The last argument fills the image's alpha with the current colour, so the mark is drawn in
    // that colour.
    if (picture.isValid())
        g.drawImage(picture, {x, y, pictureWidth, height}, juce::RectanglePlacement::stretchToFit, true);

    const auto bounds = brand->wordmark.getBounds();
    // An empty wordmark is skipped, which also avoids scaling by a zero height.
    if (bounds.getHeight() <= 0.0f)
        return;
    const auto wordHeight = 0.44f * height;
    // The wordmark moves to the origin and scales to 44% of height. It is then placed 0.35 heights
    // after the picture and centred vertically.
    g.fillPath(brand->wordmark,
               juce::AffineTransform::translation(-bounds.getX(), -bounds.getY())
                   .scaled(wordHeight / bounds.getHeight())
                   .translated(x + pictureWidth + 0.35f * height, y + (height - wordHeight) / 2.0f));
}

void drawKeyFace(juce::Graphics& g, juce::Rectangle<float> area, float on, float press, bool hover, bool dark)
{
    if (dark)
        drawDarkKeyFace(g, area, on, press, hover);
    else
        drawLightKeyFace(g, area, on, press, hover);
}

float getFloatProperty(const juce::Component& component, const char* name, bool fallback)
{
    // A numeric component property, or 1 or 0 from fallback when it is absent.
    return static_cast<float>(component.getProperties().getWithDefault(name, fallback ? 1.0 : 0.0));
}
} // namespace glass

juce::Rectangle<float> faceBoundsForPress(juce::Rectangle<float> area, float press)
{
    // The face keeps the area's height less keyTravel while its top moves down with press. For an
    // area at y 0 and 30 tall, the top is 0 at press 0 and 3 at press 1, with height 27 both
    // times.
    const auto lift = keyTravel * (1.0f - press);
    const auto top = area.getY() + keyTravel - lift;
    const auto body = juce::jmax(area.getBottom() - top, 0.0f);
    return {area.getX(), top, area.getWidth(), juce::jmax(body - lift, 0.0f)};
}
