/*
 * Tests the processor's saved state block: a header of four magic bytes and a little-endian text
 * length, then XML text and a closing zero byte. A round trip must bring back values, preset name
 * and extra tree properties, and must start a fresh undo history with empty A/B slots. Malformed
 * blocks must change nothing and send no change message. Lenient cases must still be read as far
 * as the data allows: a lowercase root, a length past the data, any version, a missing name,
 * non-finite values and binary properties.
 */
#include "ParameterIds.h"
#include "ProcessorFixture.h"
#include "ProcessorObservation.h"

#include <cstring>

namespace
{
namespace id = ParameterIds;

// The first four bytes a saved block is expected to hold, read little-endian. A block whose first
// byte differs is refused in the WrongMagic case.
constexpr juce::uint32 stateMagic = 0x21324356;

// A block in the host's form: magic, text length, the text, a zero byte.
juce::MemoryBlock blockOf(const juce::String& text, juce::uint32 lengthField)
{
    juce::MemoryOutputStream out;
    out.writeInt((int)stateMagic);
    out.writeInt((int)lengthField);
    out.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte(0);
    return out.getMemoryBlock();
}

juce::MemoryBlock blockOf(const juce::String& text)
{
    return blockOf(text, (juce::uint32)text.getNumBytesAsUTF8());
}

// Reads bytes 4 to 7, so the block must hold at least 8 bytes. The field is stored little-endian
// and is swapped only on big-endian machines.
juce::uint32 lengthField(const juce::MemoryBlock& block)
{
    juce::uint32 length = 0;
    std::memcpy(&length, static_cast<const char*>(block.getData()) + 4, 4);
    return juce::ByteOrder::swapIfBigEndian(length);
}

class StateBlock : public ProcessorFixture
{
protected:
    juce::MemoryBlock save()
    {
        juce::MemoryBlock block;
        processor->getStateInformation(block);
        return block;
    }

    void restore(const juce::MemoryBlock& block)
    {
        processor->setStateInformation(block.getData(), (int)block.getSize());
    }

    // Undo and redo entries, both slots filled with B active, the preset flagged as modified.
    void makeHistory()
    {
        gesture(*processor, id::drive, 5.0f);
        // The toggle comes before the later gestures, so those edits belong to slot B while A
        // keeps the earlier settings.
        processor->toggleAB();
        gesture(*processor, id::drive, 9.0f);
        gesture(*processor, id::mix, 0.5f);
        // Undoing the mix gesture moves its entry onto the redo stack, so both stacks end up
        // non-empty. The ASSERTs stop the calling test if this setup did not hold.
        processor->undo();
        ASSERT_FALSE(processor->undoStack.empty());
        ASSERT_FALSE(processor->redoStack.empty());
        ASSERT_EQ(processor->abIndex, 1);
        ASSERT_TRUE(processor->presetModified);
    }
};

struct PlainCase
{
    const char* id;
    float value;
};

// Twelve entries, one per parameter, bypass included. This matches the twelve PARAM children
// expected in a saved block.
const PlainCase everyParameter[] = {
    {id::inputGain, -7.25f}, {id::drive, 13.5f},  {id::knee, 0.642f},    {id::curve, 3.0f},
    {id::ceiling, -4.5f},    {id::mix, 0.35f},    {id::threshold, -9.f}, {id::softMode, 1.0f},
    {id::dcFilter, 0.0f},    {id::truePeak, 0.f}, {id::bypass, 1.0f},    {id::osFactor, 2.0f},
};

TEST_F(StateBlock, RoundTripRestoresValuesNameAndSizeAndStartsAFreshHistory)
{
    for (const auto& parameter : everyParameter)
        setPlainValue(*processor, parameter.id, parameter.value);
    processor->setCurrentPresetName("Late Night");
    // uiSize is a tree property with no parameter behind it. Seeing it come back shows that the
    // whole state tree is saved, not only the parameters.
    processor->apvts.state.setProperty("uiSize", 1234, nullptr);
    const auto block = save();

    // A fresh processor given its own history shows that restoring clears undo, redo, both slots
    // and the modified flag, rather than only overwriting values.
    processor = std::make_unique<BrimtoneAudioProcessor>();
    makeHistory();
    ChangeCounter changes(*processor);
    restore(block);

    for (const auto& parameter : everyParameter)
        EXPECT_FLOAT_EQ(plainValue(*processor, parameter.id), parameter.value) << parameter.id;
    EXPECT_EQ(processor->getCurrentPresetName(), "Late Night");
    EXPECT_EQ((int)processor->apvts.state.getProperty("uiSize"), 1234);
    EXPECT_TRUE(processor->undoStack.empty());
    EXPECT_TRUE(processor->redoStack.empty());
    EXPECT_TRUE(processor->abSlots[0].empty());
    EXPECT_TRUE(processor->abSlots[1].empty());
    EXPECT_EQ(processor->abIndex, 0);
    EXPECT_FALSE(processor->presetModified);
    // Restoring must tell listeners at least once, unlike the refused blocks, which send nothing.
    EXPECT_GT(changes.count(), 0);
}

TEST_F(StateBlock, RepeatedSavesGiveIdenticalBytesInTheFrameworkForm)
{
    setPlainValue(*processor, id::drive, 6.0f);
    const auto first = save();
    const auto second = save();
    EXPECT_EQ(first, second);

    ASSERT_GT(first.getSize(), 9u);
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(first.getData()), stateMagic);
    EXPECT_EQ(lengthField(first), first.getSize() - 9);
    EXPECT_EQ(first[first.getSize() - 1], 0);

    const auto xml = juce::AudioProcessor::getXmlFromBinary(first.getData(), (int)first.getSize());
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "PARAMS");
    EXPECT_EQ(xml->getIntAttribute("stateVersion"), 1);
    // Twelve children because the block keeps bypass, unlike the eleven-value snapshot and the
    // preset file.
    EXPECT_EQ(xml->getNumChildElements(), 12);
}

struct RejectedCase
{
    const char* name;
    std::function<juce::MemoryBlock(const juce::MemoryBlock& valid)> make;
};

// Copies the first count bytes, so count must not exceed the block's size.
juce::MemoryBlock firstBytes(const juce::MemoryBlock& block, size_t count)
{
    return {block.getData(), count};
}

// Most cases alter a valid saved block, so each has exactly one fault. Eight bytes is a header
// with no text, and four bytes is the magic alone.
const RejectedCase rejectedBlocks[] = {
    {"EightBytes", [](const juce::MemoryBlock& valid) { return firstBytes(valid, 8); }},
    {"FourBytes", [](const juce::MemoryBlock& valid) { return firstBytes(valid, 4); }},
    {"Empty", [](const juce::MemoryBlock&) { return juce::MemoryBlock(); }},
    {"WrongMagic",
     [](const juce::MemoryBlock& valid)
     {
         auto block = valid;
         // Only the lowest byte of the magic is changed.
         block[0] = 0x57;
         return block;
     }},
    {"ZeroLength",
     [](const juce::MemoryBlock& valid)
     {
         auto block = valid;
         std::memset(static_cast<char*>(block.getData()) + 4, 0, 4);
         return block;
     }},
    {"LengthAboveTwoGigabytes",
     [](const juce::MemoryBlock& valid)
     {
         auto block = valid;
         // All ones gives 0xffffffff, a length beyond the range of a signed 32-bit count.
         std::memset(static_cast<char*>(block.getData()) + 4, 0xff, 4);
         return block;
     }},
    {"ForeignRoot", [](const juce::MemoryBlock&)
     { return blockOf("<PARAMETERS><PARAM id=\"drive\" value=\"20\"/></PARAMETERS>"); }},
    {"NotXml", [](const juce::MemoryBlock&) { return blockOf("drive = 20"); }},
};

class RejectedBlock : public StateBlock, public ::testing::WithParamInterface<RejectedCase>
{
};

TEST_P(RejectedBlock, ChangesNothingAndSendsNoMessage)
{
    // The valid block carries drive 20, and drive is then set to 7. Had a rejected block been
    // applied, drive would read 20 and the state comparison would fail.
    setPlainValue(*processor, id::drive, 20.0f);
    const auto valid = save();
    setPlainValue(*processor, id::drive, 7.0f);
    processor->setCurrentPresetName("Kept");
    makeHistory();
    const auto before = ProcessorState::of(*processor);
    ChangeCounter changes(*processor);

    restore(GetParam().make(valid));

    EXPECT_TRUE(ProcessorState::of(*processor) == before);
    EXPECT_EQ(changes.count(), 0);
}

// Each instance takes its case name, so a failure names the malformed block.
INSTANTIATE_TEST_SUITE_P(Blocks, RejectedBlock, ::testing::ValuesIn(rejectedBlocks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateBlock, NullDataIsIgnored)
{
    const auto before = ProcessorState::of(*processor);
    processor->setStateInformation(nullptr, 0);
    EXPECT_TRUE(ProcessorState::of(*processor) == before);
}

TEST_F(StateBlock, RootNameIsComparedIgnoringCase)
{
    // The root is lowercase here, yet both the name and the value are read.
    restore(blockOf(R"(<params presetName="Lower"><PARAM id="drive" value="11"/></params>)"));
    EXPECT_EQ(processor->getCurrentPresetName(), "Lower");
    EXPECT_FLOAT_EQ(plainValue(*processor, id::drive), 11.0f);
}

TEST_F(StateBlock, LengthBeyondTheDataIsReadToTheDataEnd)
{
    const juce::String text = R"(<PARAMS presetName="Cut"><PARAM id="drive" value="12"/></PARAMS>)";
    auto block = blockOf(text, 1000000);
    // The length field claims 1000000 bytes and the zero terminator is gone, yet the text up to
    // the real end of the data is still parsed.
    block.setSize(block.getSize() - 1); // no closing zero either
    restore(block);
    EXPECT_EQ(processor->getCurrentPresetName(), "Cut");
    EXPECT_FLOAT_EQ(plainValue(*processor, id::drive), 12.0f);
}

TEST_F(StateBlock, AnyStateVersionIsAcceptedAndOneIsWrittenAgain)
{
    const std::pair<const char*, const char*> blocks[] = {
        {R"(<PARAMS stateVersion="7" presetName="Seven"/>)", "Seven"},
        {R"(<PARAMS presetName="None"/>)", "None"},
    };
    for (const auto& [text, name] : blocks)
    {
        // Version 7 and a missing version are both read, and a save afterwards writes version 1
        // either way.
        restore(blockOf(text));
        EXPECT_EQ(processor->getCurrentPresetName(), name);
        const auto block = save();
        const auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), (int)block.getSize());
        ASSERT_NE(xml, nullptr);
        EXPECT_EQ(xml->getIntAttribute("stateVersion"), 1);
    }
}

TEST_F(StateBlock, BlockWithoutNameReadsDefault)
{
    processor->setCurrentPresetName("Something");
    restore(blockOf(R"(<PARAMS><PARAM id="drive" value="3"/></PARAMS>)"));
    // A block without presetName gives "Default" and does not keep the name held before.
    EXPECT_EQ(processor->getCurrentPresetName(), "Default");
}
} // namespace

namespace
{
TEST_F(StateBlock, ValueThatIsNotANumberGivesTheDefaultInfinityTheRangeEnd)
{
    setPlainValue(*processor, ParameterIds::drive, 9.0f);
    setPlainValue(*processor, ParameterIds::mix, 0.5f);
    // The values are NaN, -inf and inf in turn.
    restore(blockOf(R"(<PARAMS><PARAM id="drive" value="NaN"/><PARAM id="mix" value="-inf"/>)"
                    R"(<PARAM id="ceiling" value="inf"/></PARAMS>)"));
    // NaN gives drive's initial value of 2, -inf gives mix's lower end of 0, and inf gives
    // ceiling's upper end of 0. updateEngineParameters then passes the same 2 on to the engine.
    EXPECT_FLOAT_EQ(plainValue(*processor, ParameterIds::drive), 2.0f);
    EXPECT_FLOAT_EQ(plainValue(*processor, ParameterIds::mix), 0.0f);
    EXPECT_FLOAT_EQ(plainValue(*processor, ParameterIds::ceiling), 0.0f);
    processor->updateEngineParameters();
    EXPECT_FLOAT_EQ(processor->engineParams.driveDb, 2.0f);
}
} // namespace

namespace
{
TEST_F(StateBlock, BinaryPropertiesAreDroppedAndTheRestRestored)
{
    // The base64 properties declare negative or very large sizes. They are dropped while the name
    // and drive still load. A saved block below 4096 bytes shows that nothing of those sizes
    // reached the state.
    restore(blockOf(R"(<PARAMS presetName="Kept" base64:huge="-1.AAAA" base64:big="1500000000.A">)"
                    R"(<PARAM id="drive" value="5" base64:x="-1.A"/></PARAMS>)"));
    EXPECT_EQ(processor->getCurrentPresetName(), "Kept");
    EXPECT_FLOAT_EQ(plainValue(*processor, ParameterIds::drive), 5.0f);
    EXPECT_FALSE(processor->apvts.state.hasProperty("huge"));
    EXPECT_LT(save().getSize(), 4096u);
}
} // namespace
