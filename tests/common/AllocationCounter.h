#pragma once

// Counts the heap allocations the constructing thread makes while the counter lives. A program
// that links it has every operator new and delete replaced, so nothing escapes the count; other
// threads are never counted.
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    int count() const;

    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;
};

// Objects allocated with new and not yet deleted, over every thread of the program: what a
// test leaves behind shows as a difference of two readings.
long liveAllocations();
