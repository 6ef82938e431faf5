/*
 * Writes what a VST3 plug-in factory says about itself into the host's report. That is the factory
 * info, then, for each class, its basic info, its IPluginFactory2 info, and a check that the
 * IPluginFactory3 Unicode info agrees with the ASCII info. Each step records a check under its own
 * key and stops that branch when the check fails. So a missing interface or a failed call leaves
 * out the later keys of that class.
 */
#include "FactoryReport.h"

#include <pluginterfaces/base/funknown.h>

#include <cstdio>

using namespace Steinberg;

std::string hexBytes(const char* bytes, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        // Two digits plus the terminator. The unsigned char cast keeps bytes above 0x7F from being
        // sign-extended before formatting.
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02X", static_cast<unsigned char>(bytes[i]));
        text += pair;
    }
    return text;
}

std::string toUtf8(const char16* text)
{
    std::string utf8;
    for (; *text != 0; ++text)
    {
        const auto c = static_cast<unsigned>(*text);
        // Encodes each UTF-16 unit in one to three bytes. For example, U+00E9 gives 0xC0 | 0x03 =
        // C3, then 0x80 | 0x29 = A9.
        if (c < 0x80)
            utf8 += static_cast<char>(c);
        else if (c < 0x800)
            utf8 += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        else
            utf8 += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                     static_cast<char>(0x80 | (c & 0x3F))};
    }
    return utf8;
}

namespace
{
std::string hexNumber(uint32 value)
{
    char text[16];
    // Uppercase hex without padding: 16 gives 0x10, and the largest int32 gives 0x7FFFFFFF.
    std::snprintf(text, sizeof(text), "0x%X", value);
    return text;
}
} // namespace

FactoryReport::FactoryReport(IPluginFactory& f, HostReport& r)
    : factory(f)
    , report(r)
{
}

void FactoryReport::reportFactoryInfo()
{
    PFactoryInfo info{};
    // A failed check ends the factory section, so no vendor, url, email or flags keys appear.
    if (!report.check("factory.info", factory.getFactoryInfo(&info) == kResultOk))
        return;
    report.value("factory.vendor", info.vendor);
    report.value("factory.url", info.url);
    report.value("factory.email", info.email);
    report.value("factory.flags", hexNumber(static_cast<uint32>(info.flags)));
}

void FactoryReport::reportClasses()
{
    const auto count = factory.countClasses();
    report.value("factory.classes", std::to_string(count));
    for (int32 i = 0; i < count; ++i)
        reportClass(i);
}

void FactoryReport::reportClass(int32 index)
{
    // Keys read class.N.field, the form the Wine tests look up.
    const auto prefix = "class." + std::to_string(index) + ".";
    PClassInfo info{};
    if (!report.check(prefix + "info", factory.getClassInfo(index, &info) == kResultOk))
        return;
    report.value(prefix + "cid", hexBytes(info.cid, 16));
    report.value(prefix + "cardinality", hexNumber(static_cast<uint32>(info.cardinality)));
    report.value(prefix + "category", info.category);
    report.value(prefix + "name", info.name);
    reportClassInfo2(prefix, index);
    checkUnicodeInfo(prefix, index);
}

void FactoryReport::reportClassInfo2(const std::string& prefix, int32 index)
{
    // FUnknownPtr queries the factory for the interface and is null if the factory does not
    // support it, which fails the info2 check.
    FUnknownPtr<IPluginFactory2> factory2(&factory);
    PClassInfo2 info{};
    if (!report.check(prefix + "info2", factory2 && factory2->getClassInfo2(index, &info) == kResultOk))
        return;
    report.value(prefix + "flags", hexNumber(info.classFlags));
    report.value(prefix + "subCategories", info.subCategories);
    report.value(prefix + "vendor", info.vendor);
    report.value(prefix + "version", info.version);
    report.value(prefix + "sdkVersion", info.sdkVersion);
}

void FactoryReport::checkUnicodeInfo(const std::string& prefix, int32 index)
{
    FUnknownPtr<IPluginFactory3> factory3(&factory);
    PClassInfo2 ascii{};
    PClassInfoW wide{};
    // Both the ASCII and the wide info come through the IPluginFactory3 pointer, so a factory
    // without that interface fails the unicode check.
    const auto read = factory3 && factory3->getClassInfo2(index, &ascii) == kResultOk &&
                      factory3->getClassInfoUnicode(index, &wide) == kResultOk;
    // Class IDs compare as FUIDs. category and subCategories are narrow strings in both
    // structures, so only name, vendor, version and sdkVersion go through toUtf8.
    report.check(prefix + "unicode", read && FUID::fromTUID(ascii.cid) == FUID::fromTUID(wide.cid) &&
                                         std::string(ascii.category) == wide.category &&
                                         std::string(ascii.name) == toUtf8(wide.name) &&
                                         ascii.classFlags == wide.classFlags &&
                                         std::string(ascii.subCategories) == wide.subCategories &&
                                         std::string(ascii.vendor) == toUtf8(wide.vendor) &&
                                         std::string(ascii.version) == toUtf8(wide.version) &&
                                         std::string(ascii.sdkVersion) == toUtf8(wide.sdkVersion));
}
