// The clip stage: five memoryless, sign-symmetric curves under threshold and ceiling.

#include "ClipEngine.h"

#include <cmath>
#include <type_traits>

namespace
{
constexpr float minimumKnee = 0.001f;
constexpr float silkScale = 0.63661975f; // 2 / pi
constexpr float silkSlope = 1.5707964f;  // pi / 2
constexpr float punchEnd = 1.5f;
constexpr float crispStart = 0.85f;
constexpr float crispEnd = 1.15f;
constexpr float crispDivisor = 0.5999999f; // 2 * (1.15 - 0.85) in single precision, not 0.6

// Maps the normalised excess f >= 0 to 0..1 with slope 1 at f = 0.
template <int curve>
float shapeExcess(float f)
{
    if constexpr (curve == 1)
    {
        return silkScale * std::atan(silkSlope * f);
    }
    else if constexpr (curve == 2)
    {
        if (f >= punchEnd)
            return 1.0f;
        const float u = f / punchEnd;
        return 1.5f * u - 0.5f * u * u * u;
    }
    else if constexpr (curve == 3)
    {
        if (f <= crispStart)
            return f;
        if (f >= crispEnd)
            return 1.0f;
        const float over = f - crispStart;
        return f - over * over / crispDivisor;
    }
    else if constexpr (curve == 4)
    {
        return f / (f + 1.0f);
    }
    else
    {
        return 1.0f - std::exp(-f);
    }
}

template <int curve>
float clipWithCurve(float x, float knee)
{
    if (!std::isfinite(x))
        return 0.0f;

    const float k = knee < minimumKnee ? minimumKnee : std::min(knee, 1.0f);
    const float d = 1.0f - k;
    const float a = std::abs(x);

    if (a <= d)
        return x;

    const float f = (a - d) / k;
    const float y = shapeExcess<curve>(f) * k + d;
    return x < 0.0f ? -y : y;
}

// Calls body with the curve as a compile-time constant, so per-sample loops carry no switch.
template <typename Body>
auto withCurve(int curve, Body&& body)
{
    switch (curve)
    {
        case 1:
            return body(std::integral_constant<int, 1>{});
        case 2:
            return body(std::integral_constant<int, 2>{});
        case 3:
            return body(std::integral_constant<int, 3>{});
        case 4:
            return body(std::integral_constant<int, 4>{});
        default:
            return body(std::integral_constant<int, 0>{});
    }
}
} // namespace

float ClipEngine::clipSample(float x, int curve, float knee)
{
    return withCurve(curve, [&](auto c) { return clipWithCurve<c()>(x, knee); });
}

// The ramped values are held for 2^shift samples when the stage runs oversampled.
void ClipEngine::applyClipStage(float* const* channels, int numChannelsToProcess, int numSamples, int shift,
                                int curve)
{
    withCurve(curve,
              [&](auto c)
              {
                  for (int ch = 0; ch < numChannelsToProcess; ++ch)
                  {
                      float* samples = channels[ch];
                      for (int s = 0; s < numSamples; ++s)
                      {
                          const auto i = (size_t)(s >> shift);
                          const float t = thresholdGainValues[i];
                          samples[s] = clipWithCurve<c()>((gainValues[i] * samples[s]) / t, kneeValues[i]) *
                                       t * ceilingGainValues[i];
                      }
                  }
              });
}

float ClipEngine::transferCurve(float x, int curve, float knee, float gainDb, float ceilingDb, float mix,
                                float thresholdDb)
{
    const float c = juce::Decibels::decibelsToGain(ceilingDb);
    const float t = juce::Decibels::decibelsToGain(std::min(thresholdDb, 0.0f));
    const float g = juce::Decibels::decibelsToGain(gainDb);

    const float w = clipSample((g * x) / t, curve, knee) * t * c;
    const float o = (w - x) * mix + x;

    const float limit = (-c) * t;
    if (limit > o)
        return limit;
    return std::min(t * c, o);
}
