#pragma once

// The per-block parameter record the processor hands to ClipEngine::process.
// Plain data, copied by value; the engine reads it only during that call.
struct EngineParameters
{
    // The choices behind curve ("Fruity", "Silk", "Punch", "Crisp", "Warm") and osIndex
    // (oversampling off, 2x, 4x, 8x); the engine limits what it is given to them.
    static constexpr int lastCurve = 4;
    static constexpr int lastOversamplingIndex = 3;

    float inputGainDb = 0.0f;
    float driveDb = 2.0f;
    float knee = 0.218f;
    int curve = 0;
    float ceilingDb = 0.0f;
    float mix = 1.0f;
    float thresholdDb = 0.0f;
    bool dcFilter = true;
    bool truePeak = true;
    bool bypass = false;
    int osIndex = 0;
};
