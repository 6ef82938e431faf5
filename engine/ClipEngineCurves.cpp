// The clip stage's curves: memoryless, sign-symmetric and safe to call from any thread.

#include "ClipEngine.h"

#include <cmath>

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
float shapeExcess(float f, int curve)
{
    switch (curve)
    {
        case 1:
            return silkScale * std::atan(silkSlope * f);
        case 2:
        {
            if (f >= punchEnd)
                return 1.0f;
            const float u = f / punchEnd;
            return 1.5f * u - 0.5f * u * u * u;
        }
        case 3:
        {
            if (f <= crispStart)
                return f;
            if (f >= crispEnd)
                return 1.0f;
            const float over = f - crispStart;
            return f - over * over / crispDivisor;
        }
        case 4:
            return f / (f + 1.0f);
        default:
            return 1.0f - std::exp(-f);
    }
}
} // namespace

float ClipEngine::clipSample(float x, int curve, float knee)
{
    if (!std::isfinite(x))
        return 0.0f;

    const float k = knee < minimumKnee ? minimumKnee : std::min(knee, 1.0f);
    const float d = 1.0f - k;
    const float a = std::abs(x);

    if (a <= d)
        return x;

    const float f = (a - d) / k;
    const float y = shapeExcess(f, curve) * k + d;
    return x < 0.0f ? -y : y;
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
