#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's window size. The interface is one 1000 x 640 canvas scaled uniformly to the
// window's width; the width the user last dragged to is kept as "uiSize" in the plug-in state.
namespace EditorSize
{
inline constexpr int canvasWidth = 1000;
inline constexpr int canvasHeight = 640;
inline constexpr int minimumWidth = 800;
inline constexpr int minimumHeight = 512;
inline constexpr int maximumWidth = 1500;
inline constexpr int maximumHeight = 960;
inline constexpr double aspectRatio = 1.5625;
inline constexpr const char* widthProperty = "uiSize";

// About 51 % of the primary display's usable height, as a width; 1200 without a display.
int defaultWidth(const juce::Displays::Display* primaryDisplay);

// The stored "uiSize" of the state, else defaultWidth, within the size limits.
int initialWidth(const juce::ValueTree& state, int defaultWidth);

int heightForWidth(int width);

// The canvas scale of a window of this width: the width alone decides it.
float scaleForWidth(int width);
} // namespace EditorSize
