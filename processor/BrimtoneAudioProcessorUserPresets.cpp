#include "BrimtoneAudioProcessor.h"

#include "XmlInputGuard.h"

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
    const auto text = juce::String::createStringFromData(data.getData(), (int)data.getSize());
    return isSafeToParse(text) ? juce::parseXML(text) : nullptr;
}

// The current settings as a preset file: every parameter but "bypass", as plain values.
juce::String presetText(const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    juce::XmlElement root(presetRootTag);
    root.setAttribute(versionAttribute, presetVersion);
    for (const auto* parameter : parameters)
    {
        if (!BrimtoneAudioProcessor::isNotBypass(parameter))
            continue;
        auto* element = root.createNewChildElement(parameterTag);
        element->setAttribute(idAttribute, asRanged(*parameter).getParameterID());
        element->setAttribute(valueAttribute,
                              (double)asRanged(*parameter).convertFrom0to1(parameter->getValue()));
    }
    return root.toString();
}

// Writes through a temporary file that replaces the target only once all of it is on disk, so
// a failed write (a full disk, a quota) leaves an earlier preset intact. The framework's own
// XML writer takes a short write for success, hence the size check.
bool replaceFile(const juce::File& target, const juce::String& text)
{
    const auto numBytes = text.getNumBytesAsUTF8();
    juce::TemporaryFile temporary(target);
    {
        juce::FileOutputStream out(temporary.getFile());
        if (!out.openedOk() || !out.write(text.toRawUTF8(), numBytes))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.getFile().getSize() == (juce::int64)numBytes &&
           temporary.overwriteTargetFileWithTemporary();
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

    if (target.getParentDirectory().createDirectory().failed() ||
        !replaceFile(target, presetText(getParameters())))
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
