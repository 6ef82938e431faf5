/*
 * Helpers for the Windows tests: running shell commands and capturing their output, quoting for
 * the shell, and parsing the host's key=value report. They also make and store a raw float test
 * signal, find the cross-built module and host, and run the host under Wine. runUnderWine builds
 * on quoted and runCommand, and the paths handed to it go through winePath.
 */
#include "WindowsTestHelpers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

CommandResult runCommand(const std::string& command)
{
    CommandResult result;
    auto* pipe = popen(command.c_str(), "r");
    // If the shell cannot be started, the result keeps exit code -1 and empty output.
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.output.append(buffer, count);
    const auto status = pclose(pipe);
    // A command ended by a signal also reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string quoted(const std::string& text)
{
    // Single quotes keep everything literal in a POSIX shell. An embedded quote closes, escapes
    // and reopens, so it's becomes 'it'\''s'.
    std::string result = "'";
    for (const auto c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

std::map<std::string, std::string> parseReport(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        // Windows console output ends its lines with CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Splits at the first '=', so values may themselves hold '='. Lines without one are
        // skipped, and a repeated key keeps its last value.
        if (const auto equals = line.find('='); equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

// Two seconds of stereo at 48 kHz: a tone swelling far past full scale on the left, a
// falling sweep with a DC offset on the right, then silence, so that every stage has work.
std::vector<float> makeTestSignal()
{
    constexpr int rate = 48000;
    constexpr int frames = 2 * rate;
    constexpr double pi = 3.14159265358979323846;
    std::vector<float> samples;
    // Interleaved left then right: 96000 frames make 192000 floats.
    samples.reserve(2 * frames);
    for (int i = 0; i < frames; ++i)
    {
        const auto t = static_cast<double>(i) / rate;
        const auto sounding = t < 1.75;
        // The amplitude 3t passes full scale after a third of a second and reaches 5.25 by the cut
        // at 1.75 s.
        const auto left = 3.0 * t * std::sin(2.0 * pi * 220.0 * t);
        const auto right = 0.2 + 1.5 * std::sin(2.0 * pi * (2000.0 - 800.0 * t) * t);
        samples.push_back(sounding ? static_cast<float>(left) : 0.0f);
        samples.push_back(sounding ? static_cast<float>(right) : 0.0f);
    }
    return samples;
}

bool writeSamples(const fs::path& file, const std::vector<float>& samples)
{
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(samples.data()),
                 static_cast<std::streamsize>(samples.size() * sizeof(float)));
    // Writes raw native-endian floats with no header, and returns false if the file could not be
    // opened or written.
    return static_cast<bool>(stream);
}

std::vector<float> readSamples(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    // Trailing bytes short of a whole float are dropped, and a missing file gives an empty vector.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(samples.size() * sizeof(float)),
              reinterpret_cast<char*>(samples.data()));
    return samples;
}

fs::path windowsModulePath()
{
    std::error_code error;
    // The error_code overloads end the walk at an unreadable directory instead of throwing. An
    // empty path means no matching module was found.
    for (fs::recursive_directory_iterator it(BRIMTONE_WINDOWS_BUILD_DIR, error), end; it != end;
         it.increment(error))
        if (it->path().filename() == "Brimtone.vst3" && it->path().parent_path().filename() == "x86_64-win" &&
            it->is_regular_file())
            return it->path();
    return {};
}

fs::path windowsHostPath()
{
    return fs::path(BRIMTONE_WINDOWS_BUILD_DIR) / "tests/windows/host/BrimtoneVst3Host.exe";
}

std::string winePath(const fs::path& path)
{
    // Wine maps its Z: drive to the Unix root by default, so an absolute Unix path reads the same
    // behind it.
    return "Z:" + fs::absolute(path).string();
}

fs::path workDirectory()
{
    return BRIMTONE_TEST_WORK_DIR;
}

CommandResult runUnderWine(const std::string& arguments)
{
    // A prefix of our own, created on first use; no display is needed for a console host. Without
    // Mono and Gecko overridden, creating the prefix may wait on an installer dialog.
    const auto prefix = std::getenv("WINEPREFIX") != nullptr ? std::string(std::getenv("WINEPREFIX"))
                                                             : (workDirectory() / "wine-prefix").string();
    // The arguments are appended as given, so callers must quote them themselves.
    const auto command = "WINEPREFIX=" + quoted(prefix) +
                         " WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' " + quoted(BRIMTONE_WINE) + " " +
                         quoted(windowsHostPath().string()) + " " + arguments;
    return runCommand(command);
}
