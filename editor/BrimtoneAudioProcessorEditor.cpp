#include "BrimtoneAudioProcessorEditor.h"

#include "Palette.h"

namespace
{
constexpr int tooltipDelayMs = 600;
} // namespace

BrimtoneAudioProcessorEditor::BrimtoneAudioProcessorEditor(BrimtoneAudioProcessor& owner)
    : juce::AudioProcessorEditor(owner)
    , processorRef(owner)
    , scopeView(owner)
    , meterView(owner)
    , curveView(owner)
    , tooltipWindow(this, tooltipDelayMs)
{
    setLookAndFeel(&glassLookAndFeel);
    content.setLookAndFeel(&glassLookAndFeel);

    setUpKnobs();
    setUpChoiceKeys();
    setUpHeaderKeys();
    setTooltips();
    setUpSwitches();
    addSwitchesAndDisplays();
    attachParameters();
    startUpdates();
    placeControls();

    addAndMakeVisible(content);
    setUpResizing();
    setInitialSize();
    initialised = true;
}

// The attachments then go before the controls they bind, and the look-and-feel last.
BrimtoneAudioProcessorEditor::~BrimtoneAudioProcessorEditor()
{
    stopTimer();
    processorRef.removeChangeListener(this);
    content.setLookAndFeel(nullptr);
    setLookAndFeel(nullptr);
}

void BrimtoneAudioProcessorEditor::paint(juce::Graphics& g)
{
    g.fillAll(Palette::background);
}

void BrimtoneAudioProcessorEditor::timerCallback()
{
    animateButtons(false);
}

// The processor is the only broadcaster the editor listens to.
void BrimtoneAudioProcessorEditor::changeListenerCallback(juce::ChangeBroadcaster*)
{
    refreshPresetControls();
}
