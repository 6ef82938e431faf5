/*
 * Prints each check as key=ok or key=FAILED and counts failures, flushing after every line.
 */
#include "HostReport.h"

#include <cstdio>

void HostReport::value(const std::string& key, const std::string& text)
{
    std::printf("%s=%s\n", key.c_str(), text.c_str());
    std::fflush(stdout);
}

bool HostReport::check(const std::string& key, bool passed)
{
    value(key, passed ? "ok" : "FAILED");
    if (!passed)
        ++failed;
    return passed;
}
