#include "GlassKnob.h"

#include "GlassEasing.h"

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

void GlassKnob::timerCallback()
{
    const auto targetPosition = static_cast<float>(valueToProportionOfLength(getValue()));
    const auto targetHover = isMouseOverOrDragging(false) ? 1.0f : 0.0f;
    const auto previousPosition = shownPosition;
    const auto previousHover = hoverAmount;
    shownPosition = glass::easeTowards(shownPosition, targetPosition, positionEase, positionSnap);
    hoverAmount = glass::easeTowards(hoverAmount, targetHover, hoverEase, hoverSnap);
    if (shownPosition != previousPosition || hoverAmount != previousHover)
        repaint();
}
