/*
 * Opens the module's shared library by hand and talks to its VST3 factory through the SDK
 * interfaces, without JUCE's hosting. The RawFactory fixture calls the module entry, fetches the
 * factory and undoes both in TearDown; RawFactoryPair adds a component and a controller,
 * initialised with a minimal host application and connected both ways. The tests check the factory
 * and class info in all three forms, the class IDs byte by byte, the parameter and program lists,
 * which bus arrangements are accepted, and a processing lifecycle with zero-sample and
 * parameter-only process calls. Small host-side objects stand in for the host application and a
 * single parameter change.
 */
#include <juce_audio_processors/juce_audio_processors.h>

// Set before the include so only the SDK interface declarations come in, not its implementation
// sources.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <cstring>

namespace
{
using namespace Steinberg;

// The Linux x86_64 binary, relative to the bundle's root folder.
constexpr const char* moduleBinary = "Contents/x86_64-linux/Brimtone.so";
// The audio component is class 0 and the controller class 1.
constexpr int32 expectedClassCount = 2;
constexpr int32 hostBypassCount = 1;
constexpr int32 ownParameterCount = 12;
// Largest block given to setupProcessing, and the size of the stack buffers used in the process
// calls.
constexpr int32 maxBlock = 512;

// Reference counting for the few host-side objects the module is handed.
class HostObject
{
protected:
    // The count starts at 1 and is only reported, never used to delete: these objects live on the
    // stack or as members and outlive the module's use of them.
    uint32 addRefCount() { return ++references; }
    uint32 releaseCount() { return --references; }

private:
    std::atomic<uint32> references{1};
};

class TestHostApplication : public Vst::IHostApplication, private HostObject
{
public:
    tresult PLUGIN_API getName(Vst::String128 name) override
    {
        // sizeof includes the terminating zero, so the copy ends the name and fits in the
        // 128-character String128.
        const char16_t hostName[] = u"BrimtoneHostTests";
        std::memcpy(name, hostName, sizeof(hostName));
        return kResultOk;
    }
    // The host creates no objects for the module.
    tresult PLUGIN_API createInstance(TUID, TUID, void** obj) override
    {
        *obj = nullptr;
        return kResultFalse;
    }
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
    {
        // Answers only FUnknown and IHostApplication, adding a reference as the interface rules
        // require; any other ID gets null and kNoInterface.
        if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) ||
            FUnknownPrivate::iidEqual(iid, IHostApplication::iid))
        {
            addRef();
            *obj = this;
            return kResultOk;
        }
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return addRefCount(); }
    uint32 PLUGIN_API release() override { return releaseCount(); }
};

// One parameter change at sample 0: all a parameter-only process call carries.
class SinglePointQueue : public Vst::IParamValueQueue, private HostObject
{
public:
    // One parameter ID and value; the queue always reports a single point.
    SinglePointQueue(Vst::ParamID idIn, Vst::ParamValue valueIn)
        : id(idIn)
        , value(valueIn)
    {
    }
    Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return 1; }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, Vst::ParamValue& pointValue) override
    {
        // Only point 0 exists, at sample offset 0.
        if (index != 0)
            return kResultFalse;
        sampleOffset = 0;
        pointValue = value;
        return kResultOk;
    }
    // Read-only: the module cannot add points.
    tresult PLUGIN_API addPoint(int32, Vst::ParamValue, int32&) override { return kResultFalse; }
    // Offers no further interfaces, not even FUnknown.
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return addRefCount(); }
    uint32 PLUGIN_API release() override { return releaseCount(); }

private:
    Vst::ParamID id;
    Vst::ParamValue value;
};

// A change list for one parameter that owns its queue; getParameterData hands out a pointer into
// this object, so it must outlive the process call.
class SingleChange : public Vst::IParameterChanges, private HostObject
{
public:
    SingleChange(Vst::ParamID id, Vst::ParamValue value)
        : queue(id, value)
    {
    }
    int32 PLUGIN_API getParameterCount() override { return 1; }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
    {
        return index == 0 ? &queue : nullptr;
    }
    // Read-only: the module cannot add queues.
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID&, int32&) override
    {
        return nullptr;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return addRefCount(); }
    uint32 PLUGIN_API release() override { return releaseCount(); }

private:
    SinglePointQueue queue;
};

// Returns the interface with the reference queryInterface added, which the caller must release;
// null for a null object or a refused query.
template <typename Interface>
Interface* queryFrom(FUnknown* object)
{
    void* result = nullptr;
    if (object == nullptr || object->queryInterface(Interface::iid, &result) != kResultOk)
        return nullptr;
    return static_cast<Interface*>(result);
}

std::string bytesOf(const TUID id, int first, int count)
{
    // count raw bytes of the ID starting at first, as a string for easy comparison.
    return std::string(reinterpret_cast<const char*>(id) + first, (size_t)count);
}

std::array<uint8, 8> prefixOf(const TUID id)
{
    // The first eight bytes of the ID as laid out in memory.
    std::array<uint8, 8> prefix{};
    std::memcpy(prefix.data(), id, prefix.size());
    return prefix;
}

// The framework's fixed first half of each class ID, as the host sees the bytes: COM order on
// Windows, plain big-endian order elsewhere.
std::array<uint8, 8> expectedPrefix(uint32 l1, uint32 l2)
{
#if COM_COMPATIBLE
    // COM order: l1 low byte first, then l2's upper half and its lower half, each low byte first;
    // l1 0x11223344 and l2 0x55667788 give 44 33 22 11 66 55 88 77.
    return {(uint8)l1,         (uint8)(l1 >> 8),  (uint8)(l1 >> 16), (uint8)(l1 >> 24),
            (uint8)(l2 >> 16), (uint8)(l2 >> 24), (uint8)l2,         (uint8)(l2 >> 8)};
#else
    // Big-endian order: the same l1 and l2 give 11 22 33 44 55 66 77 88.
    return {(uint8)(l1 >> 24), (uint8)(l1 >> 16), (uint8)(l1 >> 8), (uint8)l1,
            (uint8)(l2 >> 24), (uint8)(l2 >> 16), (uint8)(l2 >> 8), (uint8)l2};
#endif
}

juce::String fromUtf16(const Vst::TChar* text)
{
    // Converts a zero-terminated UTF-16 string from the SDK into a juce::String.
    return juce::String(
        juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(text)));
}

// The module opened by hand: dlopen, ModuleEntry, GetPluginFactory, and the reverse at the end.
class RawFactory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto binary = juce::File(BRIMTONE_VST3_BUNDLE).getChildFile(moduleBinary);
        // RTLD_NOW resolves every symbol at load, so a missing one fails here rather than
        // mid-test; RTLD_LOCAL keeps the module's symbols out of the global namespace.
        library = dlopen(binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        using EntryFunction = bool (*)(void*);
        using FactoryFunction = IPluginFactory* (*)();
        // All three exports are looked up before any of them is called.
        auto* moduleEntry = reinterpret_cast<EntryFunction>(dlsym(library, "ModuleEntry"));
        auto* getFactory = reinterpret_cast<FactoryFunction>(dlsym(library, "GetPluginFactory"));
        moduleExit = reinterpret_cast<bool (*)()>(dlsym(library, "ModuleExit"));
        ASSERT_NE(moduleEntry, nullptr);
        ASSERT_NE(getFactory, nullptr);
        ASSERT_NE(moduleExit, nullptr);
        // ModuleEntry receives the library handle and must succeed before the factory is fetched.
        ASSERT_TRUE(moduleEntry(library));
        // Recorded so TearDown calls ModuleExit only after a successful entry.
        entered = true;
        factory = getFactory();
        ASSERT_NE(factory, nullptr);
    }

    void TearDown() override
    {
        // gtest runs TearDown even when SetUp stopped early, so each step checks how far SetUp
        // got; the order is the reverse of SetUp: factory released, module exited, library closed.
        if (factory != nullptr)
            factory->release();
        if (entered)
            EXPECT_TRUE(moduleExit());
        if (library != nullptr)
            dlclose(library);
    }

    PClassInfo2 classInfo2(int32 index)
    {
        // Fetched through IPluginFactory2, which is released again; on failure the info returned
        // stays zeroed.
        PClassInfo2 info{};
        auto* factory2 = queryFrom<IPluginFactory2>(factory);
        EXPECT_NE(factory2, nullptr);
        if (factory2 != nullptr)
        {
            EXPECT_EQ(factory2->getClassInfo2(index, &info), kResultOk);
            factory2->release();
        }
        return info;
    }

    template <typename Interface>
    Interface* create(int32 classIndex)
    {
        // Creates the class at classIndex by its class ID, asking for Interface; the object
        // returned, null if the factory refuses, carries a reference the caller must release.
        const auto info = classInfo2(classIndex);
        void* object = nullptr;
        EXPECT_EQ(factory->createInstance(info.cid, Interface::iid, &object), kResultOk);
        return static_cast<Interface*>(object);
    }

    void* library = nullptr;
    bool (*moduleExit)() = nullptr;
    bool entered = false;
    IPluginFactory* factory = nullptr;
    // The host application given to initialize; it lives as long as the fixture.
    TestHostApplication host;
};

TEST_F(RawFactory, FactoryInfo)
{
    // Checks the factory's vendor fields and flags, and that it lists two classes.
    PFactoryInfo info{};
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Ostravane");
    EXPECT_STREQ(info.url, "https://ostravane.example");
    EXPECT_STREQ(info.email, "");
    EXPECT_EQ(info.flags, 0x10);
    EXPECT_EQ(factory->countClasses(), expectedClassCount);
}

struct ClassCase
{
    // index is the factory class index; l1 and l2 give the expected first eight bytes of the class
    // ID through expectedPrefix.
    int32 index;
    const char* category;
    uint32 l1;
    uint32 l2;
};

void PrintTo(const ClassCase& value, std::ostream* out)
{
    *out << value.category;
}

class RawFactoryClasses : public RawFactory, public ::testing::WithParamInterface<ClassCase>
{
};

TEST_P(RawFactoryClasses, ClassInfoInAllThreeForms)
{
    // The same class must show the same ID, name, category and cardinality through getClassInfo,
    // getClassInfo2 and the UTF-16 getClassInfoUnicode.
    const auto expected = GetParam();
    PClassInfo info{};
    ASSERT_EQ(factory->getClassInfo(expected.index, &info), kResultOk);
    EXPECT_STREQ(info.category, expected.category);
    EXPECT_STREQ(info.name, "BRIMTONE");
    EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
    // Bytes 8 to 15 of every class ID are the same eight characters.
    EXPECT_EQ(bytesOf(info.cid, 8, 8), "OstvBrtn");
    EXPECT_EQ(prefixOf(info.cid), expectedPrefix(expected.l1, expected.l2));

    const auto info2 = classInfo2(expected.index);
    EXPECT_EQ(std::memcmp(info2.cid, info.cid, sizeof(TUID)), 0);
    EXPECT_EQ(info2.cardinality, PClassInfo::kManyInstances);
    EXPECT_STREQ(info2.category, expected.category);
    EXPECT_STREQ(info2.name, "BRIMTONE");
    EXPECT_EQ(info2.classFlags, 0u);
    EXPECT_STREQ(info2.subCategories, "Fx|Distortion");
    EXPECT_STREQ(info2.vendor, "Ostravane");
    EXPECT_STREQ(info2.version, "1.0.0");
    // The module must report the SDK version string this test is built with.
    EXPECT_STREQ(info2.sdkVersion, kVstVersionString);

    auto* factory3 = queryFrom<IPluginFactory3>(factory);
    ASSERT_NE(factory3, nullptr);
    PClassInfoW infoW{};
    EXPECT_EQ(factory3->getClassInfoUnicode(expected.index, &infoW), kResultOk);
    // Released straight after use; infoW is a filled copy.
    factory3->release();
    EXPECT_EQ(std::memcmp(infoW.cid, info.cid, sizeof(TUID)), 0);
    EXPECT_EQ(infoW.cardinality, PClassInfo::kManyInstances);
    EXPECT_STREQ(infoW.category, expected.category);
    EXPECT_EQ(fromUtf16(infoW.name), "BRIMTONE");
    EXPECT_EQ(infoW.classFlags, 0u);
    EXPECT_STREQ(infoW.subCategories, "Fx|Distortion");
    EXPECT_EQ(fromUtf16(infoW.vendor), "Ostravane");
    EXPECT_EQ(fromUtf16(infoW.version), "1.0.0");
    EXPECT_EQ(fromUtf16(infoW.sdkVersion), kVstVersionString);
}

INSTANTIATE_TEST_SUITE_P(Classes, RawFactoryClasses,
                         ::testing::Values(ClassCase{0, "Audio Module Class", 0xABCDEF01, 0x9182FAEB},
                                           ClassCase{1, "Component Controller Class", 0xABCDEF01,
                                                     0x1234ABCD}));

TEST_F(RawFactory, ComponentNamesTheControllerWithTheSameCodes)
{
    // Class 0 is the audio component; once initialised it must name class 1 as its controller by
    // the same 16 bytes.
    auto* component = create<Vst::IComponent>(0);
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->initialize(&host), kResultOk);
    TUID controllerId{};
    EXPECT_EQ(component->getControllerClassId(controllerId), kResultOk);
    EXPECT_EQ(std::memcmp(controllerId, classInfo2(1).cid, sizeof(TUID)), 0);
    EXPECT_EQ(component->terminate(), kResultOk);
    // A result of 0 means the reference from create was the last one.
    EXPECT_EQ(component->release(), 0u);
}

// The component and its controller, connected as a host connects them.
class RawFactoryPair : public RawFactory
{
protected:
    void SetUp() override
    {
        // Component and controller are both initialised with the same host before their connection
        // points are joined.
        RawFactory::SetUp();
        component = create<Vst::IComponent>(0);
        controller = create<Vst::IEditController>(1);
        ASSERT_NE(component, nullptr);
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(component->initialize(&host), kResultOk);
        ASSERT_EQ(controller->initialize(&host), kResultOk);
        componentPoint = queryFrom<Vst::IConnectionPoint>(component);
        controllerPoint = queryFrom<Vst::IConnectionPoint>(controller);
        ASSERT_NE(componentPoint, nullptr);
        ASSERT_NE(controllerPoint, nullptr);
        // Each side connects to the other, as a host makes both calls.
        ASSERT_EQ(componentPoint->connect(controllerPoint), kResultTrue);
        ASSERT_EQ(controllerPoint->connect(componentPoint), kResultTrue);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: disconnect both ways, release the connection-point references
        // from queryFrom, terminate and release controller then component, then the factory and
        // library.
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect(controllerPoint);
            controllerPoint->disconnect(componentPoint);
        }
        for (auto* point : {componentPoint, controllerPoint})
            if (point != nullptr)
                point->release();
        if (controller != nullptr)
        {
            EXPECT_EQ(controller->terminate(), kResultOk);
            EXPECT_EQ(controller->release(), 0u);
        }
        if (component != nullptr)
        {
            EXPECT_EQ(component->terminate(), kResultOk);
            EXPECT_EQ(component->release(), 0u);
        }
        RawFactory::TearDown();
    }

    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
};

TEST_F(RawFactoryPair, ControllerListsTwelveParametersAndTheHostBypass)
{
    // Thirteen parameters: the twelve own ones and the host bypass at index 12.
    ASSERT_EQ(controller->getParameterCount(), ownParameterCount + hostBypassCount);
    Vst::ParameterInfo info{};
    ASSERT_EQ(controller->getParameterInfo(ownParameterCount, info), kResultOk);
    // Only the last one carries the bypass flag; Input Gain at index 0 does not.
    EXPECT_NE(info.flags & Vst::ParameterInfo::kIsBypass, 0);
    ASSERT_EQ(controller->getParameterInfo(0, info), kResultOk);
    EXPECT_EQ(fromUtf16(info.title), "Input Gain");
    EXPECT_EQ(info.flags & Vst::ParameterInfo::kIsBypass, 0);
    // No parameter, the bypass included, may be flagged as a program change.
    for (int32 index = 0; index <= ownParameterCount; ++index)
    {
        ASSERT_EQ(controller->getParameterInfo(index, info), kResultOk);
        EXPECT_EQ(info.flags & Vst::ParameterInfo::kIsProgramChange, 0) << "parameter " << index;
    }
}

// The one program is listed by name, and hosts refuse an empty one.
TEST_F(RawFactoryPair, ProgramListNamesTheDefaultProgram)
{
    // queryFrom added a reference, released at the end of the test.
    auto* unitInfo = queryFrom<Vst::IUnitInfo>(controller);
    ASSERT_NE(unitInfo, nullptr);
    ASSERT_EQ(unitInfo->getProgramListCount(), 1);
    Vst::ProgramListInfo list{};
    ASSERT_EQ(unitInfo->getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(list.programCount, 1);
    Vst::String128 name{};
    // Program names are looked up by list ID and program index.
    ASSERT_EQ(unitInfo->getProgramName(list.id, 0, name), kResultOk);
    EXPECT_EQ(fromUtf16(name), "Default");
    unitInfo->release();
}

TEST_F(RawFactoryPair, PrivateLinkInterfaceCarriesTheSameCodes)
{
    TUID privateId{};
    // The ID is built from expectedPrefix in the platform's byte order plus the same eight-byte
    // tail as the class IDs, so it matches on every platform.
    const auto prefix = expectedPrefix(0x0101ABAB, 0xABCDEF01);
    std::memcpy(privateId, prefix.data(), prefix.size());
    std::memcpy(privateId + prefix.size(), "OstvBrtn", 8);
    void* object = nullptr;
    ASSERT_EQ(component->queryInterface(privateId, &object), kResultOk);
    // The successful query added a reference, given back here.
    static_cast<FUnknown*>(object)->release();
}

struct ArrangementCase
{
    // input and output are single-bus arrangements; result is what setBusArrangements must answer.
    const char* label;
    Vst::SpeakerArrangement input;
    Vst::SpeakerArrangement output;
    tresult result;
};

void PrintTo(const ArrangementCase& value, std::ostream* out)
{
    *out << value.label;
}

class RawFactoryBuses : public RawFactory, public ::testing::WithParamInterface<ArrangementCase>
{
};

TEST_P(RawFactoryBuses, ArrangementAnswer)
{
    auto* component = create<Vst::IComponent>(0);
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->initialize(&host), kResultOk);
    auto* processor = queryFrom<Vst::IAudioProcessor>(component);
    ASSERT_NE(processor, nullptr);

    // Copied to locals because setBusArrangements takes non-const pointers.
    auto input = GetParam().input;
    auto output = GetParam().output;
    EXPECT_EQ(processor->setBusArrangements(&input, 1, &output, 1), GetParam().result);

    // The reference from queryFrom is released before terminate.
    processor->release();
    EXPECT_EQ(component->terminate(), kResultOk);
    EXPECT_EQ(component->release(), 0u);
}

// The same arrangement on both sides, mono or stereo, is accepted; stereo in with mono out, and
// 5.1, are refused.
INSTANTIATE_TEST_SUITE_P(
    Arrangements, RawFactoryBuses,
    ::testing::Values(
        ArrangementCase{"MonoMono", Vst::SpeakerArr::kMono, Vst::SpeakerArr::kMono, kResultTrue},
        ArrangementCase{"StereoStereo", Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kStereo, kResultTrue},
        ArrangementCase{"StereoMono", Vst::SpeakerArr::kStereo, Vst::SpeakerArr::kMono, kResultFalse},
        ArrangementCase{"FiveOne", Vst::SpeakerArr::k51, Vst::SpeakerArr::k51, kResultFalse}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RawFactoryPair, ComponentLifecycle)
{
    // One audio bus each way and no event input.
    EXPECT_EQ(component->getBusCount(Vst::kAudio, Vst::kInput), 1);
    EXPECT_EQ(component->getBusCount(Vst::kAudio, Vst::kOutput), 1);
    EXPECT_EQ(component->getBusCount(Vst::kEvent, Vst::kInput), 0);

    auto* processor = queryFrom<Vst::IAudioProcessor>(component);
    ASSERT_NE(processor, nullptr);
    Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
    // Setup follows the host order: arrangements, sample size, setupProcessing, setActive, then
    // setProcessing.
    ASSERT_EQ(processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultTrue);
    EXPECT_EQ(processor->canProcessSampleSize(Vst::kSample32), kResultTrue);
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, maxBlock, 48000.0};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(component->setActive(true), kResultOk);
    // At 48000 Hz the component reports the same 107-sample latency the JUCE-hosted tests expect.
    EXPECT_EQ(processor->getLatencySamples(), 107u);
    EXPECT_EQ(processor->getTailSamples(), 0u);
    EXPECT_EQ(processor->setProcessing(true), kResultOk);

    // Input and output buses point at the same two arrays, so processing runs in place.
    std::array<float, maxBlock> left{}, right{};
    std::array<float*, 2> channels{left.data(), right.data()};
    Vst::AudioBusBuffers inputBus{}, outputBus{};
    inputBus.numChannels = outputBus.numChannels = 2;
    inputBus.channelBuffers32 = outputBus.channelBuffers32 = channels.data();

    // Zero samples with both buses present: the call must still succeed.
    Vst::ProcessData emptyBlock;
    emptyBlock.processMode = Vst::kRealtime;
    emptyBlock.symbolicSampleSize = Vst::kSample32;
    emptyBlock.numSamples = 0;
    emptyBlock.numInputs = 1;
    emptyBlock.numOutputs = 1;
    emptyBlock.inputs = &inputBus;
    emptyBlock.outputs = &outputBus;
    EXPECT_EQ(processor->process(emptyBlock), kResultOk);

    // A host flushes parameter changes with no audio buses and no samples.
    Vst::ParameterInfo drive{};
    ASSERT_EQ(controller->getParameterInfo(1, drive), kResultOk);
    // Drive's ID comes from the controller; 0.5 is the normalised value, which the JUCE-hosted
    // tests read as 12 dB.
    SingleChange driveChange(drive.id, 0.5);
    // ProcessData's constructor leaves unset fields zero or null, so this call carries no buses at
    // all, only the parameter change.
    Vst::ProcessData parametersOnly;
    parametersOnly.processMode = Vst::kRealtime;
    parametersOnly.symbolicSampleSize = Vst::kSample32;
    parametersOnly.numSamples = 0;
    parametersOnly.inputParameterChanges = &driveChange;
    EXPECT_EQ(processor->process(parametersOnly), kResultOk);

    // Shutdown in reverse: processing off, then deactivate, then the processor reference released.
    EXPECT_EQ(processor->setProcessing(false), kResultOk);
    EXPECT_EQ(component->setActive(false), kResultOk);
    processor->release();
}
} // namespace
