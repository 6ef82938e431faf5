/*
 * Declares the host-facing processor. Besides being an AudioProcessor it is a ChangeBroadcaster,
 * which setCurrentPresetName uses to announce name changes, and a listener registered on itself.
 * apvts owns the parameters. The private atomic pointers are taken from it, and
 * updateEngineParameters copies their values into engineParams for ClipEngine. The message-thread
 * members hold parameter snapshots for undo, redo, A/B slots and presets; the audio path reads
 * none of them.
 */
#pragma once

#include "ClipEngine.h"
#include "EngineParameters.h"
#include "FactoryPreset.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

// The host-facing processor: owns the parameters and the clipping engine, hands each audio
// block to the engine with a fresh parameter record and reports the engine's latency. The
// host's bypass runs the engine bypassed, so the reported latency holds in both states.
class BrimtoneAudioProcessor : public juce::AudioProcessor,
                               public juce::ChangeBroadcaster,
                               public juce::AudioProcessorListener
{
public:
    BrimtoneAudioProcessor();
    ~BrimtoneAudioProcessor() override;

    // Static, so the constructor can build apvts from it in the member initializer list.
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    void processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;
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

    // ---- Editing history, comparison slots and presets (message thread) ----------------------
    std::vector<float> captureSnapshot() const;
    // Snapshots hold normalized 0..1 values, one per non-bypass parameter; loadFactoryPreset
    // passes true here.
    void applySnapshot(const std::vector<float>& snapshot, bool pushUndo);
    void pushUndoState(std::vector<float> snapshot);
    void undo();
    void redo();
    void toggleAB();
    void copyToOtherSlot();
    // False for the bypass parameter, which snapshotOf skips, so bypass gets no entry in a
    // snapshot.
    static bool isNotBypass(const juce::AudioProcessorParameter* parameter);

    static const std::vector<FactoryPreset>& getFactoryPresets();
    juce::StringArray getFactoryPresetNames() const;
    void loadFactoryPreset(int index);
    juce::String getCurrentPresetName() const;
    void setCurrentPresetName(const juce::String& name);

    static juce::File getPresetFolder();
    juce::Array<juce::File> getUserPresetFiles() const;
    bool saveUserPreset(const juce::File& file);
    bool loadUserPreset(const juce::File& file);

    // Each entry is a whole parameter snapshot.
    std::vector<std::vector<float>> undoStack;
    std::vector<std::vector<float>> redoStack;
    // The two A/B comparison states; abIndex (0 or 1) selects the active one.
    std::array<std::vector<float>, 2> abSlots;
    int abIndex = 0;
    bool applyingState = false;
    // Cleared by setCurrentPresetName.
    bool presetModified = false;
    // ---- end of editing history, comparison slots and presets ---------------------------------

    EngineParameters engineParams;
    ClipEngine engine;

private:
    // Static because it runs in the base-class initializer, before any member exists.
    static BusesProperties stereoInAndOut();
    void processThroughEngine(juce::AudioBuffer<float>& buffer, bool hostBypassed);
    void clearOutputsWithoutInput(juce::AudioBuffer<float>& buffer);
    void reportLatencyIfChanged();

    // Declared after apvts, so the constructor fills these pointers only once apvts is fully
    // constructed. They stay valid as long as apvts exists.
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
