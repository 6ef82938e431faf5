/*
 * Checks the processor's host-bypass entry point against its own bypass parameter. A parameterised
 * test runs a block-by-block schedule for each bypass switch. It feeds one processor through
 * processBlockBypassed on host-bypassed blocks, and it feeds a reference processor through
 * processBlock with its bypass parameter set to the OR of both switches. It then requires
 * identical samples. A second test forces a layout with more outputs than inputs and checks what
 * the bypassed path writes to the extra output.
 */
#include "ParameterIds.h"
#include "ProcessorFixture.h"
#include "TestSignal.h"

namespace
{
namespace id = ParameterIds;
using TestSignal::blockSize;
using TestSignal::sampleRate;

// Which blocks have the plug-in's own "bypass" and the host's bypass on ('1').
struct BypassSchedule
{
    // Becomes the gtest instance name and is all that PrintTo shows.
    const char* name;
    // One character per block, where '1' means on and any other character means off. The loop
    // stops at hostBypass's terminator, so this string needs at least as many characters.
    const char* ownBypass;
    const char* hostBypass;
    // Plain value given to both processors before prepareToPlay.
    float osFactor;
};

// gtest calls this to print the parameter in failure messages instead of dumping the struct's
// bytes.
void PrintTo(const BypassSchedule& value, std::ostream* out)
{
    *out << value.name;
}

class HostBypassSchedule : public ProcessorFixture, public ::testing::WithParamInterface<BypassSchedule>
{
};

// The host's bypass is the plug-in's own, faded and delayed alike: a processor whose own
// "bypass" is on whenever either is gives the same samples.
TEST_P(HostBypassSchedule, SoundsLikeTheOwnBypass)
{
    const auto& schedule = GetParam();
    // Only processBlock ever runs on this processor, so its output is the own-bypass behaviour
    // that the host bypass must match.
    BrimtoneAudioProcessor reference;
    for (auto* each : {processor.get(), &reference})
    {
        setPlainValue(*each, id::osFactor, schedule.osFactor);
        each->prepareToPlay(sampleRate, blockSize);
    }

    juce::AudioBuffer<float> buffer(TestSignal::numChannels, blockSize);
    juce::AudioBuffer<float> expected(TestSignal::numChannels, blockSize);
    juce::MidiBuffer midi;
    // Runs as many blocks as hostBypass has characters, 16 in every schedule below.
    for (int block = 0; schedule.hostBypass[block] != 0; ++block)
    {
        const bool own = schedule.ownBypass[block] == '1';
        const bool host = schedule.hostBypass[block] == '1';
        setPlainValue(*processor, id::bypass, own ? 1.0f : 0.0f);
        // For example, in OwnOnWhileTheHostsIs at block 3, own is '0' and host is '1'. The tested
        // processor keeps bypass at 0 and goes through processBlockBypassed, while the reference
        // runs with bypass 1.
        setPlainValue(reference, id::bypass, own || host ? 1.0f : 0.0f);
        TestSignal::fill(buffer, block * blockSize);
        // Both processors start each block from the same input samples.
        expected.makeCopyOf(buffer);

        if (host)
            processor->processBlockBypassed(buffer, midi);
        else
            processor->processBlock(buffer, midi);
        reference.processBlock(expected, midi);

        // Exact equality rather than a tolerance: the fade and delay on both paths must give the
        // very same floats.
        for (int channel = 0; channel < TestSignal::numChannels; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ(buffer.getSample(channel, i), expected.getSample(channel, i))
                    << "block " << block << " channel " << channel << " sample " << i;
    }
    // After the schedule, the latency reported to the host must still be the engine's total.
    EXPECT_EQ(processor->getLatencySamples(), processor->engine.totalLatency);
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, HostBypassSchedule,
    ::testing::Values(BypassSchedule{"HostOnAndOff", "0000000000000000", "0000111111000000", 0.0f},
                      BypassSchedule{"HostOnAndOffAt4x", "0000000000000000", "0000111111000000", 2.0f},
                      BypassSchedule{"HostOnFromTheStart", "0000000000000000", "1111111111000000", 3.0f},
                      BypassSchedule{"OwnOnThroughout", "1111111111111111", "0000111111000000", 0.0f},
                      BypassSchedule{"OwnOnWhileTheHostsIs", "0000001111111111", "0001111111100000", 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Hosts normally settle on a supported layout; this one takes any, to reach the edge case.
class AnyLayoutProcessor : public BrimtoneAudioProcessor
{
public:
    // Accepts every layout, so the one-in, two-out configuration below is not refused.
    bool isBusesLayoutSupported(const BusesLayout&) const override { return true; }
};

TEST(HostBypass, ClearsOutputsWithoutInputAndDelaysTheRest)
{
    AnyLayoutProcessor processor;
    // One input channel and two output channels, so output channel 1 has no input behind it.
    processor.setPlayConfigDetails(1, 2, sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);
    // Read after prepareToPlay, which is when the processor reports its latency.
    const int latency = processor.getLatencySamples();

    juce::AudioBuffer<float> buffer(2, blockSize), input(2, blockSize);
    // Both channels start filled with signal, so channel 1 shows whether the bypass clears it.
    TestSignal::fill(buffer, 0);
    input.makeCopyOf(buffer);
    juce::MidiBuffer midi;
    processor.processBlockBypassed(buffer, midi);

    // The channel with no input must be silent, even though the buffer held signal there.
    EXPECT_EQ(buffer.getMagnitude(1, 0, blockSize), 0.0f);
    // Channel 0 is the input delayed by the latency. If the latency were 64, samples 0 to 63 would
    // be zero and sample 64 would match input sample 0 within 2.5e-7.
    EXPECT_EQ(buffer.getMagnitude(0, 0, latency), 0.0f);
    for (int i = latency; i < blockSize; ++i)
        ASSERT_NEAR(buffer.getSample(0, i), input.getSample(0, i - latency), 2.5e-7f) << i;
}
} // namespace
