#pragma once

#include "ClipEngine.h"

#include <atomic>
#include <cmath>

// The displays' side of the engine's meter history. Each display keeps its own read position
// (a frame count). The audio thread overwrites a frame 2048 frames after writing it, so a
// display that falls too far behind skips ahead instead of reading entries being replaced.
namespace meterHistory
{
using FrameCount = decltype(ClipEngine::ringWriteCount)::value_type;

// The number of complete frames. Loading it makes the entries of all frames below it visible.
inline FrameCount publishedFrames(const ClipEngine& engine)
{
    return engine.ringWriteCount.load(std::memory_order_acquire);
}

// Frames between the read position and count, modulo 2^32: a count that moved backwards looks
// like a huge lag and is skipped the same way.
inline FrameCount framesPending(FrameCount readPosition, FrameCount count)
{
    return count - readPosition;
}

// Moves the read position up to the newest keep frames when more than limit are pending.
inline void skipAhead(FrameCount& readPosition, FrameCount count, FrameCount limit, FrameCount keep)
{
    if (framesPending(readPosition, count) > limit)
        readPosition = count - keep;
}

// The ring index of frame n.
inline int ringIndex(FrameCount frame)
{
    return static_cast<int>(frame & static_cast<FrameCount>(ClipEngine::meterRingSize - 1));
}

// A peak of one ring at frame n. A host that sends an infinite sample leaves an infinite input
// peak; shown as it is, it would stick the falling meters and the envelopes for good, so it
// reads as silence, as the clipper itself treats it.
inline float peakAt(const float* ring, FrameCount frame)
{
    const float peak = ring[ringIndex(frame)];
    return std::isfinite(peak) ? peak : 0.0f;
}
} // namespace meterHistory
