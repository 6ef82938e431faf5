#include "BrimtoneAudioProcessor.h"

#include "BrimtoneAudioProcessorEditor.h"
#include "ParameterIds.h"
#include "SoftModeKnee.h"

namespace
{
constexpr const char* stateTreeType = "PARAMS";
constexpr int lastCurve = 4;
constexpr int lastOversamplingIndex = 3;

bool isOn(const std::atomic<float>* value)
{
    return value->load() > 0.5f;
}

int choiceIndex(const std::atomic<float>* value, int lastIndex)
{
    return juce::jlimit(0, lastIndex, juce::roundToInt(value->load()));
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
    updateEngineParameters();
    const int numChannels = juce::jmax(1, getTotalNumInputChannels(), getTotalNumOutputChannels());
    engine.prepare(sampleRate, samplesPerBlock, numChannels);
    engine.setOversamplingIndex(engineParams.osIndex);
    engine.reset();
    setLatencySamples(engine.totalLatency);
}

void BrimtoneAudioProcessor::releaseResources() {}

void BrimtoneAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    clearOutputsWithoutInput(buffer);
    updateEngineParameters();
    engine.process(buffer, engineParams);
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
    engineParams.inputGainDb = inputGainValue->load();
    engineParams.driveDb = driveValue->load();

    if (isOn(softModeValue))
    {
        engineParams.knee = softModeKnee(thresholdValue->load());
        engineParams.thresholdDb = 0.0f;
    }
    else
    {
        engineParams.knee = kneeValue->load();
        engineParams.thresholdDb = thresholdValue->load();
    }

    engineParams.curve = choiceIndex(curveValue, lastCurve);
    engineParams.ceilingDb = ceilingValue->load();
    engineParams.mix = mixValue->load();
    engineParams.dcFilter = isOn(dcFilterValue);
    engineParams.truePeak = isOn(truePeakValue);
    engineParams.bypass = isOn(bypassValue);
    engineParams.osIndex = choiceIndex(osFactorValue, lastOversamplingIndex);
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
    return input == output && monoOrStereo;
}

void BrimtoneAudioProcessor::audioProcessorParameterChanged(juce::AudioProcessor*, int, float) {}

void BrimtoneAudioProcessor::audioProcessorChanged(juce::AudioProcessor*,
                                                   const juce::AudioProcessorListener::ChangeDetails&)
{
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BrimtoneAudioProcessor();
}
