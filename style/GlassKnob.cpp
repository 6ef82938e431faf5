#include "GlassKnob.h"

GlassKnob::GlassKnob()
{
    setSliderStyle(juce::Slider::RotaryVerticalDrag);
    setMouseDragSensitivity(normalDragPixels);
    setSliderSnapsToMousePosition(false);
    setScrollWheelEnabled(true);
    startTimerHz(frameRateHz);
}

GlassKnob::~GlassKnob()
{
    stopTimer();
}

void GlassKnob::mouseDown(const juce::MouseEvent& event)
{
    setMouseDragSensitivity(event.mods.isShiftDown() ? fineDragPixels : normalDragPixels);
    juce::Slider::mouseDown(event);
}

float GlassKnob::easeTowards(float value, float target, float fraction, float snap)
{
    value += (target - value) * fraction;
    return std::abs(target - value) < snap ? target : value;
}

void GlassKnob::timerCallback()
{
    const auto targetPosition = static_cast<float>(valueToProportionOfLength(getValue()));
    const auto targetHover = isMouseOverOrDragging(false) ? 1.0f : 0.0f;
    const auto previousPosition = shownPosition;
    const auto previousHover = hoverAmount;
    shownPosition = easeTowards(shownPosition, targetPosition, positionEase, positionSnap);
    hoverAmount = easeTowards(hoverAmount, targetHover, hoverEase, hoverSnap);
    if (shownPosition != previousPosition || hoverAmount != previousHover)
        repaint();
}
