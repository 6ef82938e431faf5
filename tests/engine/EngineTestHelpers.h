#pragma once

#include "ClipEngine.h"

#include <vector>

// A parameter set that leaves the limiter as the only stage acting on the signal:
// mix 0 sends the aligned dry input straight into it with a limit of 1.0.
EngineParameters limiterOnlyParameters(bool truePeak);

// Runs whole signals (one vector per channel) through the engine in blocks of blockSize.
std::vector<std::vector<float>> runEngine(ClipEngine& engine, const std::vector<std::vector<float>>& input,
                                          const EngineParameters& params, int blockSize);

// The output of a freshly prepared mono engine for the whole signal, in blocks of blockSize.
std::vector<float> freshOutput(const std::vector<float>& input, const EngineParameters& params,
                               double sampleRate, int blockSize);

std::vector<float> impulse(int length, int position, float value);
std::vector<float> constant(int length, float value);
std::vector<float> sine(int length, double frequency, double sampleRate, float amplitude, double phase = 0.0);

float peakOf(const std::vector<float>& signal, int from, int to);
