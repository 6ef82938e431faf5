/*
 * Fills every channel with a 220 Hz sine at amplitude 1.4 plus a little seeded noise, timed by the
 * absolute sample index so that consecutive blocks join up.
 */
#include "TestSignal.h"

#include <cmath>

namespace TestSignal
{
void fill(juce::AudioBuffer<float>& buffer, int firstSample)
{
    constexpr double frequency = 220.0;
    constexpr float amplitude = 1.4f;
    constexpr float noiseAmount = 0.05f;
    juce::Random random(firstSample + 1);
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // Because the phase uses firstSample + i, a block starting at 512 carries on where the
            // first block ended. Adding the channel number offsets each channel by one radian.
            const double phase =
                juce::MathConstants<double>::twoPi * frequency * (firstSample + i) / sampleRate + channel;
            const float noise = noiseAmount * (random.nextFloat() - 0.5f);
            buffer.setSample(channel, i, amplitude * (float)std::sin(phase) + noise);
        }
}
} // namespace TestSignal
