/*
 * Sets the editor's colour scheme, fonts and tooltip style. greyed fades accent colours toward one
 * neutral grey as accentAmount drops, and the key and knob drawing in the other look-and-feel
 * files passes its accents through it. Tooltip bounds and tooltip drawing share the same font and
 * padding so that the measured text fits the box it is drawn in.
 */
#include "GlassLookAndFeel.h"

#include "Palette.h"

namespace
{
constexpr float tooltipMaxTextWidth = 360.0f;
constexpr float tooltipCorner = 6.0f;
constexpr int tooltipMaxLines = 4;
const juce::Colour accentGrey{0xffa3a7af};
} // namespace

GlassLookAndFeel::GlassLookAndFeel()
{
    // One selection tint is shared by slider text boxes and text editors.
    const auto selection = Palette::accent.withAlpha(0.35f);
    setColour(juce::ResizableWindow::backgroundColourId, Palette::background);
    setColour(juce::Label::textColourId, Palette::panelLabel);
    setColour(juce::Slider::textBoxTextColourId, Palette::panelLabel);
    setColour(juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour(juce::Slider::textBoxHighlightColourId, selection);
    setColour(juce::TextEditor::backgroundColourId, juce::Colours::white);
    setColour(juce::TextEditor::textColourId, Palette::panelText);
    setColour(juce::TextEditor::highlightColourId, selection);
    setColour(juce::CaretComponent::caretColourId, Palette::accentDeep);
    setColour(juce::PopupMenu::backgroundColourId, juce::Colour(0xfa1c1e23));
    setColour(juce::PopupMenu::textColourId, Palette::text);
    setColour(juce::PopupMenu::headerTextColourId, Palette::textMuted);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, Palette::accentDeep);
    setColour(juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
}

GlassLookAndFeel::~GlassLookAndFeel() = default;

juce::Colour GlassLookAndFeel::greyed(juce::Colour colour) const
{
    // accentAmount 1 returns the colour unchanged, 0 returns pure accentGrey, and 0.5 lands
    // halfway between them.
    return colour.interpolatedWith(accentGrey, 1.0f - accentAmount);
}

juce::Typeface::Ptr GlassLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    return glass::typeface(glass::isBoldFont(font));
}

juce::Font GlassLookAndFeel::getPopupMenuFont()
{
    return glass::font(14.0f, false);
}

juce::Rectangle<int> GlassLookAndFeel::getTooltipBounds(const juce::String& tipText,
                                                        juce::Point<int> screenPos,
                                                        juce::Rectangle<int> parentArea)
{
    juce::AttributedString tip;
    tip.append(tipText, glass::font(14.0f, false));
    juce::TextLayout layout;
    // Wrapping at tooltipMaxTextWidth limits the box width; long tips grow downward instead.
    layout.createLayout(tip, tooltipMaxTextWidth);

    // The padding of 22 by 14 is slightly more than drawTooltip's 10 and 6 insets on each side
    // take, so the laid-out text fits inside the inset area.
    const auto w = static_cast<int>(layout.getWidth()) + 22;
    const auto h = static_cast<int>(layout.getHeight()) + 14;
    const auto centreX = parentArea.getX() + parentArea.getWidth() / 2;
    const auto centreY = parentArea.getY() + parentArea.getHeight() / 2;
    // The tip opens away from the nearer edges. In a parent spanning x 0 to 1000 with the mouse at
    // 700, past the centre of 500, a 200-wide tip sits at 488, ending 12 pixels left of the
    // cursor. At 300 it starts at 324, clear of the pointer.
    const auto x = screenPos.x > centreX ? screenPos.x - w - 12 : screenPos.x + 24;
    const auto y = screenPos.y > centreY ? screenPos.y - h - 6 : screenPos.y + 6;
    // Near an edge the box is pushed back inside the parent rather than flipped again.
    return juce::Rectangle<int>(x, y, w, h).constrainedWithin(parentArea);
}

void GlassLookAndFeel::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    g.setColour(juce::Colour(0xf21c1e23));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, tooltipCorner);
    g.setColour(juce::Colours::white.withAlpha(0.1f));
    // The half-pixel inset centres the one-pixel outline on whole pixels; jmax keeps the size from
    // going negative for a zero-sized tooltip.
    g.drawRoundedRectangle(0.5f, 0.5f, juce::jmax(w - 1.0f, 0.0f), juce::jmax(h - 1.0f, 0.0f), tooltipCorner,
                           1.0f);
    g.setColour(Palette::text);
    g.setFont(glass::font(14.0f, false));
    // The text area mirrors the insets used when sizing; text beyond tooltipMaxLines lines is not
    // drawn.
    g.drawFittedText(text, {10, 6, juce::jmax(width - 20, 0), juce::jmax(height - 12, 0)},
                     juce::Justification::centredLeft, tooltipMaxLines, 0.0f);
}
