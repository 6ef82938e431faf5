#pragma once

#include <cstdint>

// The exact minimum of the last `length` values pushed, at O(1) amortised cost per value.
// It keeps the ascending minima (each kept value is smaller than every value pushed after it),
// so the front is the window's minimum: the same value a full scan of the window gives.
// Real-time: fixed storage for windows of up to `capacity` values; allocates nothing.
class RunningMinimum
{
public:
    static constexpr int capacity = 512;

    explicit RunningMinimum(uint64_t windowLength)
        : length(windowLength)
    {
    }

    void push(float value)
    {
        if (count > 0 && now - times[first] >= length)
        {
            first = (first + 1) % capacity;
            --count;
        }

        while (count > 0 && values[(first + count - 1) % capacity] >= value)
            --count;

        const auto slot = (first + count) % capacity;
        values[slot] = value;
        times[slot] = now;
        ++count;
        ++now;
    }

    float minimum() const { return values[first]; }

private:
    uint64_t length;
    uint64_t now = 0;
    uint64_t first = 0;
    uint64_t count = 0;
    float values[capacity];
    uint64_t times[capacity];
};
