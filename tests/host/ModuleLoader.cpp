/*
 * Finds the plug-in types in one VST3 bundle through JUCE's hosting and creates an instance; error
 * is filled when the bundle holds other than exactly one type or creation fails.
 */
#include "ModuleLoader.h"

LoadedModule loadModule(const juce::File& bundle, double sampleRate, int blockSize)
{
    LoadedModule loaded;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, bundle.getFullPathName());
    if (types.size() != 1)
    {
        loaded.error =
            "expected one plug-in in " + bundle.getFullPathName() + ", found " + juce::String(types.size());
        return loaded;
    }

    loaded.description = *types[0];
    loaded.instance =
        format.createInstanceFromDescription(loaded.description, sampleRate, blockSize, loaded.error);
    return loaded;
}
