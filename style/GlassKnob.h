#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A rotary slider whose drawn position and hover highlight glide at 60 Hz instead of jumping.
// Drawn by GlassLookAndFeel::drawRotarySlider, which reads the two eased values.
class GlassKnob : public juce::Slider, public juce::Timer
{
public:
    static constexpr int normalDragPixels = 300;
    static constexpr int fineDragPixels = 1600;
    static constexpr int frameRateHz = 60;
    static constexpr float positionEase = 0.25f;
    static constexpr float positionSnap = 0.0004f;
    static constexpr float hoverEase = 0.2f;
    static constexpr float hoverSnap = 0.004f;

    GlassKnob();
    ~GlassKnob() override;

    // Shift held at the press gives the fine drag for the whole gesture.
    void mouseDown(const juce::MouseEvent& event) override;

    // One animation tick: eases both values and repaints only when either moved.
    void timerCallback() override;

    float shownPosition = 0.0f;
    float hoverAmount = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GlassKnob)
};
