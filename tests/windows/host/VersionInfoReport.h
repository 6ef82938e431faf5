#pragma once

#include "HostReport.h"

#include <string>

// Reports a module's version resource as Windows reads it (version.dll).
void reportVersionInfo(const std::string& modulePath, HostReport& report);
