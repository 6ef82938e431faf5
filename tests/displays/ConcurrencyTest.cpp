#include "AudioThread.h"
#include "DisplayTestHelpers.h"

#include <cmath>
#include <thread>

using namespace displaytest;

namespace
{
// An audio thread writes meter frames while the three displays read them from their 60 Hz
// ticks on the message thread, as in a running editor.
class ConcurrencyTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        setPlain("drive", drive);
        setPlain("threshold", -6.0f);
        prepare();
        curve = std::make_unique<CurveView>(*processor);
        scope = std::make_unique<ScopeView>(*processor);
        meter = std::make_unique<MeterView>(*processor);
        curve->setSize(210, 216);
        scope->setSize(744, 216);
        meter->setSize(1000, 38);
    }

    // Runs the audio thread, paced like a sound card, while the displays tick at 60 Hz for the
    // given time; returns the number of frames written meanwhile.
    uint32_t runInRealTime(double seconds)
    {
        const auto countBefore = frameCount();
        {
            ProgramSignal signal(sampleRate);
            juce::AudioBuffer<float> block(2, blockSize);
            juce::MidiBuffer midi;
            const auto blockTime = std::chrono::microseconds(static_cast<int>(1e6 * blockSize / sampleRate));
            auto blockDue = std::chrono::steady_clock::now();
            const AudioThread audio(
                [&]
                {
                    signal.fill(block);
                    processor->processBlock(block, midi);
                    std::this_thread::sleep_until(blockDue += blockTime);
                });

            juce::Image canvas(juce::Image::ARGB, 744, 216, true);
            const auto tickTime = std::chrono::microseconds(16667);
            auto tickDue = std::chrono::steady_clock::now();
            const int ticks = juce::roundToInt(seconds * 60.0);
            for (int t = 0; t < ticks; ++t)
            {
                tickDisplays();
                if (t % 10 == 0)
                {
                    juce::Graphics g(canvas);
                    scope->paint(g);
                }
                checkColumns();
                std::this_thread::sleep_until(tickDue += tickTime);
            }
        }
        return frameCount() - countBefore;
    }

    void tickDisplays()
    {
        curve->timerCallback();
        scope->timerCallback();
        meter->timerCallback();
    }

    uint32_t frameCount() const { return processor->engine.ringWriteCount.load(); }

    // Every column the scope took is a plausible peak: finite, not negative, not absurd.
    void checkColumns() const
    {
        for (int i = 0; i < ScopeView::numColumns; ++i)
        {
            const auto column = ScopeViewProbe::column(*scope, i);
            for (const float peak : {column.inPeak, column.drivePeak, column.outPeak})
                ASSERT_TRUE(std::isfinite(peak) && peak >= 0.0f && peak < 16.0f) << peak;
        }
    }

    static constexpr float drive = 9.0f;
    std::unique_ptr<CurveView> curve;
    std::unique_ptr<ScopeView> scope;
    std::unique_ptr<MeterView> meter;
};

TEST_F(ConcurrencyTest, DisplaysFollowAnAudioThreadInRealTime)
{
    const auto frames = runInRealTime(3.0);
    EXPECT_GT(frames, 100u);
    // Paced, the ring never laps and the scope never lags 1024 frames: once it has taken the
    // last frames, its columns (without the blank ones a late audio thread may have caused) are
    // the newest frames, in order, as the engine wrote them.
    scope->timerCallback();
    std::vector<ScopeColumn> shown;
    for (int i = 0; i < ScopeView::numColumns; ++i)
        if (const auto column = ScopeViewProbe::column(*scope, i);
            column.inPeak > 0.0f || column.outPeak > 0.0f)
            shown.push_back(column);

    ASSERT_FALSE(shown.empty());
    const auto& engine = processor->engine;
    const auto count = engine.ringWriteCount.load();
    for (size_t k = 0; k < shown.size(); ++k)
    {
        const int i = meterHistory::ringIndex(count - static_cast<uint32_t>(shown.size() - k));
        ASSERT_EQ(shown[k].inPeak, engine.ringInPeak[i].load()) << k;
        ASSERT_EQ(shown[k].drivePeak, engine.ringDrivePeak[i].load()) << k;
        ASSERT_EQ(shown[k].outPeak, engine.ringOutPeak[i].load()) << k;
    }
    EXPECT_GT(MeterViewProbe::drivenHold(*meter), 0.1f);
    EXPECT_GT(CurveViewProbe::envelope(*curve), 0.0f);
}

// The audio thread races on without pacing. After each look of the displays it writes loud
// frames for a while and quiet ones after them, and the displays look again only once it is
// more than 1024 frames ahead. Displays that skip ahead to the newest frames see only quiet
// ones; reading the stale frames, which the writer may be overwriting, would show loud ones.
TEST_F(ConcurrencyTest, DisplaysSkipAheadOfAnAudioThreadRacingFarAhead)
{
    constexpr uint32_t loudFramesAfterALook = 600;
    constexpr uint32_t framesAheadAtALook = 1100;
    constexpr float loud = 1.0f;
    constexpr float quiet = 0.125f;
    constexpr int looks = 20;

    const auto countBefore = frameCount();
    std::atomic<uint32_t> countAtLastLook{countBefore};
    {
        // One 512-sample block is one meter frame.
        juce::AudioBuffer<float> block(2, blockSize);
        juce::MidiBuffer midi;
        const AudioThread audio(
            [&]
            {
                const bool isLoud = frameCount() - countAtLastLook.load() < loudFramesAfterALook;
                block.clear();
                for (int channel = 0; channel < 2; ++channel)
                    block.setSample(channel, 0, isLoud ? loud : quiet);
                processor->processBlock(block, midi);
            });

        for (int look = 0; look < looks; ++look)
        {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (frameCount() - countAtLastLook.load() <= framesAheadAtALook &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            ASSERT_GT(frameCount() - countAtLastLook.load(), framesAheadAtALook)
                << "the audio thread stalled";

            const auto columnsBefore = ScopeViewProbe::columnsWritten(*scope);
            tickDisplays();
            countAtLastLook = frameCount();

            ASSERT_EQ(ScopeViewProbe::columnsWritten(*scope) - columnsBefore, 128u) << "look " << look;
            for (int i = ScopeView::numColumns - 128; i < ScopeView::numColumns; ++i)
                ASSERT_EQ(ScopeViewProbe::column(*scope, i).inPeak, quiet)
                    << "look " << look << ", column " << i;
            ASSERT_LT(MeterViewProbe::drivenLevel(*meter), 2.0f * quiet * gain(drive)) << "look " << look;
            ASSERT_LT(CurveViewProbe::envelope(*curve), 2.0f * quiet) << "look " << look;
            checkColumns();
        }
    }
    EXPECT_GT(frameCount() - countBefore, 2048u) << "the writer lapped the ring meanwhile";
}
} // namespace
