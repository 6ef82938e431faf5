#pragma once

#include "BrimtoneAudioProcessor.h"

#include <gtest/gtest.h>

#include <vector>

// Counts the change messages the processor delivers; they are asynchronous, so each check
// first delivers whatever is pending.
class ChangeCounter : private juce::ChangeListener
{
public:
    explicit ChangeCounter(BrimtoneAudioProcessor& processorToWatch)
        : processor(processorToWatch)
    {
        processor.dispatchPendingMessages();
        processor.addChangeListener(this);
    }
    ~ChangeCounter() override { processor.removeChangeListener(this); }

    int count()
    {
        processor.dispatchPendingMessages();
        return received;
    }

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++received; }

    BrimtoneAudioProcessor& processor;
    int received = 0;
};

// Counts parameter writes, whoever makes them.
class WriteCounter : private juce::AudioProcessorListener
{
public:
    explicit WriteCounter(BrimtoneAudioProcessor& processorToWatch)
        : processor(processorToWatch)
    {
        processor.addListener(this);
    }
    ~WriteCounter() override { processor.removeListener(this); }

    int writes = 0;
    int gestures = 0;

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { ++writes; }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int) override { ++gestures; }

    BrimtoneAudioProcessor& processor;
};

inline float plainValue(const BrimtoneAudioProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue(id)->load();
}

// A user edit: one gesture that moves the parameter to the plain value.
inline void gesture(BrimtoneAudioProcessor& processor, const char* id, float plain)
{
    auto* parameter = processor.apvts.getParameter(id);
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(parameter->convertTo0to1(plain));
    parameter->endChangeGesture();
}

inline void setPlainValue(BrimtoneAudioProcessor& processor, const char* id, float plain)
{
    auto* parameter = processor.apvts.getParameter(id);
    parameter->setValueNotifyingHost(parameter->convertTo0to1(plain));
}

// Everything a rejected input must leave as it was.
struct ProcessorState
{
    std::vector<float> values;
    juce::String presetName;
    std::vector<std::vector<float>> undoStack;
    std::vector<std::vector<float>> redoStack;
    std::array<std::vector<float>, 2> abSlots;
    int abIndex;
    bool presetModified;

    static ProcessorState of(const BrimtoneAudioProcessor& processor)
    {
        std::vector<float> values;
        for (const auto* parameter : processor.getParameters())
            values.push_back(parameter->getValue());
        return {values,
                processor.getCurrentPresetName(),
                processor.undoStack,
                processor.redoStack,
                processor.abSlots,
                processor.abIndex,
                processor.presetModified};
    }

    bool operator==(const ProcessorState& other) const
    {
        return values == other.values && presetName == other.presetName && undoStack == other.undoStack &&
               redoStack == other.redoStack && abSlots == other.abSlots && abIndex == other.abIndex &&
               presetModified == other.presetModified;
    }
};
