/*
 * Makes itself the default look-and-feel while it lives, mapping the display family to the Brand's
 * display face and the regular and extra-bold families to glass::typeface by the font's boldness.
 */
#include "BrandTypefaceResolver.h"

BrandTypefaceResolver::BrandTypefaceResolver()
    : previousDefault(&juce::LookAndFeel::getDefaultLookAndFeel())
{
    juce::LookAndFeel::setDefaultLookAndFeel(this);
    // Faces already looked up by name were found without us.
    juce::Typeface::clearTypefaceCache();
}

BrandTypefaceResolver::~BrandTypefaceResolver()
{
    // Puts the previous default back only if nothing replaced this one as the default in the
    // meantime.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel(previousDefault.get());
    juce::Typeface::clearTypefaceCache();
}

juce::Typeface::Ptr BrandTypefaceResolver::getTypefaceForFont(const juce::Font& font)
{
    const auto family = font.getTypefaceName();
    if (family == brand->display->getName())
        return brand->display;
    if (family == brand->regular->getName() || family == brand->extraBold->getName())
        return glass::typeface(glass::isBoldFont(font));
    return juce::LookAndFeel_V4::getTypefaceForFont(font);
}
