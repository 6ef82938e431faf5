#pragma once

#include "HostReport.h"
#include "ParameterChanges.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

// One plug-in instance as a host drives it: the audio component and its edit controller,
// created from the factory and connected to each other.
class PluginInstance
{
public:
    // Parameters by title, with the normalised value the first block sets them to.
    using Settings = std::vector<std::pair<std::string, double>>;

    PluginInstance(Steinberg::IPluginFactory& factory, Steinberg::FUnknown& hostContext, HostReport& report);
    ~PluginInstance();

    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    bool create();
    bool setStereoBuses();
    // Interleaved stereo in and out; the output keeps the plug-in's latency.
    bool process(const std::vector<float>& input, std::vector<float>& output, const Settings& settings,
                 double sampleRate, int blockSize);
    // Saves the component state to saveTo unless it is empty.
    bool roundTripState(const std::string& saveTo);

private:
    static constexpr int channelCount = 2;

    bool createComponent();
    bool createController();
    bool connect();
    bool findParameter(const std::string& title, Steinberg::Vst::ParamID& id) const;
    ParameterChanges changesFor(const Settings& settings);
    bool processBlock(const std::vector<float>& input, std::vector<float>& output, int start, int count,
                      Steinberg::Vst::IParameterChanges* changes);
    bool processBlocks(const std::vector<float>& input, std::vector<float>& output, const Settings& settings,
                       int blockSize);

    Steinberg::IPluginFactory& factory;
    Steinberg::FUnknown& hostContext;
    HostReport& report;
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentPoint;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> controllerPoint;
    std::array<std::vector<float>, channelCount> inputChannels;
    std::array<std::vector<float>, channelCount> outputChannels;
};
