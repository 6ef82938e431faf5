#pragma once

#include "HostReport.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <string>

// Reports what a host reads from a plug-in factory: its information and every class in the
// ASCII, extended and UTF-16 forms.
class FactoryReport
{
public:
    FactoryReport(Steinberg::IPluginFactory& factory, HostReport& report);

    void reportFactoryInfo();
    void reportClasses();

private:
    void reportClass(Steinberg::int32 index);
    void reportClassInfo2(const std::string& prefix, Steinberg::int32 index);
    void checkUnicodeInfo(const std::string& prefix, Steinberg::int32 index);

    Steinberg::IPluginFactory& factory;
    HostReport& report;
};

std::string hexBytes(const char* bytes, int count);
std::string toUtf8(const Steinberg::char16* text);
