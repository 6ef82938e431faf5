#include "ParameterIds.h"
#include "ProcessorFixture.h"
#include "TestSignal.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> countingAllocations{false};
std::atomic<int> allocationCount{0};
} // namespace

// Every allocation in this test program passes here, so the audio path can be watched.
void* operator new(std::size_t size)
{
    if (countingAllocations.load())
        ++allocationCount;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace
{
using RealtimeSafety = ProcessorFixture;

TEST_F(RealtimeSafety, ProcessBlockAllocatesNothing)
{
    processor->prepareToPlay(TestSignal::sampleRate, TestSignal::blockSize);
    juce::AudioBuffer<float> buffer(TestSignal::numChannels, TestSignal::blockSize);
    juce::MidiBuffer midi;

    for (const float factor : {0.0f, 3.0f, 1.0f})
    {
        setPlain(ParameterIds::osFactor, factor);
        setPlain(ParameterIds::softMode, factor > 0.0f ? 1.0f : 0.0f);
        for (int block = 0; block < 4; ++block)
        {
            TestSignal::fill(buffer, block * TestSignal::blockSize);
            countingAllocations = true;
            processor->processBlock(buffer, midi);
            countingAllocations = false;
        }
    }
    EXPECT_EQ(allocationCount.load(), 0);
}

// The host's bypass switching on and off, and the factor changing while it is on.
TEST_F(RealtimeSafety, HostBypassedBlocksAllocateNothing)
{
    processor->prepareToPlay(TestSignal::sampleRate, TestSignal::blockSize);
    juce::AudioBuffer<float> buffer(TestSignal::numChannels, TestSignal::blockSize);
    juce::MidiBuffer midi;

    for (const float factor : {3.0f, 0.0f})
    {
        setPlain(ParameterIds::osFactor, factor);
        for (int block = 0; block < 4; ++block)
        {
            TestSignal::fill(buffer, block * TestSignal::blockSize);
            countingAllocations = true;
            if (block < 3)
                processor->processBlockBypassed(buffer, midi);
            else
                processor->processBlock(buffer, midi);
            countingAllocations = false;
        }
    }
    EXPECT_EQ(allocationCount.load(), 0);
}
} // namespace
