/*
 * Defines the factory presets and loads them. Each preset lists only the parameters it changes, as
 * parameter ID and plain value. snapshotOf turns a preset into a full normalized snapshot over the
 * non-bypass parameters, in getParameters order, with defaults for the rest. loadFactoryPreset
 * applies that snapshot with an undo entry and then records the preset's name. The name is a
 * property on apvts.state; setting it clears presetModified and sends a change message.
 */
#include "BrimtoneAudioProcessor.h"

#include "ParameterIds.h"

namespace
{
constexpr const char* presetNameProperty = "presetName";
constexpr const char* defaultPresetName = "Default";

// The preset's snapshot: every parameter at its default unless the preset names it.
std::vector<float> snapshotOf(const FactoryPreset& preset,
                              const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    std::vector<float> snapshot;
    for (const auto* parameter : parameters)
    {
        // Bypass gets no slot, so the snapshot keeps the same layout the other snapshot code
        // expects.
        if (!BrimtoneAudioProcessor::isNotBypass(parameter))
            continue;
        const auto& ranged = static_cast<const juce::RangedAudioParameter&>(*parameter);
        float value = ranged.getDefaultValue();
        // Plain preset values go through the parameter's own range to 0..1. If an ID appeared
        // twice, its later entry would win.
        for (const auto& [id, plainValue] : preset.values)
            if (ranged.getParameterID() == id)
                value = ranged.convertTo0to1(plainValue);
        snapshot.push_back(value);
    }
    return snapshot;
}
} // namespace

const std::vector<FactoryPreset>& BrimtoneAudioProcessor::getFactoryPresets()
{
    using namespace ParameterIds;
    // A function-local static, built once on first use. "Default" lists nothing, so it sets every
    // non-bypass parameter to its default.
    static const std::vector<FactoryPreset> presets{
        {"Default", {}},
        {"FL Soft Clipper",
         {{drive, 0.0f},
          {softMode, 1.0f},
          {threshold, -2.14f},
          {knee, 0.218f},
          {osFactor, 0.0f},
          {truePeak, 0.0f},
          {dcFilter, 0.0f}}},
        {"Master Loud", {{drive, 4.0f}, {knee, 0.3f}, {ceiling, -0.3f}, {osFactor, 2.0f}}},
        {"Gentle Glue", {{curve, 1.0f}, {drive, 3.0f}, {knee, 0.6f}, {ceiling, -0.3f}, {osFactor, 2.0f}}},
        {"Drum Bus Punch", {{curve, 2.0f}, {drive, 6.0f}, {knee, 0.25f}, {ceiling, -0.5f}, {osFactor, 2.0f}}},
        {"808 Grit",
         {{curve, 3.0f},
          {drive, 10.0f},
          {knee, 0.15f},
          {ceiling, -1.0f},
          {osFactor, 0.0f},
          {truePeak, 0.0f}}},
        {"Warm Saturation",
         {{curve, 4.0f}, {drive, 8.0f}, {knee, 0.8f}, {mix, 0.6f}, {ceiling, -1.0f}, {osFactor, 2.0f}}},
        {"Vocal Peak Tamer",
         {{curve, 1.0f}, {drive, 2.0f}, {knee, 0.35f}, {ceiling, -1.0f}, {osFactor, 2.0f}}},
    };
    return presets;
}

juce::StringArray BrimtoneAudioProcessor::getFactoryPresetNames() const
{
    juce::StringArray names;
    for (const auto& preset : getFactoryPresets())
        names.add(preset.name);
    return names;
}

void BrimtoneAudioProcessor::loadFactoryPreset(int index)
{
    const auto& presets = getFactoryPresets();
    // There are eight presets, so an index of -1 or 8 leaves every parameter and the name
    // unchanged.
    if (!juce::isPositiveAndBelow(index, presets.size()))
        return;

    const auto& preset = presets[(size_t)index];
    // Parameters are applied before the name is set, so the change message goes out after the
    // values are in place.
    applySnapshot(snapshotOf(preset, getParameters()), true);
    setCurrentPresetName(preset.name);
}

juce::String BrimtoneAudioProcessor::getCurrentPresetName() const
{
    // A state without the property, such as a fresh instance, reads as "Default".
    return apvts.state.getProperty(presetNameProperty, defaultPresetName).toString();
}

void BrimtoneAudioProcessor::setCurrentPresetName(const juce::String& name)
{
    apvts.state.setProperty(presetNameProperty, name, nullptr);
    presetModified = false;
    sendChangeMessage();
}
