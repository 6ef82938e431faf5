/*
 * Checks the palette's sixteen colours and the shared brand: its fonts and art load, every holder
 * sees one instance through juce::SharedResourcePointer, the instance goes with its last holder
 * and is loaded anew by the next, and glass::font carries the brand typeface at the asked height.
 * Typefaces are reference counted, so a face or font taken from a brand can outlive the brand.
 */
#include "GlassBrand.h"
#include "GlassLookAndFeel.h"
#include "GuiTestKit.h"
#include "Palette.h"

#include <gtest/gtest.h>

namespace
{
using BrandPointer = juce::SharedResourcePointer<glass::Brand>;

struct PaletteCase
{
    const juce::Colour* colour;
    juce::uint32 argb;
};

TEST(Palette, HoldsTheSixteenColours)
{
    // Each entry pairs a palette colour with its exact ARGB value, so any change to the palette
    // shows here.
    const PaletteCase cases[] = {
        {&Palette::accent, 0xff8f80ff},      {&Palette::accentLight, 0xffd7d1ff},
        {&Palette::accentDeep, 0xff4a3fa8},  {&Palette::signal, 0xff41e0d0},
        {&Palette::warn, 0xffe3b45f},        {&Palette::hot, 0xffff7a59},
        {&Palette::text, 0xffeceef2},        {&Palette::textDim, 0xffbfc3ca},
        {&Palette::textMuted, 0xff8d929b},   {&Palette::screen, 0xff0f1115},
        {&Palette::background, 0xff0b0c0e},  {&Palette::panelTop, 0xfff1f2f4},
        {&Palette::panelBottom, 0xffdcdfe4}, {&Palette::panelText, 0xff2a2d34},
        {&Palette::panelLabel, 0xff3a3e46},  {&Palette::panelMuted, 0xff545861},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.colour->getARGB(), c.argb);
}

TEST(Brand, LoadsTheEmbeddedFontsAndArt)
{
    const BrandPointer brand;
    ASSERT_NE(brand->regular, nullptr);
    ASSERT_NE(brand->extraBold, nullptr);
    ASSERT_NE(brand->display, nullptr);
    EXPECT_TRUE(brand->regular->getName().startsWith("Onest"));
    EXPECT_TRUE(brand->extraBold->getName().startsWith("Onest"));
    EXPECT_TRUE(brand->display->getName().startsWith("Unbounded"));
    // Name plus style tells the two weights apart even when both faces share a family name.
    EXPECT_NE(brand->regular->getName() + brand->regular->getStyle(),
              brand->extraBold->getName() + brand->extraBold->getStyle());

    // Each face really has outlines for the letters the interface uses.
    for (const auto& face : {brand->regular, brand->extraBold, brand->display})
        EXPECT_GT(face->getStringWidth("BRIMTONE"), 0.5f) << face->getName();

    EXPECT_TRUE(brand->logoMark.isValid());
    // These pixel sizes are the ratio drawBrandMark's test uses to scale the picture.
    EXPECT_EQ(brand->logoMark.getWidth(), 196);
    EXPECT_EQ(brand->logoMark.getHeight(), 111);
    EXPECT_TRUE(brand->logoMark.hasAlphaChannel());

    const auto word = brand->wordmark.getBounds();
    EXPECT_FALSE(brand->wordmark.isEmpty());
    EXPECT_GT(word.getWidth(), 5.0f * word.getHeight()) << "eight capitals side by side";
}

TEST(Brand, TwoHoldersShareOneBrand)
{
    const GlassLookAndFeel first;
    const GlassLookAndFeel second;
    // Both look-and-feels hold the brand through their brand member, so its address and faces
    // match, and glass::typeface hands out those same faces.
    EXPECT_EQ(first.brand.get().regular, second.brand.get().regular);
    EXPECT_EQ(&first.brand.get(), &second.brand.get());
    EXPECT_EQ(glass::typeface(false), first.brand->regular);
    EXPECT_EQ(glass::typeface(true), second.brand->extraBold);
}

TEST(Brand, TheNextHolderAfterTheLastLoadsANewBrand)
{
    juce::Typeface::Ptr earlier;
    {
        const GlassLookAndFeel lookAndFeel;
        earlier = glass::typeface(false);
        // The look-and-feel is the only holder here; taking a typeface through glass::typeface
        // adds no reference.
        EXPECT_EQ(lookAndFeel.brand.getReferenceCount(), 1);
    }
    const BrandPointer brand;
    // The brand went with the look-and-feel, so this pointer creates a new one with new typeface
    // objects, while earlier keeps the old face alive under the same name.
    EXPECT_EQ(brand.getReferenceCount(), 1);
    EXPECT_NE(brand->regular, earlier) << "the resources are loaded anew";
    EXPECT_EQ(earlier->getName(), brand->regular->getName());
}

TEST(Brand, ShortLivedHoldersLeaveNoBrandBehind)
{
    // No holder exists while these run, so the brand they use must be gone afterwards: the new
    // pointer is the only holder and its face differs from face.
    const auto face = glass::typeface(true);
    const auto font = glass::font(12.0f, false);
    const BrandPointer brand;
    EXPECT_EQ(brand.getReferenceCount(), 1);
    EXPECT_NE(brand->extraBold, face);
}

struct FontCase
{
    float height;
    bool bold;
};

TEST(GlassFont, CarriesTheBrandTypefaceAtTheGivenPixelHeight)
{
    const BrandPointer brand;
    for (const auto c :
         {FontCase{14.0f, false}, FontCase{10.0f, true}, FontCase{13.0f, true}, FontCase{22.5f, false}})
    {
        // Height is in pixels and must come back unchanged, so 22.5 stays 22.5, with no extra
        // kerning or horizontal squeeze.
        const auto font = glass::font(c.height, c.bold);
        const auto& face = c.bold ? brand->extraBold : brand->regular;
        EXPECT_EQ(font.getTypefacePtr(), face);
        EXPECT_EQ(font.getTypefaceName(), face->getName());
        EXPECT_EQ(font.getTypefaceStyle(), face->getStyle());
        EXPECT_FLOAT_EQ(font.getHeight(), c.height);
        EXPECT_FLOAT_EQ(font.getExtraKerningFactor(), 0.0f);
        EXPECT_FLOAT_EQ(font.getHorizontalScale(), 1.0f);
    }
}

TEST(GlassFont, KeepsDrawingAfterTheBrandIsGone)
{
    // The font is made while a brand exists and drawn after it is gone; its typeface pointer keeps
    // the face alive, so the text still renders with some pixel above alpha 200.
    juce::Font font(12.0f);
    {
        const BrandPointer brand;
        font = glass::font(20.0f, true);
    }
    const auto image =
        guitest::render(120, 30, 1.0f,
                        [&](juce::Graphics& g)
                        {
                            g.setColour(juce::Colours::white);
                            g.setFont(font);
                            g.drawText("BRIMTONE", 0, 0, 120, 30, juce::Justification::centred, false);
                        });
    EXPECT_GT(guitest::mostOpaqueIn(image, {0, 0, 120, 30}, 1.0f).getAlpha(), 200);
    EXPECT_NE(font.getTypefacePtr(), nullptr);
}
} // namespace
