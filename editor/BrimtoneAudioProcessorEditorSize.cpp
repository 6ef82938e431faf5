#include "BrimtoneAudioProcessorEditor.h"

#include "EditorSize.h"

void BrimtoneAudioProcessorEditor::setUpResizing()
{
    setResizable(true, true);
    setResizeLimits(EditorSize::minimumWidth, EditorSize::minimumHeight, EditorSize::maximumWidth,
                    EditorSize::maximumHeight);
    getConstrainer()->setFixedAspectRatio(EditorSize::aspectRatio);
}

void BrimtoneAudioProcessorEditor::setInitialSize()
{
    const auto* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto width = EditorSize::initialWidth(processorRef.apvts.state, EditorSize::defaultWidth(primary));
    setSize(width, EditorSize::heightForWidth(width));
}

// A resize moves no control: the canvas keeps its bounds and is scaled by the width alone.
void BrimtoneAudioProcessorEditor::resized()
{
    content.setBounds(0, 0, EditorSize::canvasWidth, EditorSize::canvasHeight);
    content.setTransform(juce::AffineTransform::scale(EditorSize::scaleForWidth(getWidth())));
    storeWidthIfDragged();
}

// Only the user's own drag is remembered: the host resizes with no mouse button down in this
// module, and the size the window opens at is set before initialised.
void BrimtoneAudioProcessorEditor::storeWidthIfDragged()
{
    if (initialised && juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        processorRef.apvts.state.setProperty(EditorSize::widthProperty, getWidth(), nullptr);
}
