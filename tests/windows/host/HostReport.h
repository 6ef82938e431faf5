#pragma once

#include <string>

// Prints "key=value" lines that the Linux-side tests read, and counts failed checks.
class HostReport
{
public:
    void value(const std::string& key, const std::string& text);
    bool check(const std::string& key, bool passed);
    int failures() const { return failed; }

private:
    int failed = 0;
};
