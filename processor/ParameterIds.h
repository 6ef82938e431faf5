#pragma once

// The parameter IDs, in the order the host sees them. Stored sessions and presets key on
// these strings, so they never change.
namespace ParameterIds
{
inline constexpr const char* inputGain = "inputGain";
inline constexpr const char* drive = "drive";
inline constexpr const char* knee = "knee";
inline constexpr const char* curve = "curve";
inline constexpr const char* ceiling = "ceiling";
inline constexpr const char* mix = "mix";
inline constexpr const char* threshold = "threshold";
inline constexpr const char* softMode = "softMode";
inline constexpr const char* dcFilter = "dcFilter";
inline constexpr const char* truePeak = "truePeak";
inline constexpr const char* bypass = "bypass";
inline constexpr const char* osFactor = "osFactor";

// Bumped only if a parameter's meaning ever changes.
inline constexpr int versionHint = 1;
} // namespace ParameterIds
