#include "GlassBrand.h"

#include "BinaryData.h"

namespace
{
juce::Typeface::Ptr loadTypeface(const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size));
}

juce::Path loadWordmark()
{
    const auto text =
        juce::String::createStringFromData(BinaryData::wordmark_svgpath, BinaryData::wordmark_svgpathSize);
    return juce::Drawable::parseSVGPath(text);
}
} // namespace

namespace glass
{
Brand::Brand()
    : regular(loadTypeface(BinaryData::OnestRegular_ttf, BinaryData::OnestRegular_ttfSize))
    , extraBold(loadTypeface(BinaryData::OnestExtraBold_ttf, BinaryData::OnestExtraBold_ttfSize))
    , display(loadTypeface(BinaryData::UnboundedBold_ttf, BinaryData::UnboundedBold_ttfSize))
    , logoMark(juce::ImageFileFormat::loadFrom(BinaryData::logomark_png,
                                               static_cast<size_t>(BinaryData::logomark_pngSize)))
    , wordmark(loadWordmark())
{
}

juce::Typeface::Ptr typeface(bool bold)
{
    const juce::SharedResourcePointer<Brand> brand;
    return bold ? brand->extraBold : brand->regular;
}

// This JUCE has no FontOptions. A font made from a typeface object takes that typeface's own
// family and style names and keeps the object itself, so text never goes through a name
// lookup; only the height is then set, in pixels.
juce::Font fontFromTypeface(const juce::Typeface::Ptr& face, float height)
{
    return juce::Font(face).withHeight(height);
}

juce::Font font(float height, bool bold)
{
    return fontFromTypeface(typeface(bold), height);
}

bool isBoldFont(const juce::Font& font)
{
    return font.isBold() || font.getTypefaceStyle().containsIgnoreCase("Bold") ||
           font.getTypefaceName().containsIgnoreCase("Bold");
}
} // namespace glass
