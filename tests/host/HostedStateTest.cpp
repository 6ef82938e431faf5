/*
 * Checks the plug-in's state as it travels inside the JUCE VST3 host's own state: saving and
 * restoring, keeping an extra presetName attribute, and ignoring XML with another root tag. The
 * helpers unwrap the host state in layers: hostXml parses the host's binary XML, componentState
 * base64-decodes the text of its IComponent child, and pluginXml parses the plug-in's block from
 * the front of that. withPluginXmlEdited runs the same path backwards to rebuild a host state
 * around edited plug-in XML. The HostedState fixture loads and prepares an instance; setAll
 * processes a block and restore runs the message loop, so changes have landed before anything is
 * read.
 */
#include "ModuleLoader.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <functional>

// The plug-in's own state travels inside the host's: the wrapper's component state starts with
// the processor's block (magic, length, XML, a zero byte) and carries the wrapper's private
// data behind it.
namespace
{
// Name of the host-state child whose text holds the component state as base64.
constexpr const char* componentTag = "IComponent";
constexpr const char* presetName = "Night Bus";

std::unique_ptr<juce::XmlElement> hostXml(const juce::MemoryBlock& hostState)
{
    // Null when the block is not binary XML.
    return juce::AudioProcessor::getXmlFromBinary(hostState.getData(), (int)hostState.getSize());
}

juce::MemoryBlock componentState(const juce::XmlElement& host)
{
    juce::MemoryBlock component;
    // With no IComponent child the returned block stays empty.
    if (const auto* element = host.getChildByName(componentTag))
        component.fromBase64Encoding(element->getAllSubText());
    return component;
}

std::unique_ptr<juce::XmlElement> pluginXml(const juce::MemoryBlock& hostState)
{
    const auto host = hostXml(hostState);
    // Null when either layer fails to parse.
    if (host == nullptr)
        return nullptr;
    const auto component = componentState(*host);
    return juce::AudioProcessor::getXmlFromBinary(component.getData(), (int)component.getSize());
}

// The host state with the plug-in's XML edited, its private trailer kept.
juce::MemoryBlock withPluginXmlEdited(const juce::MemoryBlock& hostState,
                                      const std::function<void(juce::XmlElement&)>& edit)
{
    // The component state is split into the plug-in's block, which is parsed and edited, and the
    // private trailer behind it, which is carried over byte for byte.
    auto host = hostXml(hostState);
    const auto component = componentState(*host);
    auto plugin = juce::AudioProcessor::getXmlFromBinary(component.getData(), (int)component.getSize());
    edit(*plugin);

    // Size of the plug-in's block: 4 magic bytes, the 4-byte little-endian length at offset 4, the
    // XML text and its zero byte; a length of 200 gives 9 + 200 = 209, so the trailer starts at
    // offset 209.
    const auto blockSize =
        9 + (size_t)juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(component.getData(), 4));
    juce::MemoryBlock edited;
    // The edited XML is written as a new block, whose length may differ from the old one, and the
    // old trailer is appended unchanged.
    juce::AudioProcessor::copyXmlToBinary(*plugin, edited);
    edited.append(juce::addBytesToPointer(component.getData(), blockSize), component.getSize() - blockSize);

    // The old base64 text is removed before the new text is added, so the child holds only the
    // edited component state.
    host->getChildByName(componentTag)->deleteAllTextElements();
    host->getChildByName(componentTag)->addTextElement(edited.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary(*host, result);
    return result;
}

// Each test loads and prepares its own instance.
class HostedState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loaded = loadModule(juce::File(BRIMTONE_VST3_BUNDLE), TestSignal::sampleRate, TestSignal::blockSize);
        ASSERT_NE(loaded.instance, nullptr) << loaded.error;
        plugin().prepareToPlay(TestSignal::sampleRate, TestSignal::blockSize);
    }

    juce::AudioPluginInstance& plugin() { return *loaded.instance; }

    void setAll(const std::vector<float>& values)
    {
        // Values go to host indices 0 upward, so a shorter list leaves the rest untouched;
        // setValueNotifyingHost reports each change as an edit in the host would.
        for (size_t index = 0; index < values.size(); ++index)
            plugin().getParameters()[(int)index]->setValueNotifyingHost(values[index]);
        processOneBlock();
    }

    // Parameter changes reach the processor with the next block, as in a playing host.
    void processOneBlock()
    {
        juce::AudioBuffer<float> buffer(TestSignal::numChannels, TestSignal::blockSize);
        juce::MidiBuffer midi;
        TestSignal::fill(buffer, 0);
        plugin().processBlock(buffer, midi);
    }

    // The host's whole state, with the plug-in's block wrapped inside it.
    juce::MemoryBlock save()
    {
        juce::MemoryBlock state;
        plugin().getStateInformation(state);
        return state;
    }

    void restore(const juce::MemoryBlock& state)
    {
        plugin().setStateInformation(state.getData(), (int)state.getSize());
        // Runs the message loop for 50 ms so work the restore passes to the message thread is done
        // before parameters are read or the state is saved again.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    }

    LoadedModule loaded;
};

TEST_F(HostedState, SavedValuesAndPresetNameComeBackAfterChanges)
{
    // Twelve values, one for each own parameter.
    const std::vector<float> saved{0.25f, 0.75f, 0.5f, 0.75f, 0.5f, 0.3f, 0.4f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    setAll(saved);
    // The saved state gains a presetName attribute in the plug-in's XML before it is loaded back.
    restore(withPluginXmlEdited(save(),
                                [](juce::XmlElement& xml) { xml.setAttribute("presetName", presetName); }));
    const auto state = save();
    const auto savedXml = pluginXml(state);
    ASSERT_NE(savedXml, nullptr);
    EXPECT_EQ(savedXml->getStringAttribute("presetName"), presetName);
    // The plug-in's saved XML carries stateVersion 1.
    EXPECT_EQ(savedXml->getIntAttribute("stateVersion"), 1);

    // Every value changes, so the restore that follows must bring each of them back.
    setAll({0.5f, 0.1f, 0.9f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f});
    restore(state);

    for (size_t index = 0; index < saved.size(); ++index)
        EXPECT_NEAR(plugin().getParameters()[(int)index]->getValue(), saved[index], 1e-3f)
            << "parameter " << index;
    const auto restoredXml = pluginXml(save());
    ASSERT_NE(restoredXml, nullptr);
    EXPECT_EQ(restoredXml->getStringAttribute("presetName"), presetName);
}

TEST_F(HostedState, ForeignPluginStateChangesNothing)
{
    // Only the first two parameters are set; the rest keep their defaults.
    setAll({0.25f, 0.75f});
    const auto before = save();
    // Renaming the root tag to OTHER makes the block look like another plug-in's; after loading
    // it, parameter 1 must still hold 0.75 and the saved XML must match the earlier state.
    restore(withPluginXmlEdited(before, [](juce::XmlElement& xml) { xml.setTagName("OTHER"); }));
    EXPECT_NEAR(plugin().getParameters()[1]->getValue(), 0.75f, 1e-3f);
    const auto after = pluginXml(save());
    ASSERT_NE(after, nullptr);
    // The false argument makes the comparison strict about attribute order.
    EXPECT_TRUE(after->isEquivalentTo(pluginXml(before).get(), false));
}
} // namespace
