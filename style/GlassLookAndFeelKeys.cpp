/*
 * Draws the push keys. drawButtonBackground picks the dark header face or the light face by
 * component ID and reads the eased on and press amounts from component properties, falling back to
 * the button's own toggle and down state. drawButtonText then draws either a header icon or
 * caption, or a choice key's LED, label and tag. The text positions follow the same face offset as
 * the background, so the face and its text move down together when the key is pressed. Toggle
 * buttons draw their whole key here, and only the bypass key takes the dark face.
 */
#include "GlassDrawing.h"
#include "GlassLookAndFeel.h"
#include "GlassVocabulary.h"
#include "Palette.h"

namespace
{
constexpr float ledDiameter = 7.0f;
constexpr float iconStroke = 1.6f;
constexpr float capsKerning = 0.06f;

bool isHeaderKey(const juce::Component& c)
{
    return c.getComponentID() == glass::componentId::header;
}

juce::String textProperty(const juce::Component& c, const char* name)
{
    // A property that was never set yields an empty string, which callers treat as no icon or no
    // tag.
    return c.getProperties()[name].toString();
}

// direction 1 puts the tip at the left (a left-pointing chevron); -1 mirrors it to point right.
juce::Path chevron(float cx, float cy, float direction)
{
    juce::Path p;
    p.startNewSubPath(cx + 2.5f * direction, cy - 5.0f);
    p.lineTo(cx - 2.5f * direction, cy);
    p.lineTo(cx + 2.5f * direction, cy + 5.0f);
    return p;
}

// A hooked arrow: d = 1 points left (undo), d = -1 is its mirror image (redo).
juce::Path hookedArrow(float cx, float cy, float d)
{
    juce::Path p;
    p.startNewSubPath(cx - 6.0f * d, cy - 2.5f);
    p.lineTo(cx + 1.5f * d, cy - 2.5f);
    p.addCentredArc(cx + 1.5f * d, cy + 1.5f, 4.0f, 4.0f, 0.0f, 0.0f, d * juce::MathConstants<float>::pi,
                    false);
    p.lineTo(cx - 3.0f * d, cy + 5.5f);
    p.startNewSubPath(cx - 2.5f * d, cy - 6.0f);
    p.lineTo(cx - 6.0f * d, cy - 2.5f);
    p.lineTo(cx - 2.5f * d, cy + 1.0f);
    return p;
}

juce::Path headerIcon(const juce::String& icon, float cx, float cy)
{
    if (icon == "prev")
        return chevron(cx, cy, 1.0f);
    if (icon == "next")
        return chevron(cx, cy, -1.0f);
    // Any icon name other than prev, next or undo gets the redo arrow.
    return hookedArrow(cx, cy, icon == "undo" ? 1.0f : -1.0f);
}

// Capitals are set bold and spaced out; mixed case (a preset name) in the regular face.
juce::Font headerTextFont(const juce::String& text)
{
    // Text without lower-case letters, such as digits or symbols, also passes this test and is set
    // in the spaced bold face.
    if (text == text.toUpperCase())
        return glass::font(13.0f, true).withExtraKerningFactor(capsKerning);
    return glass::font(14.0f, false);
}

// The dark face sinks by press itself, at most one pixel, while the light face uses
// faceBoundsForPress.
juce::Rectangle<float> darkFace(juce::Rectangle<float> bounds, float press)
{
    return bounds.translated(0.0f, press);
}

juce::Point<float> ledCentre(float x, juce::Rectangle<float> face)
{
    return {x, face.getCentreY()};
}
} // namespace

void GlassLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool shouldDrawButtonAsHighlighted, bool)
{
    const auto header = isHeaderKey(button);
    // Header keys never show as toggled, so their face lights only through the on property.
    const auto toggled = !header && button.getToggleState();
    const auto hover = shouldDrawButtonAsHighlighted && button.isEnabled();
    // Properties set by an animator take priority; otherwise press is 1 while held down or toggled
    // on and 0 otherwise.
    const auto press = glass::getFloatProperty(button, glass::property::press, toggled || button.isDown());
    const auto on = glass::getFloatProperty(button, glass::property::on, toggled);
    glass::drawKeyFace(g, button.getLocalBounds().toFloat(), on, press, hover, header);
}

void GlassLookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (isHeaderKey(button))
        drawHeaderKeyText(g, button);
    else
        drawChoiceKeyText(g, button);
}

void GlassLookAndFeel::drawHeaderKeyText(juce::Graphics& g, juce::TextButton& button)
{
    const auto bounds = button.getLocalBounds().toFloat();
    const auto press = glass::getFloatProperty(button, glass::property::press, button.isDown());
    g.setColour(button.isEnabled() ? Palette::text : Palette::textMuted.withAlpha(0.6f));

    const auto icon = textProperty(button, glass::property::icon);
    // An icon key draws only its icon, and any button text is ignored.
    if (icon.isNotEmpty())
    {
        const auto face = darkFace(bounds, press);
        g.strokePath(
            headerIcon(icon, face.getCentreX(), face.getCentreY()),
            juce::PathStrokeType(iconStroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        return;
    }
    const auto text = button.getButtonText();
    g.setFont(headerTextFont(text));
    // The caption sits 10 pixels in from each side and moves down with the face, press pixels in
    // all.
    g.drawText(
        text,
        juce::Rectangle<float>(10.0f, press, juce::jmax(bounds.getWidth() - 20.0f, 0.0f), bounds.getHeight()),
        juce::Justification::centred, true);
}

void GlassLookAndFeel::drawChoiceKeyText(juce::Graphics& g, juce::TextButton& button)
{
    const auto bounds = button.getLocalBounds().toFloat();
    const auto toggled = button.getToggleState();
    const auto on = glass::getFloatProperty(button, glass::property::on, toggled);
    const auto press = glass::getFloatProperty(button, glass::property::press, toggled || button.isDown());
    // The same face bounds that drawButtonBackground drew are used here, so the text sinks with
    // the key.
    const auto face = faceBoundsForPress(bounds, press);
    // The text colour blends toward a light tint as on rises, following the key's lit face through
    // the animation.
    const auto textColour = Palette::panelText.interpolatedWith(juce::Colour(0xffe9e6ff), on);
    g.setFont(glass::font(14.0f, true));

    // Centred keys have no LED or tag, and the text fills the whole face.
    if (static_cast<bool>(button.getProperties()[glass::property::centred]))
    {
        g.setColour(textColour);
        g.drawText(button.getButtonText(), face, juce::Justification::centred, false);
        return;
    }

    // The LED follows the toggle state directly, not the eased on amount, so it switches at once.
    glass::drawLed(g, ledCentre(13.0f, face), greyed(Palette::accent), toggled, ledDiameter);
    // The text starts at 26 pixels, clear of the LED centred at 13, and leaves a 10-pixel right
    // margin.
    const juce::Rectangle<float> textArea(26.0f, face.getY(), juce::jmax(bounds.getWidth() - 36.0f, 0.0f),
                                          face.getHeight());
    g.setColour(textColour);
    g.drawText(button.getButtonText(), textArea, juce::Justification::centredLeft, false);

    g.setFont(glass::font(13.0f, false));
    g.setColour(Palette::panelMuted.interpolatedWith(Palette::accentLight.withAlpha(0.8f), on));
    // The tag shares the label's area but is right-aligned, so a long label and tag can overlap.
    g.drawText(textProperty(button, glass::property::tag), textArea, juce::Justification::centredRight,
               false);
}

void GlassLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button,
                                        bool shouldDrawButtonAsHighlighted, bool)
{
    const auto bounds = button.getLocalBounds().toFloat();
    const auto toggled = button.getToggleState();
    // Only the bypass key uses the dark header face and the warning LED, and its LED is never
    // greyed because it must stay readable while the editor fades the accents.
    const auto bypass = button.getComponentID() == glass::componentId::bypass;
    const auto press = glass::getFloatProperty(button, glass::property::press, button.isDown());

    auto led = bypass ? Palette::warn
                      : (button.getComponentID() == glass::componentId::truePeak ? Palette::signal
                                                                                 : Palette::accent);
    juce::Rectangle<float> face;
    if (bypass)
    {
        glass::drawKeyFace(g, bounds, toggled ? 1.0f : 0.0f, press, shouldDrawButtonAsHighlighted, true);
        face = darkFace(bounds, press);
    }
    else
    {
        // Other toggles keep an unlit light face at every state; only their LED shows the toggle.
        glass::drawKeyFace(g, bounds, 0.0f, press, shouldDrawButtonAsHighlighted, false);
        face = faceBoundsForPress(bounds, press);
        led = greyed(led);
    }
    glass::drawLed(g, ledCentre(14.0f, face), led, toggled, ledDiameter);

    // The bypass label turns to the warning colour when engaged.
    const auto label = bypass ? (toggled ? Palette::warn : Palette::text) : Palette::panelText;
    g.setColour(label);
    g.setFont(glass::font(13.0f, true).withExtraKerningFactor(capsKerning));
    g.drawText(button.getButtonText(),
               juce::Rectangle<float>(26.0f, face.getY(), juce::jmax(bounds.getWidth() - 26.0f, 0.0f),
                                      face.getHeight()),
               juce::Justification::centredLeft, false);
}
