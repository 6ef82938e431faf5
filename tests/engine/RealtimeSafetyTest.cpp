#include "EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Every heap allocation of this test binary goes through these replacements, so a test can count
// the allocations made on its own thread inside a window.
namespace
{
thread_local bool countingAllocations = false;
thread_local int allocationCount = 0;

void* allocate(std::size_t size)
{
    if (countingAllocations)
        ++allocationCount;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (countingAllocations)
        ++allocationCount;
    const auto align = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align))
        return p;
    throw std::bad_alloc();
}

class AllocationCounter
{
public:
    AllocationCounter()
    {
        allocationCount = 0;
        countingAllocations = true;
    }
    ~AllocationCounter() { countingAllocations = false; }
    int count() const { return allocationCount; }
};
} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}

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
    engine.reset();

    juce::AudioBuffer<float> buffer(2, 2048);
    const auto signal = sine(2048, 1000.0, 48000.0, 1.4f);
    EngineParameters params;

    AllocationCounter counter;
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
