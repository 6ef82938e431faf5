#include "BrimtoneAudioProcessor.h"

#include <cmath>
#include <limits>

namespace
{
constexpr const char* presetRootTag = "BrimtonePreset";
constexpr const char* parameterTag = "PARAM";
constexpr const char* idAttribute = "id";
constexpr const char* valueAttribute = "value";
constexpr const char* versionAttribute = "version";
constexpr int presetVersion = 1;
constexpr const char* presetExtension = ".btpreset";
constexpr juce::int64 maxPresetFileBytes = 65536;

const juce::RangedAudioParameter& asRanged(const juce::AudioProcessorParameter& parameter)
{
    return static_cast<const juce::RangedAudioParameter&>(parameter);
}

// Reads at most one byte more than a preset may hold, so a file that grows after its size was
// checked is still refused rather than read whole.
std::unique_ptr<juce::XmlElement> parsePresetFile(const juce::File& file)
{
    if (!file.existsAsFile() || file.getSize() > maxPresetFileBytes)
        return nullptr;

    juce::FileInputStream in(file);
    if (!in.openedOk())
        return nullptr;

    juce::MemoryBlock data;
    in.readIntoMemoryBlock(data, (juce::pointer_sized_int)maxPresetFileBytes + 1);
    if ((juce::int64)data.getSize() > maxPresetFileBytes)
        return nullptr;

    // Parsed from memory: a preset never makes the parser open other files it names.
    return juce::parseXML(juce::String::createStringFromData(data.getData(), (int)data.getSize()));
}

// The plain value of the last usable element for this parameter, limited to its range; the
// snapshot's entry is left alone when there is none.
void readParameter(const juce::XmlElement& root, const juce::RangedAudioParameter& parameter, float& entry)
{
    const auto& range = parameter.getNormalisableRange();
    for (const auto* element : root.getChildWithTagNameIterator(parameterTag))
    {
        if (element->getStringAttribute(idAttribute) != parameter.getParameterID())
            continue;
        const auto value =
            (float)element->getDoubleAttribute(valueAttribute, std::numeric_limits<double>::quiet_NaN());
        if (std::isfinite(value))
            entry = parameter.convertTo0to1(juce::jlimit(range.start, range.end, value));
    }
}
} // namespace

juce::File BrimtoneAudioProcessor::getPresetFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("Ostravane")
        .getChildFile("Brimtone")
        .getChildFile("Presets");
}

juce::Array<juce::File> BrimtoneAudioProcessor::getUserPresetFiles() const
{
    auto files =
        getPresetFolder().findChildFiles(juce::File::findFiles, false, juce::String("*") + presetExtension);

    struct IgnoringCase
    {
        static int compareElements(const juce::File& a, const juce::File& b)
        {
            return a.getFullPathName().compareIgnoreCase(b.getFullPathName());
        }
    } comparator;
    files.sort(comparator, true);
    return files;
}

bool BrimtoneAudioProcessor::saveUserPreset(const juce::File& file)
{
    const auto target = file.withFileExtension(presetExtension);

    juce::XmlElement root(presetRootTag);
    root.setAttribute(versionAttribute, presetVersion);
    for (const auto* parameter : getParameters())
    {
        if (!isNotBypass(parameter))
            continue;
        auto* element = root.createNewChildElement(parameterTag);
        element->setAttribute(idAttribute, asRanged(*parameter).getParameterID());
        element->setAttribute(valueAttribute,
                              (double)asRanged(*parameter).convertFrom0to1(parameter->getValue()));
    }

    // writeTo goes through a temporary file, so a failed write leaves an earlier preset intact.
    if (target.getParentDirectory().createDirectory().failed() || !root.writeTo(target))
        return false;

    setCurrentPresetName(target.getFileNameWithoutExtension());
    return true;
}

bool BrimtoneAudioProcessor::loadUserPreset(const juce::File& file)
{
    const auto root = parsePresetFile(file);
    if (root == nullptr || !root->hasTagName(presetRootTag))
        return false;

    auto snapshot = captureSnapshot();
    size_t i = 0;
    for (const auto* parameter : getParameters())
        if (isNotBypass(parameter))
            readParameter(*root, asRanged(*parameter), snapshot[i++]);

    applySnapshot(snapshot, true);
    setCurrentPresetName(file.getFileNameWithoutExtension());
    return true;
}
