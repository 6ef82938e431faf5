/*
 * Renders every piece of the glass style onto one board at scales one and two, writes both renders
 * as PNG files to look at, and checks a few pixels whose colours are known. Board builds its
 * buttons and knobs in its constructor, owns them in two arrays, and paints cards, screens, LEDs,
 * brand marks and tooltips itself. A grey panel carries a second look-and-feel with accentAmount
 * 0, so accents lit inside it should turn grey while bypass keeps its amber. The checks read LED
 * cores and plain card and well areas at points taken from the board's layout.
 */
#include "GlassDrawing.h"
#include "GlassKnob.h"
#include "GlassLookAndFeel.h"
#include "GlassVocabulary.h"
#include "GuiTestKit.h"
#include "Palette.h"

#include <gtest/gtest.h>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Every piece of the style on one board: helpers, keys, switches, knobs and a tooltip, with a
// second look-and-feel greyed to accentAmount 0 as under the bypass veil.
class Board : public juce::Component
{
public:
    Board()
    {
        veiled.accentAmount = 0.0f;
        addAndMakeVisible(greyPanel);

        addHeaderKeys();
        addChoiceKeys();
        addSwitches();
        addKnobs();
        addGreyedControls();
        setSize(1000, 760);
        // The panel's corner is 630, 480, so every bounds given to its children below is relative
        // to that corner.
        greyPanel.setBounds(630, 480, 360, 255);
        // As the editor does: the look-and-feel is set once its controls exist.
        setLookAndFeel(&glassLook);
        greyPanel.setLookAndFeel(&veiled);
    }

    // glassLook and veiled are members destroyed before the Component base, so both components
    // drop them here first.
    ~Board() override
    {
        greyPanel.setLookAndFeel(nullptr);
        setLookAndFeel(nullptr);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(Palette::background);
        glass::drawCard(g, {10, 10, 600, 300});
        const auto well = glass::drawScreen(g, {30, 30, 360, 170});
        drawScopeLines(g, well);
        // An 8 by 8 screen has no room for a well after the 5-pixel inset, and its bezel should
        // still show.
        glass::drawScreen(g, {400, 30, 8, 8});
        drawLeds(g);
        glass::drawBrandMark(g, 30, 220, 36, Palette::panelLabel);
        glass::drawBrandMark(g, 640, 20, 28, Palette::textDim);
        glass::drawCard(g, {10, 330, 600, 410});
        glass::drawCard(g, {625, 195, 370, 270});
        glass::drawCard(g, {625, 475, 370, 265});
        drawTooltips(g);
    }

    GlassLookAndFeel glassLook;
    GlassLookAndFeel veiled;

private:
    // Draws two sine periods across the well with 101 points, swinging 0.35 of the well height
    // each side of centre; for paint's 160-pixel well that is 56 pixels. At i 25, t is 0.25 and
    // the sine is zero, back on the centre line.
    static void drawScopeLines(juce::Graphics& g, juce::Rectangle<float> well)
    {
        juce::Path wave;
        for (int i = 0; i <= 100; ++i)
        {
            const auto t = static_cast<float>(i) / 100.0f;
            const auto y = well.getCentreY() - 0.35f * well.getHeight() * std::sin(2.0f * pi * 2.0f * t);
            const auto p = juce::Point<float>(well.getX() + t * well.getWidth(), y);
            if (i == 0)
                wave.startNewSubPath(p);
            else
                wave.lineTo(p);
        }
        glass::strokeGlow(g, wave, Palette::signal, 1.6f);
        juce::Path threshold;
        threshold.startNewSubPath(well.getX(), well.getY() + 30);
        threshold.lineTo(well.getRight(), well.getY() + 30);
        glass::strokeGlow(g, threshold, Palette::accent, 1.5f);
        juce::Path ceiling;
        ceiling.startNewSubPath(well.getX(), well.getY() + 18);
        ceiling.lineTo(well.getRight(), well.getY() + 18);
        glass::strokeGlow(g, ceiling, Palette::accentLight.withAlpha(0.5f), 1.5f);
    }

    // Four columns 40 pixels apart from x 420, each with a lit and an unlit 7-pixel LED and a lit
    // 14-pixel one, so every colour shows in each state.
    static void drawLeds(juce::Graphics& g)
    {
        const juce::Colour colours[] = {Palette::accent, Palette::signal, Palette::warn, Palette::hot};
        float x = 420;
        for (const auto c : colours)
        {
            glass::drawLed(g, {x, 60}, c, true, 7.0f);
            glass::drawLed(g, {x, 90}, c, false, 7.0f);
            glass::drawLed(g, {x, 130}, c, true, 14.0f);
            x += 40;
        }
    }

    // The long second tip shows how getTooltipBounds sizes text far longer than one line.
    void drawTooltips(juce::Graphics& g)
    {
        const juce::String tips[] = {
            "Drive: gain into the clipper",
            "Ceiling: the highest level the output may reach after the clipper, the mix and the true-peak "
            "limiter have done their work. Drag the pale line in the scope to set it, or type a value. It "
            "applies to every curve and to both channels alike, and it is saved with the session and with "
            "every preset you store, so a recalled preset sounds as it did.",
        };
        auto y = 560;
        for (const auto& tip : tips)
        {
            // The bounds are asked for a tip at 30, 0 in a 1000-pixel square and only their size
            // is used; the origin then moves so tips draw at x 30, 60 pixels apart from y 560.
            const auto box = glassLook.getTooltipBounds(tip, {30, 0}, {0, 0, 1000, 1000});
            // The saved state restores the origin as each pass ends, so every setOrigin starts
            // from the board's own.
            juce::Graphics::ScopedSaveState state(g);
            g.setOrigin(30, y);
            glassLook.drawTooltip(g, tip, box.getWidth(), box.getHeight());
            y += 60;
        }
    }

    // Creates a button, gives ownership to buttons before parenting it, and returns it so callers
    // can chain one more setting.
    template <typename ButtonType>
    ButtonType& add(juce::Component& parent, const juce::String& text, const juce::String& id,
                    juce::Rectangle<int> bounds)
    {
        auto& button = *new ButtonType(text);
        buttons.add(&button);
        button.setComponentID(id);
        button.setBounds(bounds);
        parent.addAndMakeVisible(button);
        return button;
    }

    void addHeaderKeys()
    {
        const char* icons[] = {"prev", "next", "undo", "redo"};
        auto x = 640;
        for (const auto* icon : icons)
        {
            add<juce::TextButton>(*this, "", glass::componentId::header, {x, 70, 36, 30})
                .getProperties()
                .set(glass::property::icon, icon);
            x += 42;
        }
        // After four keys 42 pixels apart from 640 this fifth key sits at x 808 and shows the
        // disabled look.
        add<juce::TextButton>(*this, "", glass::componentId::header, {x, 70, 36, 30})
            .getProperties()
            .set(glass::property::icon, "undo");
        buttons.getLast()->setEnabled(false);
        add<juce::TextButton>(*this, "Warm Master Bus", glass::componentId::header, {640, 110, 200, 30});
        add<juce::TextButton>(*this, "A rather long preset name that cannot fit", glass::componentId::header,
                              {850, 110, 140, 30});
        add<juce::TextButton>(*this, "PRESETS", glass::componentId::header, {640, 150, 90, 30});
        // setState forces the down and over looks without any mouse.
        add<juce::TextButton>(*this, "SLOT A", glass::componentId::header, {740, 150, 80, 30})
            .setState(juce::Button::buttonDown);
        add<juce::TextButton>(*this, "A > B", glass::componentId::header, {830, 150, 70, 30})
            .setState(juce::Button::buttonOver);
    }

    void addChoiceKeys()
    {
        const char* names[] = {"Fruity", "Silk", "Punch", "Crisp", "Warm"};
        const char* tags[] = {"hard", "soft", "tight", "bright", "tape"};
        for (int i = 0; i < 5; ++i)
        {
            // Five keys 38 pixels apart from y 345, with only the second toggled on.
            auto& key = add<juce::TextButton>(*this, names[i], "", {30, 345 + i * 38, 160, 32});
            key.getProperties().set(glass::property::tag, tags[i]);
            key.setToggleState(i == 1, juce::dontSendNotification);
            if (i == 3)
            {
                // Half values for on and press show the look between off and on and between
                // released and pressed.
                key.getProperties().set(glass::property::on, 0.5);
                key.getProperties().set(glass::property::press, 0.5);
            }
            if (i == 4)
                key.setState(juce::Button::buttonOver);
        }
        const char* factors[] = {"OFF", "2x", "4x", "8x"};
        for (int i = 0; i < 4; ++i)
        {
            // Four factor keys 56 pixels apart with centred text, with only the third on.
            auto& key = add<juce::TextButton>(*this, factors[i], "", {210 + i * 56, 345, 50, 32});
            key.getProperties().set(glass::property::centred, true);
            key.setToggleState(i == 2, juce::dontSendNotification);
        }
        add<juce::TextButton>(*this, "Narrow", "", {210, 385, 30, 32})
            .getProperties()
            .set(glass::property::tag, "x");
    }

    // Both bypass states sit side by side, and the last switch is forced into the down look.
    void addSwitches()
    {
        add<juce::ToggleButton>(*this, "SOFT", "", {210, 430, 100, 30})
            .setToggleState(true, juce::dontSendNotification);
        add<juce::ToggleButton>(*this, "DC", "", {320, 430, 80, 30});
        add<juce::ToggleButton>(*this, "TRUE PEAK", glass::componentId::truePeak, {410, 430, 130, 30})
            .setToggleState(true, juce::dontSendNotification);
        add<juce::ToggleButton>(*this, "BYPASS", glass::componentId::bypass, {210, 470, 110, 30});
        add<juce::ToggleButton>(*this, "BYPASS", glass::componentId::bypass, {330, 470, 110, 30})
            .setToggleState(true, juce::dontSendNotification);
        add<juce::ToggleButton>(*this, "SOFT", "", {450, 470, 100, 30}).setState(juce::Button::buttonDown);
    }

    // Sets a 270-degree sweep from -0.75 pi to 0.75 pi, a range of -1 to 1 when bipolar or 0 to 1
    // otherwise, and the value without notifying. shownPosition is set to the value's proportion
    // so the knob draws where its value is; for a bipolar -0.6 that is 0.2.
    GlassKnob& addKnob(juce::Component& parent, juce::Rectangle<int> bounds, double value, int ticks,
                       bool bipolar, float hover)
    {
        auto& knob = *knobs.add(new GlassKnob());
        knob.setRotaryParameters(-0.75f * pi, 0.75f * pi, true);
        knob.setTextBoxStyle(juce::Slider::TextBoxBelow, false, bounds.getWidth(), 20);
        knob.setRange(bipolar ? -1.0 : 0.0, 1.0);
        knob.getProperties().set(glass::property::ticks, ticks);
        knob.getProperties().set(glass::property::bipolar, bipolar);
        knob.setBounds(bounds);
        parent.addAndMakeVisible(knob);
        knob.setValue(value, juce::dontSendNotification);
        knob.shownPosition = static_cast<float>(knob.valueToProportionOfLength(value));
        knob.hoverAmount = hover;
        return knob;
    }

    void addKnobs()
    {
        // The first row shows empty, partial and full values with 0, 25 and 11 ticks, the full one
        // drawn fully hovered.
        addKnob(*this, {640, 200, 110, 130}, 0.0, 0, false, 0.0f);
        addKnob(*this, {760, 200, 110, 130}, 0.35, 25, false, 0.0f);
        addKnob(*this, {880, 200, 110, 130}, 1.0, 11, false, 1.0f);
        addKnob(*this, {640, 330, 110, 130}, 0.5, 25, true, 0.0f)
            .getProperties()
            .set(glass::property::bipolar, true);
        addKnob(*this, {760, 330, 110, 130}, 0.15, 11, false, 0.6f);
    }

    void addGreyedControls()
    {
        // These knobs sit in the grey panel and so use the veiled look-and-feel; one also gets an
        // 18-point value font.
        addKnob(greyPanel, {0, 0, 110, 130}, 0.0, 11, true, 0.0f);
        addKnob(greyPanel, {120, 0, 110, 130}, -0.6, 25, true, 1.0f)
            .getProperties()
            .set(glass::property::valueFont, 18.0);
        addKnob(greyPanel, {240, 0, 110, 130}, 0.7, 11, false, 0.0f);
        // A lit key and lit switches in the panel show what the accent turns into at accentAmount
        // 0.
        auto& lit = add<juce::TextButton>(greyPanel, "Silk", "", {0, 140, 160, 32});
        lit.getProperties().set(glass::property::tag, "soft");
        lit.setToggleState(true, juce::dontSendNotification);
        add<juce::ToggleButton>(greyPanel, "SOFT", "", {170, 141, 100, 30})
            .setToggleState(true, juce::dontSendNotification);
        add<juce::ToggleButton>(greyPanel, "TRUE PEAK", glass::componentId::truePeak, {0, 182, 130, 30})
            .setToggleState(true, juce::dontSendNotification);
        add<juce::ToggleButton>(greyPanel, "BYPASS", glass::componentId::bypass, {140, 182, 110, 30})
            .setToggleState(true, juce::dontSendNotification);
    }

    juce::Component greyPanel;
    juce::OwnedArray<juce::Button> buttons;
    juce::OwnedArray<GlassKnob> knobs;
};

// Samples a quarter of a 7-pixel LED right of and below the given centre, the offset DrawLed's
// test uses for the core colour.
juce::Colour ledCoreAt(const juce::Image& sheet, float x, float y, float scale)
{
    return guitest::pixelAt(sheet, x + 0.25f * 7.0f, y + 0.25f * 7.0f, scale);
}

TEST(ContactSheet, ShowsTheGlassLookAtScaleOneAndTwo)
{
    Board board;
    const auto sheet = guitest::renderComponent(board, 1.0f, Palette::background);
    const auto sheet2x = guitest::renderComponent(board, 2.0f, Palette::background);

    const juce::File file(BRIMTONE_CONTACT_SHEET);
    const auto file2x = file.getSiblingFile(file.getFileNameWithoutExtension() + "-2x.png");
    for (const auto& [image, target] : {std::pair{sheet, file}, std::pair{sheet2x, file2x}})
    {
        // FileOutputStream writes at the end of an existing file, so the old file goes first or a
        // second run would append to it.
        target.deleteFile();
        juce::FileOutputStream out(target);
        ASSERT_TRUE(out.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
    }

    for (const auto scale : {1.0f, 2.0f})
    {
        const auto& image = scale == 1.0f ? sheet : sheet2x;
        // Unveiled: the lit "tp" LED is teal; veiled: grey, while the bypass LED stays amber.
        EXPECT_LE(guitest::colourDistance(ledCoreAt(image, 410 + 14, 430 + 13.5f, scale), Palette::signal),
                  3);
        // The panel's TRUE PEAK switch sits at 630 + 0, 480 + 182, and under the veil its LED core
        // must be grey.
        EXPECT_LE(guitest::colourDistance(ledCoreAt(image, 630 + 14, 480 + 182 + 13.5f, scale),
                                          juce::Colour(0xffa3a7af)),
                  3);
        // The panel's bypass switch, 140 further right, keeps the warn colour even under the veil.
        EXPECT_LE(
            guitest::colourDistance(ledCoreAt(image, 630 + 140 + 14, 480 + 182 + 15, scale), Palette::warn),
            3);
        // The lit key's tag LED, 13 across and 17.5 down from the key's corner in the panel, also
        // turns grey.
        EXPECT_LE(guitest::colourDistance(ledCoreAt(image, 630 + 13, 480 + 140 + 3 + 14.5f, scale),
                                          juce::Colour(0xffa3a7af)),
                  3);
        // Card face and well colour where nothing else is drawn.
        EXPECT_LE(guitest::colourDistance(guitest::pixelAt(image, 590, 200, scale),
                                          Palette::panelTop.interpolatedWith(Palette::panelBottom, 0.63f)),
                  3);
        // The card check samples y 200 in a card from y 10 to 310, 190 of 300 or about 0.63 down
        // its gradient. Point 380, 190 lies in the well, which spans 35 to 385 across and 35 to
        // 195 down, away from its shaded top and glare.
        EXPECT_LE(guitest::colourDistance(guitest::pixelAt(image, 380, 190, scale), Palette::screen), 2);
    }
}
} // namespace
