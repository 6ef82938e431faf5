/*
 * Test helpers that read and write the processor's parameters and reach into its engine and
 * listener lists. Writes go through the parameter objects, which notify the host, or straight into
 * the raw atomic value, which skips notification. ChangeCounter and WriteCounter subscribe in
 * their constructors and unsubscribe in their destructors, so each must not outlive the processor
 * it watches.
 */
#include "ProcessorFixture.h"

float plainValue(const BrimtoneAudioProcessor& processor, const char* id)
{
    // The raw value is the plain, unnormalised atomic that the audio thread loads.
    return processor.apvts.getRawParameterValue(id)->load();
}

void setPlainValue(BrimtoneAudioProcessor& processor, const char* id, float plain)
{
    auto* parameter = processor.apvts.getParameter(id);
    // Converted to the 0 to 1 range, because setValueNotifyingHost takes a normalised value.
    parameter->setValueNotifyingHost(parameter->convertTo0to1(plain));
}

void gesture(BrimtoneAudioProcessor& processor, const char* id, float plain)
{
    auto* parameter = processor.apvts.getParameter(id);
    // Brackets the single write, so listeners see one begin, one write and one end.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost(parameter->convertTo0to1(plain));
    parameter->endChangeGesture();
}

void publishMeterFrame(BrimtoneAudioProcessor& processor, float inPeak, float drivePeak, float outPeak)
{
    auto& engine = processor.engine;
    // A relaxed load is enough because only this caller writes the count.
    const auto count = engine.ringWriteCount.load(std::memory_order_relaxed);
    // Masking needs a power-of-two ring: in a ring of 4, a count of 5 lands in slot 1.
    const auto slot = static_cast<size_t>(count & static_cast<uint32_t>(ClipEngine::meterRingSize - 1));
    engine.ringInPeak[slot].store(inPeak, std::memory_order_relaxed);
    engine.ringDrivePeak[slot].store(drivePeak, std::memory_order_relaxed);
    engine.ringOutPeak[slot].store(outPeak, std::memory_order_relaxed);
    // The release store publishes the count after the slot values, so a reader that acquires the
    // count sees them.
    engine.ringWriteCount.store(count + 1, std::memory_order_release);
}

// ---- ChangeCounter

ChangeCounter::ChangeCounter(BrimtoneAudioProcessor& processorToWatch)
    : processor(processorToWatch)
{
    // Delivers pending messages before listening, so changes made before construction are not
    // counted.
    processor.dispatchPendingMessages();
    processor.addChangeListener(this);
}

ChangeCounter::~ChangeCounter()
{
    processor.removeChangeListener(this);
}

int ChangeCounter::count()
{
    // Messages are asynchronous, so pending ones are delivered before reading.
    processor.dispatchPendingMessages();
    return received;
}

void ChangeCounter::changeListenerCallback(juce::ChangeBroadcaster*)
{
    ++received;
}

// ---- WriteCounter

WriteCounter::WriteCounter(BrimtoneAudioProcessor& processorToWatch)
    : processor(processorToWatch)
{
    processor.addListener(this);
}

WriteCounter::~WriteCounter()
{
    processor.removeListener(this);
}

void WriteCounter::audioProcessorParameterChanged(juce::AudioProcessor*, int, float)
{
    ++writes;
}

// Other processor changes are not counted.
void WriteCounter::audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) {}

void WriteCounter::audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int)
{
    ++begins;
}

void WriteCounter::audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int)
{
    ++ends;
}

// ---- ProcessorFixture

void ProcessorFixture::setPlain(const char* id, float value)
{
    setPlainValue(*processor, id, value);
}

void ProcessorFixture::setRaw(const char* id, float value)
{
    // Bypasses the parameter object, so neither the host nor the listeners hear of the change.
    processor->apvts.getRawParameterValue(id)->store(value);
}

float ProcessorFixture::plain(const char* id) const
{
    return plainValue(*processor, id);
}

void ProcessorFixture::prepare(double sampleRate, int blockSize)
{
    processor->prepareToPlay(sampleRate, blockSize);
}
