/*
 * Builds the host's parameter layout in ParameterIds order, each parameter tagged with the same
 * version hint. Six continuous controls show decibel or percent text; the rest are two choices and
 * four on/off switches. Each float range carries a step, so stored and displayed values snap to
 * it.
 */
#include "BrimtoneAudioProcessor.h"

#include "ParameterDefaults.h"
#include "ParameterIds.h"
#include "ParameterText.h"

#include <memory>

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

juce::ParameterID idOf(const char* id)
{
    // Every parameter shares ParameterIds::versionHint, so one change to it marks them all.
    return {id, ParameterIds::versionHint};
}

juce::AudioParameterFloatAttributes decibelAttributes()
{
    return juce::AudioParameterFloatAttributes()
        .withStringFromValueFunction(dbValueToText)
        .withValueFromStringFunction(dbTextToValue);
}

juce::AudioParameterFloatAttributes percentAttributes()
{
    return juce::AudioParameterFloatAttributes()
        .withStringFromValueFunction(percentValueToText)
        .withValueFromStringFunction(percentTextToValue);
}

void addFloat(Layout& layout, const char* id, const char* name, float start, float end, float interval,
              float defaultValue, const juce::AudioParameterFloatAttributes& attributes)
{
    // The interval is the step plain values snap to: with 0.01, a drive of 2.004 dB becomes 2.0.
    layout.add(std::make_unique<juce::AudioParameterFloat>(
        idOf(id), name, juce::NormalisableRange<float>(start, end, interval), defaultValue, attributes));
}

void addChoice(Layout& layout, const char* id, const char* name, const juce::StringArray& choices,
               int defaultIndex)
{
    layout.add(std::make_unique<juce::AudioParameterChoice>(idOf(id), name, choices, defaultIndex));
}

void addSwitch(Layout& layout, const char* id, const char* name, bool defaultValue)
{
    layout.add(std::make_unique<juce::AudioParameterBool>(idOf(id), name, defaultValue));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout BrimtoneAudioProcessor::createParameterLayout()
{
    namespace id = ParameterIds;
    namespace initial = ParameterDefaults;
    Layout layout;
    addFloat(layout, id::inputGain, "Input Gain", -24.0f, 24.0f, 0.01f, initial::inputGain,
             decibelAttributes());
    addFloat(layout, id::drive, "Drive", 0.0f, 24.0f, 0.01f, initial::drive, decibelAttributes());
    // Knee runs from 0.1 to 1.0 and shows as a percent, so the default 0.218 reads "22 %".
    addFloat(layout, id::knee, "Knee", 0.1f, 1.0f, 0.001f, initial::knee, percentAttributes());
    // A choice's default is an index: 0 selects "Fruity".
    addChoice(layout, id::curve, "Curve", {"Fruity", "Silk", "Punch", "Crisp", "Warm"}, initial::curve);
    addFloat(layout, id::ceiling, "Ceiling", -12.0f, 0.0f, 0.01f, initial::ceiling, decibelAttributes());
    addFloat(layout, id::mix, "Mix", 0.0f, 1.0f, 0.001f, initial::mix, percentAttributes());
    addFloat(layout, id::threshold, "Threshold", -24.0f, 0.0f, 0.01f, initial::threshold,
             decibelAttributes());
    addSwitch(layout, id::softMode, "Soft Mode", initial::softMode);
    addSwitch(layout, id::dcFilter, "DC Filter", initial::dcFilter);
    addSwitch(layout, id::truePeak, "True Peak", initial::truePeak);
    // Bypass is in the layout for the host, but snapshots and presets leave it out through
    // isNotBypass.
    addSwitch(layout, id::bypass, "Bypass", initial::bypass);
    // The default index 0 turns oversampling off.
    addChoice(layout, id::osFactor, "Oversampling", {"Off", "2x", "4x", "8x"}, initial::osFactor);
    return layout;
}
