#pragma once

#include "BrimtoneAudioProcessor.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

// A parameter's plain value as the audio thread reads it.
float plainValue(const BrimtoneAudioProcessor& processor, const char* id);

// A host-notified write of a plain value outside any gesture.
void setPlainValue(BrimtoneAudioProcessor& processor, const char* id, float plain);

// A user edit: one gesture that moves the parameter to the plain value.
void gesture(BrimtoneAudioProcessor& processor, const char* id, float plain);

// One frame of linear peaks in the engine's meter history, published as the audio thread
// publishes it, without running the engine.
void publishMeterFrame(BrimtoneAudioProcessor& processor, float inPeak, float drivePeak, float outPeak);

// Counts the change messages the processor delivers; they are asynchronous, so each check
// first delivers whatever is pending.
class ChangeCounter : private juce::ChangeListener
{
public:
    explicit ChangeCounter(BrimtoneAudioProcessor& processorToWatch);
    ~ChangeCounter() override;

    int count();

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

    BrimtoneAudioProcessor& processor;
    int received = 0;
};

// Counts what reaches the processor's listeners, whoever causes it: parameter writes and the
// begins and ends of gestures.
class WriteCounter : private juce::AudioProcessorListener
{
public:
    explicit WriteCounter(BrimtoneAudioProcessor& processorToWatch);
    ~WriteCounter() override;

    std::atomic<int> writes{0};
    std::atomic<int> begins{0};
    std::atomic<int> ends{0};

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override;
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override;
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override;
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int) override;

    BrimtoneAudioProcessor& processor;
};

// A processor as the framework's wrapper creates it, with helpers to set and read parameter
// values the way a host's automation lands in them.
class ProcessorFixture : public ::testing::Test
{
protected:
    void setPlain(const char* id, float value);
    // Stores straight into the raw value, as the audio thread's reads would see automation.
    void setRaw(const char* id, float value);
    float plain(const char* id) const;
    void prepare(double sampleRate = TestSignal::sampleRate, int blockSize = TestSignal::blockSize);

    std::unique_ptr<BrimtoneAudioProcessor> processor = std::make_unique<BrimtoneAudioProcessor>();
};
