#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's window size. The interface is one 1000 x 640 canvas scaled uniformly to the
// window's width; the width the user last dragged to is kept as "uiSize" in the plug-in state.
namespace EditorSize
{
inline constexpr int canvasWidth = 1000;
inline constexpr int canvasHeight = 640;
inline constexpr int minimumWidth = 800;
inline constexpr int maximumWidth = 1500;
// The canvas's own shape at the limits and in between.
inline constexpr int minimumHeight = minimumWidth * canvasHeight / canvasWidth;
inline constexpr int maximumHeight = maximumWidth * canvasHeight / canvasWidth;
inline constexpr double aspectRatio = static_cast<double>(canvasWidth) / canvasHeight;
inline constexpr const char* widthProperty = "uiSize";

// About 51 % of the primary display's usable height, as a width; 1200 without a display.
int defaultWidth(const juce::Displays::Display* primaryDisplay);

// The stored "uiSize" of the state, else defaultWidth, within the size limits.
int initialWidth(const juce::ValueTree& state, int defaultWidth);

int heightForWidth(int width);

// The canvas scale of a window of this width: the width alone decides it.
float scaleForWidth(int width);
} // namespace EditorSize
