/*
 * Connects the host to ClipEngine. The constructor binds raw atomic parameter values from apvts.
 * prepareToPlay reads them, prepares the engine for at least one channel, sets the oversampling
 * index, resets the engine and reports its latency. Both processBlock and processBlockBypassed go
 * through processThroughEngine. It clears outputs that have no input, refreshes engineParams, ORs
 * in the host's bypass, runs the engine and updates the reported latency only when it changed.
 * Non-finite parameter values fall back to defaults, and choice parameters are rounded and clamped
 * to the engine's ranges.
 */
#include "BrimtoneAudioProcessor.h"

#include "BrimtoneAudioProcessorEditor.h"
#include "ParameterDefaults.h"
#include "ParameterIds.h"
#include "SoftModeKnee.h"

#include <cmath>

namespace
{
constexpr const char* stateTreeType = "PARAMS";

// A host can automate NaN or infinity, which would stick in the engine's filters: such a value
// reads as the parameter's default.
float plainValue(const std::atomic<float>* value, float defaultValue)
{
    // The raw values are atomics written by other threads; a single load gives one consistent
    // value per read.
    const float plain = value->load();
    return std::isfinite(plain) ? plain : defaultValue;
}

bool isOn(const std::atomic<float>* value, bool defaultValue)
{
    // Toggles count as on above 0.5. A non-finite value reads as the default, passed here as 1 or
    // 0.
    return plainValue(value, defaultValue ? 1.0f : 0.0f) > 0.5f;
}

int choiceIndex(const std::atomic<float>* value, int defaultIndex, int lastIndex)
{
    // An osFactor of 2.6 rounds to 3 and stays 3; a 7 clamps to the last index, 3; a -1 clamps to
    // 0.
    return juce::jlimit(0, lastIndex, juce::roundToInt(plainValue(value, (float)defaultIndex)));
}
} // namespace

juce::AudioProcessor::BusesProperties BrimtoneAudioProcessor::stereoInAndOut()
{
    return BusesProperties()
        .withInput("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput("Output", juce::AudioChannelSet::stereo(), true);
}

BrimtoneAudioProcessor::BrimtoneAudioProcessor()
    : juce::AudioProcessor(stereoInAndOut())
    , apvts(*this, nullptr, stateTreeType, createParameterLayout())
    , inputGainValue(apvts.getRawParameterValue(ParameterIds::inputGain))
    , driveValue(apvts.getRawParameterValue(ParameterIds::drive))
    , curveValue(apvts.getRawParameterValue(ParameterIds::curve))
    , ceilingValue(apvts.getRawParameterValue(ParameterIds::ceiling))
    , mixValue(apvts.getRawParameterValue(ParameterIds::mix))
    , kneeValue(apvts.getRawParameterValue(ParameterIds::knee))
    , thresholdValue(apvts.getRawParameterValue(ParameterIds::threshold))
    , softModeValue(apvts.getRawParameterValue(ParameterIds::softMode))
    , dcFilterValue(apvts.getRawParameterValue(ParameterIds::dcFilter))
    , truePeakValue(apvts.getRawParameterValue(ParameterIds::truePeak))
    , osFactorValue(apvts.getRawParameterValue(ParameterIds::osFactor))
    , bypassValue(apvts.getRawParameterValue(ParameterIds::bypass))
{
    // The processor listens to itself; the destructor removes the listener again.
    addListener(this);
}

BrimtoneAudioProcessor::~BrimtoneAudioProcessor()
{
    removeListener(this);
}

const juce::String BrimtoneAudioProcessor::getName() const
{
    return JucePlugin_Name;
}

void BrimtoneAudioProcessor::prepareToPlay(double sampleRate, int samplesPerBlock)
{
    // The parameters are read first so the oversampling index passed to the engine below is
    // current.
    updateEngineParameters();
    // jmax keeps the channel count at least 1, even when both buses report zero channels.
    const int numChannels = juce::jmax(1, getTotalNumInputChannels(), getTotalNumOutputChannels());
    engine.prepare(sampleRate, samplesPerBlock, numChannels);
    engine.setOversamplingIndex(engineParams.osIndex);
    engine.reset();
    // Latency is read only after prepare, setOversamplingIndex and reset have run.
    setLatencySamples(engine.totalLatency);
}

void BrimtoneAudioProcessor::releaseResources() {}

void BrimtoneAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processThroughEngine(buffer, false);
}

// The wrapper calls this instead of processBlock while the host's bypass is on. The host keeps
// compensating the latency it was told, so the output stays the input delayed by it: the
// engine fades to its delayed dry signal as for the plug-in's own bypass.
void BrimtoneAudioProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processThroughEngine(buffer, true);
}

void BrimtoneAudioProcessor::processThroughEngine(juce::AudioBuffer<float>& buffer, bool hostBypassed)
{
    // Flushes denormals for the whole block, including the engine's filters.
    juce::ScopedNoDenormals noDenormals;
    // Clears channels from the input count up to the smaller of the output count and the buffer's
    // channel count. With input equal to output, as isBusesLayoutSupported requires, the loop runs
    // zero times.
    clearOutputsWithoutInput(buffer);
    updateEngineParameters();
    // Either bypass, the plug-in's own or the host's, makes the engine run bypassed.
    engineParams.bypass = engineParams.bypass || hostBypassed;
    engine.process(buffer, engineParams);
    // osIndex can change between blocks; the host is told only when the engine's latency actually
    // differs.
    reportLatencyIfChanged();
}

void BrimtoneAudioProcessor::clearOutputsWithoutInput(juce::AudioBuffer<float>& buffer)
{
    const int lastOutput = juce::jmin(getTotalNumOutputChannels(), buffer.getNumChannels());
    for (int channel = getTotalNumInputChannels(); channel < lastOutput; ++channel)
        buffer.clear(channel, 0, buffer.getNumSamples());
}

void BrimtoneAudioProcessor::reportLatencyIfChanged()
{
    if (engine.totalLatency != getLatencySamples())
        setLatencySamples(engine.totalLatency);
}

void BrimtoneAudioProcessor::updateEngineParameters()
{
    namespace initial = ParameterDefaults;
    engineParams.inputGainDb = plainValue(inputGainValue, initial::inputGain);
    engineParams.driveDb = plainValue(driveValue, initial::drive);

    // Soft mode, knee and threshold are passed together, and the engine gets back one knee and
    // threshold pair.
    const auto clip =
        clipKneeAndThreshold(isOn(softModeValue, initial::softMode), plainValue(kneeValue, initial::knee),
                             plainValue(thresholdValue, initial::threshold));
    engineParams.knee = clip.knee;
    engineParams.thresholdDb = clip.thresholdDb;

    // Clamped to 0..lastCurve (4), so an automated out-of-range value still picks a valid curve.
    engineParams.curve = choiceIndex(curveValue, initial::curve, EngineParameters::lastCurve);
    engineParams.ceilingDb = plainValue(ceilingValue, initial::ceiling);
    engineParams.mix = plainValue(mixValue, initial::mix);
    engineParams.dcFilter = isOn(dcFilterValue, initial::dcFilter);
    engineParams.truePeak = isOn(truePeakValue, initial::truePeak);
    engineParams.bypass = isOn(bypassValue, initial::bypass);
    engineParams.osIndex =
        choiceIndex(osFactorValue, initial::osFactor, EngineParameters::lastOversamplingIndex);
}

double BrimtoneAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool BrimtoneAudioProcessor::acceptsMidi() const
{
    return false;
}

bool BrimtoneAudioProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* BrimtoneAudioProcessor::createEditor()
{
    return new BrimtoneAudioProcessorEditor(*this);
}

bool BrimtoneAudioProcessor::hasEditor() const
{
    return true;
}

// Presets are the plug-in's own; to the host there is one program. VST3 hosts list it by
// name and reject an empty one, so it is called "Default".
int BrimtoneAudioProcessor::getNumPrograms()
{
    return 1;
}

int BrimtoneAudioProcessor::getCurrentProgram()
{
    return 0;
}

// There is only one program, so selecting a program changes nothing.
void BrimtoneAudioProcessor::setCurrentProgram(int) {}

const juce::String BrimtoneAudioProcessor::getProgramName(int index)
{
    return index == 0 ? "Default" : juce::String();
}

void BrimtoneAudioProcessor::changeProgramName(int, const juce::String&) {}

bool BrimtoneAudioProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();
    const bool monoOrStereo =
        output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
    // Mono to mono and stereo to stereo are accepted; mono to stereo, or any wider set, is
    // rejected.
    return input == output && monoOrStereo;
}

// Required by AudioProcessorListener; the processor reacts to none of these notifications.
void BrimtoneAudioProcessor::audioProcessorParameterChanged(juce::AudioProcessor*, int, float) {}

void BrimtoneAudioProcessor::audioProcessorChanged(juce::AudioProcessor*,
                                                   const juce::AudioProcessorListener::ChangeDetails&)
{
}

// The plug-in wrapper's factory; the caller takes ownership of the new processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BrimtoneAudioProcessor();
}
