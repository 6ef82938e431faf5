#include "BrimtoneAudioProcessorEditor.h"

void BrimtoneAudioProcessorEditor::refreshPresetControls()
{
    undoButton.setEnabled(!processorRef.undoStack.empty());
    redoButton.setEnabled(!processorRef.redoStack.empty());

    auto name = processorRef.getCurrentPresetName();
    if (processorRef.presetModified)
        name << " *";
    presetsButton.setButtonText(name);

    const auto slotB = processorRef.abIndex == 1;
    abButton.setButtonText(slotB ? "SLOT B" : "SLOT A");
    copyButton.setButtonText(slotB ? "B > A" : "A > B");
}
