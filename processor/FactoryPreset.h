#pragma once

#include <utility>
#include <vector>

// One preset compiled into the plug-in: its name and the plain values it sets. Parameters it
// does not list return to their defaults when it is loaded.
struct FactoryPreset
{
    const char* name;
    std::vector<std::pair<const char*, float>> values;
};
