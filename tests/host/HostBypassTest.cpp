#include "ClipEngine.h"
#include "ModuleLoader.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// The host's bypass keeps the track in time: the module goes on delaying its input by the
// latency it reported, and switching the bypass fades instead of stepping.
namespace
{
using TestSignal::blockSize;
using TestSignal::numChannels;
using TestSignal::sampleRate;

constexpr int oversamplingParameter = 11;
constexpr int lastFactor = 3;
constexpr float crossFadeRounding = 2.5e-7f; // (dry - wet) x 1 + wet rounds at most twice

// The engine's latency at a factor, worked out apart from the module.
int engineLatency(int osIndex)
{
    ClipEngine engine;
    engine.prepare(sampleRate, blockSize, numChannels);
    engine.setOversamplingIndex(osIndex);
    return engine.totalLatency;
}

float largestStep(const juce::AudioBuffer<float>& audio, int from, int to)
{
    float step = 0.0f;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = from + 1; i < to; ++i)
            step = juce::jmax(step, std::abs(audio.getSample(channel, i) - audio.getSample(channel, i - 1)));
    return step;
}

// The largest difference between the output and the input delayed by latency, over [from, to).
float differenceFromDelayedInput(const juce::AudioBuffer<float>& output,
                                 const juce::AudioBuffer<float>& input, int latency, int from, int to)
{
    float difference = 0.0f;
    for (int channel = 0; channel < output.getNumChannels(); ++channel)
        for (int i = from; i < to; ++i)
            difference = juce::jmax(
                difference, std::abs(output.getSample(channel, i) - input.getSample(channel, i - latency)));
    return difference;
}

class HostBypass : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        loaded = loadModule(juce::File(BRIMTONE_VST3_BUNDLE), sampleRate, blockSize);
        ASSERT_NE(loaded.instance, nullptr) << loaded.error;
        plugin().getParameters()[oversamplingParameter]->setValue((float)GetParam() / lastFactor);
        plugin().prepareToPlay(sampleRate, blockSize);

        const int expected = engineLatency(GetParam());
        latency = latencyOnce(plugin(), [expected](int reported) { return reported == expected; });
        ASSERT_EQ(latency, expected);
    }

    juce::AudioPluginInstance& plugin() { return *loaded.instance; }

    // Plays the input through the module block by block, the host's bypass on in the blocks
    // for which bypassedIn says so.
    juce::AudioBuffer<float> play(const juce::AudioBuffer<float>& input,
                                  const std::function<bool(int)>& bypassedIn)
    {
        juce::AudioBuffer<float> output(numChannels, input.getNumSamples());
        juce::AudioBuffer<float> block(numChannels, blockSize);
        juce::MidiBuffer midi;
        for (int index = 0; index * blockSize < input.getNumSamples(); ++index)
        {
            plugin().getBypassParameter()->setValue(bypassedIn(index) ? 1.0f : 0.0f);
            for (int channel = 0; channel < numChannels; ++channel)
                block.copyFrom(channel, 0, input, channel, index * blockSize, blockSize);
            plugin().processBlock(block, midi);
            for (int channel = 0; channel < numChannels; ++channel)
                output.copyFrom(channel, index * blockSize, block, channel, 0, blockSize);
        }
        return output;
    }

    LoadedModule loaded;
    int latency = 0;
};

TEST_P(HostBypass, OutputIsTheInputDelayedByTheReportedLatency)
{
    constexpr int numBlocks = 12;
    juce::AudioBuffer<float> input(numChannels, numBlocks * blockSize);
    TestSignal::fill(input, 0);

    const auto output = play(input, [](int) { return true; });
    for (int channel = 0; channel < numChannels; ++channel)
        EXPECT_EQ(output.getMagnitude(channel, 0, latency), 0.0f) << "channel " << channel;
    EXPECT_LE(differenceFromDelayedInput(output, input, latency, latency, input.getNumSamples()),
              crossFadeRounding);
}

// Switched on and off in the middle of a steady sine, the output moves no faster than the
// processed sine itself does.
TEST_P(HostBypass, SwitchingMidSineMakesNoStep)
{
    constexpr int numBlocks = 40;
    constexpr int firstBypassed = 12;
    constexpr int firstAfter = 26;
    constexpr double frequency = 200.0;
    constexpr float amplitude = 0.5f;
    juce::AudioBuffer<float> input(numChannels, numBlocks * blockSize);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample(
                channel, i,
                amplitude * (float)std::sin(juce::MathConstants<double>::twoPi * frequency * i / sampleRate));

    const auto output = play(input, [](int block) { return block >= firstBypassed && block < firstAfter; });

    const float processedStep = largestStep(output, 4 * blockSize, firstBypassed * blockSize);
    EXPECT_LT(largestStep(output, 4 * blockSize, numBlocks * blockSize), processedStep * 1.05f);
    // It did switch: by the end of the bypassed stretch the output is the delayed input.
    EXPECT_LE(differenceFromDelayedInput(output, input, latency, (firstAfter - 1) * blockSize,
                                         firstAfter * blockSize),
              crossFadeRounding);
    EXPECT_GT(differenceFromDelayedInput(output, input, latency, (numBlocks - 1) * blockSize,
                                         numBlocks * blockSize),
              0.05f);
}

INSTANTIATE_TEST_SUITE_P(Factors, HostBypass, ::testing::Values(0, 1, 3),
                         [](const auto& info) {
                             return info.param == 0 ? std::string("Off")
                                                    : std::to_string(1 << info.param) + "x";
                         });
} // namespace
