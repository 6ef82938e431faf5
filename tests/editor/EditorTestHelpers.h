#pragma once

#include "AudioThread.h"
#include "BrimtoneAudioProcessorEditor.h"
#include "GuiTestKit.h"
#include "ProcessorFixture.h"

#include <functional>

// Reach into the editor's controls, which it keeps private.
struct EditorProbe
{
    using Editor = BrimtoneAudioProcessorEditor;
    static Editor::Content& content(Editor& e) { return e.content; }
    static GlassKnob& kneeKnob(Editor& e) { return e.kneeKnob; }
    static juce::TextButton& curveKey(Editor& e, int i) { return e.curveButtons[(size_t)i]; }
    static juce::TextButton& oversamplingKey(Editor& e, int i) { return e.oversamplingButtons[(size_t)i]; }
    static juce::ToggleButton& softModeSwitch(Editor& e) { return e.softModeButton; }
    static juce::ToggleButton& dcFilterSwitch(Editor& e) { return e.dcFilterButton; }
    static juce::TextButton& undoKey(Editor& e) { return e.undoButton; }
    static juce::TextButton& redoKey(Editor& e) { return e.redoButton; }
    static juce::TextButton& prevPresetKey(Editor& e) { return e.prevPresetButton; }
    static juce::TextButton& nextPresetKey(Editor& e) { return e.nextPresetButton; }
    static juce::TextButton& presetsKey(Editor& e) { return e.presetsButton; }
    static juce::TextButton& abKey(Editor& e) { return e.abButton; }
    static juce::TextButton& copyKey(Editor& e) { return e.copyButton; }
    static juce::TooltipWindow& tooltipWindow(Editor& e) { return e.tooltipWindow; }
    static const juce::Array<juce::Button*>& animatedButtons(Editor& e) { return e.animatedButtons; }
    static juce::ToggleButton& bypassSwitch(Editor& e) { return e.bypassButton; }
    static Editor::BypassVeil& veil(Editor& e) { return e.bypassVeil; }
    static GlassLookAndFeel& lookAndFeel(Editor& e) { return e.glassLookAndFeel; }
    static CurveView& curveView(Editor& e) { return e.curveView; }
    static juce::PopupMenu presetMenu(Editor& e) { return e.buildPresetMenu(); }
    static void completePresetSave(Editor& e, const juce::File& result,
                                   const std::function<void(const juce::String&)>& warn)
    {
        e.completePresetSave(result, warn);
    }
};

namespace editortest
{
using Editor = BrimtoneAudioProcessorEditor;

// Delivers the message thread's pending messages until done() holds or timeoutMs has passed;
// returns done().
bool runUntil(const std::function<bool()>& done, int timeoutMs = 2000);

// A prepared processor with audio running, and the editor a host would open on it.
class EditorFixture : public ProcessorFixture
{
protected:
    EditorFixture();
    ~EditorFixture() override;

    Editor& openEditor();
    void closeEditor();
    // n ticks of the editor's own 60 Hz timer.
    void tick(int n = 1);
    // The parameter as the host's automation moves it: from the audio thread, not as a gesture.
    void automate(const char* id, float plainValue);
    float property(juce::Component& c, const char* name) const;

    WriteCounter gestures{*processor};
    std::unique_ptr<Editor> editor;
    std::unique_ptr<AudioThread> audio;
};

// The editor a host would open on the processor, with nothing running (no audio, no timer), so
// that every render of it is the same.
class StillEditorFixture : public ProcessorFixture
{
protected:
    void TearDown() override;

    // Opens the editor at the width and the height that goes with it, the knobs' glide ticked to
    // its end by hand.
    Editor& openAt(int width);

    std::unique_ptr<Editor> editor;
};

// As if the user held the left mouse button (dragging the corner resizer) while this lives.
class ScopedMouseButtonDown
{
public:
    ScopedMouseButtonDown();
    ~ScopedMouseButtonDown();

private:
    const juce::ModifierKeys previous;
};

juce::Image renderEditor(Editor& editor);
} // namespace editortest
