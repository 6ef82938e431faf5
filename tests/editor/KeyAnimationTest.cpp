/*
 * Checks how the editor's animated keys drive their "press" and "on" properties. A key starts at
 * its target when the editor opens. A new selection moves keys toward their targets and lands them
 * exactly on the tenth tick, while animateButtons(true) puts every key at its target at once. Only
 * keys that are still moving get repainted.
 */
#include "EditorTestHelpers.h"

using namespace editortest;

namespace
{
class KeyAnimation : public EditorFixture
{
protected:
    void expectProperties(juce::Component& key, float press, float on)
    {
        EXPECT_EQ(property(key, "press"), press) << key.getName() << key.getComponentID();
        EXPECT_EQ(property(key, "on"), on) << key.getName() << key.getComponentID();
    }
};

TEST_F(KeyAnimation, KeysOpenInPlaceAndReachANewSelectionOnTheTenthTick)
{
    // Set before the editor opens, so Silk's key must already be fully pressed and lit with no
    // ticks run.
    setPlain("curve", 1.0f);
    auto& e = openEditor();
    auto& silk = EditorProbe::curveKey(e, 1);
    auto& punch = EditorProbe::curveKey(e, 2);
    expectProperties(silk, 1.0f, 1.0f);
    expectProperties(punch, 0.0f, 0.0f);
    expectProperties(EditorProbe::undoKey(e), 0.0f, 0.0f);
    EXPECT_EQ(EditorProbe::animatedButtons(e).size(), 20);

    punch.onClick();
    // After nine ticks both keys are still between states; the tenth tick lands them exactly.
    tick(9);
    EXPECT_LT(property(punch, "on"), 1.0f);
    EXPECT_GT(property(silk, "on"), 0.0f);
    EXPECT_GT(property(silk, "press"), 0.0f);
    tick();
    expectProperties(punch, 1.0f, 1.0f);
    expectProperties(silk, 0.0f, 0.0f);

    // A snap takes every target at once.
    silk.onClick();
    tick();
    e.animateButtons(true);
    expectProperties(silk, 1.0f, 1.0f);
    expectProperties(punch, 0.0f, 0.0f);
}

TEST_F(KeyAnimation, OnlyMovingKeysAreRepainted)
{
    auto& e = openEditor();
    // Ten ticks first, so every key has reached its target before the repaint counters are
    // attached.
    tick(10);
    std::vector<guitest::RepaintCounter*> counters;
    for (auto* key : EditorProbe::animatedButtons(e))
        counters.push_back(&guitest::countRepaints(*key));
    const auto total = [&]
    {
        int sum = 0;
        for (auto* c : counters)
            sum += c->count;
        return sum;
    };

    tick(5);
    EXPECT_EQ(total(), 0);

    // A header key held down sinks, is never lit, and rises again when let go.
    auto& presets = EditorProbe::presetsKey(e);
    presets.setState(juce::Button::buttonDown);
    // Zeroed after setState so that only the next tick's repaints are counted: exactly one, from
    // the held key.
    for (auto* c : counters)
        c->count = 0;
    tick();
    EXPECT_GT(property(presets, "press"), 0.0f);
    EXPECT_EQ(property(presets, "on"), 0.0f);
    EXPECT_EQ(total(), 1);

    presets.setState(juce::Button::buttonNormal);
    tick(10);
    expectProperties(presets, 0.0f, 0.0f);
}
} // namespace
