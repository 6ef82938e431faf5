#include "EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
uint32_t framesAfter(double sampleRate, int maxBlock, int hostBlock, int samples)
{
    ClipEngine engine;
    engine.prepare(sampleRate, maxBlock, 1);
    runEngine(engine, {constant(samples, 0.1f)}, EngineParameters{}, hostBlock);
    return engine.ringWriteCount.load(std::memory_order_acquire);
}
} // namespace

// A frame closes at the end of the first chunk that brings it to the frame length.
TEST(MeterHistory, FramesCloseOnlyAtChunkEnds)
{
    struct Case
    {
        double sampleRate;
        int maxBlock, hostBlock, samples;
        uint32_t frames;
    };
    const Case cases[] = {
        {48000.0, 512, 256, 256, 0},     // frame length 400: one chunk is not enough
        {48000.0, 512, 256, 512, 1},     // the second chunk closes a 512-sample frame
        {48000.0, 512, 512, 48000, 93},  // 93.75 frames a second
        {48000.0, 128, 128, 2048, 4},    // every fourth 128-sample chunk
        {48000.0, 64, 64, 448 * 10, 10}, // 7 chunks of 64 samples a frame
        {44100.0, 512, 512, 44100, 86},  // frame length 368, 512-sample frames
        {96000.0, 512, 512, 96000, 93},  // frame length 800, 1024-sample frames
        {7000.0, 256, 256, 2560, 10},    // frame length 64: every chunk closes one
        {8000.0, 100, 250, 250, 2},      // frame length 67; a long block runs as chunks of 100, 100, 50
    };

    for (const auto& c : cases)
        EXPECT_EQ(framesAfter(c.sampleRate, c.maxBlock, c.hostBlock, c.samples), c.frames)
            << c.sampleRate << " Hz, blocks of " << c.hostBlock << " announced " << c.maxBlock;
}

TEST(MeterHistory, FrameHoldsInputDrivenAndOutputPeaks)
{
    ClipEngine engine;
    engine.prepare(48000.0, 512, 2);
    EngineParameters params;
    params.inputGainDb = 3.0f;
    params.driveDb = 3.0f;

    runEngine(engine, {constant(512, 0.0f), constant(512, 0.0f)}, params, 512);
    ASSERT_EQ(engine.ringWriteCount.load(), 1u);
    EXPECT_EQ(engine.ringInPeak[0].load(), 0.0f);
    EXPECT_EQ(engine.ringDrivePeak[0].load(), 0.0f);
    EXPECT_EQ(engine.ringOutPeak[0].load(), 0.0f);

    runEngine(engine, {constant(512, 0.5f), constant(512, -1.0f)}, params, 512);
    ASSERT_EQ(engine.ringWriteCount.load(), 2u);
    EXPECT_EQ(engine.ringInPeak[1].load(), 1.0f);
    EXPECT_NEAR(engine.ringDrivePeak[1].load(), 1.995f, 1e-3f);
    EXPECT_GT(engine.ringOutPeak[1].load(), 0.8f);
    EXPECT_LE(engine.ringOutPeak[1].load(), 1.0f);
}

TEST(MeterHistory, BypassedOutputPeakIsTheDelayedDrySignal)
{
    ClipEngine engine;
    engine.prepare(48000.0, 512, 1);
    EngineParameters params;
    params.bypass = true;
    params.driveDb = 24.0f;

    runEngine(engine, {constant(512, 0.0f)}, params, 512);
    runEngine(engine, {constant(512, 0.8f)}, params, 512);
    EXPECT_NEAR(engine.ringOutPeak[1].load(), 0.8f, 1e-6f);
    EXPECT_GT(engine.ringDrivePeak[1].load(), 10.0f);
}

TEST(MeterHistory, RingWrapsAfter2048Frames)
{
    ClipEngine engine;
    engine.prepare(7000.0, 64, 1); // every 64-sample block closes a frame

    juce::AudioBuffer<float> block(1, 64);
    for (int frame = 0; frame <= ClipEngine::meterRingSize; ++frame)
    {
        block.clear();
        block.setSample(0, 0, frame == ClipEngine::meterRingSize ? 0.75f : 0.25f);
        engine.process(block, EngineParameters{});
    }

    EXPECT_EQ(engine.ringWriteCount.load(), (uint32_t)ClipEngine::meterRingSize + 1);
    EXPECT_EQ(engine.ringInPeak[0].load(), 0.75f);
    EXPECT_EQ(engine.ringInPeak[1].load(), 0.25f);
}

TEST(MeterHistory, PrepareDiscardsTheOpenFrameButKeepsTheCount)
{
    ClipEngine engine;
    engine.prepare(48000.0, 512, 1);
    runEngine(engine, {constant(1024, 0.2f)}, EngineParameters{}, 512);
    ASSERT_EQ(engine.ringWriteCount.load(), 2u);

    runEngine(engine, {constant(256, 0.9f)}, EngineParameters{}, 256); // opens a frame with a 0.9 peak
    engine.prepare(48000.0, 512, 1);
    engine.reset();
    runEngine(engine, {constant(512, 0.1f)}, EngineParameters{}, 512);

    ASSERT_EQ(engine.ringWriteCount.load(), 3u);
    EXPECT_EQ(engine.ringInPeak[1].load(), 0.2f);
    EXPECT_EQ(engine.ringInPeak[2].load(), 0.1f);
}

TEST(MeterHistory, EmptyCallsWriteNothing)
{
    ClipEngine engine;
    juce::AudioBuffer<float> block(2, 512);
    engine.process(block, EngineParameters{});
    engine.prepare(48000.0, 512, 2);

    juce::AudioBuffer<float> empty(2, 0), noChannels(0, 512);
    for (int i = 0; i < 10; ++i)
    {
        engine.process(empty, EngineParameters{});
        engine.process(noChannels, EngineParameters{});
    }
    EXPECT_EQ(engine.ringWriteCount.load(), 0u);
}

// A reader that loads the count with acquire ordering sees every frame below it complete.
TEST(MeterHistory, ReaderSeesCompleteFramesWhileTheWriterRuns)
{
    ClipEngine engine;
    engine.prepare(48000.0, 256, 1);
    std::atomic<bool> done{false};
    bool consistent = true;

    std::thread reader(
        [&]
        {
            uint32_t position = engine.ringWriteCount.load(std::memory_order_acquire);
            while (!done.load())
            {
                const uint32_t count = engine.ringWriteCount.load(std::memory_order_acquire);
                for (; position != count; ++position)
                {
                    const auto slot = position & (uint32_t)(ClipEngine::meterRingSize - 1);
                    // Every block is a constant 0.5 after the first frame, so each frame's input peak is 0.5.
                    if (position > 0 && engine.ringInPeak[slot].load() != 0.5f)
                        consistent = false;
                }
            }
        });

    juce::AudioBuffer<float> block(1, 256);
    for (int i = 0; i < 4000; ++i)
    {
        juce::FloatVectorOperations::fill(block.getWritePointer(0), 0.5f, 256);
        engine.process(block, EngineParameters{});
    }
    done = true;
    reader.join();
    EXPECT_TRUE(consistent);
}
