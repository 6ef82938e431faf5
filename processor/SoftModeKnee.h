#pragma once

// In soft mode the threshold control sets the knee instead: the lower the threshold, the
// wider the knee, while the engine's threshold stays at 0 dB.
float softModeKnee(float thresholdDb);

// The knee and threshold the clipper runs with for the knee and threshold controls: folded as
// above in soft mode, both as they are otherwise.
struct KneeAndThreshold
{
    float knee;
    float thresholdDb;
};
KneeAndThreshold clipKneeAndThreshold(bool softMode, float knee, float thresholdDb);
