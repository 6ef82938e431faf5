/*
 * Implements the editor test helpers: a message-loop pump, a fixture that runs the processor's
 * audio on its own thread and opens and closes editors the way a host does, a still fixture with
 * no audio or timers, a guard that fakes a held left mouse button, and a render at scale 1. Both
 * fixtures tell the processor through editorBeingDeleted before the editor is destroyed.
 */
#include "EditorTestHelpers.h"

#include "EditorSize.h"
#include "TestSignal.h"

#include <thread>

namespace juce
{
// The message loop's single step; JUCE keeps its declaration private to the events module.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace editortest
{
// Checks done between messages and sleeps 1 ms when the queue is empty; done() is checked once
// more at the end, so a condition met by the last message still counts.
bool runUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!done() && juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    return done();
}

EditorFixture::EditorFixture()
{
    // Prepared before the audio thread starts, so processBlock never runs on an unprepared
    // processor.
    prepare();
    // The processor's audio callback on its own thread, as a host runs it.
    audio = std::make_unique<AudioThread>(
        [this, buffer = juce::AudioBuffer<float>(TestSignal::numChannels, TestSignal::blockSize),
         midi = juce::MidiBuffer(), block = 0]() mutable
        {
            // block grows with each callback, so the test signal continues across blocks instead
            // of repeating the first one.
            TestSignal::fill(buffer, block++ * TestSignal::blockSize);
            processor->processBlock(buffer, midi);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
}

EditorFixture::~EditorFixture()
{
    // The editor closes while audio still runs, as in a host, and the audio thread stops only
    // after.
    closeEditor();
    audio.reset();
}

Editor& EditorFixture::openEditor()
{
    editor.reset(dynamic_cast<Editor*>(processor->createEditorIfNeeded()));
    return *editor;
}

void EditorFixture::closeEditor()
{
    if (editor == nullptr)
        return;
    // The processor is told first, as a host does, so it drops its pointer before the editor is
    // freed.
    processor->editorBeingDeleted(editor.get());
    editor.reset();
}

void EditorFixture::tick(int n)
{
    // Calls the callback directly; no real timer fires, so the test decides how many frames pass.
    for (int i = 0; i < n; ++i)
        editor->timerCallback();
}

void EditorFixture::automate(const char* id, float plainValue)
{
    auto* parameter = processor->apvts.getParameter(id);
    const auto value = parameter->convertTo0to1(plainValue);
    // Sets the value from another thread, as host automation does; join returns once both calls
    // are done, but anything they post still needs the message loop.
    std::thread host(
        [parameter, value]
        {
            parameter->setValue(value);
            parameter->sendValueChangedMessageToListeners(value);
        });
    host.join();
}

float EditorFixture::property(juce::Component& c, const char* name) const
{
    // A missing property reads as 0.
    return static_cast<float>(c.getProperties()[name]);
}

void StillEditorFixture::TearDown()
{
    // Tells the processor only; the editor itself is destroyed with the fixture.
    if (editor != nullptr)
        processor->editorBeingDeleted(editor.get());
}

Editor& StillEditorFixture::openAt(int width)
{
    editor.reset(dynamic_cast<Editor*>(processor->createEditorIfNeeded()));
    // Sized right away, so a render at a given width does not depend on the stored or default
    // width.
    editor->setSize(width, EditorSize::heightForWidth(width));
    // 100 direct ticks on each GlassKnob run its glide to the end, so every render shows the final
    // positions.
    for (auto* child : EditorProbe::content(*editor).getChildren())
        if (auto* knob = dynamic_cast<GlassKnob*>(child))
            for (int tick = 0; tick < 100; ++tick)
                knob->timerCallback();
    return *editor;
}

ScopedMouseButtonDown::ScopedMouseButtonDown()
    : previous(juce::ModifierKeys::currentModifiers)
{
    // Adds only the left-button flag to the current modifiers; the shell tests rely on this to
    // make resizes count as the user's.
    juce::ModifierKeys::currentModifiers = previous.withFlags(juce::ModifierKeys::leftButtonModifier);
}

ScopedMouseButtonDown::~ScopedMouseButtonDown()
{
    // Restores the exact earlier modifiers, including any flags set before.
    juce::ModifierKeys::currentModifiers = previous;
}

juce::Image renderEditor(Editor& editor)
{
    // Scale 1, so the image's pixels match the editor's logical bounds one to one.
    return editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f);
}
} // namespace editortest
