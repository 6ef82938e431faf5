#pragma once

#include "CurveView.h"
#include "GuiTestKit.h"
#include "MeterView.h"
#include "ProcessorFixture.h"
#include "ScopeView.h"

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

// A processor prepared as a host would, at 48 kHz in stereo with 512-sample blocks, fed meter
// frames or the program signal, with the views drawn as their parent paints them.
class DisplayFixture : public ProcessorFixture
{
protected:
    // One meter frame per call: a block of silence with one sample at inputPeak.
    void writeFrame(float inputPeak);
    void writeFrames(int count, float inputPeak);
    // One meter frame published as the audio thread does, without running the engine.
    void publishFrame(const MeterFrame& frame);
    // Runs the program signal for the given number of display ticks, calling tick after each.
    template <typename Tick>
    void playProgram(int ticks, Tick tick);

    juce::Image render(juce::Component& view, float scale, juce::Colour background) const;

    WriteCounter gestures{*processor};
    ProgramSignal program{sampleRate};

private:
    void processProgramBlock(int numSamples);

    juce::AudioBuffer<float> buffer{2, blockSize};
    juce::MidiBuffer midi;
};

template <typename Tick>
void DisplayFixture::playProgram(int ticks, Tick tick)
{
    for (int t = 0; t < ticks; ++t)
    {
        processProgramBlock(samplesPerTick / 2);
        processProgramBlock(samplesPerTick / 2);
        tick();
    }
}
} // namespace displaytest
