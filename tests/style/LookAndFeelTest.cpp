/*
 * Checks the glass look-and-feel: its colour table against palette values, how every font maps to
 * one of two brand typefaces, the popup menu font, and the tooltip. Tooltip bounds come from
 * getTooltipBounds. The drawn tooltip is rendered off-screen and inspected pixel by pixel. The
 * Tooltip fixture wraps getTooltipBounds with a default 1000 by 800 area and a short tip, and
 * later tests measure their cases against the box it gives for those defaults.
 */
#include "GlassLookAndFeel.h"
#include "GuiTestKit.h"
#include "Palette.h"

#include <gtest/gtest.h>

namespace
{
struct ColourCase
{
    int id;
    juce::uint32 argb;
};

TEST(GlassLookAndFeel, SetsItsColourTable)
{
    const GlassLookAndFeel lookAndFeel;
    // The slider text box and text editor share this one translucent selection colour: the accent
    // at 35 percent alpha.
    const auto selection = Palette::accent.withAlpha(0.35f).getARGB();
    const ColourCase cases[] = {
        {juce::ResizableWindow::backgroundColourId, Palette::background.getARGB()},
        {juce::Label::textColourId, Palette::panelLabel.getARGB()},
        {juce::Slider::textBoxTextColourId, Palette::panelLabel.getARGB()},
        {juce::Slider::textBoxBackgroundColourId, 0x00000000},
        {juce::Slider::textBoxOutlineColourId, 0x00000000},
        {juce::Slider::textBoxHighlightColourId, selection},
        {juce::TextEditor::backgroundColourId, 0xffffffff},
        {juce::TextEditor::textColourId, Palette::panelText.getARGB()},
        {juce::TextEditor::highlightColourId, selection},
        {juce::CaretComponent::caretColourId, Palette::accentDeep.getARGB()},
        {juce::PopupMenu::backgroundColourId, 0xfa1c1e23},
        {juce::PopupMenu::textColourId, Palette::text.getARGB()},
        {juce::PopupMenu::headerTextColourId, Palette::textMuted.getARGB()},
        {juce::PopupMenu::highlightedBackgroundColourId, Palette::accentDeep.getARGB()},
        {juce::PopupMenu::highlightedTextColourId, 0xffffffff},
    };
    // Packed ARGB values are compared so that a mismatch prints exact numbers, with the failing ID
    // streamed in hex.
    for (const auto& c : cases)
        EXPECT_EQ(lookAndFeel.findColour(c.id).getARGB(), c.argb) << std::hex << c.id;
    EXPECT_FLOAT_EQ(lookAndFeel.accentAmount, 1.0f);
    // Everything else keeps the framework's dark scheme.
    EXPECT_EQ(lookAndFeel.findColour(juce::TextButton::buttonColourId),
              juce::LookAndFeel_V4().findColour(juce::TextButton::buttonColourId));
}

struct TypefaceCase
{
    juce::Font font;
    bool bold;
};

TEST(GlassLookAndFeel, ResolvesEveryFontToOnestByItsWeight)
{
    GlassLookAndFeel lookAndFeel;
    // Weight decides the typeface, whatever the family. The bold flag, a "Bold" or "ExtraBold"
    // style, or a family name that carries ExtraBold all pick extraBold. Everything else, the
    // default font included, picks regular.
    const TypefaceCase cases[] = {
        {juce::Font("Arial", 12.0f, juce::Font::bold), true},
        {juce::Font("Arial", 12.0f, juce::Font::plain), false},
        {juce::Font(15.0f, juce::Font::bold | juce::Font::italic), true},
        {juce::Font(15.0f, juce::Font::italic), false},
        {juce::Font("Unbounded", "Bold", 20.0f), true},
        {juce::Font("Onest", "ExtraBold", 20.0f), true},
        {juce::Font("Onest ExtraBold", "Regular", 20.0f), true},
        {juce::Font(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lookAndFeel.getTypefaceForFont(c.font),
                  c.bold ? lookAndFeel.brand->extraBold : lookAndFeel.brand->regular)
            << c.font.toString();
}

TEST(GlassLookAndFeel, PopupMenuUsesRegularFourteen)
{
    GlassLookAndFeel lookAndFeel;
    const auto font = lookAndFeel.getPopupMenuFont();
    EXPECT_EQ(font.getTypefacePtr(), lookAndFeel.brand->regular);
    EXPECT_FLOAT_EQ(font.getHeight(), 14.0f);
}

class Tooltip : public ::testing::Test
{
protected:
    juce::Rectangle<int> bounds(juce::Point<int> mouse, juce::Rectangle<int> area = {0, 0, 1000, 800},
                                const juce::String& tip = "Drive into the clipper")
    {
        return lookAndFeel.getTooltipBounds(tip, mouse, area);
    }

    GlassLookAndFeel lookAndFeel;
};

struct QuadrantCase
{
    juce::Point<int> mouse;
    bool left;
    bool above;
};

TEST_F(Tooltip, OpensAwayFromTheNearestCorner)
{
    // The size of the box for the default tip; being more than 22 by 14 means there is text inside
    // the 22 pixels of horizontal and 14 of vertical padding the later tests assume.
    const auto size = bounds({100, 100}).withZeroOrigin();
    EXPECT_GT(size.getWidth(), 22);
    EXPECT_GT(size.getHeight(), 14);
    // The box opens right of and below the mouse unless the mouse is past the area's centre on
    // that axis. The exact centre (500, 400) still opens right and below, while (501, 401) flips
    // both.
    const QuadrantCase cases[] = {
        {{100, 100}, false, false}, {{900, 100}, true, false},  {{100, 700}, false, true},
        {{900, 700}, true, true},   {{500, 400}, false, false}, {{501, 401}, true, true},
    };
    for (const auto& c : cases)
    {
        const auto box = bounds(c.mouse);
        EXPECT_EQ(box.getWidth(), size.getWidth());
        EXPECT_EQ(box.getHeight(), size.getHeight());
        // Opening left puts the right edge 12 pixels before the mouse, and opening right puts the
        // left edge 24 past it; the vertical gap is 6 either way. For example, mouse (900, 100)
        // gives right edge 888 and top 106.
        if (c.left)
            EXPECT_EQ(box.getRight(), c.mouse.x - 12);
        else
            EXPECT_EQ(box.getX(), c.mouse.x + 24);
        if (c.above)
            EXPECT_EQ(box.getBottom(), c.mouse.y - 6);
        else
            EXPECT_EQ(box.getY(), c.mouse.y + 6);
    }
}

TEST_F(Tooltip, StaysInsideTheArea)
{
    // The area spans x 100 to 700 and y 50 to 450. Mouse (95, 40) opens right and below, so x is
    // 95 + 24 = 119, while y 46 is clamped to 50. Mouse (300, 460) is in the lower half and opens
    // above with bottom 454, clamped back to 450.
    const juce::Rectangle<int> area(100, 50, 600, 400);
    const auto nearTopLeft = bounds({95, 40}, area);
    EXPECT_EQ(nearTopLeft.getY(), 50);
    EXPECT_EQ(nearTopLeft.getX(), 119);
    const auto farRight = bounds({690, 60}, area);
    EXPECT_TRUE(area.contains(farRight));
    const auto belowArea = bounds({300, 460}, area);
    EXPECT_EQ(belowArea.getBottom(), 450) << "454 would leave the area";
}

TEST_F(Tooltip, LargerThanTheAreaIsCutToItAtItsTopLeft)
{
    const juce::Rectangle<int> area(20, 30, 60, 20);
    for (const auto mouse : {juce::Point<int>(25, 35), juce::Point<int>(75, 45)})
        EXPECT_EQ(bounds(mouse, area), area);
}

TEST_F(Tooltip, WrapsLongTipsAtThreeHundredSixtyPixels)
{
    const juce::String longTip =
        "Ceiling: the highest level the output may reach after the clipper, the mix and "
        "the true-peak limiter have all done their work on the signal";
    const auto box = bounds({100, 100}, {0, 0, 1000, 800}, longTip);
    // Text wraps at 360 pixels, so the box is at most that plus 22 of padding. With h the one-line
    // box height, two lines give 2 * (h - 14) + 14 = 2h - 14.
    EXPECT_LE(box.getWidth(), 360 + 22);
    EXPECT_GE(box.getHeight(), 2 * bounds({100, 100}).getHeight() - 14) << "two lines or more";
}

// Bands of rows holding light ink: one per line of text.
int textLines(const juce::Image& image)
{
    // Counts rows where ink begins after a row without ink, so an image with no ink gives 0. Ink
    // is any pixel whose red is above 0x80, so the dark box itself never counts.
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        bool ink = false;
        for (int x = 0; x < image.getWidth() && !ink; ++x)
            ink = image.getPixelAt(x, y).getRed() > 0x80;
        lines += ink && !inLine ? 1 : 0;
        inLine = ink;
    }
    return lines;
}

TEST_F(Tooltip, FitsALongTipIntoFourLines)
{
    const juce::String tip =
        "Ceiling: the highest level the output may reach after the clipper, the mix and the "
        "true-peak limiter have done their work. Drag the pale line in the scope to set it, "
        "or type a value. It applies to every curve and to both channels alike, and it is "
        "saved with the session and with every preset you store.";
    const auto box = bounds({100, 100}, {0, 0, 1000, 800}, tip);
    const auto image = guitest::render(box.getWidth(), box.getHeight(), 1.0f,
                                       [&](juce::Graphics& g)
                                       { lookAndFeel.drawTooltip(g, tip, box.getWidth(), box.getHeight()); });
    // The bounds grow past four 18-pixel lines, yet the drawing must show exactly four bands of
    // text, so drawTooltip cuts the text at four lines.
    EXPECT_GT(box.getHeight(), 4 * 18) << "the layout wraps into more than four lines";
    EXPECT_EQ(textLines(image), 4);
}

TEST_F(Tooltip, DrawsADarkRoundedBoxWithLightText)
{
    const auto image = guitest::render(
        220, 40, 2.0f, [&](juce::Graphics& g) { lookAndFeel.drawTooltip(g, "Threshold", 220, 40); });
    // Logical point (0.2, 0.2) lies outside the rounded outline at the corner, so nothing is
    // painted there.
    EXPECT_EQ(guitest::pixelAt(image, 0.2f, 0.2f, 2.0f).getAlpha(), 0) << "rounded corner";
    EXPECT_LE(guitest::colourDistance(guitest::pixelAt(image, 200, 20, 2.0f), juce::Colour(0xf21c1e23)), 2);
    // The brightest pixel where the word is drawn must be within 6 per channel of the palette's
    // text colour.
    EXPECT_LE(guitest::colourDistance(guitest::brightestIn(image, {10, 6, 80, 28}, 2.0f), Palette::text), 6);
}
} // namespace
