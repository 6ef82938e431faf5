#pragma once

#include <juce_core/juce_core.h>

// Refuses XML text that would corrupt memory, hang or crash the framework's string and XML
// code. A juce::String made from bytes keeps them as they are, and copying one whose bytes
// are not plain UTF-8 (an overlong form, a cut-off sequence) writes past its buffer. The XML
// parser recurses once per nested element and per entity reference inside a document type
// declaration, so a small crafted state block or preset file overflows the stack, and it
// loops for ever on a processing instruction between text inside an element; text that ends
// inside a hexadecimal character reference makes it read past its end. The plug-in
// itself writes plain UTF-8, the leading declaration and a dozen elements.
bool isSafeToParse(const juce::String& xmlText);
