#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points HOME (and with it the user application-data folder) at a fresh empty folder for the
// life of the object, so tests never see or touch the real user's presets.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        if (const char* home = std::getenv("HOME"))
            previousHome = home;
        folder.createDirectory();
        ::setenv("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        ::setenv("HOME", previousHome.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    // A name of its own: ctest runs the tests of one program as parallel processes, which
    // would otherwise pick, and delete, the same first free name.
    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getChildFile("brimtone-home-" + juce::Uuid().toString());

private:
    juce::String previousHome;
};
