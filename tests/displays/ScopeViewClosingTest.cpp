/*
 * Checks that a ScopeView destroyed while a line drag is open ends the host gesture that the drag
 * began. It must send no extra end when the drag already ended or never started. Each case sets
 * ceiling -3 dB and threshold -9 dB, presses on one line, drags 10 px down and optionally
 * releases. It then destroys the view and compares the fixture's gesture begin and end counts.
 */
#include "DisplayTestHelpers.h"

using namespace displaytest;
using namespace guitest;

namespace
{
struct ClosingCase
{
    const char* name;
    const char* parameter;
    float startValue;
    float lineDb; // "ceiling" -3 dB, "threshold" -9 dB below it
    float x;
    bool pressed;
    bool released;
};

void PrintTo(const ClosingCase& value, std::ostream* out)
{
    *out << value.name;
}

class ScopeViewClosing : public DisplayFixture, public ::testing::WithParamInterface<ClosingCase>
{
};

// Closing the window ends a drag's open gesture, so the host does not keep the parameter in
// touch mode; a gesture already ended is not ended twice.
TEST_P(ScopeViewClosing, LeavesNoGestureOpen)
{
    const auto& c = GetParam();
    setPlain("ceiling", -3.0f);
    setPlain("threshold", -9.0f);
    auto view = std::make_unique<ScopeView>(*processor);
    view->setSize(744, 216);

    const juce::Point<float> onLine{c.x, view->levelToY(gain(c.lineDb))};
    if (c.pressed)
    {
        view->mouseDown(mouseAt(*view, onLine));
        view->mouseDrag(mouseAt(*view, onLine.translated(0.0f, 10.0f)));
        ASSERT_EQ(gestures.begins, 1);
        // The drag must move the value, so each pressed case is closed in the middle of a real
        // change rather than after a no-op.
        ASSERT_NE(plain(c.parameter), c.startValue);
    }
    if (c.released)
        view->mouseUp(mouseAt(*view, onLine.translated(0.0f, 10.0f)));

    // Destroying the view is the step that must close any gesture still open.
    view.reset();
    EXPECT_EQ(gestures.begins, c.pressed ? 1 : 0);
    EXPECT_EQ(gestures.ends, gestures.begins);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScopeViewClosing,
    ::testing::Values(ClosingCase{"MidDragOnCeiling", "ceiling", -3.0f, -3.0f, 600.0f, true, false},
                      ClosingCase{"MidDragOnThreshold", "threshold", -9.0f, -12.0f, 100.0f, true, false},
                      ClosingCase{"AfterTheDrag", "ceiling", -3.0f, -3.0f, 600.0f, true, true},
                      ClosingCase{"WithoutADrag", "ceiling", -3.0f, -3.0f, 600.0f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
