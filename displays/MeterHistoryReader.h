#pragma once

#include "ClipEngine.h"

namespace meterHistory
{
using FrameCount = decltype(ClipEngine::ringWriteCount)::value_type;

// The ring index of frame n.
int ringIndex(FrameCount frame);
} // namespace meterHistory

// The three peaks of one meter frame, linear.
struct MeterFrame
{
    float inPeak = 0.0f;
    float drivePeak = 0.0f;
    float outPeak = 0.0f;
};

// One display's read position in the engine's meter history, the only reader of its rings.
// It starts at the frame count current when the display is created, so nothing written before
// is shown. The audio thread overwrites a frame 2048 frames after writing it, so a reader that
// falls too far behind skips ahead instead of reading entries being replaced.
class MeterHistoryReader
{
public:
    // More than lagLimit frames pending: only the newest lagKeep are read.
    MeterHistoryReader(const ClipEngine& engine, meterHistory::FrameCount lagLimit,
                       meterHistory::FrameCount lagKeep);

    // Hands every frame published since the last call to onFrame, oldest first. Returns whether
    // there was any.
    template <typename OnFrame>
    bool readNewFrames(OnFrame&& onFrame)
    {
        const auto count = publishedFrames();
        skipAhead(count);
        if (readPosition == count)
            return false;

        for (; readPosition != count; ++readPosition)
            onFrame(frameAt(readPosition));
        return true;
    }

private:
    meterHistory::FrameCount publishedFrames() const;
    void skipAhead(meterHistory::FrameCount count);
    MeterFrame frameAt(meterHistory::FrameCount frame) const;

    const ClipEngine& engine;
    const meterHistory::FrameCount lagLimit;
    const meterHistory::FrameCount lagKeep;
    meterHistory::FrameCount readPosition = 0;
};
