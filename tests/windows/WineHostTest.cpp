/*
 * Runs the Windows host under Wine and the Linux host on the Linux module, with the same input
 * signal and settings. It then compares what they report, the state block each saves and the audio
 * each writes. One default run is made in SetUpTestSuite and shared by the tests, while the driven
 * test makes its own. Reports are key=value maps, and Linux class IDs are converted to the Windows
 * byte order before comparison.
 */
#include "WindowsTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace
{
using Report = std::map<std::string, std::string>;

// Float rounding apart, both builds compute the same samples; the C runtimes' maths
// functions may differ in the last bit.
constexpr float sampleTolerance = 1.0e-5f;

// On Windows a class ID is laid out as a COM GUID: its first three fields, 4, 2 and 2 bytes,
// are little-endian, where other platforms keep the plain byte order.
std::string asWindowsClassId(const std::string& hex)
{
    auto bytes = hex;
    // Reverses the order of count bytes starting at byte first, working on two-digit pairs so each
    // byte keeps its own digits. For example, the first field 01EFCDAB becomes ABCDEF01.
    const auto swapField = [&bytes](size_t first, size_t count)
    {
        for (size_t i = 0; i < count / 2; ++i)
            for (size_t digit = 0; digit < 2; ++digit)
                std::swap(bytes[2 * (first + i) + digit], bytes[2 * (first + count - 1 - i) + digit]);
    };
    // Needs at least 16 hex digits. Only the first 8 bytes move, and the rest stay as given.
    swapField(0, 4);
    swapField(4, 2);
    swapField(6, 2);
    return bytes;
}

bool isClassId(const std::string& key)
{
    // Matches report keys such as class.0.cid; the length check keeps compare inside the string.
    return key.size() > 4 && key.compare(key.size() - 4, 4, ".cid") == 0;
}

// One run of the Windows host under Wine and the Linux host on the Linux module, same input.
struct HostRuns
{
    int windowsExitCode = -1;
    int linuxExitCode = -1;
    Report windowsReport;
    Report linuxReport;
    std::filesystem::path windowsOutput;
    std::filesystem::path linuxOutput;
    std::filesystem::path windowsState;
    std::filesystem::path linuxState;
};

// name: tells the runs' files apart; settings: "--set TITLE=VALUE" arguments for both hosts.
HostRuns runBothHosts(const std::string& name, const std::string& settings)
{
    // One input file serves every run and is rewritten each time.
    const auto input = workDirectory() / "host-input.f32";
    HostRuns runs;
    runs.windowsOutput = workDirectory() / (name + "-windows.f32");
    runs.linuxOutput = workDirectory() / (name + "-linux.f32");
    runs.windowsState = workDirectory() / (name + "-windows.state");
    runs.linuxState = workDirectory() / (name + "-linux.state");
    // If the input cannot be written, neither host runs and both exit codes stay -1, which fails
    // the later checks.
    if (!writeSamples(input, makeTestSignal()))
        return runs;

    // The Windows host gets every path in Wine's Z: form. The settings are appended raw, so they
    // must begin with a space.
    const auto windows = runUnderWine(
        quoted(winePath(windowsModulePath())) + " --input " + quoted(winePath(input)) + " --output " +
        quoted(winePath(runs.windowsOutput)) + " --state " + quoted(winePath(runs.windowsState)) + settings);
    runs.windowsExitCode = windows.exitCode;
    runs.windowsReport = parseReport(windows.output);

    const auto onLinux =
        runCommand(quoted(BRIMTONE_LINUX_HOST) + " " + quoted(BRIMTONE_LINUX_MODULE) + " --input " +
                   quoted(input.string()) + " --output " + quoted(runs.linuxOutput.string()) + " --state " +
                   quoted(runs.linuxState.string()) + settings);
    runs.linuxExitCode = onLinux.exitCode;
    runs.linuxReport = parseReport(onLinux.output);
    return runs;
}

void expectSameAudio(const HostRuns& runs)
{
    // ASSERT_* here returns from this helper only, so the calling test carries on after a failure.
    ASSERT_EQ(runs.windowsExitCode, 0);
    ASSERT_EQ(runs.linuxExitCode, 0);
    const auto input = makeTestSignal();
    const auto windows = readSamples(runs.windowsOutput);
    const auto linuxOutput = readSamples(runs.linuxOutput);
    ASSERT_EQ(windows.size(), input.size());
    ASSERT_EQ(linuxOutput.size(), input.size());

    float largestDifference = 0.0f;
    float largestLevel = 0.0f;
    size_t changed = 0;
    // Each Windows sample is compared with the Linux sample for the difference, and with the input
    // to count how many changed.
    for (size_t i = 0; i < input.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(windows[i])) << "sample " << i;
        largestDifference = std::max(largestDifference, std::abs(windows[i] - linuxOutput[i]));
        largestLevel = std::max(largestLevel, std::abs(windows[i]));
        changed += windows[i] != input[i] ? 1 : 0;
    }
    // Every sample must agree with the Linux build to within 1e-5. The largest difference is also
    // recorded as a test property.
    EXPECT_LE(largestDifference, sampleTolerance);
    // The plug-in really processed: loud output, shaped rather than passed through.
    EXPECT_GT(largestLevel, 0.1f);
    EXPECT_GT(changed, input.size() / 2);
    ::testing::Test::RecordProperty("largestDifference", std::to_string(largestDifference));
}

class WineHostTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { defaults = runBothHosts("defaults", ""); }

    static void expectValues(const Report& expected)
    {
        for (const auto& [key, value] : expected)
        {
            // Stops at the first key missing from the Windows report. Values are checked against
            // the default run only.
            ASSERT_EQ(defaults.windowsReport.count(key), 1u) << key << " missing";
            EXPECT_EQ(defaults.windowsReport.at(key), value) << key;
        }
    }

    static inline HostRuns defaults;
};
} // namespace

TEST_F(WineHostTest, EveryHostStepPassesUnderWine)
{
    EXPECT_EQ(defaults.windowsExitCode, 0);
    // operator[] yields an empty string for a missing key, so a step the host never reported fails
    // as "" rather than throwing.
    EXPECT_EQ(defaults.windowsReport["failures"], "0");
    for (const auto* step :
         {"version.read", "module.load", "module.enter", "module.factory", "factory.info", "component.create",
          "controller.create", "connect", "controller.componentState", "buses.stereo", "process",
          "audio.write", "state.write", "state.roundTrip", "module.exit"})
        EXPECT_EQ(defaults.windowsReport[step], "ok") << step;
}

TEST_F(WineHostTest, FactoryInformation)
{
    expectValues({{"factory.vendor", "Ostravane"},
                  {"factory.email", ""},
                  {"factory.flags", "0x10"},
                  {"factory.classes", "2"}});
}

TEST_F(WineHostTest, ClassInformationInEveryForm)
{
    const Report common{{"cardinality", "0x7FFFFFFF"},
                        {"name", "BRIMTONE"},
                        {"flags", "0x0"},
                        {"subCategories", "Fx|Distortion"},
                        {"vendor", "Ostravane"},
                        {"version", "1.0.0"},
                        {"unicode", "ok"}};
    // These IDs are in the Windows form; reversing the first three fields of class 1 gives
    // ABCDEF011234ABCD for its first eight bytes.
    const Report perClass{{"class.0.cid", "01EFCDAB8291EBFA4F7374764272746E"},
                          {"class.0.category", "Audio Module Class"},
                          {"class.1.cid", "01EFCDAB3412CDAB4F7374764272746E"},
                          {"class.1.category", "Component Controller Class"}};
    expectValues(perClass);
    // One expectValues call per field, so a missing field aborts only its own check and the others
    // are still tried.
    for (const auto* index : {"0", "1"})
        for (const auto& [field, value] : common)
            expectValues({{std::string("class.") + index + "." + field, value}});
}

TEST_F(WineHostTest, VersionResourceAsWindowsReadsIt)
{
    expectValues({{"version.file", "1.0.0.0"},
                  {"version.product", "1.0.0.0"},
                  {"version.flags", "0x0"},
                  {"version.os", "0x0"},
                  {"version.type", "0x0"},
                  {"version.subtype", "0x0"},
                  {"version.translation", "0409/1252"},
                  {"version.040904E4.CompanyName", "Ostravane"},
                  {"version.040904E4.FileDescription", "Brimtone"},
                  {"version.040904E4.FileVersion", "1.0.0"},
                  {"version.040904E4.ProductName", "Brimtone"},
                  {"version.040904E4.ProductVersion", "1.0.0"}});
}

TEST_F(WineHostTest, ReportsWhatTheLinuxModuleReports)
{
    ASSERT_EQ(defaults.linuxExitCode, 0);
    ASSERT_EQ(defaults.linuxReport.at("failures"), "0");
    // Every Linux key must appear in the Windows report with the same value, though the Windows
    // report may hold extra keys.
    for (const auto& [key, value] : defaults.linuxReport)
    {
        ASSERT_EQ(defaults.windowsReport.count(key), 1u) << key << " missing";
        EXPECT_EQ(defaults.windowsReport.at(key), isClassId(key) ? asWindowsClassId(value) : value) << key;
    }
}

TEST_F(WineHostTest, SavesTheSameStateBlockAsTheLinuxModule)
{
    std::ifstream windows(defaults.windowsState, std::ios::binary);
    std::ifstream onLinux(defaults.linuxState, std::ios::binary);
    const std::string windowsBytes((std::istreambuf_iterator<char>(windows)),
                                   std::istreambuf_iterator<char>());
    const std::string linuxBytes((std::istreambuf_iterator<char>(onLinux)), std::istreambuf_iterator<char>());
    // Requiring a non-empty Linux block keeps two missing or empty files from passing as equal.
    ASSERT_FALSE(linuxBytes.empty());
    EXPECT_EQ(windowsBytes, linuxBytes);
}

TEST_F(WineHostTest, AudioMatchesTheLinuxModule)
{
    expectSameAudio(defaults);
}

TEST_F(WineHostTest, DrivenOversampledAudioMatchesTheLinuxModule)
{
    const auto runs =
        runBothHosts("driven", " --set Oversampling=1 --set Curve=0.5 --set Drive=1 --set Knee=0.8");
    // at throws if the key is absent, which fails the test; "ok" shows that the Windows host
    // accepted the setting.
    EXPECT_EQ(runs.windowsReport.at("parameter.Oversampling"), "ok");
    expectSameAudio(runs);
}
