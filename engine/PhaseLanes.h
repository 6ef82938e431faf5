#pragma once

// The true-peak interpolators for a run of samples at once: each vector lane is one sample, the
// seven phases are summed one after another, and every phase adds its 24 taps in order from the
// newest sample back, so each sum is bit for bit the one a sample-by-sample loop gives, at any
// width. Samples are independent of each other, so the lanes need no chain of dependent adds.
//
// Raises peaks[i] (i < count) to the largest |sum| of the seven phases of `table` for the sample
// newest[i]; tap k weights newest[i - k], so newest[-23] to newest[count - 1] must be readable.
// Real-time: pure arithmetic, no allocation.

// Whether the processor runs AVX, decided once when the program loads, never on the audio thread.
// BRIMTONE_NARROW_LANES in the environment keeps every vector loop at four lanes: the tests run
// both widths this way, and the output is the same bit for bit.
bool cpuHasAvx();

constexpr int phaseLaneRows = 7;
constexpr int phaseLaneTaps = 24;

using PhasePeaks = void (*)(const float* newest, int count, const float (*table)[phaseLaneTaps],
                            float* peaks);

// Four lanes: any x86-64 processor.
void narrowPhasePeaks(const float* newest, int count, const float (*table)[phaseLaneTaps], float* peaks);

// Eight lanes: call only when cpuHasAvx().
void widePhasePeaks(const float* newest, int count, const float (*table)[phaseLaneTaps], float* peaks);
