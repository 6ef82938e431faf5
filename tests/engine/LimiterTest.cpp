/*
 * Checks the look-ahead limiter of ClipEngine, with every other stage turned off by
 * limiterOnlyParameters. It covers the latency at each sample rate, unity pass-through below the
 * limit, the exact gain ramp in sample-peak mode, the lower target in true-peak mode, and recovery
 * after a reset or a non-finite sample. referenceLimiter restates the algorithm one sample at a
 * time, and the engine must match it bit for bit. The last test holds both phase-lane widths to
 * plain sums. Channels share one gain, which the tests read off a constant second channel.
 */
#include "EngineTestHelpers.h"
#include "PhaseLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double rate = 48000.0;
// The 48 kHz latency: L = round(0.002 × 48000) = 96 look-ahead samples plus 11 more from the delay
// ring, as referenceLimiter derives it.
constexpr int delay = 107;
constexpr int blockSize = 512;

class LimiterTest : public ::testing::Test
{
protected:
    void SetUp() override { engine.prepare(rate, blockSize, 2); }

    // Runs the input through the shared engine in 512-sample blocks with only the limiter active;
    // state carries over between calls, so tests reset the engine before a second run.
    std::vector<std::vector<float>> run(const std::vector<std::vector<float>>& input, bool truePeak,
                                        float ceilingDb = 0.0f)
    {
        auto params = limiterOnlyParameters(truePeak);
        params.ceilingDb = ceilingDb;
        return runEngine(engine, input, params, blockSize);
    }

    ClipEngine engine;
};
} // namespace

TEST(LimiterLatency, LookaheadPerSampleRate)
{
    // Expected latency is L + 11, with L being 2 ms of samples clamped to 16..512: 44100 Hz gives
    // 88 + 11 = 99, 2000 Hz clamps up to 16 and 768000 Hz clamps down to 512, so 8000 and 2000
    // share 27 while 256000 and 768000 share 523.
    const std::pair<double, int> cases[] = {
        {44100.0, 99}, {48000.0, 107},  {96000.0, 203},  {8000.0, 27},
        {2000.0, 27},  {256000.0, 523}, {768000.0, 523},
    };

    for (const auto& [sampleRate, expected] : cases)
    {
        ClipEngine engine;
        engine.prepare(sampleRate, 256, 1);
        EXPECT_EQ(engine.totalLatency, expected) << sampleRate;

        // An impulse of 0.5 at sample 0 stays below any target, so it must reappear unchanged
        // exactly expected samples later, with silence before it.
        const auto out =
            runEngine(engine, {impulse(expected + 10, 0, 0.5f)}, limiterOnlyParameters(true), 256);
        EXPECT_EQ(out[0][(size_t)expected], 0.5f) << sampleRate;
        EXPECT_EQ(peakOf(out[0], 0, expected), 0.0f) << sampleRate;
    }
}

TEST_F(LimiterTest, QuietSignalPassesDelayedWithUnityGain)
{
    // A 0.9 sine stays under the limit in both modes, so the gain stays exactly 1 and each sample
    // comes out bit for bit, 107 samples late.
    const auto in = sine(4000, 997.0, rate, 0.9f);
    for (bool truePeak : {false, true})
    {
        engine.reset();
        const auto out = run({in, in}, truePeak);
        for (int i = 0; i < 4000 - delay; ++i)
            ASSERT_EQ(out[1][(size_t)(i + delay)], in[(size_t)i])
                << "sample " << i << " truePeak " << truePeak;
        EXPECT_EQ(peakOf(out[0], 0, delay), 0.0f);
    }
}

// A lone 2.0 peak at sample 200; the other channel carries 0.25 throughout and so shows the shared gain.
TEST_F(LimiterTest, SamplePeakImpulseRampsTheLinkedGainToExactlyHalf)
{
    const int peakAt = 200;
    const auto out = run({impulse(1000, peakAt, 2.0f), constant(1000, 0.25f)}, false);
    const auto gainAt = [&out](int n) { return out[1][(size_t)n] / 0.25f; };

    // The peak needs gain 1/2.0, and the averaged gain reaches that full value just as the peak
    // leaves the delay line, giving exactly 1.0.
    EXPECT_EQ(out[0][(size_t)(peakAt + delay)], 1.0f);
    EXPECT_EQ(gainAt(peakAt + delay), 0.5f);

    // Output n carries input n − 107, and the averaging window first sees the peak 96 samples
    // before it leaves, so outputs up to 200 + 107 − 96 = 211 keep gain 1.
    for (int n = delay; n < peakAt + 12; ++n)
        ASSERT_EQ(gainAt(n), 1.0f) << n;

    // The 0.5 enters the 96-sample average one slot per sample, so the gain falls linearly: q
    // samples before the peak it is 1 − 0.5 × (96 − q) / 96, e.g. 0.75 at q = 48 and 0.5 at q = 0.
    for (int q = 0; q <= 95; ++q)
        EXPECT_NEAR(gainAt(peakAt + delay - q), 1.0f - 0.5f * (96.0f - (float)q) / 96.0f, 1e-6f) << q;

    // Once the 0.5 leaves the window, the envelope releases toward 1 by about 4.2e-4 of the gap
    // per sample at 48 kHz, so 96 samples on the average has climbed only to about 0.51.
    EXPECT_NEAR(gainAt(peakAt + delay + 96), 0.51f, 0.005f);
    EXPECT_GT(gainAt(peakAt + delay + 96), gainAt(peakAt + delay + 48));
}

TEST_F(LimiterTest, TruePeakImpulseLeavesAtTheTarget)
{
    const int peakAt = 200;
    const auto out = run({impulse(1000, peakAt, 2.0f), constant(1000, 0.25f)}, true);

    // True-peak mode lowers the target to (1 − 0.017130017) × ceiling ≈ 0.983, so the peak leaves
    // at 0.983 and the linked gain is 0.983 / 2.0 ≈ 0.491.
    EXPECT_NEAR(out[0][(size_t)(peakAt + delay)], 0.983f, 1e-3f);
    EXPECT_NEAR(out[1][(size_t)(peakAt + delay)] / 0.25f, 0.491f, 1e-3f);
}

TEST_F(LimiterTest, ConstantOverloadIsHeldAtTheLimit)
{
    // A steady 1.5 needs gain 1/1.5 from the first non-silent output on, so every sample sits at
    // 1.0.
    const auto samplePeakOut = run({constant(3000, 1.5f)}, false);
    for (int n = delay; n < 3000; ++n)
        ASSERT_NEAR(samplePeakOut[0][(size_t)n], 1.0f, 1e-6f) << n;

    engine.reset();
    // A full second gives the slow release time to lift the gain from its early dip to the settled
    // true-peak target.
    const auto truePeakOut = run({constant(48000, 1.5f)}, true);
    const float early = truePeakOut[0][(size_t)delay + 50];
    const float late = truePeakOut[0].back();
    EXPECT_LT(early, 0.95f); // the interpolated step out of silence overshoots 1.5
    EXPECT_GT(late, early);
    EXPECT_NEAR(late, 0.983f, 2e-3f);
}

TEST_F(LimiterTest, QuarterRateSineIsHeldByItsInterSamplePeaks)
{
    // Samples at +-0.707, peaks between them at 1.0.
    const auto in = sine(24000, rate / 4.0, rate, 1.0f, M_PI / 4.0);
    // A ceiling of 0.8 lies above the 0.707 samples but below the 1.0 peaks between them.
    const float ceilingDb = 20.0f * std::log10(0.8f);

    const auto truePeakOut = run({in}, true, ceilingDb);
    const float settledPeak = peakOf(truePeakOut[0], 20000, 24000);
    // The 1.0 inter-sample peaks are held to 0.8 × 0.983 ≈ 0.786, so the samples settle at 0.707 ×
    // 0.786 ≈ 0.556.
    EXPECT_NEAR(settledPeak / 0.7071f, 0.786f, 0.01f);
    EXPECT_NEAR(settledPeak, 0.556f, 0.01f);

    engine.reset();
    // Sample-peak mode sees only the 0.707 samples, which are below 0.8, so it passes the tone
    // untouched.
    const auto samplePeakOut = run({in}, false, ceilingDb);
    for (int i = 0; i < 24000 - delay; ++i)
        ASSERT_EQ(samplePeakOut[0][(size_t)(i + delay)], in[(size_t)i]) << i;
}

TEST_F(LimiterTest, SilenceForTheFirstDelaySamplesAfterReset)
{
    run({constant(2000, 0.7f), constant(2000, -0.7f)}, true);
    engine.reset();
    const auto out = run({constant(300, 0.7f), constant(300, -0.7f)}, true);
    // Reset refills the delay with zeros, so the first 107 outputs are silent and the first new
    // input leaves at unity gain.
    EXPECT_EQ(peakOf(out[0], 0, delay), 0.0f);
    EXPECT_EQ(peakOf(out[1], 0, delay), 0.0f);
    EXPECT_EQ(out[0][(size_t)delay], 0.7f);
}

TEST_F(LimiterTest, NonFinitePeaksDoNotPoisonTheGain)
{
    for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
        for (bool truePeak : {false, true})
        {
            engine.reset();
            auto left = sine(2000, 440.0, rate, 0.5f);
            // There is one bad sample, on the left only; the reference turns a non-finite peak
            // into 0, so the shared gain is untouched and the right channel must pass unchanged.
            left[500] = bad;
            const auto right = sine(2000, 440.0, rate, 0.5f);
            const auto out = run({left, right}, truePeak);

            for (int i = 0; i < 2000 - delay; ++i)
                ASSERT_EQ(out[1][(size_t)(i + delay)], right[(size_t)i]) << i << " truePeak " << truePeak;
            for (int n = 500 + delay + 2; n < 2000; ++n)
                ASSERT_TRUE(std::isfinite(out[0][(size_t)n])) << n;
        }
}

namespace
{
// The limiter written out plainly, sample by sample, to hold the engine's faster form to the same
// results: whole-window minimum scan, modulo ring indexing, one row at a time.
std::vector<float> referenceLimiter(const std::vector<float>& in, float e, float tp, double sampleRate)
{
    // L is both the look-ahead and the window length, 96 at 48 kHz; D = L + 12 leaves room for the
    // interpolator's taps around the examined sample.
    const int L = juce::jlimit(16, 512, juce::roundToInt(sampleRate * 0.002));
    const int D = L + 12;
    // This is the per-sample release coefficient for a 50 ms time constant, about 4.2e-4 at 48
    // kHz.
    const float release = (float)(1.0 - std::exp(-1.0 / (0.05 * sampleRate)));

    float table[7][24];
    const double i0 = besselI0Series(5.0);
    // Each of the seven rows is a sinc windowed by the besselI0Series ratio and shifted by j/8 of
    // a sample, so the rows read points between s(12) and s(11) in eighths; each row is scaled to
    // sum to 1.
    for (int j = 1; j <= 7; ++j)
    {
        double sum = 0.0;
        for (int k = 0; k < 24; ++k)
        {
            const double t = 12.0 - k - j * 0.125;
            double h = 0.0;
            if (std::abs(t) < 12.0)
            {
                const double w = besselI0Series(5.0 * std::sqrt(1.0 - (t / 12.0) * (t / 12.0))) / i0;
                h = std::abs(t) < 1e-9 ? w : std::sin(M_PI * t) / (M_PI * t) * w;
            }
            table[j - 1][k] = (float)h;
            sum += h;
        }
        for (int k = 0; k < 24; ++k)
            table[j - 1][k] = (float)((double)table[j - 1][k] / sum);
    }

    // minRing holds the last L needed gains and avgRing the last L envelope values; both start at
    // 1, so avgSum starts at L.
    std::vector<float> ring((size_t)D, 0.0f), minRing((size_t)L, 1.0f), avgRing((size_t)L, 1.0f), out;
    double avgSum = L;
    float envelope = 1.0f;
    int writePos = 0, minPos = 0, avgPos = 0;

    for (float x : in)
    {
        ring[(size_t)writePos] = x;
        const auto s = [&](int k) { return ring[(size_t)((writePos - k + D) % D)]; };
        const float samplePeak = std::abs(s(12));
        float interPeak = 0.0f;
        if (tp > 0.0f)
            for (int r = 0; r < 7; ++r)
            {
                float v = 0.0f;
                for (int k = 0; k < 24; ++k)
                    v += s(k) * table[r][k];
                interPeak = std::max(interPeak, std::abs(v));
            }

        // With tp 0 this is samplePeak; with tp 1 it is the larger of the two peaks.
        float peak = (std::max(interPeak, samplePeak) - samplePeak) * tp + samplePeak;
        if (!std::isfinite(peak))
            peak = 0.0f;
        const float target = (1.0f - tp * 0.017130017f) * e;
        // This is the gain that brings the peak to the target, or 1 when the peak is already under
        // it; e.g. peak 2.0 with target 1 stores 0.5.
        minRing[(size_t)minPos] = peak > target ? target / peak : 1.0f;
        minPos = (minPos + 1) % L;

        float windowMin = 1.0f;
        for (float m : minRing)
            windowMin = std::min(windowMin, m);

        // Attack is instant through the window minimum; otherwise the envelope moves a fraction
        // release of the way back toward 1.
        envelope = std::min((1.0f - envelope) * release + envelope, windowMin);
        // The running sum of the last L envelopes is kept in double: add the newest value and drop
        // the one it overwrites.
        avgSum = ((double)envelope - (double)avgRing[(size_t)avgPos]) + avgSum;
        avgRing[(size_t)avgPos] = envelope;
        avgPos = (avgPos + 1) % L;
        const float gain = (float)(avgSum / L);

        // After advancing, writePos points at the oldest sample, L + 11 samples back, which is the
        // engine's latency.
        writePos = (writePos + 1) % D;
        const float v = gain * ring[(size_t)writePos];
        out.push_back(v < -e ? -e : std::min(e, v));
    }
    return out;
}

// Bursts of varying loudness over a bed, so the window minimum keeps changing and expiring.
std::vector<float> burstySignal(int length)
{
    std::vector<float> signal((size_t)length);
    // A fixed seed keeps the signal identical on every run.
    juce::Random random(1234);
    for (int i = 0; i < length; ++i)
    {
        const float envelope =
            0.3f + 1.7f * std::abs(std::sin((float)i * 0.0031f) * std::sin((float)i * 0.00071f));
        signal[(size_t)i] = envelope * (random.nextFloat() * 2.0f - 1.0f);
    }
    return signal;
}
} // namespace

TEST(LimiterReference, EngineMatchesThePlainAlgorithmSampleForSample)
{
    const auto in = burstySignal(30000);
    for (double sampleRate : {44100.0, 48000.0, 192000.0})
        for (bool truePeak : {false, true})
            for (float ceilingDb : {0.0f, -7.5f})
            {
                ClipEngine engine;
                engine.prepare(sampleRate, 512, 1);
                auto params = limiterOnlyParameters(truePeak);
                params.ceilingDb = ceilingDb;
                const auto out = runEngine(engine, {in}, params, 512);

                const auto expected = referenceLimiter(in, juce::Decibels::decibelsToGain(ceilingDb),
                                                       truePeak ? 1.0f : 0.0f, sampleRate);
                // Equality is exact across three rates, both modes and two ceilings; at 192 kHz
                // the window is 384 samples.
                for (size_t n = 0; n < in.size(); ++n)
                    ASSERT_EQ(out[0][n], expected[n]) << sampleRate << " Hz, sample " << n;
            }
}

// Every lane width against the interpolators written out one sample and one phase at a time: the
// same sums bit for bit, for runs of any length (the tails run one sample at a time) and raising
// the peaks already there, as the limiter does channel after channel.
TEST(PhaseLanes, EveryWidthGivesThePlainSums)
{
    const struct
    {
        const char* name;
        PhasePeaks phasePeaks;
        bool needsAvx;
    } widths[] = {{"four lanes", narrowPhasePeaks, false}, {"eight lanes", widePhasePeaks, true}};

    juce::Random random(99);
    float table[phaseLaneRows][phaseLaneTaps];
    for (auto& row : table)
        for (auto& weight : row)
            weight = random.nextFloat() - 0.3f;

    std::vector<float> history(24 + 4096);
    for (auto& sample : history)
        sample = (random.nextFloat() * 2.0f - 1.0f) * 1.7f;
    // std::max(peak, NaN) keeps peak, so windows that hold the NaN leave the starting peak, while
    // the infinity carries through; the lanes must behave the same.
    history[900] = std::numeric_limits<float>::quiet_NaN();
    history[2000] = std::numeric_limits<float>::infinity();

    std::vector<float> start(history.size());
    // About a fifth of the slots start at 1.5, to show that the lanes only ever raise a peak
    // already there.
    for (auto& peak : start)
        peak = random.nextFloat() < 0.2f ? 1.5f : 0.0f;

    std::vector<float> expected(history.size());
    // The loop starts at 23 so every history[i − k] stays in range; each call below likewise gets
    // a pointer with at least 23 samples behind it.
    for (size_t i = 23; i < history.size(); ++i)
    {
        float peak = start[i];
        for (const auto& row : table)
        {
            float sum = 0.0f;
            for (size_t k = 0; k < phaseLaneTaps; ++k)
                sum += history[i - k] * row[k];
            peak = std::max(peak, std::abs(sum));
        }
        expected[i] = peak;
    }

    for (const auto& width : widths)
    {
        if (width.needsAvx && !cpuHasAvx())
            continue;

        // The counts straddle multiples of four and eight so that full lanes and single-sample
        // tails both run; count % 5 shifts the start to vary alignment.
        for (int count : {1, 3, 4, 7, 8, 15, 16, 17, 31, 256, 4096 - 1})
        {
            const size_t first = 23 + (size_t)(count % 5);
            std::vector<float> peaks(start);
            width.phasePeaks(history.data() + first, count, table, peaks.data() + first);
            for (size_t i = first; i < first + (size_t)count; ++i)
                ASSERT_EQ(peaks[i], expected[i]) << width.name << ", run of " << count << ", sample " << i;
            // The slot just past the run must still hold its start value.
            ASSERT_EQ(peaks[first + (size_t)count], start[first + (size_t)count])
                << width.name << ": wrote past the run";
        }
    }
}
