/*
 * Derives window sizes from the fixed canvas: a default width from the primary display, the
 * initial width from stored state, and the height and canvas scale that go with a width.
 */
#include "EditorSize.h"

namespace EditorSize
{
namespace
{
constexpr int widthWithoutDisplay = 1200;
constexpr int largestDefaultWidth = 1400;
constexpr float shareOfDisplayHeight = 0.51f;
} // namespace

// Single precision in this order: at a height of 1440 the product falls just short of 1147.5.
int defaultWidth(const juce::Displays::Display* primaryDisplay)
{
    if (primaryDisplay == nullptr)
        return widthWithoutDisplay;

    // At a usable height of 1080 this gives 860.625, rounded to 861; the result is then held
    // between 800 and 1400.
    const auto height = static_cast<float>(primaryDisplay->userArea.getHeight());
    const auto width =
        height * shareOfDisplayHeight * static_cast<float>(canvasWidth) / static_cast<float>(canvasHeight);
    return juce::jlimit(minimumWidth, largestDefaultWidth, juce::roundToInt(width));
}

int initialWidth(const juce::ValueTree& state, int defaultWidth)
{
    // A stored width outside 800 to 1500 is clamped, so 2000 opens at 1500; with no stored
    // property the default width goes through the same limits.
    const auto stored = static_cast<int>(state.getProperty(widthProperty, defaultWidth));
    return juce::jlimit(minimumWidth, maximumWidth, stored);
}

int heightForWidth(int width)
{
    return juce::roundToInt(static_cast<float>(width) * static_cast<float>(canvasHeight) /
                            static_cast<float>(canvasWidth));
}

float scaleForWidth(int width)
{
    return static_cast<float>(width) / static_cast<float>(canvasWidth);
}
} // namespace EditorSize
