#include "MeterHistoryReader.h"

#include <cmath>

namespace meterHistory
{
int ringIndex(FrameCount frame)
{
    return static_cast<int>(frame & static_cast<FrameCount>(ClipEngine::meterRingSize - 1));
}
} // namespace meterHistory

namespace
{
// A host that sends an infinite sample leaves an infinite input peak; shown as it is, it would
// stick the falling meters and the envelopes for good, so it reads as silence, as the clipper
// itself treats it.
float peakAt(const std::atomic<float>* ring, meterHistory::FrameCount frame)
{
    const float peak = ring[meterHistory::ringIndex(frame)].load(std::memory_order_relaxed);
    return std::isfinite(peak) ? peak : 0.0f;
}
} // namespace

MeterHistoryReader::MeterHistoryReader(const ClipEngine& engineToRead, meterHistory::FrameCount limit,
                                       meterHistory::FrameCount keep)
    : engine(engineToRead)
    , lagLimit(limit)
    , lagKeep(keep)
    , readPosition(publishedFrames())
{
}

// The number of complete frames. Loading it makes the entries of all frames below it visible.
meterHistory::FrameCount MeterHistoryReader::publishedFrames() const
{
    return engine.ringWriteCount.load(std::memory_order_acquire);
}

// The lag is counted modulo 2^32: a count that moved backwards looks like a huge lag and is
// skipped the same way.
void MeterHistoryReader::skipAhead(meterHistory::FrameCount count)
{
    if (count - readPosition > lagLimit)
        readPosition = count - lagKeep;
}

MeterFrame MeterHistoryReader::frameAt(meterHistory::FrameCount frame) const
{
    return {peakAt(engine.ringInPeak, frame), peakAt(engine.ringDrivePeak, frame),
            peakAt(engine.ringOutPeak, frame)};
}
