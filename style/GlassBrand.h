#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glass
{
// The process-wide fonts and brand art, made from the resources compiled into the module.
// Only ever obtained through juce::SharedResourcePointer<glass::Brand>: the first holder loads
// it, the last one frees it.
struct Brand
{
    Brand();

    juce::Typeface::Ptr regular;
    juce::Typeface::Ptr extraBold;
    juce::Typeface::Ptr display;
    juce::Image logoMark;
    juce::Path wordmark;

    JUCE_DECLARE_NON_COPYABLE(Brand)
};

// Onest ExtraBold when bold, else Onest Regular, from the shared Brand. The result keeps its
// own reference, so it stays valid after the Brand is gone.
juce::Typeface::Ptr typeface(bool bold);

// A font that carries the typeface object itself, at height pixels.
juce::Font fontFromTypeface(const juce::Typeface::Ptr& face, float height);

// The font of all interface text but the editor's title: the typeface above at height pixels.
juce::Font font(float height, bool bold);

// Whether a font asks for a bold face. FreeType names Onest ExtraBold's style "ExtraBold", which
// the font's own bold flag does not count, so the family and style names are read too.
bool isBoldFont(const juce::Font& font);
} // namespace glass
