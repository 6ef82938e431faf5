#include "XmlInputGuard.h"

#include <cstring>

namespace
{
// Far more than any state or preset the plug-in writes, far fewer than the nesting that
// exhausts a one-megabyte stack.
constexpr int maxElementTags = 1024;

// Every character decodes to itself: re-encoding it gives back exactly the bytes it came from.
bool isPlainUtf8(const char* text)
{
    juce::CharPointer_UTF8 p(text);
    while (!p.isEmpty())
    {
        const auto* start = p.getAddress();
        const auto c = p.getAndAdvance();
        char encoded[8] = {};
        juce::CharPointer_UTF8 out(encoded);
        out.write(c);
        const auto numBytes = (size_t)(p.getAddress() - start);
        if (c == 0 || numBytes != (size_t)(out.getAddress() - encoded) ||
            std::memcmp(start, encoded, numBytes) != 0)
            return false;
    }
    return true;
}

juce::String withoutLeadingDeclaration(const juce::String& xmlText)
{
    const auto text = xmlText.trimStart();
    return text.startsWith("<?xml") ? text.fromFirstOccurrenceOf("?>", false, false) : text;
}

// The parser steps past the end of the text when it ends inside a hexadecimal character
// reference.
bool endsInsideHexReference(const juce::String& xmlText)
{
    const auto start = juce::jmax(xmlText.lastIndexOf("&#x"), xmlText.lastIndexOf("&#X"));
    return start >= 0 && xmlText.substring(start + 3).containsOnly("0123456789abcdefABCDEF");
}

bool hasFewElementTags(const juce::String& xmlText)
{
    int tags = 0;
    for (auto p = xmlText.getCharPointer(); !p.isEmpty(); ++p)
        if (*p == '<' && p[1] != '/' && ++tags > maxElementTags)
            return false;
    return true;
}
} // namespace

bool isSafeToParse(const juce::String& xmlText)
{
    return isPlainUtf8(xmlText.toRawUTF8()) && !xmlText.contains("<!DOCTYPE") &&
           !withoutLeadingDeclaration(xmlText).contains("<?") && !endsInsideHexReference(xmlText) &&
           hasFewElementTags(xmlText);
}
