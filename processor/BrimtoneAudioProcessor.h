#pragma once

#include "ClipEngine.h"
#include "EngineParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The host-facing processor: owns the parameters and the clipping engine, hands each audio
// block to the engine with a fresh parameter record and reports the engine's latency.
class BrimtoneAudioProcessor : public juce::AudioProcessor,
                               public juce::ChangeBroadcaster,
                               public juce::AudioProcessorListener
{
public:
    BrimtoneAudioProcessor();
    ~BrimtoneAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram(int index) override;
    const juce::String getProgramName(int index) override;
    void changeProgramName(int index, const juce::String& newName) override;
    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    void audioProcessorParameterChanged(juce::AudioProcessor* processor, int parameterIndex,
                                        float newValue) override;
    void audioProcessorChanged(juce::AudioProcessor* processor,
                               const juce::AudioProcessorListener::ChangeDetails& details) override;
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor* processor,
                                                   int parameterIndex) override;

    // Reads the twelve raw parameter values into engineParams. Audio thread and prepareToPlay only.
    void updateEngineParameters();

    juce::AudioProcessorValueTreeState apvts;
    EngineParameters engineParams;
    ClipEngine engine;

private:
    static BusesProperties stereoInAndOut();
    void clearOutputsWithoutInput(juce::AudioBuffer<float>& buffer);
    void reportLatencyIfChanged();

    std::atomic<float>* inputGainValue = nullptr;
    std::atomic<float>* driveValue = nullptr;
    std::atomic<float>* curveValue = nullptr;
    std::atomic<float>* ceilingValue = nullptr;
    std::atomic<float>* mixValue = nullptr;
    std::atomic<float>* kneeValue = nullptr;
    std::atomic<float>* thresholdValue = nullptr;
    std::atomic<float>* softModeValue = nullptr;
    std::atomic<float>* dcFilterValue = nullptr;
    std::atomic<float>* truePeakValue = nullptr;
    std::atomic<float>* osFactorValue = nullptr;
    std::atomic<float>* bypassValue = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrimtoneAudioProcessor)
};
