#include "PhaseLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
using FourLanes = float __attribute__((vector_size(16)));
using EightLanes = float __attribute__((vector_size(32)));

float largestMagnitude(const float* sums)
{
    float peak = 0.0f;
    for (int r = 0; r < 7; ++r)
        peak = std::max(peak, std::abs(sums[r]));
    return peak;
}

// Decided once at load time, never on the audio thread.
const bool hasAvx = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();
} // namespace

float narrowPhasePeak(const float* newest, const float (*lanes)[8])
{
    FourLanes low = {}, high = {};
    for (int k = 0; k < 24; ++k)
    {
        FourLanes lowTaps, highTaps;
        std::memcpy(&lowTaps, lanes[k], sizeof(FourLanes));
        std::memcpy(&highTaps, lanes[k] + 4, sizeof(FourLanes));
        low += newest[-k] * lowTaps;
        high += newest[-k] * highTaps;
    }

    float sums[8];
    std::memcpy(sums, &low, sizeof(FourLanes));
    std::memcpy(sums + 4, &high, sizeof(FourLanes));
    return largestMagnitude(sums);
}

__attribute__((target("avx"))) float widePhasePeak(const float* newest, const float (*lanes)[8])
{
    EightLanes sum = {};
    for (int k = 0; k < 24; ++k)
    {
        EightLanes taps;
        std::memcpy(&taps, lanes[k], sizeof(EightLanes));
        sum += newest[-k] * taps;
    }

    float sums[8];
    std::memcpy(sums, &sum, sizeof(EightLanes));
    return largestMagnitude(sums);
}

bool cpuHasAvx()
{
    return hasAvx;
}
