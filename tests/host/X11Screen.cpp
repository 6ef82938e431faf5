/*
 * Wraps one connection to the default X display, opened in the constructor and closed in the
 * destructor. The Xlib display pointer sits in a private struct so the header needs no X11
 * includes. capture, moveTo and pressButton pass the stored display straight to Xlib without
 * checking it, so isOpen is the check that the display opened and has the XTEST extension. Pointer
 * events are flushed at once, so each move or press reaches the server before the call returns.
 */
#include "X11Screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

struct X11Screen::Connection
{
    Display* display = nullptr;
};

X11Screen::X11Screen()
    : connection(std::make_unique<Connection>())
{
    connection->display = XOpenDisplay(nullptr);
}

X11Screen::~X11Screen()
{
    // XOpenDisplay returns null when no display can be reached, so the close is skipped in that
    // case.
    if (connection->display != nullptr)
        XCloseDisplay(connection->display);
}

bool X11Screen::isOpen() const
{
    // The XTEST query needs these out-parameters, but only its yes or no answer is used.
    int event = 0, error = 0, major = 0, minor = 0;
    return connection->display != nullptr &&
           XTestQueryExtension(connection->display, &event, &error, &major, &minor);
}

juce::Image X11Screen::capture(juce::Rectangle<int> area) const
{
    auto* display = connection->display;
    // Grabs the area from the root window, so the result is what is on screen, whichever windows
    // cover it.
    auto* image = XGetImage(display, DefaultRootWindow(display), area.getX(), area.getY(),
                            static_cast<unsigned>(area.getWidth()), static_cast<unsigned>(area.getHeight()),
                            AllPlanes, ZPixmap);
    juce::Image result(juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    // If the grab fails, the caller gets the sized image with none of its pixels copied.
    if (image == nullptr)
        return result;

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            // Each pixel value is split as bits 16 to 23 for red, 8 to 15 for green and 0 to 7 for
            // blue.
            const auto pixel = XGetPixel(image, x, y);
            result.setPixelAt(x, y,
                              juce::Colour(static_cast<juce::uint8>((pixel >> 16) & 0xff),
                                           static_cast<juce::uint8>((pixel >> 8) & 0xff),
                                           static_cast<juce::uint8>(pixel & 0xff)));
        }
    // The XImage belongs to this call and is freed once its pixels are copied.
    XDestroyImage(image);
    return result;
}

void X11Screen::moveTo(juce::Point<int> position) const
{
    // Screen -1 tells XTEST to use the screen the pointer is already on, and the coordinates are
    // absolute.
    XTestFakeMotionEvent(connection->display, -1, position.x, position.y, CurrentTime);
    // Xlib buffers requests, so without the flush the motion could sit unsent while the test waits
    // for a reaction.
    XFlush(connection->display);
}

void X11Screen::pressButton(bool down) const
{
    // Button 1 is the primary button, and a press needs a later call with down false to release
    // it.
    XTestFakeButtonEvent(connection->display, 1, down ? True : False, CurrentTime);
    XFlush(connection->display);
}
