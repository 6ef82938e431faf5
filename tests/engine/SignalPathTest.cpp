/*
 * Tests the clip engine's signal path end to end. Each test prepares a ClipEngine and feeds sample
 * vectors through runEngine in host-sized blocks with chosen EngineParameters. It then compares
 * the output with the input shifted by the engine's reported totalLatency. The expected latency is
 * the fixed base delay plus the latency of a JUCE oversampling stage built here with the same
 * filter settings, so it is worked out apart from the engine. Parameter changes ramp over 30 ms
 * (1440 samples at 48 kHz), so tests needing exact samples either wait past the ramp or reset the
 * engine first.
 */
#include "EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
// Latency prepare reports at this rate with oversampling off, as DefaultImpulseResponse asserts;
// every expected latency below adds the oversampling stage's latency to it.
constexpr int delay = 107;
constexpr float crossFadeRounding = 1.2e-7f; // (dry - o) x 1 + o is dry up to one rounding step

int oversamplingLatency(int factorExponent)
{
    // A two-channel stage of factor 2 to the power factorExponent, with the last argument asking
    // for integer latency; rounding the reported latency then only absorbs floating-point error.
    juce::dsp::Oversampling<float> stage(
        2, (size_t)factorExponent, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple, true, true);
    stage.initProcessing(512);
    return juce::roundToInt(stage.getLatencyInSamples());
}

// Amplitude of a steady sine over a window, from its mean square.
float rmsAmplitude(const std::vector<float>& signal, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double)signal[(size_t)i] * signal[(size_t)i];
    // The mean square of A sin is A squared over 2, so the root of twice the mean gives A back:
    // for A = 0.25 the mean is 0.03125 and the root of 0.0625 is 0.25. The window should hold many
    // whole periods for this to hold.
    return (float)std::sqrt(2.0 * sum / (to - from));
}
} // namespace

TEST(SignalPath, UnpreparedEngineLeavesTheBufferAlone)
{
    ClipEngine engine;
    juce::AudioBuffer<float> buffer(2, 64);
    for (int i = 0; i < 64; ++i)
        buffer.setSample(0, i, 0.9f), buffer.setSample(1, i, -0.3f);

    // Without prepare, process must neither touch the samples nor report latency nor write
    // anything counted by ringWriteCount.
    engine.process(buffer, EngineParameters{});
    EXPECT_EQ(buffer.getSample(0, 10), 0.9f);
    EXPECT_EQ(buffer.getSample(1, 63), -0.3f);
    EXPECT_EQ(engine.totalLatency, 0);
    EXPECT_EQ(engine.ringWriteCount.load(), 0u);
}

TEST(SignalPath, DefaultImpulseResponse)
{
    ClipEngine engine;
    engine.prepare(rate, 512, 2);
    ASSERT_EQ(engine.totalLatency, delay);

    const auto out = runEngine(engine, {impulse(512, 0, 1.0f)}, EngineParameters{}, 512);
    // An impulse at sample 0 must produce exact silence for the whole reported latency before it
    // appears.
    EXPECT_EQ(peakOf(out[0], 0, delay), 0.0f);
    EXPECT_NEAR(out[0][delay], 0.976f, 1e-3f);
    EXPECT_LT(out[0][delay + 1], 0.0f); // the DC blocker's small negative tail
    EXPECT_GT(out[0][delay + 1], -0.001f);
}

TEST(SignalPath, PrepareLimitsItsArguments)
{
    ClipEngine engine;
    // Zero block size and zero channels are raised to working minimums; the asserts below show the
    // channel count ends up as one.
    engine.prepare(44100.0, 0, 0);

    // One channel: a second buffer channel is neither read nor written.
    const auto out =
        runEngine(engine, {impulse(300, 0, 0.5f), constant(300, 0.3f)}, limiterOnlyParameters(false), 300);
    EXPECT_EQ(out[0][99], 0.5f);
    EXPECT_EQ(out[1], constant(300, 0.3f));
}

TEST(SignalPath, ChannelsBeyondThePreparedCountComeBackUnchanged)
{
    for (int channels : {2, 12})
    {
        ClipEngine engine;
        engine.prepare(rate, 256, channels);
        // Channel counts above eight are capped, so the 12-channel case prepares eight; the input
        // gets one channel more than that.
        const int prepared = std::min(channels, 8);

        std::vector<std::vector<float>> in((size_t)prepared + 1, sine(600, 300.0, rate, 0.8f));
        const auto out = runEngine(engine, in, EngineParameters{}, 256);
        // The first channel past the prepared count must pass through bit for bit, while the last
        // prepared one must have been processed.
        EXPECT_EQ(out.back(), in.back());
        EXPECT_NE(out[(size_t)prepared - 1], in[(size_t)prepared - 1]);
    }
}

// Audio does not depend on how blocks are cut into chunks: any chunking gives the same samples.
TEST(SignalPath, ChunkingNeverChangesTheAudio)
{
    const auto in = sine(6000, 1234.0, rate, 1.5f);
    EngineParameters params;
    params.osIndex = 2;

    ClipEngine reference;
    reference.prepare(rate, 64, 1);
    const auto expected = runEngine(reference, {in}, params, 64);

    // Pairs of the block size announced to prepare and the block size actually fed, covering a
    // host block larger than announced, equal, and far smaller; all must match the 64-sample
    // reference run.
    const std::pair<int, int> cases[] = {{300, 300}, {100, 250}, {512, 1000}, {1, 7}};
    for (const auto& [announced, hostBlock] : cases)
    {
        ClipEngine engine;
        engine.prepare(rate, announced, 1);
        EXPECT_EQ(runEngine(engine, {in}, params, hostBlock), expected) << announced << " / " << hostBlock;
    }
}

TEST(SignalPath, LatencyFollowsTheOversamplingFactor)
{
    ClipEngine engine;
    engine.prepare(rate, 512, 2);

    // The sequence switches up, back to off and straight up to the highest factor, so latency must
    // follow changes in both directions after one processed block.
    for (int index : {1, 2, 3, 0, 3})
    {
        EngineParameters params;
        params.osIndex = index;
        runEngine(engine, {constant(64, 0.0f)}, params, 64);
        EXPECT_EQ(engine.totalLatency, delay + (index > 0 ? oversamplingLatency(index) : 0)) << index;
    }

    // Out-of-range requests are limited.
    EngineParameters params;
    // An index of 9 is clamped to the highest factor, index 3.
    params.osIndex = 9;
    runEngine(engine, {constant(64, 0.0f)}, params, 64);
    EXPECT_EQ(engine.totalLatency, delay + oversamplingLatency(3));

    ClipEngine unprepared;
    // On an unprepared engine the requests only store the index, clamped or not, and latency stays
    // 0; prepare then applies the last request, index 2.
    unprepared.setOversamplingIndex(-4);
    unprepared.setOversamplingIndex(2);
    EXPECT_EQ(unprepared.totalLatency, 0);
    unprepared.prepare(rate, 512, 2);
    EXPECT_EQ(unprepared.totalLatency, delay + oversamplingLatency(2));
}

// Fully bypassed, the output is the input delayed by the whole latency, also across a factor switch.
TEST(SignalPath, BypassIsTheInputDelayedByTheTotalLatency)
{
    ClipEngine engine;
    engine.prepare(rate, 512, 2);

    EngineParameters params;
    params.bypass = true;
    params.driveDb = 24.0f;
    const auto in = sine(8192, 440.0, rate, 1.0f);

    auto out = runEngine(engine, {in}, params, 512);
    for (int n = 2000; n < 8192; ++n)
        ASSERT_NEAR(out[0][(size_t)n], in[(size_t)(n - delay)], crossFadeRounding) << n;

    // Changing the factor while bypassed must keep the output a pure delay of the new, longer
    // latency.
    params.osIndex = 2;
    const int latency = delay + oversamplingLatency(2);
    out = runEngine(engine, {in}, params, 512);
    ASSERT_EQ(engine.totalLatency, latency);
    EXPECT_EQ(peakOf(out[0], 0, latency), 0.0f); // both dry delays restart from silence
    for (int n = latency; n < 8192; ++n)
        ASSERT_NEAR(out[0][(size_t)n], in[(size_t)(n - latency)], crossFadeRounding) << n;
}

TEST(SignalPath, BypassCrossFadeTakesThirtyMilliseconds)
{
    ClipEngine engine;
    engine.prepare(rate, 480, 1);
    const auto in = constant(4800, 0.95f);

    runEngine(engine, {in}, EngineParameters{}, 480);
    EngineParameters params;
    params.bypass = true;
    const auto out = runEngine(engine, {in}, params, 480);

    // floor(0.03 x 48000) = 1440 samples.
    const int ramp = (int)std::floor(0.03 * rate);
    // The processed constant comes out below 0.95, so 200 samples before the fade ends the output
    // is still under the dry value.
    EXPECT_LT(out[0][(size_t)ramp - 200], 0.95f);
    for (int n = ramp; n < 4800; ++n)
        ASSERT_NEAR(out[0][(size_t)n], 0.95f, crossFadeRounding) << n;
}

TEST(SignalPath, DriveChangesRampLinearlyButNotAfterReset)
{
    ClipEngine engine;
    engine.prepare(rate, 512, 1);
    EngineParameters params;
    params.dcFilter = false;
    params.truePeak = false;
    params.driveDb = 0.0f;
    const auto in = constant(6000, 0.1f);

    runEngine(engine, {in}, params, 512);
    params.driveDb = 6.0f;
    const auto out = runEngine(engine, {in}, params, 512);

    const int ramp = (int)std::floor(0.03 * rate); // 1440 steps
    // 0.1 x 10^(6/20), about 0.1995.
    const float target = 0.1f * juce::Decibels::decibelsToGain(6.0f);
    // A linear ramp is halfway at sample 720 after the latency, giving the average of start and
    // target, about 0.1498.
    EXPECT_NEAR(out[0][(size_t)delay + ramp / 2], (0.1f + target) / 2.0f, 1e-4f);
    EXPECT_LT(out[0][(size_t)delay + ramp - 2], target);
    EXPECT_NEAR(out[0][(size_t)delay + ramp], target, 1e-6f);

    // After reset the new settings apply from the first sample.
    engine.reset();
    params.driveDb = 12.0f;
    const auto snapped = runEngine(engine, {in}, params, 512);
    // After reset the first delayed sample already carries the full 12 dB gain, about 0.398.
    EXPECT_NEAR(snapped[0][(size_t)delay], 0.1f * juce::Decibels::decibelsToGain(12.0f), 1e-6f);
}

// Re-sending the same settings every block must not restart a running ramp.
TEST(SignalPath, RampRunsOnWhileTheTargetIsUnchanged)
{
    ClipEngine blockwise, whole;
    for (auto* engine : {&blockwise, &whole})
        engine->prepare(rate, 2048, 1);

    EngineParameters params;
    params.dcFilter = false;
    params.truePeak = false;
    params.driveDb = 0.0f;
    const auto in = constant(2048, 0.1f);
    runEngine(blockwise, {in}, params, 2048);
    runEngine(whole, {in}, params, 2048);

    params.driveDb = 6.0f;
    // The blockwise engine receives the same 6 dB target in 64 calls of 32 samples; its output
    // must equal one 2048-sample call bit for bit.
    EXPECT_EQ(runEngine(blockwise, {in}, params, 32), runEngine(whole, {in}, params, 2048));
}

TEST(SignalPath, MixZeroIsTheAlignedDryInputHeldToTheLimit)
{
    ClipEngine engine;
    engine.prepare(rate, 512, 1);
    EngineParameters params;
    params.mix = 0.0f;
    params.thresholdDb = -6.0f;
    params.truePeak = false;

    const auto quiet = sine(3000, 200.0, rate, 0.3f);
    auto out = runEngine(engine, {quiet}, params, 512);
    // At mix 0 a sine below the threshold (0.3 against about 0.501) must come out bit-exact,
    // delayed by exactly the base latency.
    for (int n = delay; n < 3000; ++n)
        ASSERT_EQ(out[0][(size_t)n], quiet[(size_t)(n - delay)]) << n;

    const float limit = juce::Decibels::decibelsToGain(-6.0f);
    out = runEngine(engine, {sine(3000, 200.0, rate, 0.9f)}, params, 512);
    EXPECT_LE(peakOf(out[0], 0, 3000), limit);
    // A 0.9 sine is held to the -6 dB threshold, and once settled its peak reaches it.
    EXPECT_NEAR(peakOf(out[0], 1000, 3000), limit, 0.01f);
}

TEST(SignalPath, DcBlockerRunsAllAlong)
{
    ClipEngine engine;
    engine.prepare(rate, 512, 1);
    EngineParameters params;
    params.truePeak = false;
    params.dcFilter = false;

    const auto in = constant(48000, 0.5f);
    auto out = runEngine(engine, {in}, params, 512);
    // With the blocker off, a constant 0.5 settles at 0.5 x 10^0.1, about 0.629, a 2 dB gain under
    // these parameters.
    EXPECT_NEAR(out[0].back(), 0.5f * std::pow(10.0f, 0.1f), 1e-5f);

    // Switched on after a second of DC: the blocker has settled, so there is no transient.
    params.dcFilter = true;
    out = runEngine(engine, {in}, params, 512);
    EXPECT_LT(peakOf(out[0], delay, 48000), 0.01f);

    // From silence the 5 Hz blocker lets the step decay within a fraction of a second.
    ClipEngine fresh;
    fresh.prepare(rate, 512, 1);
    out = runEngine(fresh, {in}, params, 512);
    // The first delayed sample is the full 0.629 step before the blocker starts pulling it down.
    EXPECT_NEAR(out[0][delay], 0.629f, 1e-3f);
    // 9600 samples is 0.2 s, by which the step must have fallen below 75 percent; by the end of
    // the second it must be below 25 percent.
    EXPECT_LT(out[0][delay + 9600], 0.629f * 0.75f);
    EXPECT_LT(out[0].back(), 0.629f * 0.25f);
}

// How far a steady sine lags the input delayed by the reported latency, in samples.
static double delayErrorInSamples(const std::vector<float>& out, double frequency, int latency)
{
    double s = 0.0, c = 0.0;
    // Starts at 4800 so only the settled part of the sine is measured.
    for (int n = 4800; n < (int)out.size(); ++n)
    {
        const double phase = 2.0 * M_PI * frequency * (n - latency) / rate;
        s += out[(size_t)n] * std::sin(phase);
        c += out[(size_t)n] * std::cos(phase);
    }
    // For out = A sin(phase - p), s tends to A cos p N/2 and c to -A sin p N/2, so atan2(c, s) is
    // -p. Negated and divided by the radians per sample, this gives the lag p in samples, positive
    // when the output lags the input.
    return -std::atan2(c, s) / (2.0 * M_PI * frequency / rate);
}

// With the stage oversampled, dry and wet must stay sample-aligned: the wet signal lags by exactly
// the reported latency, and a linear-region sine at mix 0.5 has the mean of the wet and dry
// amplitudes (a misalignment would comb-filter it). Higher up, the stages' own fractional-delay
// compensation bends the phase, which no integer delay can follow.
TEST(SignalPath, OversampledDryAndWetAreAligned)
{
    const auto run = [](int index, double frequency, float mix)
    {
        ClipEngine engine;
        engine.prepare(rate, 512, 1);
        EngineParameters params;
        params.osIndex = index;
        params.driveDb = 0.0f;
        params.mix = mix;
        params.dcFilter = false;
        params.truePeak = false;
        auto out = runEngine(engine, {sine(9600, frequency, rate, 0.25f)}, params, 512);
        return std::make_pair(out[0], engine.totalLatency);
    };

    for (int index : {1, 2, 3})
        for (double frequency : {1000.0, 2500.0})
        {
            const auto [wet, latency] = run(index, frequency, 1.0f);
            // A lag of at most a twentieth of a sample around the reported latency.
            EXPECT_NEAR(delayErrorInSamples(wet, frequency, latency), 0.0, 0.05) << "factor " << (1 << index);

            const float wetAmplitude = rmsAmplitude(wet, 4800, 9600);
            const float mixedAmplitude = rmsAmplitude(run(index, frequency, 0.5f).first, 4800, 9600);
            // The dry amplitude is 0.25, so an aligned mix at 0.5 lands halfway between wet and
            // dry within 0.0005.
            EXPECT_NEAR(mixedAmplitude, (wetAmplitude + 0.25f) / 2.0f, 0.25f * 0.002f)
                << "factor " << (1 << index) << " at " << frequency << " Hz";
        }
}

TEST(SignalPath, EveryCurveHoldsTheOutputUnderTheLimitAtEveryFactor)
{
    for (int index = 0; index < 4; ++index)
        for (int curve = 0; curve < 5; ++curve)
        {
            ClipEngine engine;
            engine.prepare(44100.0, 512, 2);
            EngineParameters params;
            params.osIndex = index;
            params.curve = curve;
            params.driveDb = 18.0f;
            params.ceilingDb = -3.0f;
            params.thresholdDb = -6.0f;
            params.mix = 0.7f;

            // About 0.708 x 0.501 = 0.355; both ceiling and threshold gains scale the limit.
            const float limit = juce::Decibels::decibelsToGain(-3.0f) * juce::Decibels::decibelsToGain(-6.0f);
            const auto in = sine(4410, 3001.0, 44100.0, 1.2f);
            const auto out = runEngine(engine, {in, in}, params, 512);
            EXPECT_LE(peakOf(out[0], 0, 4410), limit) << index << "/" << curve;
            // The peak must also come near the limit, above 90 percent of it, once settled.
            EXPECT_GT(peakOf(out[0], 2000, 4410), limit * 0.9f) << index << "/" << curve;
        }
}

// With settled parameters the per-sample path is exactly the static clip stage and the mix.
TEST(SignalPath, ClipStageIsClipSampleUnderThresholdAndCeiling)
{
    const auto in = sine(2048, 441.0, rate, 1.3f);
    // Runs from -1 to 5, one past each end of the range used above, so the engine and clipSample
    // must treat out-of-range curves alike.
    for (int curve = -1; curve < 6; ++curve)
    {
        ClipEngine engine;
        engine.prepare(rate, 512, 1);
        EngineParameters params;
        params.curve = curve;
        params.knee = 0.6f;
        params.inputGainDb = -2.0f;
        params.driveDb = 9.0f;
        params.thresholdDb = -4.5f;
        params.ceilingDb = -1.5f;
        params.dcFilter = false;
        params.truePeak = false;
        const auto out = runEngine(engine, {in}, params, 512);

        // Drive and input gain add in decibels: 9 - 2 = 7 dB.
        const float g = juce::Decibels::decibelsToGain(params.driveDb + params.inputGainDb);
        const float t = juce::Decibels::decibelsToGain(params.thresholdDb);
        const float c = juce::Decibels::decibelsToGain(params.ceilingDb);
        for (int n = delay; n < 2048; ++n)
        {
            const float x = in[(size_t)(n - delay)];
            const float w = ClipEngine::clipSample((g * x) / t, curve, params.knee) * t * c;
            // Exact equality requires the test to repeat the engine's arithmetic step for step,
            // including the mix written as (wet - dry) x 1 + dry.
            ASSERT_EQ(out[0][(size_t)n], (w - x) * 1.0f + x) << "curve " << curve << " sample " << n;
        }
    }
}
