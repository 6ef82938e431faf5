#include "WindowsTestHelpers.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace
{
// The module's version resource decompiled by windres, which leaves out fixed fields that are 0.
struct VersionResource
{
    int resourceCount = 0;
    std::map<std::string, std::string> fixed;
    std::vector<std::string> stringTables;
    std::map<std::string, std::string> strings;
    std::string translation;
};

VersionResource readVersionResource(const std::string& rc)
{
    static const std::regex header(R"re(^\S+ VERSIONINFO\s*$)re");
    // FILE\w+ takes FILEFLAGSMASK, FILEFLAGS, FILEOS, FILETYPE and FILESUBTYPE along with
    // FILEVERSION, and each value is kept as printed, such as "1, 0, 0, 0".
    static const std::regex fixedField(R"re(^\s*(FILE\w+|PRODUCTVERSION)\s+(.+?)\s*$)re");
    // Only block names of eight hex digits count, so the StringFileInfo and VarFileInfo blocks are
    // skipped.
    static const std::regex block(R"re(^\s*BLOCK "([0-9A-Fa-f]{8})")re");
    static const std::regex value(R"re(^\s*VALUE "(\w+)", "(.*)"\s*$)re");
    // Translation holds unquoted numbers, so the value pattern, which needs a quoted second part,
    // never takes it.
    static const std::regex translation(R"re(^\s*VALUE "Translation", (.+?)\s*$)re");

    VersionResource resource;
    std::istringstream lines(rc);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line))
    {
        if (std::regex_search(line, m, header))
            ++resource.resourceCount;
        else if (std::regex_search(line, m, fixedField))
            resource.fixed[m[1]] = m[2];
        else if (std::regex_search(line, m, block))
            resource.stringTables.push_back(m[1]);
        else if (std::regex_search(line, m, translation))
            resource.translation = m[1];
        else if (std::regex_search(line, m, value))
            resource.strings[m[1]] = m[2];
    }
    return resource;
}

class VersionResourceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const auto result = runCommand(quoted(BRIMTONE_MINGW_WINDRES) + " -i " +
                                       quoted(windowsModulePath().string()) + " -O rc");
        ASSERT_EQ(result.exitCode, 0) << "windres could not read " << windowsModulePath();
        resource = readVersionResource(result.output);
    }

    static inline VersionResource resource;
};
} // namespace

TEST_F(VersionResourceTest, HasOneVersionResource)
{
    EXPECT_EQ(resource.resourceCount, 1);
}

TEST_F(VersionResourceTest, FixedVersionsAreOneZeroZeroZeroAndEverythingElseZero)
{
    const std::map<std::string, std::string> expected{{"FILEVERSION", "1, 0, 0, 0"},
                                                      {"PRODUCTVERSION", "1, 0, 0, 0"}};
    EXPECT_EQ(resource.fixed, expected);
}

TEST_F(VersionResourceTest, OneEnglishStringTableWithTheModuleIdentity)
{
    const std::map<std::string, std::string> expected{
        {"CompanyName", "Ostravane"}, {"FileDescription", "Brimtone"}, {"FileVersion", "1.0.0"},
        {"ProductName", "Brimtone"},  {"ProductVersion", "1.0.0"},
    };
    // 040904E4 is language 0409, U.S. English, with code page 04E4, which is 1252. That is the
    // same pair the Translation value gives as 0x409, 1252.
    EXPECT_EQ(resource.stringTables, std::vector<std::string>{"040904E4"});
    EXPECT_EQ(resource.strings, expected);
    EXPECT_EQ(resource.translation, "0x409, 1252");
}
