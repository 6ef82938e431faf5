#pragma once

#include "ChunkDelay.h"
#include "EngineParameters.h"
#include "RunningMinimum.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// The real-time signal path: input trim and drive, the clip stage (optionally 2x/4x/8x
// oversampled), a 5 Hz DC blocker, the time-aligned dry/wet mix, a stereo-linked look-ahead
// limiter with optional true-peak detection, and a latency-compensated bypass cross-fade.
//
// Latency: totalLatency = osLatency + lookaheadLatency samples (107 at 48 kHz with
// oversampling off). The bypassed path is delayed by the same amount.
//
// Parameters: a non-finite field of EngineParameters leaves its ramp where it was.
//
// Real-time: prepare() allocates everything. process() allocates nothing, takes no lock and
// makes no system call, also when the oversampling factor changes. The meter history is the
// only state shared with other threads: one writer (process), any number of readers that load
// ringWriteCount with acquire ordering and read only the frames below it.
class ClipEngine
{
public:
    static constexpr int meterRingSize = 2048;
    static constexpr int maxChannels = 8;
    static constexpr int truePeakPhases = 7;
    static constexpr int truePeakTaps = 24;

    ClipEngine();

    // The normalised clipper: levels up to 1 - knee pass, the curve bends the rest towards 1.
    static float clipSample(float x, int curve, float knee);

    // The clip stage's static output for a linear input, with the mix and the final clamp.
    static float transferCurve(float x, int curve, float knee, float gainDb, float ceilingDb, float mix,
                               float thresholdDb);

    void prepare(double newSampleRate, int newMaxBlockSize, int newNumChannels);
    void setOversamplingIndex(int index);
    void reset();
    void process(juce::AudioBuffer<float>& buffer, const EngineParameters& params);

private:
    static constexpr int chunkLimit = 256;

    void applyOversamplingIndex(int index);
    void processChunk(juce::AudioBuffer<float>& buffer, int numChannelsToProcess, int startSample,
                      int numSamples, const EngineParameters& params);
    void processLimiter(juce::AudioBuffer<float>& buffer, int numChannelsToProcess, int startSample,
                        int numSamples);

    void prepareLimiter();
    void resetLimiter();
    void buildTruePeakTable();
    void followRequiredGains(float* gains, int numSamples);

    bool fillRamps(int numSamples);
    void measureAndDelayDry(juce::AudioBuffer<float>& buffer, int numChannelsToProcess, int startSample,
                            int numSamples, float& inPeak, float& drivePeak);
    void applyClipStage(float* const* channels, int numChannelsToProcess, int numSamples, int shift,
                        int curve, bool rampsHeld);
    void applyDcBlockerAndMix(float* const* channels, int numChannelsToProcess, int numSamples,
                              bool useDcFilter);
    template <size_t count>
    void runDcBlocker(const float* const* channels, int firstChannel, int numSamples,
                      float (*blocked)[chunkLimit]);
    float applyBypass(float* const* channels, int numChannelsToProcess, int numSamples);
    void writeMeterFrame(int numSamples, float inPeak, float drivePeak, float outPeak);

    double sampleRate = 44100.0;
    int maxBlockSize = 512;
    int numChannels = 2;
    int osIndex = 0;
    int osLatency = 0;
    int lookaheadLatency = 0;

public:
    int totalLatency = 0;

private:
    bool prepared = false;
    bool snapSmoothers = true;
    bool wideLanes = false; // AVX vector loops; chosen in prepare()
    float dcCoeff = 0.999f;

    using Oversampler = juce::dsp::Oversampling<float>;
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    std::array<std::unique_ptr<Oversampler>, EngineParameters::lastOversamplingIndex> oversamplers;
    ChunkDelay dryOsDelay;
    ChunkDelay dryTotalDelay;
    juce::AudioBuffer<float> dryAligned;
    juce::AudioBuffer<float> dryBypass;

    std::vector<float> gainValues, kneeValues, ceilingGainValues, thresholdGainValues, mixValues,
        truePeakValues, bypassValues;
    int rampHeldLengths[7] = {}; // how many leading values of each array hold its settled target
    std::vector<float> dcX1, dcY1;

    Smoother gainSmoother, kneeSmoother, ceilingGainSmoother, thresholdGainSmoother, mixSmoother,
        truePeakSmoother, bypassSmoother;

    // Look-ahead limiter
    int lookaheadLength = 96;
    int delayLength = 1;
    uint64_t avgRingPos = 0;
    // Per channel: the last D - 1 inputs, oldest first, then room for a chunk.
    std::vector<std::vector<float>> lookaheadDelay;
    RunningMinimum minRing; // the last L required gains
    std::vector<float> avgRing;
    double avgSum = 0.0;
    float limiterEnvelope = 1.0f;
    float releaseCoeff = 0.001f;
    float truePeakTable[truePeakPhases][truePeakTaps] = {};

public:
    // Meter history: one writer (the audio thread), readers load ringWriteCount with acquire.
    // The entries are written and read relaxed, ordered by the count: a reader that falls a
    // whole ring behind reads a slot being rewritten without a data race. On x86 a relaxed float
    // store or load is a plain move.
    static_assert(std::atomic<float>::is_always_lock_free, "the audio thread must never wait");
    std::atomic<float> ringInPeak[meterRingSize] = {};
    std::atomic<float> ringDrivePeak[meterRingSize] = {};
    std::atomic<float> ringOutPeak[meterRingSize] = {};
    std::atomic<uint32_t> ringWriteCount{0};

private:
    float frameInPeak = 0.0f;
    float frameDrivePeak = 0.0f;
    float frameOutPeak = 0.0f;
    int frameSamples = 0;
    int meterFrameLength = 400;
};

// The modified Bessel function of the first kind, order 0, by its power series (60 terms).
double besselI0Series(double x);
