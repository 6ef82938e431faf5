/*
 * Checks the guard that decides whether text may reach the XML parser, then checks that the
 * processor leaves its parameters alone when hostile text arrives through a saved state block or a
 * preset file. The parameterised suite feeds isSafeToParse a table of texts, each with the answer
 * it must give. The fixture tests wrap texts with the helpers below and compare the processor's
 * state, or the drive parameter's 2.0, before and after each refusal.
 */
#include "XmlInputGuard.h"

#include "ParameterIds.h"
#include "ProcessorFixture.h"
#include "ProcessorObservation.h"
#include <cstring>

namespace
{
namespace id = ParameterIds;

// Any text that starts with this carries a document type, which the DocumentType case expects to
// be refused whatever follows.
const juce::String selfReferencingEntity = R"(<!DOCTYPE a [<!ENTITY e "x&e;">]>)";

// Opens depth elements named a and then closes them all, so deeplyNested(2) gives <a><a></a></a>.
juce::String deeplyNested(int depth)
{
    return juce::String::repeatedString("<a>", depth) + juce::String::repeatedString("</a>", depth);
}

// Lays text out as a state block so it can go to setStateInformation: a fixed leading int, the
// UTF-8 byte count, the bytes and a closing zero byte.
juce::MemoryBlock stateBlock(const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt(0x21324356);
    out.writeInt((int)text.getNumBytesAsUTF8());
    out.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte(0);
    return out.getMemoryBlock();
}

// The bytes as they are, the way the framework keeps text it reads from a block or a file.
juce::String rawBytes(const char* bytes)
{
    return juce::String::fromUTF8(bytes, (int)std::strlen(bytes));
}

// Writes count PARAM elements with no root; callers add the PARAMS root, which counts as one more
// element.
juce::String parameters(int count)
{
    return juce::String::repeatedString(R"(<PARAM id="drive" value="9"/>)", count);
}

struct GuardCase
{
    const char* name;
    juce::String text;
    bool safe;
};

class XmlInputGuard : public ::testing::TestWithParam<GuardCase>
{
};

TEST_P(XmlInputGuard, RefusesOnlyWhatCouldExhaustTheStack)
{
    EXPECT_EQ(isSafeToParse(GetParam().text), GetParam().safe);
}

// The two count rows pin the limit: 1023 PARAM elements plus the root, 1024 in all, pass, and one
// more fails. Unterminated character references and any processing instruction other than a
// leading declaration are refused, and empty text passes. The naming lambda makes each name the
// test's name, so names must stay valid GoogleTest identifiers.
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlInputGuard,
    ::testing::Values(
        GuardCase{"Plain", R"(<?xml version="1.0"?><PARAMS><PARAM id="drive"/></PARAMS>)", true},
        GuardCase{"ThousandElements", "<PARAMS>" + parameters(1023) + "</PARAMS>", true},
        GuardCase{"TooManyElements", "<PARAMS>" + parameters(1024) + "</PARAMS>", false},
        GuardCase{"DocumentType", selfReferencingEntity + "<PARAMS/>", false},
        GuardCase{"DeepNesting", deeplyNested(5000), false},
        GuardCase{"OverlongCharacter", rawBytes("<a>\xc1\x81</a>"), false},
        GuardCase{"OverlongZero", rawBytes("<a>\xc0\x80</a>"), false},
        GuardCase{"CutOffSequence",
                  rawBytes("<a>\xf0"
                           "A</a>"),
                  false},
        GuardCase{"PlainUtf8", rawBytes("<a v=\"\xc4\x8d\xe2\x82\xac\xf0\x9f\x8e\xb8\"/>"), true},
        GuardCase{"EndsInHexReference", "<a>&#x", false}, GuardCase{"EndsInHexDigits", "<a v=\"&#X4f", false},
        GuardCase{"ClosedHexReference", "<a v=\"&#x4f;\"/>", true},
        GuardCase{"LeadingDeclaration", R"( <?xml version="1.0"?><a>x</a>)", true},
        GuardCase{"InstructionBetweenText", "<a>x<?p?>y</a>", false},
        GuardCase{"InstructionBeforeRoot", R"(<?xml version="1.0"?><?p?><a/>)", false},
        GuardCase{"Empty", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

class HostileInput : public ProcessorFixture
{
};

TEST_F(HostileInput, StateBlocksThatWouldCrashTheParserAreIgnored)
{
    const auto before = ProcessorState::of(*processor);
    // The three texts cover a document type, nesting 200000 deep and an instruction between text,
    // and each must leave the whole state as captured.
    for (const auto& text :
         {selfReferencingEntity + R"(<PARAMS presetName="&e;"/>)",
          "<PARAMS>" + deeplyNested(200000) + "</PARAMS>", juce::String("<PARAMS>x<?p?>y</PARAMS>")})
    {
        const auto block = stateBlock(text);
        processor->setStateInformation(block.getData(), (int)block.getSize());
        EXPECT_TRUE(ProcessorState::of(*processor) == before);
    }
}

TEST_F(HostileInput, PresetFilesThatWouldCrashTheParserAreRefused)
{
    // One temporary file is rewritten for each text, so each load sees only its own text.
    const juce::TemporaryFile file(".btpreset");
    const juce::String texts[] = {selfReferencingEntity +
                                      R"(<BrimtonePreset><PARAM id="drive" value="&e;"/></BrimtonePreset>)",
                                  "<BrimtonePreset>" + deeplyNested(10000) + "</BrimtonePreset>",
                                  "<BrimtonePreset>x<?p?>y</BrimtonePreset>"};
    for (const auto& text : texts)
    {
        ASSERT_TRUE(file.getFile().replaceWithText(text));
        EXPECT_FALSE(processor->loadUserPreset(file.getFile()));
        EXPECT_FLOAT_EQ(plainValue(*processor, id::drive), 2.0f);
    }
}
} // namespace

namespace
{
TEST_F(HostileInput, BytesThatAreNotPlainUtf8AreRefused)
{
    // A valid drive PARAM follows the bad attribute, so drive staying at 2.0 shows the whole block
    // was dropped, not only the attribute.
    const char overlong[] = "<PARAMS presetName=\"\xc1\x81\"><PARAM id=\"drive\" value=\"9\"/></PARAMS>";
    const auto block = stateBlock(rawBytes(overlong));
    processor->setStateInformation(block.getData(), (int)block.getSize());
    EXPECT_FLOAT_EQ(plainValue(*processor, id::drive), 2.0f);

    const juce::TemporaryFile file(".btpreset");
    const char preset[] = "<BrimtonePreset><PARAM id=\"drive\" value=\"9\" x=\"\xc0\x80\"/></BrimtonePreset>";
    // sizeof less one leaves out the array's terminating zero.
    ASSERT_TRUE(file.getFile().replaceWithData(preset, sizeof(preset) - 1));
    EXPECT_FALSE(processor->loadUserPreset(file.getFile()));
    EXPECT_FLOAT_EQ(plainValue(*processor, id::drive), 2.0f);
}

TEST_F(HostileInput, PresetInWindowsEncodingOrUtf16IsRead)
{
    const juce::TemporaryFile file(".btpreset");
    // The name holds a byte that is not plain UTF-8, yet unlike the file above this one loads and
    // drive becomes 9.
    const char latin[] =
        "<BrimtonePreset name=\"Caf\xe9\"><PARAM id=\"drive\" value=\"9\"/></BrimtonePreset>";
    ASSERT_TRUE(file.getFile().replaceWithData(latin, sizeof(latin) - 1));
    EXPECT_TRUE(processor->loadUserPreset(file.getFile()));
    EXPECT_FLOAT_EQ(plainValue(*processor, id::drive), 9.0f);

    // The two true flags make replaceWithText write UTF-16 with a byte-order mark, which the load
    // must still read.
    ASSERT_TRUE(file.getFile().replaceWithText(
        R"(<BrimtonePreset><PARAM id="drive" value="4"/></BrimtonePreset>)", true, true, "\n"));
    EXPECT_TRUE(processor->loadUserPreset(file.getFile()));
    EXPECT_FLOAT_EQ(plainValue(*processor, id::drive), 4.0f);
}
} // namespace
