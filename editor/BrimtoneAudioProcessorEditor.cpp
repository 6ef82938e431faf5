#include "BrimtoneAudioProcessorEditor.h"

#include "EditorSize.h"
#include "Palette.h"
#include "ParameterIds.h"

#include <cmath>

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
    , bypassVeil(owner.apvts.getRawParameterValue(ParameterIds::bypass))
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
    setUpBypassVeil();
    setUpPainting();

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

// Where the canvas covers the window its opaque background lies over this fill, so only the
// rest is filled: a strip below the canvas when the host imposes another aspect. A row the
// canvas covers only in part is filled too.
void BrimtoneAudioProcessorEditor::paint(juce::Graphics& g)
{
    const auto canvas = getLocalArea(&content, content.getLocalBounds().toFloat());
    g.excludeClipRegion(juce::Rectangle<int>::leftTopRightBottom(
        static_cast<int>(std::ceil(canvas.getX())), static_cast<int>(std::ceil(canvas.getY())),
        static_cast<int>(std::floor(canvas.getRight())), static_cast<int>(std::floor(canvas.getBottom()))));
    g.fillAll(Palette::background);
}

void BrimtoneAudioProcessorEditor::timerCallback()
{
    animateButtons(false);
}

// The veil starts in step with the parameter and lies over every other control.
void BrimtoneAudioProcessorEditor::setUpBypassVeil()
{
    bypassVeil.setBounds(0, 0, EditorSize::canvasWidth, EditorSize::canvasHeight);
    bypassVeil.frameArea = {23.0f, 69.0f, 954.0f, 216.0f};
    bypassVeil.onFadeAmountChanged = [this](float fade) { followBypassFade(fade); };
    bypassVeil.onFadeAmountChanged(bypassVeil.fadeAmount);
    content.addAndMakeVisible(bypassVeil);
}

// The accent colours grey as the veil comes in; the veil is repainted with the whole canvas.
void BrimtoneAudioProcessorEditor::followBypassFade(float fade)
{
    glassLookAndFeel.accentAmount = 1.0f - fade;
    content.repaint();
}

void BrimtoneAudioProcessorEditor::setUpPainting()
{
    content.onScaleChanged = [this](float scale) { renderBackground(scale); };
    content.onPaintForeground = [this](juce::Graphics& g) { paintForeground(g); };
}

// The processor is the only broadcaster the editor listens to.
void BrimtoneAudioProcessorEditor::changeListenerCallback(juce::ChangeBroadcaster*)
{
    refreshPresetControls();
}
