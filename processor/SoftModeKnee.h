#pragma once

// In soft mode the threshold control sets the knee instead: the lower the threshold, the
// wider the knee, while the engine's threshold stays at 0 dB.
float softModeKnee(float thresholdDb);
