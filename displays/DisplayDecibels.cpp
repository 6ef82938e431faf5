/*
 * Converts linear levels to decibels for the displays and formats decibel values as text.
 */
#include "DisplayDecibels.h"

#include <cmath>

namespace
{
constexpr float decibelFloor = -120.0f;
constexpr float silentTextBelow = -99.0f;
} // namespace

float toDecibels(float linear)
{
    if (!(linear > 0.0f))
        return decibelFloor;

    return std::max(decibelFloor, 20.0f * std::log10(linear));
}

juce::String decibelText(float decibels, int decimals)
{
    // The floor of -120 lies below -99, so silence always prints "-inf"; a NaN fails this test
    // too.
    if (!(decibels > silentTextBelow))
        return "-inf";

    return juce::String(decibels, decimals);
}
