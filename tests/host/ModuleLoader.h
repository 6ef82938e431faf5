#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Opens a VST3 module with JUCE's own hosting, as a host application would.
struct LoadedModule
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String error;
};

LoadedModule loadModule(const juce::File& bundle, double sampleRate, int blockSize);
