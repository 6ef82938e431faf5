/*
 * Converts between UTF-8 and the UTF-16 used by the Windows API, first asking for the length and
 * then converting into a buffer of that size.
 */
#include "WideText.h"

#include <windows.h>

std::wstring widen(const std::string& utf8)
{
    const auto length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    // The length counts the terminator, so the returned string ends with a null character.
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), length);
    return wide;
}

std::string narrow(const wchar_t* wide)
{
    const auto length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
    // Drops the counted terminator; a failed conversion gives length 0 and an empty string.
    utf8.resize(static_cast<size_t>(length > 0 ? length - 1 : 0));
    return utf8;
}
