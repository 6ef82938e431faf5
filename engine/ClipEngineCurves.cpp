// The clip stage: five memoryless, sign-symmetric curves under threshold and ceiling.

#include "ClipEngine.h"
#include "VectorLanes.h"

#include <array>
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

// Maps the normalised excess f >= 0 to 0..1 with slope 1 at f = 0. The curves without a maths
// library call also run on lanes (T a lane type), as selects with the scalar results.
template <int curve, typename T = float>
[[gnu::always_inline]] inline T shapeExcess(T f)
{
    if constexpr (curve == 1)
    {
        return silkScale * std::atan(silkSlope * f);
    }
    else if constexpr (curve == 2)
    {
        const T u = f / punchEnd;
        const T bent = 1.5f * u - 0.5f * u * u * u;
        return f >= punchEnd ? splat<T>(1.0f) : bent;
    }
    else if constexpr (curve == 3)
    {
        const T over = f - crispStart;
        const T bent = f - over * over / crispDivisor;
        return f <= crispStart ? f : f >= crispEnd ? splat<T>(1.0f) : bent;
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

// Curves 0 and 1 call the maths library, one sample at a time.
template <int curve>
constexpr bool shapesOneByOne = curve != 2 && curve != 3 && curve != 4;

template <typename T>
[[gnu::always_inline]] inline T limitedKnee(T knee)
{
    return knee < minimumKnee ? splat<T>(minimumKnee) : smallerOf(knee, splat<T>(1.0f));
}

// The clipper's result for x given the knee k and shaped = s((|x| - d) / k), d = 1 - k.
template <typename T>
[[gnu::always_inline]] inline T clipShaped(T x, T k, T shaped)
{
    const T d = 1.0f - k;
    const T y = shaped * k + d;
    const T signedY = x < T{} ? -y : y;
    return isFinite(x) ? (magnitude(x) <= d ? x : signedY) : T{};
}

template <int curve>
float clipWithCurve(float x, float knee)
{
    if (!std::isfinite(x))
        return 0.0f;

    const float k = limitedKnee(knee);
    const float d = 1.0f - k;
    const float a = std::abs(x);

    if (a <= d)
        return x;

    const float f = (a - d) / k;
    const float y = shapeExcess<curve>(f) * k + d;
    return x < 0.0f ? -y : y;
}

// The clip stage's ramped values at the rate of the samples they apply to.
struct ClipValues
{
    const float* gain;
    const float* threshold;
    const float* knee;
    const float* ceiling;
};

constexpr int clipRunLength = 256;

// The four values of sample i as lanes (T = Lanes) or as a float (T = float). Held: element 0
// holds for every sample, read and spread over the lanes once.
template <typename Lanes, bool held>
class ClipLaneValues
{
public:
    explicit ClipLaneValues(const ClipValues& source)
        : values(source)
    {
        if constexpr (held)
        {
            heldValues = {source.gain[0], source.threshold[0], limitedKnee(source.knee[0]),
                          source.ceiling[0]};
            for (size_t v = 0; v < heldValues.size(); ++v)
                heldLanes[v] = splat<Lanes>(heldValues[v]);
        }
    }

    template <typename T>
    [[gnu::always_inline]] T gain(int i) const
    {
        return at<T>(values.gain, 0, i);
    }

    template <typename T>
    [[gnu::always_inline]] T threshold(int i) const
    {
        return at<T>(values.threshold, 1, i);
    }

    // The knee limited to 0.001..1.
    template <typename T>
    [[gnu::always_inline]] T knee(int i) const
    {
        if constexpr (held)
            return at<T>(values.knee, 2, i);
        else
            return limitedKnee(load<T>(values.knee + i));
    }

    template <typename T>
    [[gnu::always_inline]] T ceiling(int i) const
    {
        return at<T>(values.ceiling, 3, i);
    }

private:
    template <typename T>
    [[gnu::always_inline]] T at(const float* ramp, size_t v, int i) const
    {
        if constexpr (!held)
            return load<T>(ramp + i);
        else if constexpr (sizeof(T) == sizeof(float))
            return heldValues[v];
        else
            return heldLanes[v];
    }

    ClipValues values;
    std::array<float, 4> heldValues{};
    Lanes heldLanes[4]{};
};

// The clip stage on up to clipRunLength samples in place:
// clipSample((gain x u) / threshold, curve, knee) x threshold x ceiling, lane by lane. Curves that
// call the maths library are shaped one sample at a time between two vector passes, and only in
// lane groups where some sample lies beyond the knee.
template <int curve, bool held>
struct ClipRun
{
    template <typename Lanes>
    [[gnu::always_inline]] static void run(float* samples, int count, ClipValues source)
    {
        const ClipLaneValues<Lanes, held> values(source);
        if constexpr (shapesOneByOne<curve>)
        {
            float normalised[clipRunLength];
            float shaped[clipRunLength];
            bool bent[clipRunLength / laneCount<Lanes> + 1] = {};
            forEachLane<Lanes>(
                count, [&](auto lanes, int i) __attribute__((always_inline)) {
                    using T = decltype(lanes);
                    const T x = normalisedInput<T>(samples, values, i);
                    const T k = values.template knee<T>(i);
                    const T d = 1.0f - k;
                    const T a = magnitude(x);
                    store(normalised + i, x);
                    store(shaped + i, (a - d) / k);
                    bent[i / laneCount<Lanes>] |= anyLane(!(a <= d));
                });

            for (int group = 0; group * laneCount<Lanes> < count; ++group)
                if (bent[group])
                    for (int i = group * laneCount<Lanes>;
                         i < std::min(count, (group + 1) * laneCount<Lanes>); ++i)
                        shaped[i] = shapeExcess<curve>(shaped[i]);

            forEachLane<Lanes>(
                count, [&](auto lanes, int i) __attribute__((always_inline)) {
                    using T = decltype(lanes);
                    const T clipped =
                        clipShaped(load<T>(normalised + i), values.template knee<T>(i), load<T>(shaped + i));
                    store(samples + i, scaledOutput(clipped, values, i));
                });
        }
        else
        {
            forEachLane<Lanes>(
                count, [&](auto lanes, int i) __attribute__((always_inline)) {
                    using T = decltype(lanes);
                    const T x = normalisedInput<T>(samples, values, i);
                    const T k = values.template knee<T>(i);
                    const T shaped = shapeExcess<curve>((magnitude(x) - (1.0f - k)) / k);
                    store(samples + i, scaledOutput(clipShaped(x, k, shaped), values, i));
                });
        }
    }

    // (gain x u) / threshold
    template <typename T, typename Values>
    [[gnu::always_inline]] static T normalisedInput(const float* samples, const Values& values, int i)
    {
        return (values.template gain<T>(i) * load<T>(samples + i)) / values.template threshold<T>(i);
    }

    // clipped x threshold x ceiling
    template <typename T, typename Values>
    [[gnu::always_inline]] static T scaledOutput(T clipped, const Values& values, int i)
    {
        return clipped * values.template threshold<T>(i) * values.template ceiling<T>(i);
    }
};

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
                                int curve, bool rampsHeld)
{
    withCurve(curve,
              [&](auto c)
              {
                  if (rampsHeld)
                  {
                      const ClipValues held{gainValues.data(), thresholdGainValues.data(), kneeValues.data(),
                                            ceilingGainValues.data()};
                      for (int ch = 0; ch < numChannelsToProcess; ++ch)
                          for (int start = 0; start < numSamples; start += clipRunLength)
                              runLanes<ClipRun<c(), true>>(wideLanes, channels[ch] + start,
                                                           std::min(clipRunLength, numSamples - start), held);
                      return;
                  }

                  float expanded[4][clipRunLength];
                  for (int start = 0; start < numSamples; start += clipRunLength)
                  {
                      const int length = std::min(clipRunLength, numSamples - start);
                      ClipValues values{gainValues.data() + start, thresholdGainValues.data() + start,
                                        kneeValues.data() + start, ceilingGainValues.data() + start};
                      if (shift > 0)
                      {
                          const float* ramps[4] = {gainValues.data(), thresholdGainValues.data(),
                                                   kneeValues.data(), ceilingGainValues.data()};
                          for (int r = 0; r < 4; ++r)
                              for (int s = 0; s < length; ++s)
                                  expanded[r][s] = ramps[r][(start + s) >> shift];
                          values = {expanded[0], expanded[1], expanded[2], expanded[3]};
                      }

                      for (int ch = 0; ch < numChannelsToProcess; ++ch)
                          runLanes<ClipRun<c(), false>>(wideLanes, channels[ch] + start, length, values);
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
