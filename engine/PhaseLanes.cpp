/*
 * Raises each sample's stored true-peak value to the largest magnitude over the seven phases of a
 * 24-tap interpolation table, working on runs of samples in vector lanes. The caller picks the
 * four-lane or the eight-lane entry point from cpuHasAvx(), which is settled once at load time.
 * phasePeaks cuts the run into chunks of two vectors, then one vector, then single floats.
 * raisePeaks loads the current peaks for a chunk, raises them with two row groups of raiseByRows,
 * and stores them back.
 */
#include "PhaseLanes.h"
#include "VectorLanes.h"

#include <cstdlib>

namespace
{
// Evaluated during static initialization, so the audio thread only reads a fixed bool; the
// environment variable forces false even on an AVX processor.
const bool hasAvx = []
{
    if (std::getenv("BRIMTONE_NARROW_LANES") != nullptr)
        return false;
    // __builtin_cpu_supports needs this call first when it runs from a static initializer, before
    // the runtime's own setup may have happened.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();

// `blocks` runs of lanes side by side share every tap they load; the rows are taken in groups so
// that the sums stay in registers.
template <typename T, size_t blocks, int firstRow, size_t rows>
[[gnu::always_inline]] inline void raiseByRows(const float* newest, const float (*table)[phaseLaneTaps],
                                               T (&peak)[blocks])
{
    // One accumulator per block and row. Each adds its taps in order k = 0..23, the same order a
    // scalar loop uses, so results match bit for bit.
    T sum[blocks][rows] = {};
    for (int k = 0; k < phaseLaneTaps; ++k)
    {
        T x[blocks];
        // Block b covers the samples from b*width onward; with width 4, b = 1 and k = 2, it loads
        // newest[2..5].
        for (size_t b = 0; b < blocks; ++b)
            x[b] = load<T>(newest + (int)b * laneCount<T> - k);

        for (size_t r = 0; r < rows; ++r)
        {
            // One float tap multiplies every lane, since all lanes in a row share the same
            // coefficient.
            const float tap = table[firstRow + (int)r][k];
            for (size_t b = 0; b < blocks; ++b)
                sum[b][r] += x[b] * tap;
        }
    }

    // Peaks are raised only after all 24 taps are summed; a partial sum is never compared.
    for (size_t b = 0; b < blocks; ++b)
        for (size_t r = 0; r < rows; ++r)
            peak[b] = largerOf(peak[b], magnitude(sum[b][r]));
}

template <typename T, size_t blocks>
[[gnu::always_inline]] inline void raisePeaks(const float* newest, const float (*table)[phaseLaneTaps],
                                              float* peaks)
{
    T peak[blocks];
    for (size_t b = 0; b < blocks; ++b)
        peak[b] = load<T>(peaks + (int)b * laneCount<T>);

    // Rows 0-3 and then rows 4-6, so there are at most blocks×4 accumulators (8 with two blocks).
    // Each group reloads the samples.
    raiseByRows<T, blocks, 0, 4>(newest, table, peak);
    raiseByRows<T, blocks, 4, phaseLaneRows - 4>(newest, table, peak);

    for (size_t b = 0; b < blocks; ++b)
        store(peaks + (int)b * laneCount<T>, peak[b]);
}

template <typename Lanes>
[[gnu::always_inline]] inline void phasePeaks(const float* newest, int count,
                                              const float (*table)[phaseLaneTaps], float* peaks)
{
    constexpr int width = laneCount<Lanes>;
    int i = 0;
    // With width 4 and count 21: two double passes cover 16 samples, one single pass brings that
    // to 20, and the last sample goes through the scalar path.
    for (; i + 2 * width <= count; i += 2 * width)
        raisePeaks<Lanes, 2>(newest + i, table, peaks + i);
    for (; i + width <= count; i += width)
        raisePeaks<Lanes, 1>(newest + i, table, peaks + i);
    for (; i < count; ++i)
        raisePeaks<float, 1>(newest + i, table, peaks + i);
}
} // namespace

bool cpuHasAvx()
{
    return hasAvx;
}

void narrowPhasePeaks(const float* newest, int count, const float (*table)[phaseLaneTaps], float* peaks)
{
    phasePeaks<FourLanes>(newest, count, table, peaks);
}

// Compiled for AVX so the always-inlined EightLanes templates emit AVX code here only.
__attribute__((target("avx"))) void widePhasePeaks(const float* newest, int count,
                                                   const float (*table)[phaseLaneTaps], float* peaks)
{
    phasePeaks<EightLanes>(newest, count, table, peaks);
}
