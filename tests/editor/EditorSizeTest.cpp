/*
 * Tests EditorSize's rules: the default width from a display's usable height, the stored width
 * clamped to the 800 to 1500 limits with a fallback, the height that goes with a width, and the
 * scale of a width.
 */
#include "EditorSize.h"

#include <gtest/gtest.h>

// The window's size rules as plain arithmetic, with made-up displays: the machine running the
// tests never decides a result.
namespace
{
struct DisplayCase
{
    int userAreaHeight;
    int width;
    int height;
};

TEST(EditorSize, DefaultWidthIsAboutHalfThePrimaryDisplaysUsableHeight)
{
    // 1000 gives the 800 minimum and 2160 stops at 1400, below the 1500 resize maximum.
    const DisplayCase cases[] = {
        {1040, 829, 531},  {1080, 861, 551},  {1000, 800, 512},
        {2160, 1400, 896}, {1440, 1147, 734}, // just short of the half-way value: rounds down
    };
    for (const auto& c : cases)
    {
        juce::Displays::Display display;
        // Only the usable area's height differs between cases.
        display.userArea = {0, 40, 3840, c.userAreaHeight};
        const auto width = EditorSize::defaultWidth(&display);
        EXPECT_EQ(width, c.width) << c.userAreaHeight;
        EXPECT_EQ(EditorSize::heightForWidth(width), c.height) << c.userAreaHeight;
    }
    // With no display the default width is 1200.
    EXPECT_EQ(EditorSize::defaultWidth(nullptr), 1200);
}

struct StoredCase
{
    juce::var stored;
    int width;
    int height;
};

TEST(EditorSize, StoredWidthIsUsedWithinTheLimits)
{
    // 1600 and 700 clamp to 1500 and 800, a void value falls back to the given 861, and a string
    // that is not a number ends at 800.
    const StoredCase cases[] = {
        {1234, 1234, 790}, {1600, 1500, 960}, {700, 800, 512}, {{}, 861, 551}, {"garbage", 800, 512},
    };
    for (const auto& c : cases)
    {
        juce::ValueTree state("PARAMS");
        // The void case leaves the property absent, as in a fresh state.
        if (!c.stored.isVoid())
            state.setProperty(EditorSize::widthProperty, c.stored, nullptr);
        const auto width = EditorSize::initialWidth(state, 861);
        EXPECT_EQ(width, c.width) << c.stored.toString();
        EXPECT_EQ(EditorSize::heightForWidth(width), c.height) << c.stored.toString();
    }
}

TEST(EditorSize, HeightAndScaleFollowTheWidth)
{
    // 801 / 1.5625 = 512.64 and 1001 / 1.5625 = 640.64 give 513 and 641.
    const std::pair<int, int> heights[] = {{801, 513}, {1001, 641}, {1250, 800}, {800, 512}, {1500, 960}};
    for (const auto& [width, height] : heights)
        EXPECT_EQ(EditorSize::heightForWidth(width), height) << width;

    // The scale is the width over the canvas's 1000.
    EXPECT_FLOAT_EQ(EditorSize::scaleForWidth(1500), 1.5f);
    EXPECT_FLOAT_EQ(EditorSize::scaleForWidth(800), 0.8f);
}
} // namespace
