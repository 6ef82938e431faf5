/*
 * Implements the display fixture's helpers: a dB-to-gain shortcut, a repeatable drum-and-bass
 * generator, three ways to feed the processor (one meter frame, a published frame or program
 * audio), and off-screen rendering of a view.
 */
#include "DisplayTestHelpers.h"

#include <cmath>

namespace displaytest
{
float gain(float decibels)
{
    return juce::Decibels::decibelsToGain(decibels);
}

// ---- ProgramSignal

namespace
{
// Two beats a second is 120 BPM.
constexpr double beatsPerSecond = 2.0;
constexpr double twoPi = 6.283185307179586;
constexpr float bassNotes[] = {55.0f, 55.0f, 65.41f, 49.0f};
} // namespace

ProgramSignal::ProgramSignal(double sampleRateToUse)
    : rate(sampleRateToUse)
{
}

float ProgramSignal::nextSample()
{
    // Position counts samples across calls, so successive fill calls continue the program rather
    // than restarting it.
    const double seconds = static_cast<double>(position++) / rate;
    const double beats = seconds * beatsPerSecond;
    const int beat = static_cast<int>(beats);
    // This converts the fraction of a beat into seconds. For example, at 0.75 s: beats = 1.5, beat
    // = 1, so sinceBeat = 0.5 / 2 = 0.25 s.
    const float sinceBeat = static_cast<float>((beats - beat) / beatsPerSecond);
    // Eighths are half-beats, so taking fmod by 0.5 gives the time since the last eighth.
    const float sinceEighth = static_cast<float>(std::fmod(beats, 0.5) / beatsPerSecond);

    // Kick: a falling sine sweep on every beat.
    const float kickFrequency = 48.0f + 110.0f * std::exp(-sinceBeat * 28.0f);
    const float kick =
        std::sin(static_cast<float>(twoPi) * kickFrequency * sinceBeat) * std::exp(-sinceBeat * 6.0f);

    // Snare on two and four: a noise burst over a short tone.
    float snare = 0.0f;
    // Odd beat indices are beats two and four of each bar.
    if (beat % 2 == 1)
    {
        snareTone = std::sin(static_cast<float>(twoPi) * 190.0f * sinceBeat);
        snare = (random.nextFloat() * 2.0f - 1.0f) * 0.45f * std::exp(-sinceBeat * 16.0f) +
                snareTone * 0.3f * std::exp(-sinceBeat * 22.0f);
    }

    const float hat = (random.nextFloat() * 2.0f - 1.0f) * 0.12f * std::exp(-sinceEighth * 70.0f);

    // Bass: a low-passed saw, one note a beat.
    const float note = bassNotes[beat % 4];
    // Advances the phase by one sample of the note's frequency and wraps it to [0, 1).
    bassPhase += note / static_cast<float>(rate);
    bassPhase -= std::floor(bassPhase);
    // A one-pole low-pass with coefficient 0.02, applied to the saw rescaled to -1..1.
    bassLowpass += (bassPhase * 2.0f - 1.0f - bassLowpass) * 0.02f;
    const float bass = bassLowpass * 0.9f * (0.6f + 0.4f * std::exp(-sinceBeat * 4.0f));

    return 0.5f * (0.55f * kick + snare + hat + bass);
}

void ProgramSignal::fill(juce::AudioBuffer<float>& buffer)
{
    // Writes one sample to every channel, so the program is mono.
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float sample = nextSample();
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.setSample(channel, i, sample);
    }
}

// ---- DisplayFixture

void DisplayFixture::writeFrame(float inputPeak)
{
    // Resets the buffer to a full block, because processProgramBlock may have left it at another
    // length. One block of silence with a single peak sample closes exactly one meter frame.
    buffer.setSize(2, blockSize, false, false, true);
    buffer.clear();
    buffer.setSample(0, 0, inputPeak);
    processor->processBlock(buffer, midi);
}

void DisplayFixture::writeFrames(int count, float inputPeak)
{
    for (int i = 0; i < count; ++i)
        writeFrame(inputPeak);
}

void DisplayFixture::publishFrame(const MeterFrame& frame)
{
    // Writes the frame's three peaks straight into the meter history, so the engine never runs.
    publishMeterFrame(*processor, frame.inPeak, frame.drivePeak, frame.outPeak);
}

void DisplayFixture::processProgramBlock(int numSamples)
{
    buffer.setSize(2, numSamples, false, false, true);
    program.fill(buffer);
    processor->processBlock(buffer, midi);
}

juce::Image DisplayFixture::render(juce::Component& view, float scale, juce::Colour background) const
{
    // Paints the view at its own size into an image filled with the given background.
    return guitest::render(
        view.getWidth(), view.getHeight(), scale, [&](juce::Graphics& g) { view.paint(g); }, background);
}
} // namespace displaytest
