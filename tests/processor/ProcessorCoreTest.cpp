/*
 * Checks the processor's host-facing contract on a fresh instance from ProcessorFixture. It covers
 * the parameter table in index order, choice texts, clamped text entry, fixed host answers and
 * accepted bus layouts. It also requires processBlock output to equal a ClipEngine driven directly
 * with the same values. Further tests cover pass-through before prepare, arbitrary channel counts,
 * when latency changes reach listeners, state save and restore with foreign data ignored, and
 * hosts sending longer blocks or fewer channels than prepared. Audio tests call prepareToPlay
 * before processBlock, except where the unprepared path is the subject.
 */
#include "ParameterIds.h"
#include "ProcessorFixture.h"
#include "TestSignal.h"

namespace
{
namespace id = ParameterIds;
using AudioChannelSet = juce::AudioChannelSet;

using TestSignal::blockSize;
using TestSignal::sampleRate;
// Latency expected after prepare at TestSignal's rate with oversampling off; the first this many
// output samples are silence from the engine's delay.
constexpr int latencyAt48k = 107;

// One row of the parameter table; start, end and defaultValue are in plain units, not normalised.
struct ParameterCase
{
    const char* id;
    const char* name;
    float start;
    float end;
    float defaultValue;
    const char* defaultText;
};

void PrintTo(const std::pair<int, ParameterCase>& value, std::ostream* out)
{
    *out << value.second.id;
}

class ParameterLayoutTable : public ProcessorFixture,
                             public ::testing::WithParamInterface<std::pair<int, ParameterCase>>
{
};

// Checks one parameter at its index: id, name, version hint 1, a linear range (skew 1), the plain
// default, the text shown at that default, automatability and an empty label. Any reordering of
// parameters fails here.
TEST_P(ParameterLayoutTable, MatchesTheHostFacingDefinition)
{
    const auto [index, expected] = GetParam();
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(processor->getParameters()[index]);
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->getParameterID(), expected.id);
    EXPECT_EQ(parameter->getName(100), expected.name);
    EXPECT_EQ(parameter->getVersionHint(), 1);
    EXPECT_FLOAT_EQ(parameter->getNormalisableRange().start, expected.start);
    EXPECT_FLOAT_EQ(parameter->getNormalisableRange().end, expected.end);
    EXPECT_FLOAT_EQ(parameter->getNormalisableRange().skew, 1.0f);
    EXPECT_FLOAT_EQ(parameter->convertFrom0to1(parameter->getDefaultValue()), expected.defaultValue);
    EXPECT_EQ(parameter->getCurrentValueAsText(), expected.defaultText);
    EXPECT_TRUE(parameter->isAutomatable());
    EXPECT_EQ(parameter->getLabel(), "");
}

// Rows are keyed by index, so the order of this list is itself under test. The curve and osFactor
// defaults of 0 show their first choice texts.
INSTANTIATE_TEST_SUITE_P(
    InIndexOrder, ParameterLayoutTable,
    ::testing::Values(std::pair{0, ParameterCase{"inputGain", "Input Gain", -24, 24, 0, "0.0 dB"}},
                      std::pair{1, ParameterCase{"drive", "Drive", 0, 24, 2, "2.0 dB"}},
                      std::pair{2, ParameterCase{"knee", "Knee", 0.1f, 1, 0.218f, "22 %"}},
                      std::pair{3, ParameterCase{"curve", "Curve", 0, 4, 0, "Fruity"}},
                      std::pair{4, ParameterCase{"ceiling", "Ceiling", -12, 0, 0, "0.0 dB"}},
                      std::pair{5, ParameterCase{"mix", "Mix", 0, 1, 1, "100 %"}},
                      std::pair{6, ParameterCase{"threshold", "Threshold", -24, 0, 0, "0.0 dB"}},
                      std::pair{7, ParameterCase{"softMode", "Soft Mode", 0, 1, 0, "Off"}},
                      std::pair{8, ParameterCase{"dcFilter", "DC Filter", 0, 1, 1, "On"}},
                      std::pair{9, ParameterCase{"truePeak", "True Peak", 0, 1, 1, "On"}},
                      std::pair{10, ParameterCase{"bypass", "Bypass", 0, 1, 0, "Off"}},
                      std::pair{11, ParameterCase{"osFactor", "Oversampling", 0, 3, 0, "Off"}}));

using ProcessorCore = ProcessorFixture;

TEST_F(ProcessorCore, HasTwelveParametersAndTheChoiceTexts)
{
    // Twelve parameters, one for each row of the layout table above.
    EXPECT_EQ(processor->getParameters().size(), 12);
    auto* curve = dynamic_cast<juce::AudioParameterChoice*>(processor->apvts.getParameter(id::curve));
    auto* osFactor = dynamic_cast<juce::AudioParameterChoice*>(processor->apvts.getParameter(id::osFactor));
    ASSERT_NE(curve, nullptr);
    ASSERT_NE(osFactor, nullptr);
    EXPECT_EQ(curve->choices, juce::StringArray({"Fruity", "Silk", "Punch", "Crisp", "Warm"}));
    EXPECT_EQ(osFactor->choices, juce::StringArray({"Off", "2x", "4x", "8x"}));
}

TEST_F(ProcessorCore, ParsedTextIsLimitedToTheRange)
{
    auto* threshold = processor->apvts.getParameter(id::threshold);
    EXPECT_FLOAT_EQ(threshold->convertFrom0to1(threshold->getValueForText("-3.5 dB")), -3.5f);
    // "-3,5 dB" parses to -35, as the ParameterText cases show, and the threshold range of -24 to
    // 0 clamps it to -24.
    EXPECT_FLOAT_EQ(threshold->convertFrom0to1(threshold->getValueForText("-3,5 dB")), -24.0f);
    auto* mix = processor->apvts.getParameter(id::mix);
    EXPECT_FLOAT_EQ(mix->convertFrom0to1(mix->getValueForText("50 %")), 0.5f);
}

TEST_F(ProcessorCore, FixedAnswersToTheHost)
{
    EXPECT_EQ(processor->getName(), "BRIMTONE");
    EXPECT_EQ(processor->getNumPrograms(), 1);
    EXPECT_EQ(processor->getCurrentProgram(), 0);
    EXPECT_EQ(processor->getProgramName(0), "Default");
    EXPECT_EQ(processor->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE(processor->acceptsMidi());
    EXPECT_FALSE(processor->producesMidi());
    EXPECT_TRUE(processor->hasEditor());
    // Bypass exists as the ordinary parameter at index 10, so no host bypass parameter is
    // reported.
    EXPECT_EQ(processor->getBypassParameter(), nullptr);
}

TEST_F(ProcessorCore, StartsWithStereoBuses)
{
    // Exactly one input bus and one output bus, both stereo by default.
    ASSERT_EQ(processor->getBusCount(true), 1);
    ASSERT_EQ(processor->getBusCount(false), 1);
    EXPECT_EQ(processor->getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(processor->getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor->getMainBusNumInputChannels(), 2);
    EXPECT_EQ(processor->getMainBusNumOutputChannels(), 2);
}

struct LayoutCase
{
    AudioChannelSet input;
    AudioChannelSet output;
    bool accepted;
};

void PrintTo(const LayoutCase& value, std::ostream* out)
{
    *out << value.input.getDescription() << " in, " << value.output.getDescription() << " out";
}

class BusLayouts : public ProcessorFixture, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(BusLayouts, AcceptsOnlyEqualMonoOrStereo)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(GetParam().input);
    layout.outputBuses.add(GetParam().output);
    // A layout is accepted only when input and output match and are mono or stereo; disabled on
    // both sides is rejected.
    EXPECT_EQ(processor->checkBusesLayoutSupported(layout), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BusLayouts,
    ::testing::Values(LayoutCase{AudioChannelSet::stereo(), AudioChannelSet::stereo(), true},
                      LayoutCase{AudioChannelSet::mono(), AudioChannelSet::mono(), true},
                      LayoutCase{AudioChannelSet::mono(), AudioChannelSet::stereo(), false},
                      LayoutCase{AudioChannelSet::stereo(), AudioChannelSet::mono(), false},
                      LayoutCase{AudioChannelSet::create5point1(), AudioChannelSet::create5point1(), false},
                      LayoutCase{AudioChannelSet::disabled(), AudioChannelSet::disabled(), false}));

TEST_F(ProcessorCore, MissingBusCountsAsDisabled)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add(AudioChannelSet::stereo());
    // With no input bus entry at all, the layout is rejected just like a disabled input.
    EXPECT_FALSE(processor->checkBusesLayoutSupported(layout));
}

TEST_F(ProcessorCore, OutputIsTheEnginesOutput)
{
    setPlain(id::drive, 9.0f);
    setPlain(id::curve, 2.0f);
    setPlain(id::ceiling, -1.0f);
    setPlain(id::mix, 0.8f);
    processor->prepareToPlay(sampleRate, blockSize);

    // The reference is a separate engine prepared for two channels and fed the processor's stored
    // values. ASSERT_EQ on each sample demands bit-identical output, not closeness.
    ClipEngine engine;
    engine.prepare(sampleRate, blockSize, 2);
    engine.reset();
    EngineParameters params;
    params.driveDb = processor->apvts.getRawParameterValue(id::drive)->load();
    params.knee = processor->apvts.getRawParameterValue(id::knee)->load();
    // Curve is given directly as index 2, matching setPlain(id::curve, 2.0f) above.
    params.curve = 2;
    params.ceilingDb = processor->apvts.getRawParameterValue(id::ceiling)->load();
    params.mix = processor->apvts.getRawParameterValue(id::mix)->load();
    ASSERT_NEAR(params.driveDb, 9.0f, 1e-5f);

    juce::AudioBuffer<float> viaProcessor(2, blockSize), viaEngine(2, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        TestSignal::fill(viaProcessor, block * blockSize);
        // Both paths start each block from the same input, and the test signal continues across 8
        // blocks, so state carried between blocks is compared as well.
        viaEngine.makeCopyOf(viaProcessor);
        processor->processBlock(viaProcessor, midi);
        {
            const juce::ScopedNoDenormals noDenormals;
            engine.process(viaEngine, params);
        }
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ(viaProcessor.getSample(channel, i), viaEngine.getSample(channel, i))
                    << "block " << block << " channel " << channel << " sample " << i;
    }
}

TEST_F(ProcessorCore, BeforePrepareAudioPassesAndLatencyIsZero)
{
    juce::AudioBuffer<float> buffer(2, blockSize), input(2, blockSize);
    TestSignal::fill(buffer, 0);
    input.makeCopyOf(buffer);
    juce::MidiBuffer midi;
    // Without prepareToPlay the block comes back unchanged and no latency is reported.
    processor->processBlock(buffer, midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ(buffer.getSample(channel, i), input.getSample(channel, i));
    EXPECT_EQ(processor->getLatencySamples(), 0);
}

struct ChannelCase
{
    int inputs;
    int outputs;
};

void PrintTo(const ChannelCase& value, std::ostream* out)
{
    *out << value.inputs << " in, " << value.outputs << " out";
}

// Hosts normally settle on a supported layout; this one takes any, to reach the edge cases.
class AnyLayoutProcessor : public BrimtoneAudioProcessor
{
public:
    // Accepting every layout lets setPlayConfigDetails apply counts such as 0 in and 0 out, or 1
    // in and 2 out.
    bool isBusesLayoutSupported(const BusesLayout&) const override { return true; }
};

class PrepareChannels : public ::testing::TestWithParam<ChannelCase>
{
protected:
    std::unique_ptr<BrimtoneAudioProcessor> processor = std::make_unique<AnyLayoutProcessor>();
};

// The framework can hand any channel count; the engine is prepared for at least one channel
// and extra outputs carry silence, never a copy of an input.
TEST_P(PrepareChannels, ProcessesEveryChannelItWasGiven)
{
    const auto [inputs, outputs] = GetParam();
    processor->setPlayConfigDetails(inputs, outputs, sampleRate, blockSize);
    ASSERT_EQ(processor->getTotalNumInputChannels(), inputs);
    ASSERT_EQ(processor->getTotalNumOutputChannels(), outputs);
    processor->prepareToPlay(sampleRate, blockSize);
    EXPECT_EQ(processor->getLatencySamples(), latencyAt48k);

    // The buffer has at least one channel even for 0 in and 0 out, so channel 0 can always be
    // checked.
    const int bufferChannels = juce::jmax(1, inputs, outputs);
    juce::AudioBuffer<float> buffer(bufferChannels, blockSize);
    TestSignal::fill(buffer, 0);
    juce::MidiBuffer midi;
    processor->processBlock(buffer, midi);

    // Output channels beyond the inputs must be silent, for example channel 1 when there is 1
    // input and 2 outputs.
    for (int channel = inputs; channel < outputs; ++channel)
        EXPECT_EQ(buffer.getMagnitude(channel, 0, blockSize), 0.0f) << "channel " << channel;
    // The first samples are the engine's delay line: silence, so the engine did run.
    EXPECT_EQ(buffer.getMagnitude(0, 0, latencyAt48k), 0.0f);
    // Signal after the delay shows that the engine processed channel 0, even when no channels were
    // declared.
    EXPECT_GT(buffer.getMagnitude(0, latencyAt48k, blockSize - latencyAt48k), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Counts, PrepareChannels,
                         ::testing::Values(ChannelCase{0, 0}, ChannelCase{1, 1}, ChannelCase{2, 2},
                                           ChannelCase{1, 2}));

// Counts the latency reports the framework passes on to the host.
class LatencyReports : public juce::AudioProcessorListener
{
public:
    // The empty override satisfies the listener interface; parameter changes are not counted.
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // Counts only notifications flagged latencyChanged.
        count += details.latencyChanged ? 1 : 0;
    }

    int count = 0;
};

TEST_F(ProcessorCore, ReportsLatencyAfterTheFirstBlockWithANewFactor)
{
    processor->prepareToPlay(sampleRate, blockSize);
    ASSERT_EQ(processor->getLatencySamples(), latencyAt48k);

    LatencyReports reports;
    processor->addListener(&reports);
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    TestSignal::fill(buffer, 0);
    processor->processBlock(buffer, midi);
    // A block at the prepared factor triggers no report.
    EXPECT_EQ(reports.count, 0);

    setPlain(id::osFactor, 1.0f);
    // Changing osFactor alone leaves the reported latency as it was; the new value takes effect in
    // the next processBlock.
    EXPECT_EQ(processor->getLatencySamples(), latencyAt48k);
    processor->processBlock(buffer, midi);
    // After that block the latency is reported once and equals the engine's totalLatency; the
    // three further blocks at the same factor add no report.
    EXPECT_EQ(reports.count, 1);
    EXPECT_EQ(processor->getLatencySamples(), processor->engine.totalLatency);
    EXPECT_GT(processor->getLatencySamples(), latencyAt48k);

    for (int block = 0; block < 3; ++block)
        processor->processBlock(buffer, midi);
    EXPECT_EQ(reports.count, 1);

    setPlain(id::osFactor, 0.0f);
    processor->processBlock(buffer, midi);
    EXPECT_EQ(reports.count, 2);
    // Returning to factor 0 reports again and restores latencyAt48k.
    EXPECT_EQ(processor->getLatencySamples(), latencyAt48k);
    processor->removeListener(&reports);
}

TEST_F(ProcessorCore, PrepareUsesTheCurrentFactor)
{
    setPlain(id::osFactor, 3.0f);
    processor->prepareToPlay(sampleRate, blockSize);
    // A factor set before prepare is applied during prepare itself, so the latency is already the
    // engine's without processing any block.
    EXPECT_EQ(processor->engineParams.osIndex, 3);
    EXPECT_EQ(processor->getLatencySamples(), processor->engine.totalLatency);
    EXPECT_GT(processor->getLatencySamples(), latencyAt48k);
}

TEST_F(ProcessorCore, StateRoundTripRestoresParameters)
{
    setPlain(id::drive, 13.5f);
    setPlain(id::curve, 4.0f);
    setPlain(id::softMode, 1.0f);
    setPlain(id::osFactor, 2.0f);
    juce::MemoryBlock state;
    processor->getStateInformation(state);

    BrimtoneAudioProcessor restored;
    restored.setStateInformation(state.getData(), (int)state.getSize());
    // Compares all 12 normalised values, including the choice and switch parameters set above.
    for (int index = 0; index < 12; ++index)
        EXPECT_FLOAT_EQ(restored.getParameters()[index]->getValue(),
                        processor->getParameters()[index]->getValue())
            << "parameter " << index;
}

TEST_F(ProcessorCore, ForeignStateIsIgnored)
{
    setPlain(id::drive, 7.0f);
    auto xml = juce::XmlElement("OTHER");
    juce::MemoryBlock foreign;
    juce::AudioProcessor::copyXmlToBinary(xml, foreign);
    // Three kinds of foreign input must each leave drive at 7: a binary XML block with another
    // tag, bytes that are not a state block, and a null pointer with size 0.
    processor->setStateInformation(foreign.getData(), (int)foreign.getSize());
    const char garbage[] = "not a state block";
    processor->setStateInformation(garbage, (int)sizeof(garbage));
    processor->setStateInformation(nullptr, 0);
    EXPECT_FLOAT_EQ(processor->apvts.getRawParameterValue(id::drive)->load(), 7.0f);
}
} // namespace

namespace
{
using ProcessorEdges = ProcessorFixture;

// Hosts sometimes break their own promises: a longer block than announced, fewer channels than
// the layout. The result must stay defined.
TEST_F(ProcessorEdges, LongerBlockThanPreparedIsProcessed)
{
    // Prepared for 64 samples but handed blockSize samples. The output must still show delay
    // silence followed by signal, and stay within 1.0.
    constexpr int announced = 64;
    processor->prepareToPlay(sampleRate, announced);
    juce::AudioBuffer<float> buffer(2, blockSize);
    TestSignal::fill(buffer, 0);
    juce::MidiBuffer midi;
    processor->processBlock(buffer, midi);
    EXPECT_EQ(buffer.getMagnitude(0, 0, latencyAt48k), 0.0f);
    EXPECT_GT(buffer.getMagnitude(0, latencyAt48k, blockSize - latencyAt48k), 0.0f);
    EXPECT_LE(buffer.getMagnitude(0, blockSize), 1.0f);
}

TEST_F(ProcessorEdges, FewerBufferChannelsThanTheLayout)
{
    processor->prepareToPlay(sampleRate, blockSize);
    // A one-channel buffer against a stereo layout; only the output level is checked.
    juce::AudioBuffer<float> buffer(1, blockSize);
    TestSignal::fill(buffer, 0);
    juce::MidiBuffer midi;
    processor->processBlock(buffer, midi);
    EXPECT_LE(buffer.getMagnitude(0, blockSize), 1.0f);
}

TEST_F(ProcessorEdges, GenericEditorUntilTheOwnOneExists)
{
    // The test owns the editor through a unique_ptr, and the editor must refer back to this
    // processor.
    std::unique_ptr<juce::AudioProcessorEditor> editor(processor->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(&editor->processor, processor.get());
    // Called before the unique_ptr deletes the editor at scope end, so the processor is told the
    // editor is going first.
    processor->editorBeingDeleted(editor.get());
}
} // namespace
