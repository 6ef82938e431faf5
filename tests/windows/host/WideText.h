#pragma once

#include <string>

// UTF-8 and the UTF-16 of the Windows API.
std::wstring widen(const std::string& utf8);
std::string narrow(const wchar_t* wide);
