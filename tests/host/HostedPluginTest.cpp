/*
 * Loads the built VST3 bundle through JUCE's VST3 hosting and checks what a host sees: the
 * description, parameter names and default texts, text conversions, the reported latency before
 * and after an oversampling change, the saved state and the audio output. Each test gets a fresh
 * instance from the HostedPlugin fixture's SetUp and reaches parameters by their host index. The
 * audio test runs the hosted module and a directly built ClipEngine side by side on the same
 * TestSignal blocks and compares them sample by sample. Parameter changes made with setValue are
 * followed by prepareToPlay or a processBlock before results are read.
 */
#include "ClipEngine.h"
#include "ModuleLoader.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

namespace
{
// Latency in samples the module must report once prepared; the raw VST3 test expects the same
// value at 48000 Hz.
constexpr int latencyAt48k = 107;
// Number of blocks the audio comparison runs, so state carried from one block to the next is
// compared as well as the first block's output.
constexpr int numBlocks = 12;
// The plug-in's own parameters; the host adds its bypass after them at index 12, giving 13 in all.
constexpr int ownParameterCount = 12;
// Host index of the oversampling parameter, whose value 1.0 reads as "8x" in the text test below.
constexpr int oversamplingIndex = 11;

// The module as built, opened the way a VST3 host application opens it.
class HostedPlugin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ASSERT in SetUp fails the test with the loader's error text and keeps the test body from
        // running against a null instance.
        loaded = loadModule(juce::File(BRIMTONE_VST3_BUNDLE), TestSignal::sampleRate, TestSignal::blockSize);
        ASSERT_NE(loaded.instance, nullptr) << loaded.error;
    }

    // Valid only after SetUp has succeeded.
    juce::AudioPluginInstance& plugin() { return *loaded.instance; }

    int latencyOnceSettled(int expected)
    {
        // Runs the message loop until the latency equals expected or two seconds pass, then
        // returns the latency seen, so a mismatch shows the reported value instead of hanging.
        return latencyOnce(plugin(), [expected](int latency) { return latency == expected; });
    }

    // Host-side index: 0 to 11 are the plug-in's own parameters and 12 is the host bypass.
    juce::AudioProcessorParameter& parameter(int index) { return *plugin().getParameters()[index]; }

    // Owns the instance and keeps the description and any load error; destroyed with the fixture.
    LoadedModule loaded;
};

TEST_F(HostedPlugin, DescribesItself)
{
    // The description read from the bundle and what the instance reports about itself must agree,
    // including two channels each way and no MIDI input.
    const auto& description = loaded.description;
    EXPECT_EQ(description.name, "BRIMTONE");
    EXPECT_EQ(description.manufacturerName, "Ostravane");
    EXPECT_EQ(description.category, "Fx|Distortion");
    EXPECT_EQ(description.version, "1.0.0");
    EXPECT_EQ(description.pluginFormatName, "VST3");
    EXPECT_FALSE(description.isInstrument);
    EXPECT_EQ(description.numInputChannels, 2);
    EXPECT_EQ(description.numOutputChannels, 2);
    EXPECT_EQ(plugin().getName(), "BRIMTONE");
    EXPECT_FALSE(plugin().acceptsMidi());
    EXPECT_TRUE(plugin().hasEditor());
}

// One expected parameter: its name as shown with up to 100 characters, and the text of its default
// value.
struct HostedParameterCase
{
    const char* name;
    const char* defaultText;
};

// Lets gtest print a case by its name in failure messages instead of as raw bytes.
void PrintTo(const HostedParameterCase& value, std::ostream* out)
{
    *out << value.name;
}

class HostedParameters : public HostedPlugin,
                         public ::testing::WithParamInterface<std::pair<int, HostedParameterCase>>
{
};

TEST_P(HostedParameters, ShowNameAndDefaultText)
{
    // The count is checked first so an index past the end is never dereferenced: twelve own
    // parameters plus the host bypass.
    ASSERT_EQ(plugin().getParameters().size(), ownParameterCount + 1);
    const auto [index, expected] = GetParam();
    // getName(100) allows up to 100 characters, so a long name is not shortened.
    EXPECT_EQ(parameter(index).getName(100), expected.name);
    EXPECT_EQ(parameter(index).getCurrentValueAsText(), expected.defaultText);
}

// Index 10 is the plug-in's own Bypass and index 12 the one the host adds; both read "Bypass" and
// "Off".
INSTANTIATE_TEST_SUITE_P(InHostOrder, HostedParameters,
                         ::testing::Values(std::pair{0, HostedParameterCase{"Input Gain", "0.0 dB"}},
                                           std::pair{1, HostedParameterCase{"Drive", "2.0 dB"}},
                                           std::pair{2, HostedParameterCase{"Knee", "22 %"}},
                                           std::pair{3, HostedParameterCase{"Curve", "Fruity"}},
                                           std::pair{4, HostedParameterCase{"Ceiling", "0.0 dB"}},
                                           std::pair{5, HostedParameterCase{"Mix", "100 %"}},
                                           std::pair{6, HostedParameterCase{"Threshold", "0.0 dB"}},
                                           std::pair{7, HostedParameterCase{"Soft Mode", "Off"}},
                                           std::pair{8, HostedParameterCase{"DC Filter", "On"}},
                                           std::pair{9, HostedParameterCase{"True Peak", "On"}},
                                           std::pair{10, HostedParameterCase{"Bypass", "Off"}},
                                           std::pair{11, HostedParameterCase{"Oversampling", "Off"}},
                                           std::pair{12, HostedParameterCase{"Bypass", "Off"}}));

TEST_F(HostedPlugin, LastParameterIsTheHostBypass)
{
    // The bypass JUCE reports for the instance must be the very object at index 12, not the
    // plug-in's own Bypass at index 10.
    EXPECT_EQ(plugin().getBypassParameter(), &parameter(ownParameterCount));
}

TEST_F(HostedPlugin, TextFormsTravelThroughTheHost)
{
    // getText turns a normalised value into display text without changing the parameter; 0.5 on
    // Drive reads 12.0 dB.
    EXPECT_EQ(parameter(1).getText(0.5f, 100), "12.0 dB");
    // 0.125 on Mix reads 12 %, so the percentage is shown with no decimals.
    EXPECT_EQ(parameter(5).getText(0.125f, 100), "12 %");
    EXPECT_EQ(parameter(3).getText(1.0f, 100), "Warm");
    EXPECT_EQ(parameter(11).getText(1.0f, 100), "8x");
    // getValueForText goes the other way; as the expected value implies, -3.5 dB on Threshold
    // gives (24 - 3.5) / 24 = 20.5 / 24, about 0.854.
    EXPECT_NEAR(parameter(6).getValueForText("-3.5 dB"), (24.0f - 3.5f) / 24.0f, 1e-6f);
    EXPECT_NEAR(parameter(5).getValueForText("50 %"), 0.5f, 1e-6f);
}

TEST_F(HostedPlugin, ReportsLatencyAfterPrepare)
{
    // prepareToPlay comes first; the latency is then awaited because the host learns of it on the
    // message thread.
    plugin().prepareToPlay(TestSignal::sampleRate, TestSignal::blockSize);
    EXPECT_EQ(latencyOnceSettled(latencyAt48k), latencyAt48k);
    // A tail of zero tells a host the output ends as soon as the input does.
    EXPECT_EQ(plugin().getTailLengthSeconds(), 0.0);
}

TEST_F(HostedPlugin, ReportsANewLatencyAfterTheFactorChanges)
{
    plugin().prepareToPlay(TestSignal::sampleRate, TestSignal::blockSize);
    ASSERT_EQ(latencyOnceSettled(latencyAt48k), latencyAt48k);

    // 1.0 selects the factor shown as "8x"; the change reaches the processor only with the next
    // processBlock, hence the block below.
    parameter(oversamplingIndex).setValue(1.0f);
    juce::AudioBuffer<float> buffer(TestSignal::numChannels, TestSignal::blockSize);
    juce::MidiBuffer midi;
    TestSignal::fill(buffer, 0);
    plugin().processBlock(buffer, midi);
    // Waits for any value other than the old latency, then requires it to be larger; if nothing
    // changes within two seconds the old value fails the check.
    EXPECT_GT(latencyOnce(plugin(), [](int latency) { return latency != latencyAt48k; }), latencyAt48k);
}

struct SettingsCase
{
    // label names the instantiated test; normalisedValues are host-index and value pairs set
    // before prepare; expected holds the engine settings those values should amount to.
    const char* label;
    std::vector<std::pair<int, float>> normalisedValues;
    EngineParameters expected;
};

void PrintTo(const SettingsCase& value, std::ostream* out)
{
    *out << value.label;
}

class HostedAudio : public HostedPlugin, public ::testing::WithParamInterface<SettingsCase>
{
};

// The module's output must be the engine's own for the same input and settings: the
// processor adds nothing to the signal path.
TEST_P(HostedAudio, IsTheEnginesOutput)
{
    // Values are set before prepareToPlay, so both sides start from the same settings before the
    // first block.
    for (const auto& [index, value] : GetParam().normalisedValues)
        parameter(index).setValue(value);
    plugin().prepareToPlay(TestSignal::sampleRate, TestSignal::blockSize);

    // Reference path: a ClipEngine prepared and reset with the same rate, block size and channel
    // count, given the expected settings directly.
    ClipEngine engine;
    engine.prepare(TestSignal::sampleRate, TestSignal::blockSize, TestSignal::numChannels);
    engine.reset();

    juce::AudioBuffer<float> hosted(TestSignal::numChannels, TestSignal::blockSize);
    juce::AudioBuffer<float> reference(TestSignal::numChannels, TestSignal::blockSize);
    juce::MidiBuffer midi;
    float largestDifference = 0.0f;
    for (int block = 0; block < numBlocks; ++block)
    {
        // Each block continues the signal where the previous one ended, at offset block *
        // blockSize; the reference gets an exact copy before either side processes.
        TestSignal::fill(hosted, block * TestSignal::blockSize);
        reference.makeCopyOf(hosted);
        plugin().processBlock(hosted, midi);
        {
            // Denormals are flushed only while the engine runs; the scope closes before the
            // comparison reads samples.
            const juce::ScopedNoDenormals noDenormals;
            engine.process(reference, GetParam().expected);
        }
        // Keeps the largest absolute sample difference over every channel, sample and block.
        for (int channel = 0; channel < TestSignal::numChannels; ++channel)
            for (int i = 0; i < TestSignal::blockSize; ++i)
                largestDifference = juce::jmax(largestDifference, std::abs(hosted.getSample(channel, i) -
                                                                           reference.getSample(channel, i)));
    }
    // Parameter values cross the host boundary as normalised doubles; a last-bit difference
    // in a setting may show, a wrong setting would not hide below this.
    EXPECT_LT(largestDifference, 1e-5f);
    // Requires the last hosted block to peak above 0.1, so two silent outputs cannot pass the
    // difference check.
    EXPECT_GT(hosted.getMagnitude(0, TestSignal::blockSize), 0.1f);
}

// Engine settings the "driven" case's normalised values must produce: drive 0.5 to 12 dB, curve
// 0.5 to curve 2, ceiling 0.5 to -6 dB, mix 0.5 to 0.5 and true peak 0 to off; every other field
// keeps the EngineParameters default.
EngineParameters driven()
{
    EngineParameters params;
    params.driveDb = 12.0f;
    params.curve = 2;
    params.ceilingDb = -6.0f;
    params.mix = 0.5f;
    params.truePeak = false;
    return params;
}

// The last argument names each instance after its label, so failures read "defaults" or "driven".
INSTANTIATE_TEST_SUITE_P(
    Settings, HostedAudio,
    ::testing::Values(SettingsCase{"defaults", {}, EngineParameters{}},
                      SettingsCase{
                          "driven", {{1, 0.5f}, {3, 0.5f}, {4, 0.5f}, {5, 0.5f}, {9, 0.0f}}, driven()}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostedPlugin, StateRoundTripRestoresParameters)
{
    // One value for each of the twelve own parameters; the host bypass at index 12 is left alone.
    const std::vector<std::pair<int, float>> settings{{0, 0.25f}, {1, 0.75f}, {2, 0.5f},  {3, 0.75f},
                                                      {4, 0.5f},  {5, 0.3f},  {6, 0.4f},  {7, 1.0f},
                                                      {8, 0.0f},  {9, 0.0f},  {10, 1.0f}, {11, 1.0f}};
    for (const auto& [index, value] : settings)
        parameter(index).setValue(value);

    // Parameter changes reach the processor with the next block, as in a playing host.
    plugin().prepareToPlay(TestSignal::sampleRate, TestSignal::blockSize);
    juce::AudioBuffer<float> buffer(TestSignal::numChannels, TestSignal::blockSize);
    juce::MidiBuffer midi;
    TestSignal::fill(buffer, 0);
    plugin().processBlock(buffer, midi);
    juce::MemoryBlock state;
    plugin().getStateInformation(state);
    // Anything longer than eight bytes counts as a saved state here.
    ASSERT_GT(state.getSize(), 8u);

    // A second, separate instance, so the restored values cannot come from the first instance.
    auto restored =
        loadModule(juce::File(BRIMTONE_VST3_BUNDLE), TestSignal::sampleRate, TestSignal::blockSize);
    ASSERT_NE(restored.instance, nullptr) << restored.error;
    restored.instance->setStateInformation(state.getData(), (int)state.getSize());
    // Compared within 1e-3 rather than exactly, as values cross the host boundary as normalised
    // numbers.
    for (const auto& [index, value] : settings)
        EXPECT_NEAR(restored.instance->getParameters()[index]->getValue(), value, 1e-3f)
            << "parameter " << index;
}
} // namespace
