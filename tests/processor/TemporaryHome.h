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

    // ctest runs the preset tests as parallel processes: a name free when one looks may be taken
    // by another before it is created, so each takes a name of its own.
    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getChildFile("brimtone-home-" + juce::Uuid().toString());

private:
    juce::String previousHome;
};
