/*
 * Drives ClipEngine over whole signals for the engine tests. runEngine copies each block of the
 * input into an AudioBuffer, processes it and copies the result back at the same offset.
 * freshOutput does the same with a newly prepared mono engine. The remaining functions build test
 * signals and measure peaks.
 */
#include "EngineTestHelpers.h"

#include <cmath>

EngineParameters limiterOnlyParameters(bool truePeak)
{
    EngineParameters params;
    params.mix = 0.0f;
    params.dcFilter = false;
    params.truePeak = truePeak;
    return params;
}

std::vector<std::vector<float>> runEngine(ClipEngine& engine, const std::vector<std::vector<float>>& input,
                                          const EngineParameters& params, int blockSize)
{
    const int numChannels = (int)input.size();
    // input.front() needs at least one channel, and every channel is taken to have channel 0's
    // length.
    const int length = (int)input.front().size();
    // Starting from a copy of the input gives the output its shape; every sample is then
    // overwritten by the processed blocks.
    std::vector<std::vector<float>> output(input);

    juce::AudioBuffer<float> block(numChannels, blockSize);
    // A length of 1000 in blocks of 256 gives three full blocks and a last one of 232.
    for (int start = 0; start < length; start += blockSize)
    {
        const int n = std::min(blockSize, length - start);
        // Keeps the allocation made for blockSize, since n never exceeds it.
        block.setSize(numChannels, n, false, false, true);
        for (int ch = 0; ch < numChannels; ++ch)
            block.copyFrom(ch, 0, input[(size_t)ch].data() + start, n);

        engine.process(block, params);

        for (int ch = 0; ch < numChannels; ++ch)
            std::copy(block.getReadPointer(ch), block.getReadPointer(ch) + n,
                      output[(size_t)ch].begin() + start);
    }
    return output;
}

std::vector<float> freshOutput(const std::vector<float>& input, const EngineParameters& params,
                               double sampleRate, int blockSize)
{
    ClipEngine engine;
    engine.prepare(sampleRate, blockSize, 1);
    return runEngine(engine, {input}, params, blockSize)[0];
}

std::vector<float> impulse(int length, int position, float value)
{
    std::vector<float> signal((size_t)length, 0.0f);
    signal[(size_t)position] = value;
    return signal;
}

std::vector<float> constant(int length, float value)
{
    return std::vector<float>((size_t)length, value);
}

std::vector<float> sine(int length, double frequency, double sampleRate, float amplitude, double phase)
{
    std::vector<float> signal((size_t)length);
    for (int i = 0; i < length; ++i)
        signal[(size_t)i] = amplitude * (float)std::sin(2.0 * M_PI * frequency * i / sampleRate + phase);
    return signal;
}

float peakOf(const std::vector<float>& signal, int from, int to)
{
    float peak = 0.0f;
    // The range is [from, to): to is excluded, and an empty range gives 0.
    for (int i = from; i < to; ++i)
        peak = std::max(peak, std::abs(signal[(size_t)i]));
    return peak;
}
