#pragma once

#include "BrimtoneAudioProcessor.h"
#include "MeterHistoryReader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// The meter strip: a segment meter of the driven signal (the clipper's input) at the left, one
// of the output at the right, each with its held peak as a readout, and the brand mark between.
// The driven readout lights in the warning colour for a moment when the threshold is passed.
class MeterView : public juce::Component, public juce::Timer
{
public:
    static constexpr int numSegments = 34;

    explicit MeterView(BrimtoneAudioProcessor& processor);
    ~MeterView() override;

    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    // A readout of a held peak level: "-6.0 dB", "-inf dB".
    static juce::String readoutText(float level);

private:
    friend struct MeterViewProbe;

    std::atomic<float>* thresholdValue = nullptr;
    MeterHistoryReader meterReader;
    float drivenLevel = 0.0f;
    float outputLevel = 0.0f;
    float drivenHold = 0.0f;
    float outputHold = 0.0f;
    int drivenHoldTicks = 0;
    int outputHoldTicks = 0;
    float clipGlow = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MeterView)
};
