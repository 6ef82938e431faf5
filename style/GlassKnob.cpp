/*
 * Sets up the knob's drag and scroll behaviour and runs its 60 Hz timer. Each tick eases
 * shownPosition toward the slider's proportional value and hoverAmount toward 0 or 1. The
 * look-and-feel then draws from those two eased fields.
 */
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
    // The sensitivity is chosen once per press, so pressing shift mid-drag changes nothing until
    // the next press.
    setMouseDragSensitivity(event.mods.isShiftDown() ? fineDragPixels : normalDragPixels);
    juce::Slider::mouseDown(event);
}

void GlassKnob::timerCallback()
{
    const auto targetPosition = static_cast<float>(valueToProportionOfLength(getValue()));
    // Dragging counts as hover, so the highlight stays up while the mouse leaves the knob
    // mid-drag.
    const auto targetHover = isMouseOverOrDragging(false) ? 1.0f : 0.0f;
    const auto positionMoved = glass::easeShown(shownPosition, targetPosition, positionEase, positionSnap);
    const auto hoverMoved = glass::easeShown(hoverAmount, targetHover, hoverEase, hoverSnap);
    if (positionMoved || hoverMoved)
        repaint();
}
