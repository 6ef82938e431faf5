/*
 * Loads a module with the platform loader and calls its exported entry, exit and factory functions
 * by name; on Windows the entry takes no argument, elsewhere it receives the library handle. The
 * destructor frees the handle, so enter, factory and exit must all run while the object lives.
 */
#include "PluginModule.h"

#if defined(_WIN32)
#include "WideText.h"

#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace
{
using GetFactoryProc = Steinberg::IPluginFactory*(PLUGIN_API*)();

#if defined(_WIN32)
using EnterProc = bool (*)();
constexpr auto enterName = "InitDll";
constexpr auto exitName = "ExitDll";
#else
using EnterProc = bool (*)(void*);
constexpr auto enterName = "ModuleEntry";
constexpr auto exitName = "ModuleExit";
#endif

using ExitProc = bool (*)();
} // namespace

PluginModule::PluginModule(const std::string& path)
{
#if defined(_WIN32)
    handle = LoadLibraryW(widen(path).c_str());
#else
    // RTLD_NOW resolves every symbol at load, so unresolved dependencies fail here instead of at a
    // later call.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

PluginModule::~PluginModule()
{
    if (handle == nullptr)
        return;
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

void* PluginModule::symbol(const char* name) const
{
    // Every lookup on a module that failed to load gives null.
    if (handle == nullptr)
        return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}

bool PluginModule::enter()
{
    const auto proc = reinterpret_cast<EnterProc>(symbol(enterName));
    // A missing entry export counts as a failed entry.
    if (proc == nullptr)
        return false;
#if defined(_WIN32)
    return proc();
#else
    return proc(handle);
#endif
}

bool PluginModule::exit()
{
    const auto proc = reinterpret_cast<ExitProc>(symbol(exitName));
    return proc != nullptr && proc();
}

Steinberg::IPluginFactory* PluginModule::factory() const
{
    const auto proc = reinterpret_cast<GetFactoryProc>(symbol("GetPluginFactory"));
    // Null when the module does not export the factory function.
    return proc != nullptr ? proc() : nullptr;
}
