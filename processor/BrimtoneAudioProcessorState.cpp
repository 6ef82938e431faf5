#include "BrimtoneAudioProcessor.h"

namespace
{
constexpr const char* stateVersionProperty = "stateVersion";
constexpr int stateVersion = 1;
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
    const auto xml = getXmlFromBinary(data, sizeInBytes);
    if (xml == nullptr || !xml->hasTagName(apvts.state.getType()))
        return;

    apvts.replaceState(juce::ValueTree::fromXml(*xml));
    undoStack.clear();
    redoStack.clear();
    for (auto& slot : abSlots)
        std::vector<float>().swap(slot);
    abIndex = 0;
    presetModified = false;
    sendChangeMessage();
}
