#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <vector>

// A whole-sample delay, one line per channel, that delays a chunk at a time. Its output is bit for
// bit the one of juce::dsp::DelayLine with linear interpolation at a whole-sample delay d below its
// maximum: x[n - d] + 0 x (x[n - d - 1] - x[n - d]). The zero term is kept on purpose: it makes a
// -0 into +0 next to a positive sample and carries a non-finite sample into the next output as
// NaN, as that delay line does.
//
// Latency: d samples. Real-time: prepare() allocates; setDelay(), reset() and process() do not.
class ChunkDelay
{
public:
    void setMaximumDelayInSamples(int maximumDelay) { capacity = std::max(0, maximumDelay); }

    void prepare(const juce::dsp::ProcessSpec& spec)
    {
        // Each line: the last d + 1 inputs, oldest first, then room for a block.
        const auto length = (size_t)capacity + 1 + spec.maximumBlockSize;
        lines.assign(spec.numChannels, std::vector<float>(length, 0.0f));
        delay = std::min(delay, capacity);
    }

    // Whole samples, 0 to the maximum; the lines restart from silence.
    void setDelay(float newDelay)
    {
        delay = juce::jlimit(0, capacity, (int)newDelay);
        reset();
    }

    // Silence in every line: only the history is ever read before it is written.
    void reset()
    {
        for (auto& line : lines)
            std::fill(line.begin(), line.begin() + delay + 1, 0.0f);
    }

    // Delays numSamples samples (at most the prepared block size) of one channel.
    void process(int channel, const float* input, float* output, int numSamples)
    {
        float* line = lines[(size_t)channel].data();
        const auto history = (size_t)delay + 1;
        std::copy(input, input + numSamples, line + history);

        for (int i = 0; i < numSamples; ++i)
        {
            const float older = line[i];
            const float value = line[i + 1];
            output[i] = value + 0.0f * (older - value);
        }

        std::copy(line + numSamples, line + numSamples + history, line);
    }

private:
    int capacity = 0;
    int delay = 0;
    std::vector<std::vector<float>> lines;
};
