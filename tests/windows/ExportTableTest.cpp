/*
 * Reads the cross-built Windows module's export directory and import list from the text of MinGW
 * objdump -p, run once for the whole suite. readTables sorts each line by pattern and tracks only
 * whether it is inside the ordinal/name table. The tests then require the module's own file name,
 * exactly three exports at ordinals 1 to 3, and no imported runtime or library DLLs.
 */
#include "WindowsTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

namespace
{
// The export directory and the imported DLLs, as objdump prints them.
struct ModuleTables
{
    std::string exportName;
    // Stays -1 until the "Ordinal Base" line is seen, so a missing line fails the ordinal test.
    int ordinalBase = -1;
    std::vector<int> addressOrdinals;
    // Keyed by the base plus the table index, which relies on the base line coming before the name
    // table.
    std::map<int, std::string> namesByOrdinal;
    std::vector<std::string> importedDlls;
};

ModuleTables readTables(const std::string& objdumpOutput)
{
    static const std::regex exportName(R"re(^Name\s+[0-9a-fA-F]+\s+(\S+)$)re");
    static const std::regex base(R"re(^Export Address Table -- Ordinal Base (\d+))re");
    static const std::regex address(R"re(^\s*\[\s*\d+\] \+base\[\s*(\d+)\])re");
    static const std::regex named(R"re(^\s*\[\s*(\d+)\] (\S+)$)re");
    static const std::regex import(R"re(^\s*DLL Name: (\S+))re");

    ModuleTables tables;
    std::istringstream lines(objdumpOutput);
    std::string line;
    auto inNameTable = false;
    std::smatch m;
    while (std::getline(lines, line))
    {
        // An rfind at position 0 is a starts-with test. The blank line after the table ends it, so
        // bracketed lines elsewhere are never taken as names.
        if (line.rfind("[Ordinal/Name Pointer] Table", 0) == 0)
            inNameTable = true;
        else if (line.empty())
            inNameTable = false;
        else if (std::regex_search(line, m, import))
            tables.importedDlls.push_back(m[1]);
        else if (std::regex_search(line, m, exportName))
            tables.exportName = m[1];
        else if (std::regex_search(line, m, base))
            tables.ordinalBase = std::stoi(m[1]);
        else if (std::regex_search(line, m, address))
            tables.addressOrdinals.push_back(std::stoi(m[1]));
        else if (inNameTable && std::regex_search(line, m, named))
            tables.namesByOrdinal[tables.ordinalBase + std::stoi(m[1])] = m[2];
    }
    return tables;
}

std::string lowerCase(std::string text)
{
    // The cast to unsigned char keeps tolower defined for bytes above 0x7F.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

class ExportTableTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const auto result =
            runCommand(quoted(BRIMTONE_MINGW_OBJDUMP) + " -p " + quoted(windowsModulePath().string()));
        // SetUpTestSuite runs once, and its parse is shared by every test through the inline
        // static member.
        ASSERT_EQ(result.exitCode, 0) << "objdump could not read " << windowsModulePath();
        tables = readTables(result.output);
    }

    static inline ModuleTables tables;
};
} // namespace

TEST_F(ExportTableTest, NamesTheModuleFile)
{
    EXPECT_EQ(windowsModulePath().filename(), "Brimtone.vst3");
    EXPECT_EQ(tables.exportName, "Brimtone.vst3");
}

TEST_F(ExportTableTest, ExportsExactlyTheThreeEntryPointsByOrdinal)
{
    const std::map<int, std::string> expected{{1, "ExitDll"}, {2, "GetPluginFactory"}, {3, "InitDll"}};
    EXPECT_EQ(tables.ordinalBase, 1);
    EXPECT_EQ(tables.addressOrdinals, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(tables.namesByOrdinal, expected);
}

TEST_F(ExportTableTest, NeedsNoMinGWRuntimeOrLibraryDlls)
{
    ASSERT_FALSE(tables.importedDlls.empty());
    for (const auto& dll : tables.importedDlls)
    {
        const auto name = lowerCase(dll);
        // A "lib" prefix catches MinGW runtime DLLs such as libstdc++-6.dll or libgcc_s_seh-1.dll,
        // and "zlib" anywhere in the name catches a dynamically linked zlib.
        EXPECT_NE(name.rfind("lib", 0), 0u) << dll;
        EXPECT_EQ(name.find("zlib"), std::string::npos) << dll;
    }
}
