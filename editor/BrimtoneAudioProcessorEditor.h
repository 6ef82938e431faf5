#pragma once

#include "BrandTypefaceResolver.h"
#include "BrimtoneAudioProcessor.h"
#include "CurveView.h"
#include "GlassKnob.h"
#include "GlassLookAndFeel.h"
#include "MeterView.h"
#include "ScopeView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// The plug-in's window: one 1000 x 640 canvas, Content, that holds every control and display and
// is scaled uniformly to the window's width. Lives on the message thread only; the processor
// outlives it.
class BrimtoneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::ChangeListener,
                                     public juce::Timer
{
public:
    // The canvas, in canvas units at any window size.
    struct Content : public juce::Component
    {
    };

    explicit BrimtoneAudioProcessorEditor(BrimtoneAudioProcessor& owner);
    ~BrimtoneAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    // 60 Hz: eases the keys.
    void timerCallback() override;

    void setupKnob(GlassKnob& knob, juce::Slider::TextEntryBoxPosition textBoxPosition, int textBoxWidth,
                   int textBoxHeight, float valueFont);
    // Copies the two hidden combo boxes' selections onto the curve and oversampling keys.
    void syncChoiceButtons();
    // Eases every key's "press" and "on" toward its targets, or sets them at once when snap.
    void animateButtons(bool snap);
    // The header keys' enabled states and texts, read afresh from the processor.
    void refreshPresetControls();

private:
    friend struct EditorProbe;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    void setUpKnobs();
    void setUpChoiceKeys();
    void setUpHeaderKeys();
    void setTooltips();
    void setUpSwitches();
    void addSwitchesAndDisplays();
    void attachParameters();
    void followSoftMode();
    void startUpdates();
    void placeControls();
    void setUpResizing();
    void setInitialSize();
    void storeWidthIfDragged();
    std::array<juce::TextButton*, 7> headerKeys();

    bool initialised = false;
    BrimtoneAudioProcessor& processorRef;
    juce::SharedResourcePointer<BrandTypefaceResolver> brandTypefaces;
    GlassLookAndFeel glassLookAndFeel;
    Content content;

    GlassKnob inputKnob, driveKnob, kneeKnob, thresholdKnob, ceilingKnob, mixKnob;
    juce::ComboBox curveBox, oversamplingBox;
    std::array<juce::TextButton, 5> curveButtons;
    std::array<juce::TextButton, 4> oversamplingButtons;
    juce::ToggleButton dcFilterButton{"DC FILTER"};
    juce::ToggleButton truePeakButton{"TRUE PEAK"};
    juce::ToggleButton softModeButton{"SOFT MODE"};
    juce::ToggleButton bypassButton{"BYPASS"};
    juce::TextButton undoButton, redoButton, prevPresetButton, nextPresetButton, presetsButton, abButton,
        copyButton;

    ScopeView scopeView;
    MeterView meterView;
    CurveView curveView;

    std::unique_ptr<SliderAttachment> inputGainAttachment, driveAttachment, kneeAttachment,
        thresholdAttachment, ceilingAttachment, mixAttachment;
    std::unique_ptr<ComboBoxAttachment> curveAttachment, osFactorAttachment;
    std::unique_ptr<ButtonAttachment> dcFilterAttachment, truePeakAttachment, bypassAttachment,
        softModeAttachment;

    juce::Array<juce::Button*> animatedButtons;
    juce::TooltipWindow tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrimtoneAudioProcessorEditor)
};
