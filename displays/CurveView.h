#pragma once

#include "BrimtoneAudioProcessor.h"
#include "MeterHistoryReader.h"
#include "StillLayerCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

// The transfer curve as the engine computes it, output over input in decibels: the live curve
// with its knee, a hard-knee reference with the difference shaded, the unity diagonal, the
// ceiling, a marker where the knee begins, and the live operating point with a short trail.
class CurveView : public juce::Component, public juce::Timer
{
public:
    static constexpr int trailLength = 20;

    explicit CurveView(BrimtoneAudioProcessor& processor);
    ~CurveView() override;

    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    // The header's setting: the knee in whole percent ("KNEE 22 %"), in soft mode the threshold
    // that sets it ("SOFT  THR -6.0 dB").
    static juce::String settingText(bool softMode, float knee, float thresholdDb);
    // The operating point's input and output levels: "-6.0 > -7.1".
    static juce::String operatingPointText(float inputDb, float outputDb);

    using StillSettings = std::array<float, 11>;

private:
    friend struct CurveViewProbe;

    bool easeParameters();
    bool followCurveChoice();
    float inputPeakSinceLastTick();

    std::atomic<float>* inputGainValue = nullptr;
    std::atomic<float>* driveValue = nullptr;
    std::atomic<float>* ceilingValue = nullptr;
    std::atomic<float>* kneeValue = nullptr;
    std::atomic<float>* curveValue = nullptr;
    std::atomic<float>* softModeValue = nullptr;
    std::atomic<float>* mixValue = nullptr;
    std::atomic<float>* thresholdValue = nullptr;
    float shownInputGain = 0.0f;
    float shownDrive = 0.0f;
    float shownKnee = 0.0f;
    float shownCeiling = 0.0f;
    float shownMix = 0.0f;
    float shownThreshold = 0.0f;
    int curveIndex = 0;
    MeterHistoryReader meterReader;
    float envelope = 0.0f;
    std::array<float, trailLength> trail{};
    int trailIndex = 0;
    bool dirty = true;
    StillSettings stillSettings{};
    StillLayerCache stillLayers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CurveView)
};
