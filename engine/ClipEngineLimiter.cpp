// The stereo-linked look-ahead limiter with true-peak detection.
//
// Latency: lookaheadLatency = L + 11 samples, L = 2 ms of samples limited to 16..512.
// Real-time: all rings and the interpolation table are built in prepare(); processLimiter()
// allocates nothing. Per sample it scans the L-entry minimum window and, while the true-peak
// amount is above 0, runs seven 24-tap interpolators per channel.

#include "ClipEngine.h"
#include "PhaseLanes.h"
#include "RunningMinimum.h"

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

    for (int k = 0; k < truePeakTaps; ++k)
        for (int r = 0; r < 8; ++r)
            truePeakLanes[k][r] = r < truePeakPhases ? truePeakTable[r][k] : 0.0f;
}

void ClipEngine::prepareLimiter()
{
    lookaheadLength =
        juce::jlimit(minimumLookahead, maximumLookahead, juce::roundToInt(sampleRate * lookaheadSeconds));
    lookaheadLatency = lookaheadLength + detectorDelay - 1;
    delayLength = lookaheadLength + detectorDelay;
    releaseCoeff = (float)(1.0 - std::exp(-1.0 / (releaseSeconds * sampleRate)));
    buildTruePeakTable();

    lookaheadDelay.assign((size_t)numChannels, std::vector<float>((size_t)delayLength, 0.0f));
    minRing.assign((size_t)lookaheadLength, 1.0f);
    avgRing.assign((size_t)lookaheadLength, 1.0f);
    avgSum = (double)lookaheadLength;
    limiterEnvelope = 1.0f;
    delayWritePos = 0;
    minRingPos = 0;
    avgRingPos = 0;
}

void ClipEngine::resetLimiter()
{
    for (auto& ring : lookaheadDelay)
        std::fill(ring.begin(), ring.end(), 0.0f);

    std::fill(minRing.begin(), minRing.end(), 1.0f);
    std::fill(avgRing.begin(), avgRing.end(), 1.0f);
    limiterEnvelope = 1.0f;
    delayWritePos = 0;
    minRingPos = 0;
    avgRingPos = 0;
    avgSum = (double)lookaheadLength;
}

void ClipEngine::processLimiter(juce::AudioBuffer<float>& buffer, int numChannelsToProcess, int startSample,
                                int numSamples)
{
    float* channels[maxChannels] = {};
    float* rings[maxChannels] = {};
    for (int ch = 0; ch < numChannelsToProcess; ++ch)
    {
        channels[ch] = buffer.getWritePointer(ch, startSample);
        rings[ch] = lookaheadDelay[(size_t)ch].data();
    }

    // The largest |interpolated value| of the seven phases between the samples 12 and 11 behind
    // the newest, with the widest vector lanes this processor has.
    const auto phasePeak = cpuHasAvx() ? widePhasePeak : narrowPhasePeak;

    const auto length = (uint64_t)lookaheadLength;
    const auto ringLength = (uint64_t)delayLength;
    const auto behind = [ringLength](uint64_t pos, uint64_t k)
    { return pos >= k ? pos - k : pos + ringLength - k; };

    RunningMinimum gainWindow(length);
    for (uint64_t j = 0; j < length; ++j)
        gainWindow.push(minRing[(minRingPos + j) % length]);

    for (int i = 0; i < numSamples; ++i)
    {
        const float e = thresholdGainValues[(size_t)i] * ceilingGainValues[(size_t)i];
        const float tp = truePeakValues[(size_t)i];

        float samplePeak = 0.0f;
        float interPeak = 0.0f;

        for (int ch = 0; ch < numChannelsToProcess; ++ch)
        {
            float* ring = rings[ch];
            ring[delayWritePos] = channels[ch][i];
            samplePeak = std::max(samplePeak, std::abs(ring[behind(delayWritePos, detectorDelay)]));

            if (tp > 0.0f)
            {
                // The interpolators read the newest 24 samples as one run; near the ring's start
                // they are gathered into a window first.
                const float* newest = ring + delayWritePos;
                float window[truePeakTaps];
                if (delayWritePos < (uint64_t)(truePeakTaps - 1))
                {
                    for (int k = 0; k < truePeakTaps; ++k)
                        window[truePeakTaps - 1 - k] = ring[behind(delayWritePos, (uint64_t)k)];
                    newest = window + truePeakTaps - 1;
                }
                interPeak = std::max(interPeak, phasePeak(newest, truePeakLanes));
            }
        }

        float peak = (std::max(interPeak, samplePeak) - samplePeak) * tp + samplePeak;
        if (!std::isfinite(peak))
            peak = 0.0f;

        const float target = (1.0f - tp * truePeakMargin) * e;
        const float required = peak > target ? target / peak : 1.0f;

        minRing[minRingPos] = required;
        if (++minRingPos == length)
            minRingPos = 0;

        gainWindow.push(required);
        const float windowMin = std::min(1.0f, gainWindow.minimum());

        float env = (1.0f - limiterEnvelope) * releaseCoeff + limiterEnvelope;
        env = std::min(env, windowMin);
        limiterEnvelope = env;

        avgSum = ((double)env - (double)avgRing[avgRingPos]) + avgSum;
        avgRing[avgRingPos] = env;
        if (++avgRingPos == length)
            avgRingPos = 0;

        const float gain = (float)(avgSum / (double)lookaheadLength);

        uint64_t readPos = delayWritePos + 1;
        if (readPos == ringLength)
            readPos = 0;

        for (int ch = 0; ch < numChannelsToProcess; ++ch)
        {
            const float v = gain * rings[ch][readPos];
            channels[ch][i] = v < -e ? -e : std::min(e, v);
        }

        delayWritePos = readPos;
    }
}
