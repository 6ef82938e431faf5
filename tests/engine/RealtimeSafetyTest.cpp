/*
 * Uses AllocationCounter to count heap allocations: one test checks that it sees a single
 * allocation, the other runs many process calls that must make none.
 */
#include "AllocationCounter.h"
#include "EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>

TEST(RealtimeSafety, CounterSeesAllocations)
{
    AllocationCounter counter;
    auto probe = std::make_unique<int>(3);
    EXPECT_EQ(counter.count(), 1);
}

TEST(RealtimeSafety, ProcessNeverAllocates)
{
    // Announced blocks of 256; the host also sends longer ones.
    ClipEngine engine;
    engine.prepare(48000.0, 256, 2);
    engine.setOversamplingIndex(0);
    // Prepare and reset run before the counter exists, so their allocations are not counted.
    engine.reset();

    juce::AudioBuffer<float> buffer(2, 2048);
    const auto signal = sine(2048, 1000.0, 48000.0, 1.4f);
    EngineParameters params;

    AllocationCounter counter;
    // 200 calls switch oversampling, curve, bypass, true peak and DC filter, with blocks from 1 up
    // to 2048 samples against the 256 announced.
    for (int osIndex : {0, 3, 1, 0, 2})
        for (int curve = 0; curve < 5; ++curve)
            for (bool bypass : {false, true})
                for (int blockLength : {256, 1, 300, 2048})
                {
                    params.osIndex = osIndex;
                    params.curve = curve;
                    params.bypass = bypass;
                    params.truePeak = !params.truePeak;
                    params.dcFilter = !params.dcFilter;
                    params.driveDb = (float)(curve * 4);

                    juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), 2, blockLength);
                    for (int ch = 0; ch < 2; ++ch)
                        std::copy(signal.begin(), signal.begin() + blockLength, view.getWritePointer(ch));
                    engine.process(view, params);
                }

    EXPECT_EQ(counter.count(), 0);
}
