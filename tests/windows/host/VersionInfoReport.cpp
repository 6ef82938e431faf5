/*
 * Reads a module's version resource through the version API and reports its fixed block,
 * translation list and a set of strings. reportVersionInfo copies the whole resource into one
 * buffer and each reporter queries paths within it; the pointers VerQueryValueW returns point into
 * that buffer, so it must outlive their use.
 */
#include "VersionInfoReport.h"

#include "WideText.h"

#include <windows.h>

#include <cstdio>
#include <vector>

namespace
{
std::string format(const char* pattern, unsigned a, unsigned b = 0, unsigned c = 0, unsigned d = 0)
{
    char text[64];
    // Arguments the pattern does not use are ignored; text longer than the buffer is cut short.
    std::snprintf(text, sizeof(text), pattern, a, b, c, d);
    return text;
}

std::string versionText(DWORD high, DWORD low)
{
    return format("%u.%u.%u.%u", HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low));
}

void reportFixedInfo(std::vector<char>& data, HostReport& report)
{
    VS_FIXEDFILEINFO* info = nullptr;
    UINT size = 0;
    if (!report.check("version.fixed",
                      VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &size) &&
                          size >= sizeof(VS_FIXEDFILEINFO)))
        return;
    report.value("version.file", versionText(info->dwFileVersionMS, info->dwFileVersionLS));
    report.value("version.product", versionText(info->dwProductVersionMS, info->dwProductVersionLS));
    report.value("version.flags", format("0x%X", info->dwFileFlags));
    report.value("version.os", format("0x%X", info->dwFileOS));
    report.value("version.type", format("0x%X", info->dwFileType));
    report.value("version.subtype", format("0x%X", info->dwFileSubtype));
}

void reportTranslations(std::vector<char>& data, HostReport& report)
{
    WORD* pairs = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pairs), &size))
        size = 0;
    std::string text;
    // size is in bytes and each entry is a pair of WORDs, a language and a code page: 8 bytes give
    // 4 words and so two pairs.
    for (UINT i = 0; i + 1 < size / sizeof(WORD); i += 2)
        text += (text.empty() ? "" : " ") + format("%04X/%u", pairs[i], pairs[i + 1]);
    report.value("version.translation", text);
}

void reportStrings(std::vector<char>& data, HostReport& report)
{
    for (auto* name : {L"CompanyName", L"FileDescription", L"FileVersion", L"ProductName", L"ProductVersion"})
    {
        // Only the one string block named in this path is read.
        const auto path = std::wstring(L"\\StringFileInfo\\040904E4\\") + name;
        wchar_t* text = nullptr;
        UINT length = 0;
        const auto found =
            VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&text), &length);
        // A missing or empty string is reported as an empty value, so each of the five keys always
        // appears.
        report.value("version.040904E4." + narrow(name), found && length > 0 ? narrow(text) : "");
    }
}
} // namespace

void reportVersionInfo(const std::string& modulePath, HostReport& report)
{
    const auto path = widen(modulePath);
    // Size 0 means the module has no readable version resource; the buffer is then empty and the
    // check fails before it is used.
    const auto size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    std::vector<char> data(size);
    if (!report.check("version.read", size > 0 && GetFileVersionInfoW(path.c_str(), 0, size, data.data())))
        return;
    reportFixedInfo(data, report);
    reportTranslations(data, report);
    reportStrings(data, report);
}
