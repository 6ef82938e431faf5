#include "BrimtoneAudioProcessor.h"

#include "XmlInputGuard.h"

#include <cmath>
#include <vector>

namespace
{
constexpr const char* stateVersionProperty = "stateVersion";
constexpr int stateVersion = 1;
constexpr int headerBytes = 8;
constexpr const char* valueAttribute = "value";
constexpr const char* binaryAttributePrefix = "base64:";

// The XML text of a block as the framework reads it: behind the magic and the length, at most
// that length and never past the end of the data.
juce::String stateBlockText(const void* data, int sizeInBytes)
{
    if (sizeInBytes <= headerBytes)
        return {};
    const auto length = (int)juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4));
    if (length <= 0)
        return {};
    return juce::String::fromUTF8(static_cast<const char*>(data) + headerBytes,
                                  juce::jmin(sizeInBytes - headerBytes, length));
}

// The framework reads "nan" as a number and would hand it to the parameter, which then feeds
// NaN to the engine. Such a value is dropped, so the parameter takes its default as it does
// when the value is missing.
void dropValuesThatAreNotANumber(juce::XmlElement& root)
{
    for (auto* child : root.getChildIterator())
        if (std::isnan(child->getDoubleAttribute(valueAttribute)))
            child->removeAttribute(valueAttribute);
}

// The framework restores an attribute named "base64:..." as binary data of the size the text
// claims, so a crafted block can demand gigabytes or a negative size and bring the host down.
// The plug-in stores no binary properties; such attributes are dropped wherever they appear.
void dropBinaryProperties(juce::XmlElement& root)
{
    std::vector<juce::XmlElement*> pending{&root};
    while (!pending.empty())
    {
        auto* element = pending.back();
        pending.pop_back();
        for (int i = element->getNumAttributes(); --i >= 0;)
            if (element->getAttributeName(i).startsWith(binaryAttributePrefix))
                element->removeAttribute(element->getAttributeName(i));
        for (auto* child : element->getChildIterator())
            pending.push_back(child);
    }
}
} // namespace

void BrimtoneAudioProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    apvts.state.setProperty(stateVersionProperty, stateVersion, nullptr);
    const auto xml = apvts.copyState().createXml();
    copyXmlToBinary(*xml, destData);
}

// A restored state starts a fresh editing history: nothing from before it can be undone or
// compared against.
void BrimtoneAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    if (!isSafeToParse(stateBlockText(data, sizeInBytes)))
        return;

    const auto xml = getXmlFromBinary(data, sizeInBytes);
    if (xml == nullptr || !xml->hasTagName(apvts.state.getType()))
        return;

    dropBinaryProperties(*xml);
    dropValuesThatAreNotANumber(*xml);
    apvts.replaceState(juce::ValueTree::fromXml(*xml));
    undoStack.clear();
    redoStack.clear();
    for (auto& slot : abSlots)
        std::vector<float>().swap(slot);
    abIndex = 0;
    presetModified = false;
    sendChangeMessage();
}
