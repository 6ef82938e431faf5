/*
 * Turns the threshold into a knee width for soft mode and picks which knee and threshold reach the
 * clipper.
 */
#include "SoftModeKnee.h"

#include <juce_audio_basics/juce_audio_basics.h>

float softModeKnee(float thresholdDb)
{
    constexpr float narrowestKnee = 0.1f;
    constexpr float widestKnee = 1.0f;
    const float gain = juce::Decibels::decibelsToGain(thresholdDb);
    // -6 dB gives about 0.5; 0 dB gives 0, held at 0.1.
    return juce::jlimit(narrowestKnee, widestKnee, 1.0f - gain);
}

KneeAndThreshold clipKneeAndThreshold(bool softMode, float knee, float thresholdDb)
{
    if (softMode)
        return {softModeKnee(thresholdDb), 0.0f};
    return {knee, thresholdDb};
}
