#pragma once

// The parameters' plain defaults: the layout declares them, and the audio thread reads a
// non-finite automation value as them.
namespace ParameterDefaults
{
inline constexpr float inputGain = 0.0f;
inline constexpr float drive = 2.0f;
inline constexpr float knee = 0.218f;
inline constexpr int curve = 0;
inline constexpr float ceiling = 0.0f;
inline constexpr float mix = 1.0f;
inline constexpr float threshold = 0.0f;
inline constexpr bool softMode = false;
inline constexpr bool dcFilter = true;
inline constexpr bool truePeak = true;
inline constexpr bool bypass = false;
inline constexpr int osFactor = 0;
} // namespace ParameterDefaults
