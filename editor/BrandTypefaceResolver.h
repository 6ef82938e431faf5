#pragma once

#include "GlassBrand.h"

#include <juce_gui_basics/juce_gui_basics.h>

// JUCE finds the typeface of a font that carries only a family name (a font made bold after the
// fact, say) through the default look-and-feel, never through the component's own. While one of
// these lives it is that default, and it resolves the Brand's families to the Brand's typefaces;
// every other family goes to the framework as before, so a message box keeps its usual look.
// Held through juce::SharedResourcePointer by every open editor: the first installs it, the last
// puts the previous default back. The module carries its own copy of JUCE, so other plug-ins in
// the host never see it.
class BrandTypefaceResolver : public juce::LookAndFeel_V4
{
public:
    BrandTypefaceResolver();
    ~BrandTypefaceResolver() override;

    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;

private:
    juce::SharedResourcePointer<glass::Brand> brand;
    juce::WeakReference<juce::LookAndFeel> previousDefault;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrandTypefaceResolver)
};
