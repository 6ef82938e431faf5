/*
 * Drives one plug-in instance: create builds the component from the first audio-effect class, then
 * the controller it names, connects the two and syncs the controller from the component's state.
 * setStereoBuses, process and roundTripState then need that order, since each uses the processor,
 * component and controller that create set. process cuts interleaved input into blocks, copies
 * each into per-channel buffers reused across blocks, and interleaves the result back. Each step
 * reports a check through the shared report, and the destructor undoes connections and
 * initialisation however far create got.
 */
#include "PluginInstance.h"

#include "FactoryReport.h"

#include <public.sdk/source/common/memorystream.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
template <class Interface>
IPtr<Interface> createFromFactory(IPluginFactory& factory, const TUID cid)
{
    Interface* object = nullptr;
    // createInstance returns the object with one reference already held, so the pointer adopts it
    // rather than adding another.
    if (factory.createInstance(cid, Interface::iid, reinterpret_cast<void**>(&object)) != kResultOk)
        return {};
    return IPtr<Interface>::adopt(object);
}

template <class Interface>
IPtr<Interface> queryFrom(FUnknown* object)
{
    Interface* result = nullptr;
    // A null object or an unsupported interface both give an empty pointer.
    if (object == nullptr ||
        object->queryInterface(Interface::iid, reinterpret_cast<void**>(&result)) != kResultOk)
        return {};
    return IPtr<Interface>::adopt(result);
}

bool sameBytes(MemoryStream& a, MemoryStream& b)
{
    // Sizes are compared first, so memcmp never reads past the shorter buffer.
    return a.getSize() == b.getSize() &&
           std::memcmp(a.getData(), b.getData(), static_cast<size_t>(a.getSize())) == 0;
}

bool writeBytes(const std::string& path, MemoryStream& stream)
{
    auto* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const auto size = static_cast<size_t>(stream.getSize());
    const auto written = std::fwrite(stream.getData(), 1, size, file);
    return std::fclose(file) == 0 && written == size;
}

void rewind(MemoryStream& stream)
{
    // getState leaves the position at the end of what it wrote; readers must start again from byte
    // 0.
    stream.seek(0, IBStream::kIBSeekSet, nullptr);
}

// The framework's controller takes the values from the processor and leaves the stream to
// the SDK's base class, which does not read it.
bool acceptsComponentState(IEditController& controller, MemoryStream& state)
{
    rewind(state);
    const auto result = controller.setComponentState(&state);
    // kNotImplemented also counts as accepted.
    return result == kResultOk || result == kNotImplemented;
}
} // namespace

PluginInstance::PluginInstance(IPluginFactory& f, FUnknown& host, HostReport& r)
    : factory(f)
    , hostContext(host)
    , report(r)
{
}

PluginInstance::~PluginInstance()
{
    // Both directions are undone before termination; each member is checked because create may
    // have stopped partway.
    if (componentPoint && controllerPoint)
    {
        componentPoint->disconnect(controllerPoint);
        controllerPoint->disconnect(componentPoint);
    }
    if (controller)
        controller->terminate();
    if (component)
        component->terminate();
}

bool PluginInstance::create()
{
    // Short-circuits in order: the controller needs the component's controller class id, and
    // connect needs both.
    return createComponent() && createController() && connect();
}

bool PluginInstance::createComponent()
{
    PClassInfo info{};
    // Stops at the first audio-effect class whose instance was created; if creating one fails the
    // search moves on to the next match.
    for (int32 i = 0; i < factory.countClasses() && !component; ++i)
        if (factory.getClassInfo(i, &info) == kResultOk &&
            std::strcmp(info.category, kVstAudioEffectClass) == 0)
            component = createFromFactory<IComponent>(factory, info.cid);

    // A missing class and a failed initialize report the same check.
    if (!report.check("component.create", component && component->initialize(&hostContext) == kResultOk))
        return false;
    // The processor is another interface of the same component object.
    processor = queryFrom<IAudioProcessor>(component);
    return report.check("component.audioProcessor", processor != nullptr);
}

bool PluginInstance::createController()
{
    TUID controllerId{};
    if (!report.check("controller.classId", component->getControllerClassId(controllerId) == kResultOk))
        return false;
    controller = createFromFactory<IEditController>(factory, controllerId);
    return report.check("controller.create", controller && controller->initialize(&hostContext) == kResultOk);
}

bool PluginInstance::connect()
{
    componentPoint = queryFrom<IConnectionPoint>(component);
    controllerPoint = queryFrom<IConnectionPoint>(controller);
    const auto connected = componentPoint && controllerPoint &&
                           componentPoint->connect(controllerPoint) == kResultOk &&
                           controllerPoint->connect(componentPoint) == kResultOk;
    if (!report.check("connect", connected))
        return false;

    MemoryStream state;
    // The parameter count is reported even when this sync fails.
    const auto synced = component->getState(&state) == kResultOk && acceptsComponentState(*controller, state);
    report.value("parameters", std::to_string(controller->getParameterCount()));
    return report.check("controller.componentState", synced);
}

bool PluginInstance::setStereoBuses()
{
    SpeakerArrangement input = SpeakerArr::kStereo;
    SpeakerArrangement output = SpeakerArr::kStereo;
    // Requests one stereo input and one stereo output bus.
    const auto set = processor->setBusArrangements(&input, 1, &output, 1) == kResultTrue;

    SpeakerArrangement inputRead = 0;
    SpeakerArrangement outputRead = 0;
    // Reading the arrangements back confirms that both buses really are stereo, whatever
    // setBusArrangements returned.
    const auto readBack = processor->getBusArrangement(kInput, 0, inputRead) == kResultOk &&
                          processor->getBusArrangement(kOutput, 0, outputRead) == kResultOk &&
                          inputRead == SpeakerArr::kStereo && outputRead == SpeakerArr::kStereo;
    const auto active = component->activateBus(kAudio, kInput, 0, true) == kResultOk &&
                        component->activateBus(kAudio, kOutput, 0, true) == kResultOk;
    return report.check("buses.stereo", set && readBack && active);
}

bool PluginInstance::process(const std::vector<float>& input, std::vector<float>& output,
                             const Settings& settings, double sampleRate, int blockSize)
{
    // The block size is the largest block; the last block may be shorter.
    ProcessSetup setup{kRealtime, kSample32, blockSize, sampleRate};
    if (!report.check("process.setup", processor->setupProcessing(setup) == kResultOk &&
                                           component->setActive(true) == kResultOk))
        return false;

    // Latency is read after activation.
    report.value("latency", std::to_string(processor->getLatencySamples()));
    processor->setProcessing(true);
    const auto processed = processBlocks(input, output, settings, blockSize);
    // Processing is switched off and the component deactivated even when a block failed, so the
    // state round trip that follows works on an inactive component.
    processor->setProcessing(false);
    component->setActive(false);
    return report.check("process", processed);
}

bool PluginInstance::findParameter(const std::string& title, ParamID& id) const
{
    ParameterInfo info{};
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
        if (controller->getParameterInfo(i, info) == kResultOk && toUtf8(info.title) == title)
        {
            id = info.id;
            return true;
        }
    return false;
}

ParameterChanges PluginInstance::changesFor(const Settings& settings)
{
    // As a host does: the controller learns each setting, the processor gets it with the first block.
    ParameterChanges changes;
    for (const auto& [title, value] : settings)
    {
        ParamID id = 0;
        // A title with no matching parameter is reported as failed and skipped; the others still
        // apply.
        if (report.check("parameter." + title, findParameter(title, id)))
        {
            controller->setParamNormalized(id, value);
            changes.add(id, value);
        }
    }
    return changes;
}

bool PluginInstance::processBlocks(const std::vector<float>& input, std::vector<float>& output,
                                   const Settings& settings, int blockSize)
{
    auto changes = changesFor(settings);
    // Two floats per frame: 1000 samples are 500 frames, processed with a 480-frame block size as
    // 480 then 20.
    const auto frames = static_cast<int>(input.size() / channelCount);
    // Output matches the input's size and starts as silence, so frames after a failed block stay
    // zero.
    output.assign(input.size(), 0.0f);
    // Both per-channel buffer sets are sized to a full block once and reused by every block.
    for (auto* channels : {&inputChannels, &outputChannels})
        for (auto& channel : *channels)
            channel.resize(static_cast<size_t>(blockSize));

    for (int start = 0; start < frames; start += blockSize)
        if (!processBlock(input, output, start, std::min(blockSize, frames - start),
                          start == 0 ? &changes : nullptr))
            return false;
    return true;
}

bool PluginInstance::processBlock(const std::vector<float>& input, std::vector<float>& output, int start,
                                  int count, IParameterChanges* changes)
{
    // Maps a frame and channel to an interleaved index: start 480, frame 3, channel 1 gives (483 *
    // 2) + 1 = 967.
    const auto at = [start](int frame, int channel)
    { return static_cast<size_t>((start + frame) * channelCount + channel); };
    Sample32* inPointers[channelCount];
    Sample32* outPointers[channelCount];
    for (int c = 0; c < channelCount; ++c)
    {
        // Deinterleaves only count frames; the rest of a reused buffer keeps older samples the
        // plug-in is not asked to read.
        for (int i = 0; i < count; ++i)
            inputChannels[c][static_cast<size_t>(i)] = input[at(i, c)];
        inPointers[c] = inputChannels[c].data();
        outPointers[c] = outputChannels[c].data();
    }

    AudioBusBuffers inBus;
    inBus.numChannels = channelCount;
    inBus.channelBuffers32 = inPointers;
    AudioBusBuffers outBus;
    outBus.numChannels = channelCount;
    outBus.channelBuffers32 = outPointers;

    ProcessData data;
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = count;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = changes;
    // A failed block stops processing and leaves this block's output silent.
    if (processor->process(data) != kResultOk)
        return false;

    // Interleaves back only the frames this block produced.
    for (int c = 0; c < channelCount; ++c)
        for (int i = 0; i < count; ++i)
            output[at(i, c)] = outputChannels[c][static_cast<size_t>(i)];
    return true;
}

bool PluginInstance::roundTripState(const std::string& saveTo)
{
    MemoryStream first;
    MemoryStream second;
    // Saves the state, loads it back into the component and the controller, saves again and
    // compares the two byte for byte.
    auto passed = component->getState(&first) == kResultOk;
    // The size is reported even when getState failed.
    report.value("state.bytes", std::to_string(first.getSize()));
    if (!saveTo.empty())
        report.check("state.write", writeBytes(saveTo, first));
    rewind(first);
    passed = passed && component->setState(&first) == kResultOk;
    // acceptsComponentState rewinds again because setState has read the stream to its end.
    passed = passed && acceptsComponentState(*controller, first);
    // The comparison uses the whole buffers, so stream positions play no part.
    passed = passed && component->getState(&second) == kResultOk && sameBytes(first, second);
    return report.check("state.roundTrip", passed);
}
