// A console VST3 host for tests: loads a module by path, reports its factory, drives one
// instance through buses, audio and state, and unloads it. Audio files are raw interleaved
// stereo 32-bit floats. Exit code 0 only when every check passed.

#include "FactoryReport.h"
#include "HostReport.h"
#include "PluginInstance.h"
#include "PluginModule.h"

#if defined(_WIN32)
#include "VersionInfoReport.h"
#endif

#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// At 48000 Hz a 480-frame block covers 10 ms; a 1000-frame input is processed as blocks of 480,
// 480 and 40 frames.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480;

struct Options
{
    std::string module, input, output, state;
    PluginInstance::Settings settings;
};

// Splits at the first '=', so "Mix=0.25" gives ("Mix", 0.25); text after it that atof cannot read
// becomes 0.0 rather than failing.
bool parseSetting(const std::string& text, PluginInstance::Settings& settings)
{
    const auto equals = text.find('=');
    if (equals == std::string::npos)
        return false;
    settings.emplace_back(text.substr(0, equals), std::atof(text.c_str() + equals + 1));
    return true;
}

// argv[1] is the module and every later argument comes as a flag/value pair, so argc must be even:
// "host mod --input a --output b" has argc 6. An unknown flag fails, a repeated flag keeps its
// last value, and each --set adds one more setting.
bool parse(int argc, char** argv, Options& options)
{
    if (argc < 2 || argc % 2 != 0)
        return false;
    options.module = argv[1];
    for (int i = 2; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--input") == 0)
            options.input = argv[i + 1];
        else if (std::strcmp(argv[i], "--output") == 0)
            options.output = argv[i + 1];
        else if (std::strcmp(argv[i], "--state") == 0)
            options.state = argv[i + 1];
        else if (std::strcmp(argv[i], "--set") != 0 || !parseSetting(argv[i + 1], options.settings))
            return false;
    }
    // Input and output must be given together or not at all.
    return options.input.empty() == options.output.empty();
}

bool readSamples(const std::string& path, std::vector<float>& samples)
{
    auto* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    float block[4096];
    size_t count = 0;
    // Appends 4096 floats at a time; an empty file passes with no samples, and trailing bytes
    // short of a whole float are not read.
    while ((count = std::fread(block, sizeof(float), 4096, file)) > 0)
        samples.insert(samples.end(), block, block + count);
    std::fclose(file);
    // An odd count cannot be split into stereo frames.
    return samples.size() % 2 == 0;
}

bool writeSamples(const std::string& path, const std::vector<float>& samples)
{
    auto* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const auto written = std::fwrite(samples.data(), sizeof(float), samples.size(), file);
    // Closing flushes the file, so success needs both a full write and a clean close.
    return std::fclose(file) == 0 && written == samples.size();
}

void processAudio(PluginInstance& instance, const Options& options, HostReport& report)
{
    std::vector<float> input, output;
    if (!report.check("audio.read", readSamples(options.input, input)))
        return;
    // process reports its own checks; the output file is written only when processing passed.
    if (instance.process(input, output, options.settings, sampleRate, blockSize))
        report.check("audio.write", writeSamples(options.output, output));
}

void driveInstance(Steinberg::IPluginFactory& factory, const Options& options, HostReport& report)
{
    // The false argument makes the pointer take over the initial reference. Declared before the
    // instance, the host is destroyed after it, so it is still alive when the instance's
    // destructor terminates the component and controller.
    Steinberg::IPtr<Steinberg::Vst::HostApplication> host(new Steinberg::Vst::HostApplication, false);
    PluginInstance instance(factory, *host, report);
    if (!instance.create() || !instance.setStereoBuses())
        return;
    if (!options.input.empty())
        processAudio(instance, options, report);
    // Runs whether or not audio processing passed, but only once the buses were set.
    instance.roundTripState(options.state);
}

void runModule(PluginModule& module, const Options& options, HostReport& report)
{
    if (!report.check("module.enter", module.enter()))
        return;
    if (auto* factory = module.factory(); report.check("module.factory", factory != nullptr))
    {
        FactoryReport factoryReport(*factory, report);
        factoryReport.reportFactoryInfo();
        factoryReport.reportClasses();
        // The instance is destroyed inside driveInstance, so the factory is released only after it
        // and before the module's exit call.
        driveInstance(*factory, options, report);
        factory->release();
    }
    // Reached after a successful enter, even when no factory was returned.
    report.check("module.exit", module.exit());
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options))
    {
        std::fprintf(stderr,
                     "usage: %s MODULE [--input IN.f32 --output OUT.f32 [--set TITLE=NORMALISED]...] "
                     "[--state STATE.bin]\n",
                     argv[0]);
        // Exit code 2 marks a usage error, apart from 1 for failed checks.
        return 2;
    }

    HostReport report;
#if defined(_WIN32)
    reportVersionInfo(options.module, report);
#endif
    {
        // The inner scope unloads the module before the failure count is printed.
        PluginModule module(options.module);
        if (report.check("module.load", module.isLoaded()))
            runModule(module, options, report);
    }
    report.value("failures", std::to_string(report.failures()));
    return report.failures() == 0 ? 0 : 1;
}
