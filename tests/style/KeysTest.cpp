/*
 * Pixel tests for how GlassLookAndFeel paints button keys: header keys, choice keys (TextButton),
 * light switches (ToggleButton), and centred, tagged, narrow and icon keys. Each test builds a
 * button through the fixture's make, which attaches the shared look-and-feel, sets the component
 * ID that picks the key's styling and places the button at the origin. Then draw renders it at
 * four times scale over a grey backdrop, and at or pixelAt reads a pixel given in logical
 * coordinates. Properties and accentAmount are set before each draw, so every image reflects the
 * state at that moment.
 */
#include "GlassLookAndFeel.h"
#include "GlassVocabulary.h"
#include "GuiTestKit.h"
#include "Palette.h"

#include <gtest/gtest.h>

namespace
{
using guitest::colourDistance;
using guitest::pixelAt;

// Fill behind the rendered key; a pixel equal to it means nothing was painted there, which the
// pressed-key tests use to find where the face begins.
const juce::Colour backdrop{0xff808080};
// LED colour the tests expect once accentAmount reaches zero.
const juce::Colour ledGrey{0xffa3a7af};
// LED colour expected while a key's toggle state is off.
const juce::Colour unlitLed{0xffb8bcc3};
// pixelAt multiplies logical coordinates by this; the loops that walk raw image pixels scale by it
// (or by a literal 4) themselves.
constexpr float scale = 4.0f;
constexpr float led = 7.0f;

class Keys : public ::testing::Test
{
protected:
    // ButtonType must be constructible from a juce::String; the buttons are locals of each test,
    // so they are destroyed before the fixture's look-and-feel.
    template <typename ButtonType>
    std::unique_ptr<ButtonType> make(const juce::String& text, const juce::String& id, int width = 140,
                                     int height = 30)
    {
        auto button = std::make_unique<ButtonType>(text);
        button->setLookAndFeel(&lookAndFeel);
        // An empty ID gives a choice key for a TextButton and a plain light switch for a
        // ToggleButton; header, bypass and truePeak IDs select the other styles these tests check.
        button->setComponentID(id);
        button->setBounds(0, 0, width, height);
        return button;
    }

    juce::Image draw(juce::Component& c) { return guitest::renderComponent(c, scale, backdrop); }

    // A point of the LED's core clear of its specular dot.
    static juce::Point<float> ledCore(float centreX, float centreY)
    {
        // Moves a quarter of the LED size down and right: with led 7 that is 1.75, so ledCore(13,
        // 15) samples (14.75, 16.75).
        return {centreX + 0.25f * led, centreY + 0.25f * led};
    }

    juce::Colour at(const juce::Image& image, juce::Point<float> p)
    {
        return pixelAt(image, p.x, p.y, scale);
    }

    GlassLookAndFeel lookAndFeel;
};

// A toggled header key must stay dark where an LED would be and keep its face at the top row; only
// the button's down state presses it.
TEST_F(Keys, HeaderKeyIsDarkWithoutLedAndPressedOnlyWhileDown)
{
    auto key = make<juce::TextButton>("SLOT A", glass::componentId::header);
    key->setToggleState(true, juce::dontSendNotification);
    const auto up = draw(*key);
    EXPECT_LT(at(up, ledCore(13, 15)).getRed(), 0x30) << "no LED on a header key";
    EXPECT_LE(colourDistance(pixelAt(up, 70, 0.1f, scale), juce::Colour(0xff2c2f36)), 2) << "not pressed";

    // Sets the state directly, with no mouse events, so only the drawing of buttonDown is under
    // test.
    key->setState(juce::Button::buttonDown);
    const auto down = draw(*key);
    EXPECT_EQ(pixelAt(down, 70, 0.5f, scale), backdrop) << "the face sank by one pixel";
}

// With no on or press properties a choice key follows its toggle state for both the lit face and
// the press.
TEST_F(Keys, ToggledChoiceKeyWithoutPropertiesIsLitAndPressed)
{
    auto key = make<juce::TextButton>("Silk", "");
    key->setToggleState(true, juce::dontSendNotification);
    const auto image = draw(*key);
    EXPECT_EQ(pixelAt(image, 70, 2, scale), backdrop) << "pressed: face begins 3 pixels down";
    EXPECT_LT(pixelAt(image, 100, 20, scale).getRed(), 0x40) << "lit: the dark face";
    // The LED centre row is 3 + 27 / 2 = 16.5: the face starts 3 pixels down and the 27 pixels
    // left below are centred on.
    EXPECT_LE(colourDistance(at(image, ledCore(13, 3 + 27 / 2.0f)), Palette::accent), 2);
}

// One toggled key is drawn twice; accentAmount is read at each draw, and at 0.5 the LED is
// expected halfway between accent and grey.
TEST_F(Keys, ChoiceLedGreysWithAccentAmount)
{
    auto key = make<juce::TextButton>("Punch", "");
    key->setToggleState(true, juce::dontSendNotification);
    const auto core = ledCore(13, 3 + 27 / 2.0f);
    lookAndFeel.accentAmount = 0.0f;
    EXPECT_LE(colourDistance(at(draw(*key), core), ledGrey), 2);
    lookAndFeel.accentAmount = 0.5f;
    EXPECT_LE(colourDistance(at(draw(*key), core), Palette::accent.interpolatedWith(ledGrey, 0.5f)), 2);
}

// The on property lights the face while the LED still follows the toggle state, which is off here.
TEST_F(Keys, ChoiceLedFollowsTheToggleWhileTheFaceFollowsOn)
{
    auto key = make<juce::TextButton>("Warm", "");
    key->getProperties().set(glass::property::on, 1.0);
    key->getProperties().set(glass::property::press, 0.0);
    const auto image = draw(*key);
    // With press at zero the key is not sunk, so the LED centre row is 13.5 rather than 16.5.
    EXPECT_LE(colourDistance(pixelAt(image, 13, 13.5f, scale), unlitLed), 2) << "not toggled: LED unlit";
    EXPECT_LT(pixelAt(image, 100, 14, scale).getRed(), 0x40) << "but the face is lit";
}

struct SwitchCase
{
    const char* id;
    float accentAmount;
    juce::Colour led;
};

// A plain switch lights in accent and a true-peak switch in signal, both greying at zero accent; a
// bypass switch keeps its warn colour at any accent amount.
TEST_F(Keys, SwitchLedColoursAndGreying)
{
    const SwitchCase cases[] = {
        {"", 1.0f, Palette::accent},
        {"", 0.0f, ledGrey},
        {glass::componentId::truePeak, 1.0f, Palette::signal},
        {glass::componentId::truePeak, 0.0f, ledGrey},
        {glass::componentId::bypass, 1.0f, Palette::warn},
        {glass::componentId::bypass, 0.0f, Palette::warn},
    };
    for (const auto& c : cases)
    {
        // A fresh toggle per case, but the shared look-and-feel keeps the previous case's
        // accentAmount until the next line sets it.
        auto toggle = make<juce::ToggleButton>("SOFT", c.id, 120, 30);
        toggle->setToggleState(true, juce::dontSendNotification);
        lookAndFeel.accentAmount = c.accentAmount;
        // Converting to juce::String compares the ID's text; the bypass switch's LED is sampled at
        // row 15, the others at 13.5.
        const auto centreY = juce::String(c.id) == glass::componentId::bypass ? 15.0f : 27 / 2.0f;
        EXPECT_LE(colourDistance(at(draw(*toggle), ledCore(14, centreY)), c.led), 2)
            << "'" << c.id << "' at accent " << c.accentAmount;
    }
}

// A light switch ignores the on property: its LED lights only from the toggle state and its face
// stays bright either way.
TEST_F(Keys, SwitchLightsItsLedAtOnceAndIgnoresOn)
{
    auto toggle = make<juce::ToggleButton>("DC", "", 120, 30);
    toggle->getProperties().set(glass::property::on, 1.0);
    EXPECT_LE(colourDistance(pixelAt(draw(*toggle), 14, 13.5f, scale), unlitLed), 2);
    toggle->setToggleState(true, juce::dontSendNotification);
    const auto image = draw(*toggle);
    EXPECT_LE(colourDistance(at(image, ledCore(14, 13.5f)), Palette::accent), 2);
    EXPECT_GT(pixelAt(image, 100, 10, scale).getRed(), 0xd0) << "a light switch's key never lights";
}

TEST_F(Keys, BypassLabelTurnsAmberWhileOn)
{
    auto toggle = make<juce::ToggleButton>("BYPASS", glass::componentId::bypass, 120, 30);
    // Logical area holding the label text; brightestIn returns its brightest pixel, i.e. the text
    // ink on this key.
    const juce::Rectangle<int> label(26, 5, 80, 20);
    const auto off = guitest::brightestIn(draw(*toggle), label, scale);
    EXPECT_LE(colourDistance(off, Palette::text), 12);
    toggle->setToggleState(true, juce::dontSendNotification);
    const auto on = guitest::brightestIn(draw(*toggle), label, scale);
    EXPECT_LE(colourDistance(on, Palette::warn), 12);
}

// The centred property removes the LED and centres the text, found here as the midpoint of the
// darkest ink.
TEST_F(Keys, CentredKeyHasNoLedAndCentredText)
{
    auto key = make<juce::TextButton>("4x", "", 60, 30);
    key->getProperties().set(glass::property::centred, true);
    const auto image = draw(*key);
    EXPECT_GT(at(image, ledCore(13, 13.5f)).getRed(), 0xd8) << "plain face where an LED would be";
    // The text's darkest ink sits around the middle of the key.
    int left = 1000, right = -1;
    // Walks raw pixels, so left and right are in image pixels; dividing their midpoint by scale
    // gives logical x, expected near 30, half the 60-pixel width.
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt(x, y).getRed() < 0x80)
            {
                left = juce::jmin(left, x);
                right = juce::jmax(right, x);
            }
    // Without any ink the sentinels 1000 and -1 would give a meaningless midpoint, so the test
    // stops here.
    ASSERT_GE(right, 0);
    EXPECT_NEAR((left + right) / 2.0f / scale, 30.0f, 1.5f);
}

// A tag is drawn at the right of the key: dark when on is zero, in a lighter accent when on is
// one.
TEST_F(Keys, TagSitsOnTheRightAndLightensWhenOn)
{
    auto key = make<juce::TextButton>("Fruity", "", 160, 30);
    key->getProperties().set(glass::property::tag, "hard");
    key->getProperties().set(glass::property::on, 0.0);
    key->getProperties().set(glass::property::press, 0.0);
    const auto off = draw(*key);
    const juce::Rectangle<int> tagArea(110, 4, 40, 20);
    auto darkest = juce::Colours::white;
    // Keeps the pixel with the lowest red in the tag area, the tag's text ink.
    for (int y = tagArea.getY() * 4; y < tagArea.getBottom() * 4; ++y)
        for (int x = tagArea.getX() * 4; x < tagArea.getRight() * 4; ++x)
            if (off.getPixelAt(x, y).getRed() < darkest.getRed())
                darkest = off.getPixelAt(x, y);
    EXPECT_LE(colourDistance(darkest, Palette::panelMuted), 14) << "unlit tag text";
    // Raw pixel at logical (152, 14); x 152 lies inside the last ten pixels of the 160-wide key,
    // which must stay plain face.
    EXPECT_GT(off.getPixelAt(152 * 4, 14 * 4).getRed(), 0xd8) << "10 pixels of margin on the right";

    key->getProperties().set(glass::property::on, 1.0);
    const auto lit = guitest::brightestIn(draw(*key), tagArea, scale);
    // Expected face under the tag: a halfway mix of two face colours, with the tag's translucent
    // ink composited over it by guitest::over.
    const auto face = juce::Colour(0xff23262c).interpolatedWith(juce::Colour(0xff2e3138), 0.5f);
    EXPECT_LE(colourDistance(lit, guitest::over(Palette::accentLight.withAlpha(0.8f), face)), 14);
}

// At 34 pixels wide neither label nor tag is drawn, so the labelled, tagged key must match an
// empty one pixel for pixel.
TEST_F(Keys, NarrowKeyDrawsNoTextNorTag)
{
    auto plain = make<juce::TextButton>("", "", 34, 30);
    auto labelled = make<juce::TextButton>("Crisp", "", 34, 30);
    labelled->getProperties().set(glass::property::tag, "x");
    EXPECT_TRUE(guitest::imagesEqual(draw(*plain), draw(*labelled)));
}

struct IconCase
{
    const char* icon;
    juce::Point<float> inked;
    juce::Point<float> clear;
};

// For each icon the point on its pointing side must be inked (bright) and its mirror point across
// the centre must show dark face.
TEST_F(Keys, HeaderIconsPointTheRightWay)
{
    // Centre of a 40 x 30 key: (20, 15).
    const IconCase cases[] = {
        {"prev", {17.5f, 15}, {22.5f, 15}},
        {"next", {22.5f, 15}, {17.5f, 15}},
        {"undo", {14.5f, 12.5f}, {25.5f, 12.5f}},
        {"redo", {25.5f, 12.5f}, {14.5f, 12.5f}},
    };
    for (const auto& c : cases)
    {
        auto key = make<juce::TextButton>("ignored", glass::componentId::header, 40, 30);
        key->getProperties().set(glass::property::icon, c.icon);
        const auto image = draw(*key);
        EXPECT_GT(at(image, c.inked).getRed(), 0xa0) << c.icon;
        EXPECT_LT(at(image, c.clear).getRed(), 0x40) << c.icon;
    }
}

// An unrecognised icon name falls back to the redo arrow, giving an identical image.
TEST_F(Keys, AnyOtherIconDrawsTheRedoArrow)
{
    auto redo = make<juce::TextButton>("", glass::componentId::header, 40, 30);
    redo->getProperties().set(glass::property::icon, "redo");
    auto other = make<juce::TextButton>("", glass::componentId::header, 40, 30);
    other->getProperties().set(glass::property::icon, "forward");
    EXPECT_TRUE(guitest::imagesEqual(draw(*redo), draw(*other)));
}

// A disabled header key's icon ink moves from the text colour to a translucent muted colour over
// the face.
TEST_F(Keys, DisabledHeaderKeyDimsItsIcon)
{
    auto key = make<juce::TextButton>("", glass::componentId::header, 40, 30);
    key->getProperties().set(glass::property::icon, "undo");
    const auto enabled = guitest::brightestIn(draw(*key), {10, 5, 20, 20}, scale);
    EXPECT_LE(colourDistance(enabled, Palette::text), 4);
    key->setEnabled(false);
    const auto disabled = guitest::brightestIn(draw(*key), {10, 5, 20, 20}, scale);
    const auto face = juce::Colour(0xff272a30).interpolatedWith(juce::Colour(0xff1a1c21), 0.5f);
    EXPECT_LE(colourDistance(disabled, guitest::over(Palette::textMuted.withAlpha(0.6f), face)), 6);
}

// Every bright pixel must lie within 10 logical pixels of either side of the 120-wide key, i.e.
// raw x 39 to 441 with one raw pixel of slack; ASSERT stops at the first stray pixel.
TEST_F(Keys, LongPresetNameStaysInsideItsMargins)
{
    auto key = make<juce::TextButton>("A rather long preset name that will not fit",
                                      glass::componentId::header, 120, 30);
    const auto image = draw(*key);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getRed() > 0x90)
                ASSERT_TRUE(x >= 10 * scale - 1 && x <= 110 * scale + 1) << x << "," << y;
}
} // namespace
