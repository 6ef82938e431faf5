#pragma once

#include <algorithm>
#include <limits>
#include <vector>

// The exact minimum of the last `length` values pushed: the same value a full scan of them gives,
// at two comparisons per value plus one pass per `length` values, without branches that depend on
// the data. The values are kept in cycles of `length`; a window is the tail of the previous cycle
// followed by the head of the current one, so its minimum is the smaller of the previous cycle's
// minimum from that position on (computed once when the cycle completes) and the current cycle's
// minimum so far.
// Real-time: prepare() allocates; fill() and push() do not.
class RunningMinimum
{
public:
    void prepare(int windowLength, float initial)
    {
        values.assign((size_t)windowLength, initial);
        tailMinima.assign((size_t)windowLength, initial);
        fill(initial);
    }

    // Makes every value of the window `value`.
    void fill(float value)
    {
        std::fill(values.begin(), values.end(), value);
        std::fill(tailMinima.begin(), tailMinima.end(), value);
        headMinimum = std::numeric_limits<float>::infinity();
        position = 0;
    }

    // Pushes count values; after reading pushed[i] calls take(i, m), m the minimum of the window
    // that ends with it.
    template <typename Take>
    void push(const float* pushed, int count, Take&& take)
    {
        float* cycle = values.data();
        const float* tails = tailMinima.data();
        const size_t length = values.size();
        size_t pos = position;
        float head = headMinimum;

        for (int i = 0; i < count; ++i)
        {
            const float value = pushed[i];
            cycle[pos] = value;
            head = value < head ? value : head;
            float minimum = head;
            if (++pos < length)
            {
                const float tail = tails[pos];
                minimum = tail < head ? tail : head;
            }
            else
            {
                completeCycle();
                head = std::numeric_limits<float>::infinity();
                pos = 0;
            }
            take(i, minimum);
        }

        position = pos;
        headMinimum = head;
    }

private:
    void completeCycle()
    {
        float minimum = std::numeric_limits<float>::infinity();
        for (size_t j = values.size(); j-- > 0;)
        {
            minimum = values[j] < minimum ? values[j] : minimum;
            tailMinima[j] = minimum;
        }
    }

    std::vector<float> values;     // the current cycle so far, then the rest of the previous one
    std::vector<float> tailMinima; // previous cycle: the minimum from each position to its end
    float headMinimum = std::numeric_limits<float>::infinity();
    size_t position = 0;
};
