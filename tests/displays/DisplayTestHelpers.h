#pragma once

#include "BrimtoneAudioProcessor.h"
#include "CurveView.h"
#include "MeterView.h"
#include "ScopeView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

// Read access to the displays' state for the tests; the views keep it private.
struct ScopeViewProbe
{
    static uint32_t columnsWritten(const ScopeView& v) { return v.columnsWritten; }
    static ScopeColumn column(const ScopeView& v, int i) { return v.columnAt(i); }
    static bool isGridColumn(const ScopeView& v, int i) { return v.isGridColumn(i); }
    static float shownCeiling(const ScopeView& v) { return v.shownCeiling; }
    static float shownThresholdLine(const ScopeView& v) { return v.shownThresholdLine; }
    static int hoverLine(const ScopeView& v) { return v.hoverLine; }
    static int dragLine(const ScopeView& v) { return v.dragLine; }
};

struct MeterViewProbe
{
    static float drivenLevel(const MeterView& v) { return v.drivenLevel; }
    static float outputLevel(const MeterView& v) { return v.outputLevel; }
    static float drivenHold(const MeterView& v) { return v.drivenHold; }
    static float outputHold(const MeterView& v) { return v.outputHold; }
    static float clipGlow(const MeterView& v) { return v.clipGlow; }
};

struct CurveViewProbe
{
    static float envelope(const CurveView& v) { return v.envelope; }
    static int curveIndex(const CurveView& v) { return v.curveIndex; }
    static float shownDrive(const CurveView& v) { return v.shownDrive; }
};

namespace displaytest
{
constexpr double sampleRate = 48000.0;
// At 48 kHz a meter frame closes after 400 samples at the end of a chunk: one 512-sample block
// (two 256-sample chunks) is exactly one frame.
constexpr int blockSize = 512;
// Samples per 60 Hz display tick at 48 kHz.
constexpr int samplesPerTick = 800;

float gain(float decibels);

// Counts repaint requests: a visible component hands every repaint to its cached image first.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>&) override;
    void releaseResources() override {}

    int count = 0;
};

// Shows the component and installs a counter, which the component owns from then on.
RepaintCounter& countRepaints(juce::Component& component);

// Counts the gesture begins and ends that reach the processor's listeners.
class GestureCounter : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override { ++begins; }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int) override { ++ends; }

    std::atomic<int> begins{0};
    std::atomic<int> ends{0};
};

// Drums and bass at a mixing level: kick, snare, hats and a saw bass line at 120 BPM.
class ProgramSignal
{
public:
    explicit ProgramSignal(double rate);
    void fill(juce::AudioBuffer<float>& buffer);

private:
    float nextSample();

    double rate;
    int64_t position = 0;
    juce::Random random{1234};
    float snareTone = 0.0f;
    float bassPhase = 0.0f;
    float bassLowpass = 0.0f;
};

// A processor prepared as a host would, at 48 kHz in stereo with 512-sample blocks.
class ProcessorFixture : public ::testing::Test
{
protected:
    ProcessorFixture();
    ~ProcessorFixture() override;

    void setPlain(const char* id, float plainValue);
    void setRaw(const char* id, float plainValue);
    float plain(const char* id) const;
    void prepare();

    // One meter frame per call: a block of silence with one sample at inputPeak.
    void writeFrame(float inputPeak);
    void writeFrames(int count, float inputPeak);
    // Runs the program signal for the given number of display ticks, calling tick after each.
    template <typename Tick>
    void playProgram(int ticks, Tick tick);

    juce::Image render(juce::Component& view, float scale, juce::Colour background) const;

    std::unique_ptr<BrimtoneAudioProcessor> processor = std::make_unique<BrimtoneAudioProcessor>();
    GestureCounter gestures;
    ProgramSignal program{sampleRate};

private:
    void processProgramBlock(int numSamples);

    juce::AudioBuffer<float> buffer{2, blockSize};
    juce::MidiBuffer midi;
};

template <typename Tick>
void ProcessorFixture::playProgram(int ticks, Tick tick)
{
    for (int t = 0; t < ticks; ++t)
    {
        processProgramBlock(samplesPerTick / 2);
        processProgramBlock(samplesPerTick / 2);
        tick();
    }
}

juce::MouseEvent mouseAt(juce::Component& component, juce::Point<float> position,
                         juce::ModifierKeys modifiers = {}, int clicks = 1);

// The colour at logical point (x, y) of an image rendered at the given scale.
juce::Colour pixelAt(const juce::Image& image, float x, float y, float scale = 1.0f);
int colourDistance(juce::Colour a, juce::Colour b);
// Sum of the three colour channels, a measure of brightness.
int brightness(juce::Colour c);
} // namespace displaytest
