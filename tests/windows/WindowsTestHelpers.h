#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// What a command printed on standard output and how it ended.
struct CommandResult
{
    int exitCode = -1;
    std::string output;
};

CommandResult runCommand(const std::string& command);
std::string quoted(const std::string& text);

// "key=value" lines of the test host, in a map.
std::map<std::string, std::string> parseReport(const std::string& text);

std::vector<float> makeTestSignal();
bool writeSamples(const std::filesystem::path& file, const std::vector<float>& samples);
std::vector<float> readSamples(const std::filesystem::path& file);

// The Windows module and host from the cross build, and paths as Wine names them.
std::filesystem::path windowsModulePath();
std::filesystem::path windowsHostPath();
std::string winePath(const std::filesystem::path& path);
CommandResult runUnderWine(const std::string& arguments);

std::filesystem::path workDirectory();
