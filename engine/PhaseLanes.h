#pragma once

// The true-peak interpolators run as eight vector lanes: lane r holds phase r (the eighth lane is
// padding), and each lane accumulates its 24 taps in order, so both widths give identical sums.
// `newest` points at the newest sample, with the 23 before it contiguously below it; `lanes` is
// the interpolation table laid out tap by tap. Both return the largest |sum| of the seven phases.
// Real-time: pure arithmetic, no allocation.

float narrowPhasePeak(const float* newest, const float (*lanes)[8]);

// Needs AVX: call only when cpuHasAvx().
float widePhasePeak(const float* newest, const float (*lanes)[8]);

bool cpuHasAvx();
