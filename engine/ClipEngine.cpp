#include "ClipEngine.h"

#include <cmath>
#include <limits>

namespace
{
constexpr int chunkLimit = 256;
constexpr int maxOsLatency = 4095;
constexpr int dryOsDelayCapacity = 4096;
constexpr int dryTotalDelayCapacity = 1024;
constexpr double rampSeconds = 0.03;
constexpr double truePeakRampSeconds = 0.02;
constexpr double dcPoleNumerator = -31.41592653589793; // -2 pi x 5 Hz
constexpr double meterFramesPerSecond = 120.0;
constexpr int minimumMeterFrameLength = 64;
constexpr float defaultKnee = 0.218f;

// The later framework's SmoothedValue leaves a running ramp alone when the new target is
// approximately equal to the current one; this framework restarts it on any difference.
bool approximatelyEqual(float a, float b)
{
    if (!(std::isfinite(a) && std::isfinite(b)))
        return a == b;

    const float diff = std::abs(a - b);
    return diff <= std::numeric_limits<float>::min() ||
           diff <= std::numeric_limits<float>::epsilon() * std::max(std::abs(a), std::abs(b));
}

// A non-finite target would stick in the ramp and, through the DC blocker, in the output: the
// ramp keeps its previous target instead.
template <typename Smoother>
void retarget(Smoother& smoother, float target, bool snap)
{
    if (!std::isfinite(target))
        target = smoother.getTargetValue();

    if (snap)
        smoother.setCurrentAndTargetValue(target);
    else if (!approximatelyEqual(target, smoother.getTargetValue()))
        smoother.setTargetValue(target);
}

// decibelsToGain reads NaN as silence; a level that is no number gives no target at all.
float gainTarget(float decibels)
{
    return std::isfinite(decibels) ? juce::Decibels::decibelsToGain(decibels)
                                   : std::numeric_limits<float>::quiet_NaN();
}

// Writes the smoother's next numSamples values; a settled smoother just repeats its target.
template <typename Smoother>
void fillRamp(Smoother& smoother, float* values, int numSamples)
{
    if (!smoother.isSmoothing())
    {
        juce::FloatVectorOperations::fill(values, smoother.getTargetValue(), numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
        values[i] = smoother.getNextValue();
}
} // namespace

ClipEngine::ClipEngine() = default;

void ClipEngine::prepare(double newSampleRate, int newMaxBlockSize, int newNumChannels)
{
    sampleRate = newSampleRate;
    maxBlockSize = std::max(1, newMaxBlockSize);
    numChannels = juce::jlimit(1, maxChannels, newNumChannels);

    for (size_t k = 0; k < oversamplers.size(); ++k)
    {
        oversamplers[k] = std::make_unique<Oversampler>((size_t)numChannels, k + 1,
                                                        Oversampler::filterHalfBandFIREquiripple, true, true);
        oversamplers[k]->initProcessing((size_t)maxBlockSize);
    }

    const juce::dsp::ProcessSpec spec{sampleRate, (juce::uint32)maxBlockSize, (juce::uint32)numChannels};
    dryOsDelay.setMaximumDelayInSamples(dryOsDelayCapacity);
    dryOsDelay.prepare(spec);
    dryTotalDelay.setMaximumDelayInSamples(dryTotalDelayCapacity);
    dryTotalDelay.prepare(spec);

    dryAligned.setSize(numChannels, maxBlockSize);
    dryBypass.setSize(numChannels, maxBlockSize);

    const auto blockLength = (size_t)maxBlockSize;
    gainValues.assign(blockLength, 1.0f);
    kneeValues.assign(blockLength, defaultKnee);
    ceilingGainValues.assign(blockLength, 1.0f);
    thresholdGainValues.assign(blockLength, 1.0f);
    mixValues.assign(blockLength, 1.0f);
    truePeakValues.assign(blockLength, 1.0f);
    bypassValues.assign(blockLength, 0.0f);
    dcX1.assign((size_t)numChannels, 0.0f);
    dcY1.assign((size_t)numChannels, 0.0f);

    dcCoeff = (float)std::exp(dcPoleNumerator / sampleRate);

    for (auto* smoother : {&gainSmoother, &kneeSmoother, &ceilingGainSmoother, &thresholdGainSmoother,
                           &mixSmoother, &bypassSmoother})
        smoother->reset(sampleRate, rampSeconds);
    truePeakSmoother.reset(sampleRate, truePeakRampSeconds);

    prepareLimiter();

    meterFrameLength = std::max(minimumMeterFrameLength, juce::roundToInt(sampleRate / meterFramesPerSecond));
    frameInPeak = frameDrivePeak = frameOutPeak = 0.0f;
    frameSamples = 0;

    prepared = true;
    applyOversamplingIndex(osIndex);
    snapSmoothers = true;
}

void ClipEngine::setOversamplingIndex(int index)
{
    index = juce::jlimit(0, EngineParameters::lastOversamplingIndex, index);
    if (index == osIndex)
        return;

    if (prepared)
        applyOversamplingIndex(index);
    else
        osIndex = index;
}

void ClipEngine::applyOversamplingIndex(int index)
{
    osIndex = juce::jlimit(0, EngineParameters::lastOversamplingIndex, index);

    if (osIndex > 0)
    {
        auto& stage = *oversamplers[(size_t)(osIndex - 1)];
        stage.reset();
        osLatency = juce::jlimit(0, maxOsLatency, juce::roundToInt(stage.getLatencyInSamples()));
    }
    else
    {
        osLatency = 0;
    }

    totalLatency = osLatency + lookaheadLatency;

    dryOsDelay.reset();
    dryOsDelay.setDelay((float)osLatency);
    dryTotalDelay.reset();
    dryTotalDelay.setDelay((float)lookaheadLatency);
}

void ClipEngine::reset()
{
    for (auto& stage : oversamplers)
        if (stage != nullptr)
            stage->reset();

    dryOsDelay.reset();
    dryTotalDelay.reset();
    std::fill(dcX1.begin(), dcX1.end(), 0.0f);
    std::fill(dcY1.begin(), dcY1.end(), 0.0f);
    resetLimiter();
    snapSmoothers = true;
}

void ClipEngine::process(juce::AudioBuffer<float>& buffer, const EngineParameters& params)
{
    if (!prepared)
        return;

    const int n = std::min(numChannels, buffer.getNumChannels());
    const int total = buffer.getNumSamples();
    if (n < 1 || total < 1)
        return;

    const int index = juce::jlimit(0, EngineParameters::lastOversamplingIndex, params.osIndex);
    if (index != osIndex)
        applyOversamplingIndex(index);

    const bool snap = snapSmoothers;
    retarget(gainSmoother, gainTarget(params.driveDb + params.inputGainDb), snap);
    retarget(kneeSmoother, params.knee, snap);
    retarget(ceilingGainSmoother, gainTarget(params.ceilingDb), snap);
    retarget(thresholdGainSmoother, gainTarget(std::min(params.thresholdDb, 0.0f)), snap);
    retarget(mixSmoother, params.mix, snap);
    retarget(truePeakSmoother, params.truePeak ? 1.0f : 0.0f, snap);
    retarget(bypassSmoother, params.bypass ? 1.0f : 0.0f, snap);
    snapSmoothers = false;

    const int chunk = std::min(maxBlockSize, chunkLimit);
    for (int start = 0; start < total; start += chunk)
        processChunk(buffer, n, start, std::min(chunk, total - start), params);
}

void ClipEngine::processChunk(juce::AudioBuffer<float>& buffer, int numChannelsToProcess, int startSample,
                              int numSamples, const EngineParameters& params)
{
    fillRamps(numSamples);

    float inPeak = 0.0f;
    float drivePeak = 0.0f;
    measureAndDelayDry(buffer, numChannelsToProcess, startSample, numSamples, inPeak, drivePeak);

    float* channels[maxChannels] = {};
    for (int ch = 0; ch < numChannelsToProcess; ++ch)
        channels[ch] = buffer.getWritePointer(ch, startSample);

    if (osIndex > 0)
    {
        auto& stage = *oversamplers[(size_t)(osIndex - 1)];
        juce::dsp::AudioBlock<float> region(buffer.getArrayOfWritePointers(), (size_t)numChannelsToProcess,
                                            (size_t)startSample, (size_t)numSamples);
        auto upsampled = stage.processSamplesUp(region);

        float* upChannels[maxChannels] = {};
        for (int ch = 0; ch < numChannelsToProcess; ++ch)
            upChannels[ch] = upsampled.getChannelPointer((size_t)ch);

        applyClipStage(upChannels, numChannelsToProcess, numSamples << osIndex, osIndex, params.curve);
        stage.processSamplesDown(region);
    }
    else
    {
        applyClipStage(channels, numChannelsToProcess, numSamples, 0, params.curve);
    }

    applyDcBlockerAndMix(channels, numChannelsToProcess, numSamples, params.dcFilter);
    processLimiter(buffer, numChannelsToProcess, startSample, numSamples);
    const float outPeak = applyBypass(channels, numChannelsToProcess, numSamples);

    writeMeterFrame(numSamples, inPeak, drivePeak, outPeak);
}

void ClipEngine::fillRamps(int numSamples)
{
    // A running ramp must advance all seven smoothers sample by sample in the same order.
    fillRamp(gainSmoother, gainValues.data(), numSamples);
    fillRamp(kneeSmoother, kneeValues.data(), numSamples);
    fillRamp(ceilingGainSmoother, ceilingGainValues.data(), numSamples);
    fillRamp(thresholdGainSmoother, thresholdGainValues.data(), numSamples);
    fillRamp(mixSmoother, mixValues.data(), numSamples);
    fillRamp(truePeakSmoother, truePeakValues.data(), numSamples);
    fillRamp(bypassSmoother, bypassValues.data(), numSamples);
}

void ClipEngine::measureAndDelayDry(juce::AudioBuffer<float>& buffer, int numChannelsToProcess,
                                    int startSample, int numSamples, float& inPeak, float& drivePeak)
{
    for (int ch = 0; ch < numChannelsToProcess; ++ch)
    {
        const float* x = buffer.getReadPointer(ch, startSample);
        float* aligned = dryAligned.getWritePointer(ch);
        float* delayed = dryBypass.getWritePointer(ch);

        for (int i = 0; i < numSamples; ++i)
        {
            const float a = std::abs(x[i]);
            inPeak = std::max(inPeak, a);
            drivePeak = std::max(drivePeak, a * gainValues[(size_t)i]);
        }

        if (osLatency > 0)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                dryOsDelay.pushSample(ch, x[i]);
                aligned[i] = dryOsDelay.popSample(ch, -1.0f, true);
            }
        }
        else
        {
            std::copy(x, x + numSamples, aligned);
        }

        if (lookaheadLatency > 0)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                dryTotalDelay.pushSample(ch, aligned[i]);
                delayed[i] = dryTotalDelay.popSample(ch, -1.0f, true);
            }
        }
        else
        {
            std::copy(aligned, aligned + numSamples, delayed);
        }
    }
}

// The blocker runs whether or not it is switched on, so switching it on starts settled.
void ClipEngine::applyDcBlockerAndMix(float* const* channels, int numChannelsToProcess, int numSamples,
                                      bool useDcFilter)
{
    for (int ch = 0; ch < numChannelsToProcess; ++ch)
    {
        float* samples = channels[ch];
        const float* dry = dryAligned.getReadPointer(ch);
        float x1 = dcX1[(size_t)ch];
        float y1 = dcY1[(size_t)ch];

        for (int i = 0; i < numSamples; ++i)
        {
            const float w = samples[i];
            y1 = dcCoeff * y1 + (w - x1);
            x1 = w;
            const float v = useDcFilter ? y1 : w;
            samples[i] = (v - dry[i]) * mixValues[(size_t)i] + dry[i];
        }

        dcX1[(size_t)ch] = x1;
        dcY1[(size_t)ch] = y1;
    }
}

float ClipEngine::applyBypass(float* const* channels, int numChannelsToProcess, int numSamples)
{
    float outPeak = 0.0f;

    for (int ch = 0; ch < numChannelsToProcess; ++ch)
    {
        float* samples = channels[ch];
        const float* delayed = dryBypass.getReadPointer(ch);

        for (int i = 0; i < numSamples; ++i)
        {
            const float o = samples[i];
            samples[i] = (delayed[i] - o) * bypassValues[(size_t)i] + o;
            outPeak = std::max(outPeak, std::abs(samples[i]));
        }
    }

    return outPeak;
}

void ClipEngine::writeMeterFrame(int numSamples, float inPeak, float drivePeak, float outPeak)
{
    frameSamples += numSamples;
    frameInPeak = std::max(inPeak, frameInPeak);
    frameDrivePeak = std::max(drivePeak, frameDrivePeak);
    frameOutPeak = std::max(outPeak, frameOutPeak);

    if (frameSamples < meterFrameLength)
        return;

    const uint32_t count = ringWriteCount.load(std::memory_order_relaxed);
    const auto slot = (size_t)(count & (uint32_t)(meterRingSize - 1));
    ringInPeak[slot].store(frameInPeak, std::memory_order_relaxed);
    ringDrivePeak[slot].store(frameDrivePeak, std::memory_order_relaxed);
    ringOutPeak[slot].store(frameOutPeak, std::memory_order_relaxed);
    ringWriteCount.store(count + 1, std::memory_order_release);

    frameInPeak = frameDrivePeak = frameOutPeak = 0.0f;
    frameSamples = 0;
}
