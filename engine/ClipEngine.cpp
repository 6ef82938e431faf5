/*
 * Runs the clipper's audio path in chunks: process() retargets the parameter smoothers, then each
 * chunk fills per-sample value arrays, measures input peaks and delays a dry copy, clips at the
 * chosen oversampling rate, blocks DC and mixes, runs the limiter, cross-fades to the delayed dry
 * signal for bypass, and publishes meter peaks to a ring. prepare() must run first: it allocates
 * every buffer, oversampler and delay, and process() returns at once until it has. prepare() and
 * reset() set snapSmoothers, so the next process() jumps every smoother to its target instead of
 * ramping.
 */
#include "ClipEngine.h"
#include "PhaseLanes.h"
#include "VectorLanes.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// One below dryOsDelayCapacity, so the first dry delay always stays below its maximum.
constexpr int maxOsLatency = 4095;
constexpr int dryOsDelayCapacity = 4096;
// The second dry delay follows the limiter's lookahead; ChunkDelay::setDelay clamps a longer delay
// to this capacity.
constexpr int dryTotalDelayCapacity = 1024;
// Ramp lengths: 30 ms for level, knee, mix and bypass, 20 ms for the true-peak switch; at 48 kHz
// that is 1440 and 960 samples.
constexpr double rampSeconds = 0.03;
constexpr double truePeakRampSeconds = 0.02;
// prepare() turns this into the DC blocker's pole exp(-2 pi x 5 / sampleRate), about 0.99935 at 48
// kHz.
constexpr double dcPoleNumerator = -31.41592653589793; // -2 pi x 5 Hz
// A meter frame lasts sampleRate / 120 samples but at least 64: 400 at 48 kHz, and 64 at 4 kHz,
// where the quotient would be 33.
constexpr double meterFramesPerSecond = 120.0;
constexpr int minimumMeterFrameLength = 64;
constexpr float defaultKnee = 0.218f;

// The later framework's SmoothedValue leaves a running ramp alone when the new target is
// approximately equal to the current one; this framework restarts it on any difference.
bool approximatelyEqual(float a, float b)
{
    // Infinity equals only the same infinity, and NaN equals nothing, so a NaN always counts as a
    // change.
    if (!(std::isfinite(a) && std::isfinite(b)))
        return a == b;

    // Equal within the smallest normal float or one epsilon of the larger magnitude: 1.0 and 1.0 +
    // 1e-8 are equal, 1.0 and 1.001 are not.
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

    // A snap sets the current value to the target with no ramp; otherwise only a change beyond
    // rounding restarts the ramp.
    if (snap)
        smoother.setCurrentAndTargetValue(target);
    else if (!approximatelyEqual(target, smoother.getTargetValue()))
        smoother.setTargetValue(target);
}

// decibelsToGain reads NaN as silence; a level that is no number gives no target at all.
float gainTarget(float decibels)
{
    // -inf dB is not finite either, so a silenced level also leaves the gain target where it was.
    return std::isfinite(decibels) ? juce::Decibels::decibelsToGain(decibels)
                                   : std::numeric_limits<float>::quiet_NaN();
}

// Writes the smoother's next numSamples values; a settled smoother just repeats its target,
// written only when the array does not hold it yet (heldLength: how many leading values do).
// Returns whether it was settled. A ramp runs on a copy, which stays in registers.
template <typename Smoother>
bool fillRamp(Smoother& smoother, float* values, int numSamples, int& heldLength)
{
    if (!smoother.isSmoothing())
    {
        const float target = smoother.getTargetValue();
        // memcmp compares bits, so a first value of -0 against a target of +0 still causes a
        // rewrite.
        if (heldLength < numSamples || std::memcmp(values, &target, sizeof(float)) != 0)
        {
            juce::FloatVectorOperations::fill(values, target, numSamples);
            heldLength = numSamples;
        }
        // True tells fillRamps that the whole chunk holds one constant value.
        return true;
    }

    auto ramp = smoother;
    for (int i = 0; i < numSamples; ++i)
        values[i] = ramp.getNextValue();
    smoother = ramp;
    // The array now holds ramp values, so the next settled chunk must refill it.
    heldLength = 0;
    return false;
}

// Raises the chunk's input peak and driven peak by a run of input samples.
struct InputPeaks
{
    template <typename Lanes>
    [[gnu::always_inline]] static void run(const float* x, const float* gains, int numSamples, float* inPeak,
                                           float* drivePeak)
    {
        // Starting from the caller's peaks lets the calls for several channels share one running
        // maximum.
        LargestValue<Lanes> in(*inPeak), driven(*drivePeak);
        forEachLane<Lanes>(
            numSamples, [&](auto lanes, int i) __attribute__((always_inline)) {
                using T = decltype(lanes);
                const T a = magnitude(load<T>(x + i));
                in.raise(a);
                // The driven peak is the input magnitude times that sample's drive-plus-input gain
                // from gainValues.
                driven.raise(a * load<T>(gains + i));
            });
        *inPeak = in.value();
        *drivePeak = driven.value();
    }
};

// samples = (processed - dry) x mix + dry
struct DryWetMix
{
    template <typename Lanes>
    [[gnu::always_inline]] static void run(float* samples, const float* processed, const float* dry,
                                           const float* mix, int numSamples)
    {
        forEachLane<Lanes>(
            numSamples, [&](auto lanes, int i) __attribute__((always_inline)) {
                using T = decltype(lanes);
                const T d = load<T>(dry + i);
                // Mix 0 gives the dry sample, 1 the processed one, 0.5 their average; processed
                // may be the same array as samples, since each sample is loaded before its store.
                store(samples + i, (load<T>(processed + i) - d) * load<T>(mix + i) + d);
            });
    }
};

// samples = (delayed - o) x bypass + o, raising the output peak.
struct BypassCrossFade
{
    template <typename Lanes>
    [[gnu::always_inline]] static void run(float* samples, const float* delayed, const float* bypass,
                                           int numSamples, float* outPeak)
    {
        LargestValue<Lanes> peak(*outPeak);
        forEachLane<Lanes>(
            numSamples, [&](auto lanes, int i) __attribute__((always_inline)) {
                using T = decltype(lanes);
                const T o = load<T>(samples + i);
                // Bypass 1 gives the delayed dry sample and 0 the processed one; while the ramp
                // runs, the two blend.
                const T faded = (load<T>(delayed + i) - o) * load<T>(bypass + i) + o;
                store(samples + i, faded);
                // The peak is taken after the fade, so the output meter shows what leaves the
                // engine.
                peak.raise(magnitude(faded));
            });
        *outPeak = peak.value();
    }
};
} // namespace

ClipEngine::ClipEngine() = default;

// Rebuilds all state for a sample rate, block size and channel count, allocating vectors,
// oversamplers and delay lines.
void ClipEngine::prepare(double newSampleRate, int newMaxBlockSize, int newNumChannels)
{
    sampleRate = newSampleRate;
    wideLanes = cpuHasAvx();
    // The block size is at least 1, and the channel count stays within 1 to maxChannels, the size
    // of the fixed pointer arrays in processChunk.
    maxBlockSize = std::max(1, newMaxBlockSize);
    numChannels = juce::jlimit(1, maxChannels, newNumChannels);

    for (size_t k = 0; k < oversamplers.size(); ++k)
    {
        // Stage k raises the rate by 2^(k+1), which matches numSamples << osIndex for osIndex = k
        // + 1; every stage is built here, so switching allocates nothing.
        oversamplers[k] = std::make_unique<Oversampler>((size_t)numChannels, k + 1,
                                                        Oversampler::filterHalfBandFIREquiripple, true, true);
        oversamplers[k]->initProcessing((size_t)maxBlockSize);
    }

    const juce::dsp::ProcessSpec spec{sampleRate, (juce::uint32)maxBlockSize, (juce::uint32)numChannels};
    dryOsDelay.setMaximumDelayInSamples(dryOsDelayCapacity);
    dryOsDelay.prepare(spec);
    dryTotalDelay.setMaximumDelayInSamples(dryTotalDelayCapacity);
    dryTotalDelay.prepare(spec);

    // Per-channel dry scratch: one copy aligned with the oversampling latency for the mix, one
    // further delayed for the bypass fade.
    dryAligned.setSize(numChannels, maxBlockSize);
    dryBypass.setSize(numChannels, maxBlockSize);

    // Each value array is one block long and starts neutral: unity gains, full mix, bypass off.
    const auto blockLength = (size_t)maxBlockSize;
    gainValues.assign(blockLength, 1.0f);
    kneeValues.assign(blockLength, defaultKnee);
    ceilingGainValues.assign(blockLength, 1.0f);
    thresholdGainValues.assign(blockLength, 1.0f);
    mixValues.assign(blockLength, 1.0f);
    truePeakValues.assign(blockLength, 1.0f);
    bypassValues.assign(blockLength, 0.0f);
    // Zero held lengths make the first fillRamps write every array.
    std::fill(std::begin(rampHeldLengths), std::end(rampHeldLengths), 0);
    dcX1.assign((size_t)numChannels, 0.0f);
    dcY1.assign((size_t)numChannels, 0.0f);

    dcCoeff = (float)std::exp(dcPoleNumerator / sampleRate);

    // reset() sets each smoother's ramp length; the snapped retarget in the first process() sets
    // their values.
    for (auto* smoother : {&gainSmoother, &kneeSmoother, &ceilingGainSmoother, &thresholdGainSmoother,
                           &mixSmoother, &bypassSmoother})
        smoother->reset(sampleRate, rampSeconds);
    truePeakSmoother.reset(sampleRate, truePeakRampSeconds);

    prepareLimiter();

    meterFrameLength = std::max(minimumMeterFrameLength, juce::roundToInt(sampleRate / meterFramesPerSecond));
    frameInPeak = frameDrivePeak = frameOutPeak = 0.0f;
    frameSamples = 0;

    // The stored index, possibly chosen before prepare(), is applied now that the stages exist, so
    // latency and both dry delays follow it.
    prepared = true;
    applyOversamplingIndex(osIndex);
    snapSmoothers = true;
}

void ClipEngine::setOversamplingIndex(int index)
{
    // An out-of-range index is clamped; an unchanged one returns without resetting the stage.
    index = juce::jlimit(0, EngineParameters::lastOversamplingIndex, index);
    if (index == osIndex)
        return;

    // Before prepare() there is no stage to reset or measure, so only the index is kept for
    // prepare() to apply.
    if (prepared)
        applyOversamplingIndex(index);
    else
        osIndex = index;
}

// Each switch restarts the chosen stage from silence and re-times both dry delays; setDelay also
// clears their lines.
void ClipEngine::applyOversamplingIndex(int index)
{
    osIndex = juce::jlimit(0, EngineParameters::lastOversamplingIndex, index);

    if (osIndex > 0)
    {
        auto& stage = *oversamplers[(size_t)(osIndex - 1)];
        stage.reset();
        // The stage's latency, rounded to whole samples and capped, is how long the dry signal
        // waits to line up with the oversampled path.
        osLatency = juce::jlimit(0, maxOsLatency, juce::roundToInt(stage.getLatencyInSamples()));
    }
    else
    {
        osLatency = 0;
    }

    totalLatency = osLatency + lookaheadLatency;

    dryOsDelay.setDelay((float)osLatency);
    // The bypass path adds the lookahead on top of the aligned signal, which already carries
    // osLatency.
    dryTotalDelay.setDelay((float)lookaheadLatency);
}

// Clears all signal history without reallocating; the null check lets this run before prepare().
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
    // The next process() jumps the smoothers to their targets instead of ramping from old values.
    snapSmoothers = true;
}

void ClipEngine::process(juce::AudioBuffer<float>& buffer, const EngineParameters& params)
{
    if (!prepared)
        return;

    // Buffer channels beyond those prepared are left untouched, and an empty buffer is a no-op.
    const int n = std::min(numChannels, buffer.getNumChannels());
    const int total = buffer.getNumSamples();
    if (n < 1 || total < 1)
        return;

    // The block's oversampling index is applied on the audio thread, before any chunk uses the
    // stage.
    const int index = juce::jlimit(0, EngineParameters::lastOversamplingIndex, params.osIndex);
    if (index != osIndex)
        applyOversamplingIndex(index);

    // Targets are set once per block, so a change applies from the block's first chunk;
    // snapSmoothers is read once, then cleared.
    const bool snap = snapSmoothers;
    retarget(gainSmoother, gainTarget(params.driveDb + params.inputGainDb), snap);
    retarget(kneeSmoother, params.knee, snap);
    retarget(ceilingGainSmoother, gainTarget(params.ceilingDb), snap);
    // A threshold above 0 dB is held at 0 dB, so its gain never exceeds 1.
    retarget(thresholdGainSmoother, gainTarget(std::min(params.thresholdDb, 0.0f)), snap);
    retarget(mixSmoother, params.mix, snap);
    retarget(truePeakSmoother, params.truePeak ? 1.0f : 0.0f, snap);
    retarget(bypassSmoother, params.bypass ? 1.0f : 0.0f, snap);
    snapSmoothers = false;

    // Chunks are no longer than chunkLimit or the prepared block size, which keeps them within the
    // value arrays and the stack buffers in applyDcBlockerAndMix: with a 512-sample chunk, 1000
    // samples run as 512 then 488.
    const int chunk = std::min(maxBlockSize, chunkLimit);
    for (int start = 0; start < total; start += chunk)
        processChunk(buffer, n, start, std::min(chunk, total - start), params);
}

void ClipEngine::processChunk(juce::AudioBuffer<float>& buffer, int numChannelsToProcess, int startSample,
                              int numSamples, const EngineParameters& params)
{
    // Ramps come first, because the drive peak measured next reads this chunk's gain values.
    const bool clipValuesHeld = fillRamps(numSamples);

    float inPeak = 0.0f;
    float drivePeak = 0.0f;
    // The dry copy is taken before the clip stage overwrites the buffer in place.
    measureAndDelayDry(buffer, numChannelsToProcess, startSample, numSamples, inPeak, drivePeak);

    float* channels[maxChannels] = {};
    for (int ch = 0; ch < numChannelsToProcess; ++ch)
        channels[ch] = buffer.getWritePointer(ch, startSample);

    if (osIndex > 0)
    {
        auto& stage = *oversamplers[(size_t)(osIndex - 1)];
        juce::dsp::AudioBlock<float> region(buffer.getArrayOfWritePointers(), (size_t)numChannelsToProcess,
                                            (size_t)startSample, (size_t)numSamples);
        // The up-sampled block is numSamples << osIndex long: 512 samples at index 2 give 2048.
        auto upsampled = stage.processSamplesUp(region);

        float* upChannels[maxChannels] = {};
        for (int ch = 0; ch < numChannelsToProcess; ++ch)
            upChannels[ch] = upsampled.getChannelPointer((size_t)ch);

        applyClipStage(upChannels, numChannelsToProcess, numSamples << osIndex, osIndex, params.curve,
                       clipValuesHeld);
        // Down-sampling writes back into region, the same samples that channels points to.
        stage.processSamplesDown(region);
    }
    else
    {
        applyClipStage(channels, numChannelsToProcess, numSamples, 0, params.curve, clipValuesHeld);
    }

    // The mix uses dryAligned, delayed by osLatency only; the limiter runs after it, and the
    // bypass fade after that uses dry samples also delayed by the lookahead.
    applyDcBlockerAndMix(channels, numChannelsToProcess, numSamples, params.dcFilter);
    processLimiter(buffer, numChannelsToProcess, startSample, numSamples);
    const float outPeak = applyBypass(channels, numChannelsToProcess, numSamples);

    writeMeterFrame(numSamples, inPeak, drivePeak, outPeak);
}

// Returns whether the clip stage's four values hold for the whole chunk.
bool ClipEngine::fillRamps(int numSamples)
{
    // held keeps one entry per smoother, in this order, from chunk to chunk.
    int* held = rampHeldLengths;
    bool clipValuesHeld = fillRamp(gainSmoother, gainValues.data(), numSamples, held[0]);
    clipValuesHeld &= fillRamp(kneeSmoother, kneeValues.data(), numSamples, held[1]);
    clipValuesHeld &= fillRamp(ceilingGainSmoother, ceilingGainValues.data(), numSamples, held[2]);
    clipValuesHeld &= fillRamp(thresholdGainSmoother, thresholdGainValues.data(), numSamples, held[3]);
    // The mix, true-peak and bypass arrays are filled, but they do not decide whether the clip
    // stage's values are held.
    fillRamp(mixSmoother, mixValues.data(), numSamples, held[4]);
    fillRamp(truePeakSmoother, truePeakValues.data(), numSamples, held[5]);
    fillRamp(bypassSmoother, bypassValues.data(), numSamples, held[6]);
    return clipValuesHeld;
}

void ClipEngine::measureAndDelayDry(juce::AudioBuffer<float>& buffer, int numChannelsToProcess,
                                    int startSample, int numSamples, float& inPeak, float& drivePeak)
{
    for (int ch = 0; ch < numChannelsToProcess; ++ch)
    {
        const float* x = buffer.getReadPointer(ch, startSample);
        float* aligned = dryAligned.getWritePointer(ch);
        float* delayed = dryBypass.getWritePointer(ch);

        // Both peaks accumulate over all channels, so the meters show the loudest channel.
        runLanes<InputPeaks>(wideLanes, x, gainValues.data(), numSamples, &inPeak, &drivePeak);

        if (osLatency > 0)
            dryOsDelay.process(ch, x, aligned, numSamples);
        else
            std::copy(x, x + numSamples, aligned);

        if (lookaheadLatency > 0)
            dryTotalDelay.process(ch, aligned, delayed, numSamples);
        else
            std::copy(aligned, aligned + numSamples, delayed);
    }
}

// The blocker runs whether or not it is switched on, so switching it on starts settled. Its
// recurrence goes sample by sample, two channels side by side; the mix runs in lanes.
void ClipEngine::applyDcBlockerAndMix(float* const* channels, int numChannelsToProcess, int numSamples,
                                      bool useDcFilter)
{
    // Blocker output for two channels; chunkLimit bounds every chunk, so one row holds a whole
    // chunk.
    float blocked[2][chunkLimit];
    for (int ch = 0; ch < numChannelsToProcess; ch += 2)
    {
        // An odd last channel runs on its own.
        if (ch + 1 < numChannelsToProcess)
            runDcBlocker<2>(channels + ch, ch, numSamples, blocked);
        else
            runDcBlocker<1>(channels + ch, ch, numSamples, blocked);

        for (int c = ch; c < std::min(ch + 2, numChannelsToProcess); ++c)
        {
            // With the filter off, the blocker's output is ignored and the clipped samples are
            // mixed directly.
            const float* processed = useDcFilter ? blocked[c - ch] : channels[c];
            runLanes<DryWetMix>(wideLanes, channels[c], processed, dryAligned.getReadPointer(c),
                                mixValues.data(), numSamples);
        }
    }
}

// One-pole high-pass y[n] = c y[n-1] + x[n] - x[n-1]: a step from 0 to 1 gives 1, then c, then c
// squared, decaying toward 0.
template <size_t count>
void ClipEngine::runDcBlocker(const float* const* channels, int firstChannel, int numSamples,
                              float (*blocked)[chunkLimit])
{
    const auto first = (size_t)firstChannel;
    // State moves into locals for the loop and back afterwards, so the per-channel vectors are
    // touched only twice per chunk.
    float x1[count], y1[count];
    for (size_t c = 0; c < count; ++c)
    {
        x1[c] = dcX1[first + c];
        y1[c] = dcY1[first + c];
    }

    for (int i = 0; i < numSamples; ++i)
        for (size_t c = 0; c < count; ++c)
        {
            const float w = channels[c][i];
            y1[c] = dcCoeff * y1[c] + (w - x1[c]);
            x1[c] = w;
            blocked[c][i] = y1[c];
        }

    for (size_t c = 0; c < count; ++c)
    {
        dcX1[first + c] = x1[c];
        dcY1[first + c] = y1[c];
    }
}

// Returns the largest output magnitude over every channel of the chunk.
float ClipEngine::applyBypass(float* const* channels, int numChannelsToProcess, int numSamples)
{
    float outPeak = 0.0f;

    for (int ch = 0; ch < numChannelsToProcess; ++ch)
        runLanes<BypassCrossFade>(wideLanes, channels[ch], dryBypass.getReadPointer(ch), bypassValues.data(),
                                  numSamples, &outPeak);

    return outPeak;
}

// Peaks gather over chunks until a frame is full; the frame is then published and restarts from
// zero with no carried remainder, so with 400-sample frames and 512-sample chunks every chunk
// publishes one frame.
void ClipEngine::writeMeterFrame(int numSamples, float inPeak, float drivePeak, float outPeak)
{
    frameSamples += numSamples;
    frameInPeak = std::max(inPeak, frameInPeak);
    frameDrivePeak = std::max(drivePeak, frameDrivePeak);
    frameOutPeak = std::max(outPeak, frameOutPeak);

    if (frameSamples < meterFrameLength)
        return;

    const uint32_t count = ringWriteCount.load(std::memory_order_relaxed);
    // Masking with meterRingSize - 1 gives the count modulo the ring size only when that size is a
    // power of two.
    const auto slot = (size_t)(count & (uint32_t)(meterRingSize - 1));
    ringInPeak[slot].store(frameInPeak, std::memory_order_relaxed);
    ringDrivePeak[slot].store(frameDrivePeak, std::memory_order_relaxed);
    ringOutPeak[slot].store(frameOutPeak, std::memory_order_relaxed);
    // The release store publishes the count after the slot's three peaks, so a reader that loads
    // the count with acquire sees them complete.
    ringWriteCount.store(count + 1, std::memory_order_release);

    frameInPeak = frameDrivePeak = frameOutPeak = 0.0f;
    frameSamples = 0;
}
