#include "EditorTestHelpers.h"
#include "Palette.h"

using namespace editortest;

namespace
{
using EditorPainting = EditorFixture;

// Paints the whole editor as its window would on a display of the given scale.
void paintOnDisplay(Editor& editor, float displayScale)
{
    guitest::renderComponent(editor, displayScale, juce::Colours::transparentBlack);
}

TEST_F(EditorPainting, BackgroundIsRenderedPerPhysicalScaleAndKeptWithinHalfAPercent)
{
    auto& e = openEditor();
    auto& content = EditorProbe::content(e);
    e.setSize(1000, 640);
    paintOnDisplay(e, 1.0f);
    EXPECT_EQ(content.backgroundImage.getBounds(), juce::Rectangle<int>(0, 0, 1000, 640));
    EXPECT_EQ(content.backgroundScale, 1.0f);

    const auto* const first = content.backgroundImage.getPixelData();
    paintOnDisplay(e, 1.004f);
    EXPECT_EQ(content.backgroundImage.getPixelData(), first) << "a change of 0.4 % keeps the image";
    EXPECT_EQ(content.backgroundScale, 1.0f);

    paintOnDisplay(e, 1.006f);
    EXPECT_NE(content.backgroundImage.getPixelData(), first) << "a change of 0.6 % renders anew";
    EXPECT_EQ(content.backgroundImage.getBounds(), juce::Rectangle<int>(0, 0, 1006, 644));
    EXPECT_FLOAT_EQ(content.backgroundScale, 1.006f);

    e.setSize(1500, 960);
    paintOnDisplay(e, 1.25f);
    EXPECT_EQ(content.backgroundImage.getBounds(), juce::Rectangle<int>(0, 0, 1875, 1200));
    EXPECT_FLOAT_EQ(content.backgroundScale, 1.875f);
}

// The hairlines lie on the top edges of the bands, and the light side of each divider lies
// below it or right of it.
TEST_F(EditorPainting, HairlinesAndDividersLieOnTheirEdges)
{
    auto& e = openEditor();
    e.setSize(1000, 640);
    paintOnDisplay(e, 1.0f);
    const auto& background = EditorProbe::content(e).backgroundImage;
    const auto at = [&](int x, int y) { return background.getPixelAt(x, y); };
    const auto hairline = guitest::over(juce::Colours::white.withAlpha(0.06f), juce::Colour(0xff1c1e23));

    EXPECT_LE(guitest::colourDistance(at(500, 0), hairline), 2);
    EXPECT_LE(guitest::colourDistance(at(500, 1), juce::Colour(0xff1c1e23)), 2);
    EXPECT_LE(guitest::colourDistance(at(500, 602), hairline), 2);
    EXPECT_LE(guitest::colourDistance(at(500, 603), juce::Colour(0xff1c1e23)), 2);
    EXPECT_LE(guitest::colourDistance(at(500, 50), Palette::background), 2) << "between the bands and cards";

    EXPECT_LT(guitest::brightness(at(404, 450)), guitest::brightness(at(403, 450)));
    EXPECT_GT(guitest::brightness(at(405, 450)), guitest::brightness(at(403, 450)));
    EXPECT_LT(guitest::brightness(at(80, 342)), guitest::brightness(at(80, 341)));
    EXPECT_GT(guitest::brightness(at(80, 343)), guitest::brightness(at(80, 341)));
    EXPECT_GT(guitest::brightness(at(233, 200)), guitest::brightness(at(232, 200))) << "between the displays";
}
// The window shows the background colour in the strip a host leaves below the canvas when it
// imposes another aspect, and nothing shows through at the canvas's fractional bottom edge.
TEST_F(EditorPainting, WindowOutsideTheCanvasShowsTheBackground)
{
    auto& e = openEditor();
    e.setSize(1000, 700);
    auto image = renderEditor(e);
    for (const int y : {641, 670, 699})
        EXPECT_EQ(image.getPixelAt(500, y), Palette::background) << y;

    e.setSize(1234, 790); // the canvas ends at 789.76
    image = renderEditor(e);
    const auto lastRow = image.getPixelAt(617, 789);
    EXPECT_EQ(lastRow.getAlpha(), 255);
    EXPECT_LE(guitest::colourDistance(lastRow, image.getPixelAt(617, 788)), 12) << lastRow.toString();
}
} // namespace
