#pragma once

#include <cfloat>
#include <cmath>

// Float lanes for the engine's vector loops: four lanes (SSE, every x86-64 processor) and eight
// (AVX, used only when cpuHasAvx() of PhaseLanes.h). Element code is written once for a lane type
// or a plain float, so a loop's vector body and its scalar tail do the same single-precision
// operations per element, and every result is bit for bit what the scalar code gives. No FMA: the
// build keeps multiplies and adds apart.
//
// The templates here are always inlined into the function that instantiates them, the eight-lane
// ones only ever into functions compiled for AVX, so no vector is ever passed between functions
// built for different processors (the engine is built with -Wno-psabi for that reason).

using FourLanes = float __attribute__((vector_size(16)));
using EightLanes = float __attribute__((vector_size(32)));
using FourMask = int __attribute__((vector_size(16)));  // a comparison of FourLanes, or their bits
using EightMask = int __attribute__((vector_size(32))); // a comparison of EightLanes, or their bits

template <typename Lanes>
constexpr int laneCount = (int)(sizeof(Lanes) / sizeof(float));

// Loads and stores of lanes or of a float; lanes need no alignment.
template <typename T>
[[gnu::always_inline]] inline T load(const float* source)
{
    T value;
    __builtin_memcpy(&value, source, sizeof(T));
    return value;
}

template <typename T>
[[gnu::always_inline]] inline void store(float* destination, T value)
{
    __builtin_memcpy(destination, &value, sizeof(T));
}

[[gnu::always_inline]] inline float magnitude(float x)
{
    return std::abs(x);
}

[[gnu::always_inline]] inline FourLanes magnitude(FourLanes x)
{
    return (FourLanes)((FourMask)x & 0x7fffffff);
}

[[gnu::always_inline]] inline EightLanes magnitude(EightLanes x)
{
    return (EightLanes)((EightMask)x & 0x7fffffff);
}

// Every lane set to x.
template <typename T>
[[gnu::always_inline]] inline T splat(float x)
{
    if constexpr (sizeof(T) == sizeof(FourLanes))
        return FourLanes{x, x, x, x};
    else if constexpr (sizeof(T) == sizeof(EightLanes))
        return EightLanes{x, x, x, x, x, x, x, x};
    else
        return x;
}

// Whether a comparison holds in any lane.
[[gnu::always_inline]] inline bool anyLane(bool condition)
{
    return condition;
}

[[gnu::always_inline]] inline bool anyLane(FourMask mask)
{
    mask |= __builtin_shufflevector(mask, mask, 2, 3, 0, 1);
    mask |= __builtin_shufflevector(mask, mask, 1, 0, 3, 2);
    return mask[0] != 0;
}

[[gnu::always_inline]] inline bool anyLane(EightMask mask)
{
    return anyLane(__builtin_shufflevector(mask, mask, 0, 1, 2, 3) |
                   __builtin_shufflevector(mask, mask, 4, 5, 6, 7));
}

// std::max and std::min per element, NaN and signed-zero cases included.
template <typename T>
[[gnu::always_inline]] inline T largerOf(T a, T b)
{
    return a < b ? b : a;
}

template <typename T>
[[gnu::always_inline]] inline T smallerOf(T a, T b)
{
    return b < a ? b : a;
}

template <typename T>
[[gnu::always_inline]] inline auto isFinite(T x)
{
    return magnitude(x) <= FLT_MAX;
}

// A running std::max kept in lanes, and in a float for loop tails.
template <typename Lanes>
struct LargestValue
{
    explicit LargestValue(float start)
        : rest(start)
    {
    }

    [[gnu::always_inline]] void raise(Lanes value) { lanes = largerOf(lanes, value); }
    [[gnu::always_inline]] void raise(float value) { rest = largerOf(rest, value); }

    // The largest of the start and every value raised with, all of them at least 0.
    [[gnu::always_inline]] float value() const
    {
        float largest = rest;
        for (int j = 0; j < laneCount<Lanes>; ++j)
            largest = largerOf(largest, lanes[j]);
        return largest;
    }

    Lanes lanes{};
    float rest;
};

// Runs step(T{}, i) over 0..count-1: lanes of `Lanes` first, the rest one float at a time.
template <typename Lanes, typename Step>
[[gnu::always_inline]] inline void forEachLane(int count, Step&& step)
{
    int i = 0;
    for (; i + laneCount<Lanes> <= count; i += laneCount<Lanes>)
        step(Lanes{}, i);
    for (; i < count; ++i)
        step(0.0f, i);
}

// Runs Kernel::run<EightLanes>(args...) when `wide` (AVX processors), else
// Kernel::run<FourLanes>(args...). Kernels take pointers and plain values, never vectors.
template <typename Kernel, typename... Args>
__attribute__((target("avx"))) void runWideLanes(Args... args)
{
    Kernel::template run<EightLanes>(args...);
}

template <typename Kernel, typename... Args>
void runLanes(bool wide, Args... args)
{
    if (wide)
        runWideLanes<Kernel>(args...);
    else
        Kernel::template run<FourLanes>(args...);
}
