#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

// The X display as a user sees and drives it: screen captures and real pointer input through
// the XTEST extension, delivered by the X server to whichever window is under the pointer.
// A plug-in's editor runs its own copy of JUCE, so this is the only way a host test can click it.
class X11Screen
{
public:
    X11Screen();
    ~X11Screen();

    bool isOpen() const;

    // The screen's pixels in the area, in screen coordinates.
    juce::Image capture(juce::Rectangle<int> area) const;

    void moveTo(juce::Point<int> position) const;
    void pressButton(bool down) const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
