#include "DisplayTestHelpers.h"

#include <cmath>
#include <thread>

using namespace displaytest;
using namespace guitest;

namespace
{
// An audio thread writes meter frames while the three displays read them from their 60 Hz
// ticks on the message thread, as in a running editor.
class ConcurrencyTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        setPlain("drive", 9.0f);
        setPlain("threshold", -6.0f);
        prepare();
        curve = std::make_unique<CurveView>(*processor);
        scope = std::make_unique<ScopeView>(*processor);
        meter = std::make_unique<MeterView>(*processor);
        curve->setSize(210, 216);
        scope->setSize(744, 216);
        meter->setSize(1000, 38);
    }

    // Runs the audio thread (paced like a sound card, or as fast as it can) while the displays
    // tick at 60 Hz for the given time; returns the number of frames written meanwhile.
    uint32_t run(double seconds, bool pacedLikeASoundCard)
    {
        std::atomic<bool> stop{false};
        const auto countBefore = processor->engine.ringWriteCount.load();

        std::thread audio(
            [&]
            {
                ProgramSignal signal(sampleRate);
                juce::AudioBuffer<float> block(2, blockSize);
                juce::MidiBuffer midi;
                const auto blockTime =
                    std::chrono::microseconds(static_cast<int>(1e6 * blockSize / sampleRate));
                auto due = std::chrono::steady_clock::now();
                while (!stop.load())
                {
                    signal.fill(block);
                    processor->processBlock(block, midi);
                    if (pacedLikeASoundCard)
                        std::this_thread::sleep_until(due += blockTime);
                }
            });

        juce::Image canvas(juce::Image::ARGB, 744, 216, true);
        const auto tickTime = std::chrono::microseconds(16667);
        auto due = std::chrono::steady_clock::now();
        const int ticks = juce::roundToInt(seconds * 60.0);
        for (int t = 0; t < ticks; ++t)
        {
            curve->timerCallback();
            scope->timerCallback();
            meter->timerCallback();
            if (t % 10 == 0)
            {
                juce::Graphics g(canvas);
                scope->paint(g);
            }
            checkColumns();
            std::this_thread::sleep_until(due += tickTime);
        }

        stop = true;
        audio.join();
        return processor->engine.ringWriteCount.load() - countBefore;
    }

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

    std::unique_ptr<CurveView> curve;
    std::unique_ptr<ScopeView> scope;
    std::unique_ptr<MeterView> meter;
};

TEST_F(ConcurrencyTest, DisplaysFollowAnAudioThreadInRealTime)
{
    const auto frames = run(3.0, true);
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

TEST_F(ConcurrencyTest, DisplaysSkipAheadOfAnAudioThreadRacingFarAhead)
{
    const auto frames = run(2.0, false);
    EXPECT_GT(frames, 2048u) << "the writer lapped the ring while the displays read it";
    EXPECT_GT(MeterViewProbe::drivenHold(*meter), 0.1f);
}
} // namespace
