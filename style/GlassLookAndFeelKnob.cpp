/*
 * Draws a rotary knob as stacked layers: the recessed plate, optional tick dots, the dark track
 * with the glowing value arc, the shadowed cap, and the pointer. drawRotarySlider takes the eased
 * position and hover from the slider when it is a GlassKnob, so each layer follows the glide
 * rather than the raw value. It reads the tick count and bipolar flag from component properties.
 * All sizes scale from one radius taken from the smaller side of the slider's box. The value text
 * box is also restyled here with its own font height.
 */
#include "GlassDrawing.h"
#include "GlassKnob.h"
#include "GlassLookAndFeel.h"
#include "GlassVocabulary.h"
#include "Palette.h"

namespace
{
constexpr float defaultValueFontHeight = 14.0f;
// Lets a dot exactly at the drawn position count as lit despite float rounding.
constexpr float tickLitTolerance = 0.0001f;
// A value sitting on its origin still draws a tiny arc instead of an empty path.
constexpr float minimumArcSpan = 0.002f;

// Angles run clockwise from twelve o'clock, as in the framework's rotary sliders.
juce::Point<float> pointOnCircle(juce::Point<float> centre, float radius, float angle)
{
    // An angle of 0 gives the point straight above the centre; pi/2 gives the point to its right.
    return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

juce::Rectangle<float> disc(juce::Point<float> centre, float diameter)
{
    return juce::Rectangle<float>(diameter, diameter).withCentre(centre);
}

juce::Path arc(juce::Point<float> centre, float radius, float from, float to)
{
    juce::Path p;
    // Each arc starts its own subpath, so it never joins a previous line.
    p.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    return p;
}

void fillVertical(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    // The gradient runs from the area's top to its bottom, so its x coordinate has no effect.
    g.setGradientFill(juce::ColourGradient(top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
    g.fillEllipse(area);
}
} // namespace

void GlassLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPosProportional, float rotaryStartAngle,
                                        float rotaryEndAngle, juce::Slider& slider)
{
    const auto* knob = dynamic_cast<const GlassKnob*>(&slider);
    // A plain Slider is drawn at its raw position with no hover highlight.
    const auto position = knob != nullptr ? knob->shownPosition : sliderPosProportional;
    const auto hover = knob != nullptr ? knob->hoverAmount : 0.0f;
    // A missing ticks property converts to 0, which draws no ticks.
    const auto ticks = static_cast<int>(slider.getProperties()[glass::property::ticks]);
    const auto bipolar = static_cast<bool>(slider.getProperties()[glass::property::bipolar]);

    const juce::Point<float> centre(static_cast<float>(x) + static_cast<float>(width) * 0.5f,
                                    static_cast<float>(y) + static_cast<float>(height) * 0.5f);
    // Dividing by 1.42 keeps the widest layer inside the box: a 71-pixel box gives a radius of 50,
    // so the plate is 65 across and the body is 54.
    const auto radius = static_cast<float>(juce::jmin(width, height)) / 1.42f;
    const auto valueAngle = rotaryStartAngle + position * (rotaryEndAngle - rotaryStartAngle);

    // Each layer paints over the ones before it, so this order sets what shows on top.
    drawKnobPlate(g, centre, radius);
    if (ticks > 0)
        drawKnobTicks(g, centre, radius, ticks, position, rotaryStartAngle, rotaryEndAngle);
    drawKnobArcs(g, centre, radius, valueAngle, hover, bipolar, rotaryStartAngle, rotaryEndAngle);
    drawKnobCap(g, centre, radius);
    drawKnobPointer(g, centre, radius, valueAngle, hover);
}

// The recessed plate under the knob with a light lip along its lower edge.
void GlassLookAndFeel::drawKnobPlate(juce::Graphics& g, juce::Point<float> centre, float radius)
{
    const auto plate = 1.3f * radius;
    fillVertical(g, disc(centre, plate), juce::Colour(0xffc7cad0), juce::Colour(0xffe2e4e8));
    g.setColour(Palette::white.withAlpha(0.9f));
    // Measured clockwise from twelve o'clock, pi is the bottom, so this arc spans 0.35 pi to
    // either side of it, along the plate's lower edge.
    g.strokePath(arc(centre, plate / 2.0f, 0.65f * juce::MathConstants<float>::pi,
                     1.35f * juce::MathConstants<float>::pi),
                 juce::PathStrokeType(1.0f));
}

// Every fifth dot is larger and darker; dots up to the drawn position are lit. A single tick
// sits at the start of the arc.
void GlassLookAndFeel::drawKnobTicks(juce::Graphics& g, juce::Point<float> centre, float radius, int count,
                                     float position, float startAngle, float endAngle)
{
    for (int i = 0; i < count; ++i)
    {
        // With 11 ticks, f steps by 0.1 from 0 to 1; a single tick gets f of 0 and sits at the
        // start angle.
        const auto f = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        // Counting from the first dot, so with 11 ticks dots 0, 5 and 10 are major.
        const auto major = i % 5 == 0;
        const auto lit = f <= position + tickLitTolerance;
        g.setColour(lit ? greyed(Palette::accentDeep) : juce::Colour(major ? 0xff8a8e97 : 0xffa9adb5));
        // Dot radius never drops below one pixel on small knobs.
        const auto dot = juce::jmax((major ? 0.013f : 0.009f) * radius, 1.0f);
        // The dots sit at 0.7 of the radius, outside the arc at 0.585 and just inside the plate's
        // edge at 0.65.
        const auto point = pointOnCircle(centre, 0.7f * radius, startAngle + f * (endAngle - startAngle));
        g.fillEllipse(disc(point, 2.0f * dot));
    }
}

// The dark track over the whole rotary arc and the glowing value arc from its origin.
void GlassLookAndFeel::drawKnobArcs(juce::Graphics& g, juce::Point<float> centre, float radius,
                                    float valueAngle, float hover, bool bipolar, float startAngle,
                                    float endAngle)
{
    const auto trackWidth = juce::jmax(0.03f * radius, 2.5f);
    const auto arcRadius = 0.585f * radius;
    g.setColour(Palette::black.withAlpha(0.16f));
    g.strokePath(
        arc(centre, arcRadius, startAngle, endAngle),
        juce::PathStrokeType(trackWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // A bipolar arc grows from the middle of the sweep toward either side.
    const auto origin = bipolar ? (startAngle + endAngle) / 2.0f : startAngle;
    const auto from = juce::jmin(valueAngle, origin);
    // from and to are ordered so the arc always runs clockwise. With a bipolar value at the
    // centre, from and to both equal the origin, so to becomes origin plus 0.002.
    const auto to = juce::jmax(valueAngle, origin, from + minimumArcSpan);
    // Full hover widens the glow by 0.8 pixels.
    glass::strokeGlow(g, arc(centre, arcRadius, from, to), greyed(Palette::accent),
                      trackWidth + 0.8f * hover);
}

// The knob itself: a soft shadow, the body, the cap with its highlight and rim, the dimple.
void GlassLookAndFeel::drawKnobCap(juce::Graphics& g, juce::Point<float> centre, float radius)
{
    const auto body = 1.08f * radius;
    // The four shadow discs go from largest and lowest to smallest, each at 0.06 alpha, so they
    // stack darker toward the middle. At k = 4 the disc is shifted 0.071 radius down and is 0.064
    // radius wider than the body.
    for (int k = 4; k >= 1; --k)
    {
        const auto step = static_cast<float>(k);
        g.setColour(juce::Colour(0xff191c24).withAlpha(0.06f));
        g.fillEllipse(disc(centre.translated(0.0f, (0.014f * step + 0.015f) * radius),
                           body + 2.0f * (0.008f * radius * step)));
    }
    fillVertical(g, disc(centre, body), juce::Colour(0xfffdfdfe), juce::Colour(0xffc6c9d0));

    const auto capSize = 0.94f * radius;
    const auto cap = disc(centre, capSize);
    fillVertical(g, cap, juce::Colour(0xfff8f9fa), juce::Colour(0xffd9dce1));

    // The highlight's centre is offset up and to the left on the cap, and the gradient fades out
    // over half the cap's diameter.
    const auto shine = cap.getTopLeft() + juce::Point<float>(0.38f * capSize, 0.26f * capSize);
    g.setGradientFill(juce::ColourGradient(Palette::white.withAlpha(0.95f), shine,
                                           Palette::white.withAlpha(0.0f),
                                           shine.translated(capSize / 2.0f, 0.0f), true));
    g.fillEllipse(cap);

    // The rim is bright at the top and darker at the bottom, drawn half a pixel inside the cap so
    // it is not cut off.
    g.setGradientFill(juce::ColourGradient(Palette::white, 0.0f, cap.getY(), Palette::black.withAlpha(0.12f),
                                           0.0f, cap.getBottom(), false));
    g.drawEllipse(cap.getX() + 0.5f, cap.getY() + 0.5f, juce::jmax(capSize - 1.0f, 0.0f),
                  juce::jmax(capSize - 1.0f, 0.0f), 1.0f);

    const auto dimple = disc(centre, 0.53f * radius);
    fillVertical(g, dimple, juce::Colour(0xffe1e3e7), juce::Colour(0xfff4f5f7));
    g.setColour(Palette::black.withAlpha(0.07f));
    g.drawEllipse(dimple, 1.0f);
}

// Deep violet while hovered; the hover colour is never greyed.
void GlassLookAndFeel::drawKnobPointer(juce::Graphics& g, juce::Point<float> centre, float radius,
                                       float valueAngle, float hover)
{
    // The colour switches at the midpoint of the hover glide, not gradually.
    g.setColour(hover > 0.5f ? Palette::accentDeep : juce::Colour(0xff2f333b));
    // The pointer runs from 0.29 to 0.44 of the radius, just outside the dimple, whose radius is
    // 0.265, and inside the cap's edge at 0.47.
    g.drawLine(juce::Line<float>(pointOnCircle(centre, 0.29f * radius, valueAngle),
                                 pointOnCircle(centre, 0.44f * radius, valueAngle)),
               juce::jmax(0.035f * radius, 3.0f));
}

juce::Label* GlassLookAndFeel::createSliderTextBox(juce::Slider& slider)
{
    // The base class builds the label, and only its font and alignment are changed here.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox(slider);
    // A slider without the valueFont property uses the 14-pixel default.
    const auto height = static_cast<float>(
        slider.getProperties().getWithDefault(glass::property::valueFont, defaultValueFontHeight));
    label->setFont(glass::font(height, true));
    label->setJustificationType(juce::Justification::centred);
    return label;
}
