/*
 * Checks that the audio callbacks make no heap allocation once prepareToPlay has run, while
 * osFactor and softMode change and while the host switches between bypassed and normal processing.
 * An AllocationCounter lives only around each single callback, so parameter writes and buffer
 * filling between blocks are not counted.
 */
#include "AllocationCounter.h"
#include "ParameterIds.h"
#include "ProcessorFixture.h"
#include "TestSignal.h"

namespace
{
using RealtimeSafety = ProcessorFixture;

TEST_F(RealtimeSafety, ProcessBlockAllocatesNothing)
{
    processor->prepareToPlay(TestSignal::sampleRate, TestSignal::blockSize);
    juce::AudioBuffer<float> buffer(TestSignal::numChannels, TestSignal::blockSize);
    juce::MidiBuffer midi;
    int allocations = 0;

    // The factor goes 0, 3, 1, so it both rises and falls after preparation. Soft mode is on for
    // each nonzero factor.
    for (const float factor : {0.0f, 3.0f, 1.0f})
    {
        setPlain(ParameterIds::osFactor, factor);
        setPlain(ParameterIds::softMode, factor > 0.0f ? 1.0f : 0.0f);
        for (int block = 0; block < 4; ++block)
        {
            TestSignal::fill(buffer, block * TestSignal::blockSize);
            // Created after fill so that only the processing call that follows is counted.
            const AllocationCounter counter;
            processor->processBlock(buffer, midi);
            allocations += counter.count();
        }
    }
    EXPECT_EQ(allocations, 0);
}

// The host's bypass switching on and off, and the factor changing while it is on.
TEST_F(RealtimeSafety, HostBypassedBlocksAllocateNothing)
{
    processor->prepareToPlay(TestSignal::sampleRate, TestSignal::blockSize);
    juce::AudioBuffer<float> buffer(TestSignal::numChannels, TestSignal::blockSize);
    juce::MidiBuffer midi;
    int allocations = 0;

    for (const float factor : {3.0f, 0.0f})
    {
        setPlain(ParameterIds::osFactor, factor);
        for (int block = 0; block < 4; ++block)
        {
            TestSignal::fill(buffer, block * TestSignal::blockSize);
            const AllocationCounter counter;
            // Three bypassed blocks and then one normal block for each factor, so each run passes
            // from bypass back to normal processing right after the factor was set.
            if (block < 3)
                processor->processBlockBypassed(buffer, midi);
            else
                processor->processBlock(buffer, midi);
            allocations += counter.count();
        }
    }
    EXPECT_EQ(allocations, 0);
}
} // namespace
