#include "BrimtoneAudioProcessorEditor.h"

namespace
{
constexpr const char* presetFilePattern = "*.btpreset";
constexpr int saveDialogFlags = juce::FileBrowserComponent::saveMode |
                                juce::FileBrowserComponent::canSelectFiles |
                                juce::FileBrowserComponent::warnAboutOverwriting;

// The folder is made on demand, so the user always finds one to put presets in.
void openPresetFolder()
{
    const auto folder = BrimtoneAudioProcessor::getPresetFolder();
    folder.createDirectory();
    folder.startAsProcess();
}

void showSaveFailure(const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Brimtone", message);
}

// Where the current preset sits in the ring of factory presets then user files, compared with
// letter case; a name found nowhere sits just before the first entry going forwards, and on
// the first going backwards.
int ringPosition(const juce::StringArray& names, const juce::Array<juce::File>& files,
                 const juce::String& current, int delta)
{
    const auto factory = names.indexOf(current, false);
    if (factory >= 0)
        return factory;
    for (int i = 0; i < files.size(); ++i)
        if (files.getReference(i).getFileNameWithoutExtension() == current)
            return names.size() + i;
    return delta > 0 ? -1 : 0;
}
} // namespace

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

juce::PopupMenu BrimtoneAudioProcessorEditor::buildPresetMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&glassLookAndFeel);

    menu.addSectionHeader("FACTORY");
    const auto names = processorRef.getFactoryPresetNames();
    for (int i = 0; i < names.size(); ++i)
        menu.addItem(names[i], [this, i] { processorRef.loadFactoryPreset(i); });

    const auto files = processorRef.getUserPresetFiles();
    if (!files.isEmpty())
    {
        menu.addSectionHeader("USER");
        for (const auto& file : files)
            menu.addItem(file.getFileNameWithoutExtension(),
                         [this, file] { processorRef.loadUserPreset(file); });
    }

    menu.addSeparator();
    menu.addItem("Save preset...", [this] { showSavePresetDialog(); });
    menu.addItem("Open presets folder", openPresetFolder);
    return menu;
}

// The menu is tied to the preset key: it closes if the window goes.
void BrimtoneAudioProcessorEditor::showPresetMenu()
{
    buildPresetMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&presetsButton));
}

void BrimtoneAudioProcessorEditor::stepPreset(int delta)
{
    const auto names = processorRef.getFactoryPresetNames();
    const auto files = processorRef.getUserPresetFiles();
    const auto total = names.size() + files.size();
    const auto position = ringPosition(names, files, processorRef.getCurrentPresetName(), delta);
    const auto k = ((position + delta) % total + total) % total;

    if (k < names.size())
        processorRef.loadFactoryPreset(k);
    else
        processorRef.loadUserPreset(files.getReference(k - names.size()));
}

// Opens in the preset folder with the current preset's name filled in. The chooser stays until
// the next dialog replaces it or the window closes, which ends a dialog still open.
void BrimtoneAudioProcessorEditor::showSavePresetDialog()
{
    const auto folder = BrimtoneAudioProcessor::getPresetFolder();
    folder.createDirectory();
    saveChooser = std::make_unique<juce::FileChooser>(
        "Save preset", folder.getChildFile(processorRef.getCurrentPresetName()), presetFilePattern, true,
        false, nullptr);
    saveChooser->launchAsync(saveDialogFlags, [this](const juce::FileChooser& chooser)
                             { completePresetSave(chooser.getResult(), showSaveFailure); });
}

// On success the processor's change message renames the preset key.
void BrimtoneAudioProcessorEditor::completePresetSave(const juce::File& result,
                                                      const std::function<void(const juce::String&)>& warn)
{
    if (result == juce::File())
        return;
    if (!processorRef.saveUserPreset(result))
        warn("Could not save the preset to\n" + result.getFullPathName());
}
