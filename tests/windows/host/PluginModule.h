#pragma once

#include <pluginterfaces/base/ipluginbase.h>

#include <string>

// A VST3 module binary loaded by path, with the platform's entry and exit calls.
class PluginModule
{
public:
    explicit PluginModule(const std::string& path);
    ~PluginModule();

    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    bool isLoaded() const { return handle != nullptr; }
    bool enter();
    bool exit();
    Steinberg::IPluginFactory* factory() const;

private:
    void* symbol(const char* name) const;

    void* handle = nullptr;
};
