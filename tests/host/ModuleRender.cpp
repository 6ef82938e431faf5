/*
 * Loads the module, pushes consecutive blocks of the test signal through it for a fixed time and
 * writes the result as a 24-bit WAV file. It waits for a positive latency, then prints the
 * module's name, version and maker with the latency, the input and output peaks and the output
 * path. Output that is not finite, is silent or peaks above full scale is reported and not
 * written.
 */
#include "ModuleRender.h"

#include "ModuleLoader.h"
#include "TestSignal.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>

namespace
{
constexpr int renderSeconds = 2;
constexpr int bitsPerSample = 24;

bool allFinite(const juce::AudioBuffer<float>& buffer)
{
    // False at the first NaN or infinite sample on any channel.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite(buffer.getSample(channel, i)))
                return false;
    return true;
}

bool writeWav(const juce::AudioBuffer<float>& audio, const juce::File& output)
{
    // Removes any earlier file, since JUCE's file output stream would otherwise write after the
    // old content.
    output.deleteFile();
    std::unique_ptr<juce::OutputStream> stream = output.createOutputStream();
    if (stream == nullptr)
        return false;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(
        stream.get(), TestSignal::sampleRate, (unsigned int)audio.getNumChannels(), bitsPerSample, {}, 0));
    if (writer == nullptr)
        return false;
    // Once created, the writer owns the stream and deletes it; releasing it here keeps it from
    // being deleted twice.
    stream.release();
    return writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
}
} // namespace

bool renderThroughModule(const juce::File& bundle, const juce::File& output)
{
    auto loaded = loadModule(bundle, TestSignal::sampleRate, TestSignal::blockSize);
    if (loaded.instance == nullptr)
    {
        std::fprintf(stderr, "cannot load %s: %s\n", bundle.getFullPathName().toRawUTF8(),
                     loaded.error.toRawUTF8());
        return false;
    }

    auto& plugin = *loaded.instance;
    plugin.prepareToPlay(TestSignal::sampleRate, TestSignal::blockSize);
    // Waits up to two seconds for a positive latency; if none arrives, 0 is printed.
    const int latency = latencyOnce(plugin, [](int reported) { return reported > 0; });
    // Whole blocks only: for example at 48000 Hz with 512-sample blocks this gives 96000 / 512 =
    // 187 blocks, 95744 samples.
    const int numBlocks = renderSeconds * (int)TestSignal::sampleRate / TestSignal::blockSize;
    juce::AudioBuffer<float> rendered(TestSignal::numChannels, numBlocks * TestSignal::blockSize);
    juce::AudioBuffer<float> block(TestSignal::numChannels, TestSignal::blockSize);
    juce::MidiBuffer midi;
    float inputPeak = 0.0f;
    for (int index = 0; index < numBlocks; ++index)
    {
        const int firstSample = index * TestSignal::blockSize;
        TestSignal::fill(block, firstSample);
        // The input peak is taken before processBlock overwrites the block in place.
        inputPeak = juce::jmax(inputPeak, block.getMagnitude(0, TestSignal::blockSize));
        plugin.processBlock(block, midi);
        for (int channel = 0; channel < TestSignal::numChannels; ++channel)
            rendered.copyFrom(channel, firstSample, block, channel, 0, TestSignal::blockSize);
    }
    plugin.releaseResources();

    const float outputPeak = rendered.getMagnitude(0, rendered.getNumSamples());
    std::printf(
        "%s %s by %s: latency %d samples, input peak %.2f dB, output peak %.2f dB, %d s at %.0f Hz -> %s\n",
        loaded.description.name.toRawUTF8(), loaded.description.version.toRawUTF8(),
        loaded.description.manufacturerName.toRawUTF8(), latency, juce::Decibels::gainToDecibels(inputPeak),
        juce::Decibels::gainToDecibels(outputPeak), renderSeconds, TestSignal::sampleRate,
        output.getFullPathName().toRawUTF8());

    // The output peak must lie in (0, 1]: zero means silence, and above 1 is past full scale.
    const bool soundOutput = allFinite(rendered) && outputPeak > 0.0f && outputPeak <= 1.0f;
    if (!soundOutput)
        std::fprintf(stderr, "the rendered output is silent, not finite or above full scale\n");
    return soundOutput && writeWav(rendered, output);
}
