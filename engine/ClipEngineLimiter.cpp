// The stereo-linked look-ahead limiter with true-peak detection.
//
// Latency: lookaheadLatency = L + 11 samples, L = 2 ms of samples limited to 16..512.
// Real-time: all rings and the interpolation table are built in prepare(); processLimiter()
// allocates nothing. The detector's input does not depend on the gain, so a chunk's peaks and
// required gains are found ahead in vector lanes (the seven 24-tap interpolators per channel run
// only while the true-peak amount is above 0); only the envelope and the average go sample by
// sample.

#include "ClipEngine.h"
#include "PhaseLanes.h"
#include "VectorLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr double lookaheadSeconds = 0.002;
constexpr int minimumLookahead = 16;
constexpr int maximumLookahead = 512;
constexpr int detectorDelay = 12; // a sample reaches the detector 12 samples after it arrives
constexpr double releaseSeconds = 0.05;
constexpr double kaiserBeta = 5.0;
constexpr double sincHalfWidth = 12.0;
constexpr double tapPhaseStep = 0.125;
constexpr float truePeakMargin = 0.017130017f; // aims about 0.15 dB below the limit

static_assert(ClipEngine::truePeakPhases == phaseLaneRows && ClipEngine::truePeakTaps == phaseLaneTaps);

// Per sample: the limit e and the gain the chunk's peak needs, the largest |s_12| of any channel
// moved towards the inter-sample peak by the true-peak amount.
struct RequiredGains
{
    template <typename Lanes>
    [[gnu::always_inline]] static void run(const float* const* newest, int numChannels, int numSamples,
                                           const float* thresholdGains, const float* ceilingGains,
                                           const float* truePeaks, const float* interPeaks, float* limits,
                                           float* required)
    {
        forEachLane<Lanes>(
            numSamples, [&](auto lanes, int i) __attribute__((always_inline)) {
                using T = decltype(lanes);
                T samplePeak{};
                for (int ch = 0; ch < numChannels; ++ch)
                    samplePeak = largerOf(samplePeak, magnitude(load<T>(newest[ch] + i - detectorDelay)));

                const T e = load<T>(thresholdGains + i) * load<T>(ceilingGains + i);
                const T tp = load<T>(truePeaks + i);
                const T interPeak = tp > T{} ? load<T>(interPeaks + i) : T{};

                T peak = (largerOf(interPeak, samplePeak) - samplePeak) * tp + samplePeak;
                peak = isFinite(peak) ? peak : T{};

                const T target = (1.0f - tp * truePeakMargin) * e;
                store(limits + i, e);
                store(required + i, peak > target ? target / peak : splat<T>(1.0f));
            });
    }
};

// The delayed samples times the gain, clamped to the limit.
struct LimitedOutput
{
    template <typename Lanes>
    [[gnu::always_inline]] static void run(float* output, const float* delayed, const float* gains,
                                           const float* limits, int numSamples)
    {
        forEachLane<Lanes>(
            numSamples, [&](auto lanes, int i) __attribute__((always_inline)) {
                using T = decltype(lanes);
                const T e = load<T>(limits + i);
                const T v = load<T>(gains + i) * load<T>(delayed + i);
                store(output + i, v < -e ? -e : smallerOf(e, v));
            });
    }
};
} // namespace

double besselI0Series(double x)
{
    const double y = x * x * 0.25;
    double term = 1.0;
    double sum = 1.0;

    for (int k = 1; k < 60; ++k)
    {
        term = (y / (double)(k * k)) * term;
        sum = sum + term;
    }

    return sum;
}

void ClipEngine::buildTruePeakTable()
{
    const double i0Beta = besselI0Series(kaiserBeta);

    for (int j = 1; j <= truePeakPhases; ++j)
    {
        float* row = truePeakTable[j - 1];
        double rowSum = 0.0;

        for (int k = 0; k < truePeakTaps; ++k)
        {
            const double t = sincHalfWidth - (double)k - (double)j * tapPhaseStep;
            double h = 0.0;

            if (std::abs(t) < sincHalfWidth)
            {
                const double ratio = t / sincHalfWidth;
                const double w = besselI0Series(kaiserBeta * std::sqrt(1.0 - ratio * ratio)) / i0Beta;
                h = std::abs(t) < 1e-9 ? w
                                       : std::sin(juce::MathConstants<double>::pi * t) /
                                             (juce::MathConstants<double>::pi * t) * w;
            }

            row[k] = (float)h;
            rowSum += h;
        }

        for (int k = 0; k < truePeakTaps; ++k)
            row[k] = (float)((double)row[k] / rowSum);
    }
}

void ClipEngine::prepareLimiter()
{
    lookaheadLength =
        juce::jlimit(minimumLookahead, maximumLookahead, juce::roundToInt(sampleRate * lookaheadSeconds));
    lookaheadLatency = lookaheadLength + detectorDelay - 1;
    delayLength = lookaheadLength + detectorDelay;
    releaseCoeff = (float)(1.0 - std::exp(-1.0 / (releaseSeconds * sampleRate)));
    buildTruePeakTable();

    const auto chunkLength = (size_t)std::min(maxBlockSize, chunkLimit);
    lookaheadDelay.assign((size_t)numChannels,
                          std::vector<float>((size_t)delayLength - 1 + chunkLength, 0.0f));
    minRing.prepare(lookaheadLength, 1.0f);
    avgRing.assign((size_t)lookaheadLength, 1.0f);
    avgSum = (double)lookaheadLength;
    limiterEnvelope = 1.0f;
    avgRingPos = 0;
}

void ClipEngine::resetLimiter()
{
    for (auto& line : lookaheadDelay)
        std::fill(line.begin(), line.end(), 0.0f);

    minRing.fill(1.0f);
    std::fill(avgRing.begin(), avgRing.end(), 1.0f);
    limiterEnvelope = 1.0f;
    avgRingPos = 0;
    avgSum = (double)lookaheadLength;
}

// Each channel's line holds the last D - 1 inputs, oldest first; the chunk is appended behind
// them, so the sample written D - 1 samples before chunk sample i sits at line[i], and the 24
// newest samples the detector reads end at line[D - 1 + i].
void ClipEngine::processLimiter(juce::AudioBuffer<float>& buffer, int numChannelsToProcess, int startSample,
                                int numSamples)
{
    const int history = delayLength - 1;
    float* channels[maxChannels] = {};
    float* lines[maxChannels] = {};
    const float* newest[maxChannels] = {};
    for (int ch = 0; ch < numChannelsToProcess; ++ch)
    {
        channels[ch] = buffer.getWritePointer(ch, startSample);
        lines[ch] = lookaheadDelay[(size_t)ch].data();
        newest[ch] = lines[ch] + history;
        std::memcpy(lines[ch] + history, channels[ch], sizeof(float) * (size_t)numSamples);
    }

    float interPeaks[chunkLimit] = {};
    const float* truePeaks = truePeakValues.data();
    if (std::any_of(truePeaks, truePeaks + numSamples, [](float tp) { return tp > 0.0f; }))
    {
        const auto phasePeaks = wideLanes ? widePhasePeaks : narrowPhasePeaks;
        for (int ch = 0; ch < numChannelsToProcess; ++ch)
            phasePeaks(newest[ch], numSamples, truePeakTable, interPeaks);
    }

    float limits[chunkLimit];
    float gains[chunkLimit]; // the required gains, then the limiter's gains
    runLanes<RequiredGains>(wideLanes, newest, numChannelsToProcess, numSamples, thresholdGainValues.data(),
                            ceilingGainValues.data(), truePeaks, interPeaks, limits, gains);
    followRequiredGains(gains, numSamples);

    for (int ch = 0; ch < numChannelsToProcess; ++ch)
    {
        runLanes<LimitedOutput>(wideLanes, channels[ch], lines[ch], gains, limits, numSamples);
        std::memmove(lines[ch], lines[ch] + numSamples, sizeof(float) * (size_t)history);
    }
}

// Turns the chunk's required gains into the limiter's gains, in place: the window minimum, the
// envelope with its instant attack and slow release, and the moving average over L samples.
void ClipEngine::followRequiredGains(float* gains, int numSamples)
{
    const auto length = (uint64_t)lookaheadLength;
    float envelope = limiterEnvelope;
    double sum = avgSum;
    uint64_t pos = avgRingPos;

    minRing.push(gains, numSamples,
                 [&](int i, float minimum)
                 {
                     const float windowMin = std::min(1.0f, minimum);

                     // The release never lowers the envelope, so a window minimum at or below it is
                     // the new envelope without waiting for the release step.
                     float env = windowMin;
                     if (windowMin > envelope)
                         env = std::min((1.0f - envelope) * releaseCoeff + envelope, windowMin);
                     envelope = env;

                     sum = ((double)env - (double)avgRing[pos]) + sum;
                     avgRing[pos] = env;
                     if (++pos == length)
                         pos = 0;

                     gains[i] = (float)(sum / (double)lookaheadLength);
                 });

    limiterEnvelope = envelope;
    avgSum = sum;
    avgRingPos = pos;
}
