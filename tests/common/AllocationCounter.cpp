/*
 * Replaces the global operator new and delete so that every heap allocation goes through malloc,
 * aligned_alloc and free. Two counts are kept: a per-thread count, switched on and reset by
 * constructing an AllocationCounter and switched off by its destructor, and a program-wide atomic
 * count of blocks not yet freed. count() reads the thread-local count, so it must be read on the
 * thread that built the counter.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Thread-local, so allocations on other threads never reach a counter.
thread_local bool countingAllocations = false;
thread_local int allocationCount = 0;
std::atomic<long> allocationsAlive{0};

void* allocate(std::size_t size)
{
    if (countingAllocations)
        ++allocationCount;
    // malloc(0) may return null, so a zero-size request asks for one byte and new still returns a
    // usable pointer.
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        ++allocationsAlive;
        return p;
    }
    // A failing operator new must throw rather than return null.
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (countingAllocations)
        ++allocationCount;
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 10 bytes at alignment 16 becomes (10 + 15) / 16 * 16 = 16.
    if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align))
    {
        ++allocationsAlive;
        return p;
    }
    throw std::bad_alloc();
}
void release(void* p)
{
    // Deleting null is allowed and must not lower the live count.
    if (p != nullptr)
        --allocationsAlive;
    std::free(p);
}
} // namespace

AllocationCounter::AllocationCounter()
{
    // Resets first, so a new counter starts from zero even after an earlier one on this thread.
    allocationCount = 0;
    countingAllocations = true;
}

AllocationCounter::~AllocationCounter()
{
    countingAllocations = false;
}

int AllocationCounter::count() const
{
    return allocationCount;
}

long liveAllocations()
{
    return allocationsAlive.load();
}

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
    release(p);
}
void operator delete[](void* p) noexcept
{
    release(p);
}
// The size is not needed, because free finds the block's size itself.
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}
// Memory from aligned_alloc is released with free, so the aligned deletes share the same release.
void operator delete(void* p, std::align_val_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}
