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

// A module announces a latency change asynchronously; the host learns of it on its message
// thread. Runs the message loop until settled(latency) holds or two seconds have passed.
template <typename Predicate>
int latencyOnce(juce::AudioPluginInstance& instance, Predicate settled)
{
    constexpr int stepMs = 10;
    constexpr int timeoutMs = 2000;
    for (int waited = 0; !settled(instance.getLatencySamples()) && waited < timeoutMs; waited += stepMs)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(stepMs);
    return instance.getLatencySamples();
}
