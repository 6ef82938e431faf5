#pragma once

#include "GlassBrand.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look-and-feel. Variants are picked by component ID and by component properties
// on keys and knobs, named in GlassVocabulary.h. It holds the shared Brand for its whole life.
class GlassLookAndFeel : public juce::LookAndFeel_V4
{
public:
    GlassLookAndFeel();
    ~GlassLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;

    juce::Font getPopupMenuFont() override;

    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    juce::Label* createSliderTextBox(juce::Slider& slider) override;

    juce::Rectangle<int> getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                          juce::Rectangle<int> parentArea) override;
    void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;

    // 1 shows the accent colours of LEDs and knobs in full, 0 greys them; the editor lowers it
    // while the bypass veil fades in.
    float accentAmount = 1.0f;
    juce::SharedResourcePointer<glass::Brand> brand;

private:
    juce::Colour greyed(juce::Colour colour) const;

    void drawHeaderKeyText(juce::Graphics& g, juce::TextButton& button);
    void drawChoiceKeyText(juce::Graphics& g, juce::TextButton& button);

    void drawKnobTicks(juce::Graphics& g, juce::Point<float> centre, float radius, int count, float position,
                       float startAngle, float endAngle);
    void drawKnobArcs(juce::Graphics& g, juce::Point<float> centre, float radius, float valueAngle,
                      float hover, bool bipolar, float startAngle, float endAngle);
    static void drawKnobPlate(juce::Graphics& g, juce::Point<float> centre, float radius);
    static void drawKnobCap(juce::Graphics& g, juce::Point<float> centre, float radius);
    static void drawKnobPointer(juce::Graphics& g, juce::Point<float> centre, float radius, float valueAngle,
                                float hover);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GlassLookAndFeel)
};
