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
#include <atomic>
#include <functional>
#include <memory>

// The plug-in's window: one 1000 x 640 canvas, Content, that holds every control and display and
// is scaled uniformly to the window's width. Lives on the message thread only; the processor
// outlives it.
class BrimtoneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::ChangeListener,
                                     public juce::Timer
{
public:
    // The canvas, in canvas units at any window size. Its static background is rendered once per
    // physical pixel scale and blitted on every paint; the foreground is drawn over it each time.
    struct Content : public juce::Component
    {
        void paint(juce::Graphics& g) override;

        juce::Image backgroundImage;
        float backgroundScale = 0.0f;
        std::function<void(float)> onScaleChanged;
        std::function<void(juce::Graphics&)> onPaintForeground;
    };

    // Greys the canvas while the plug-in's own bypass is on: polls the parameter at 60 Hz and
    // eases its fade in and out. It takes no clicks, so every control under it stays usable, and
    // never repaints itself: the editor's fade handler repaints the whole canvas.
    struct BypassVeil : public juce::Component, public juce::Timer
    {
        explicit BypassVeil(std::atomic<float>* bypass);
        ~BypassVeil() override;

        void paint(juce::Graphics& g) override;
        void timerCallback() override;

        juce::Rectangle<float> frameArea;
        float topInset = 48.0f;
        std::atomic<float>* bypassValue;
        float fadeAmount;
        std::function<void(float)> onFadeAmountChanged;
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
    // The preset menu under the preset name.
    void showPresetMenu();
    // Loads the neighbour of the current preset in the ring of factory presets then user files.
    void stepPreset(int delta);
    // The asynchronous save dialog; a failed save is reported in a warning box.
    void showSavePresetDialog();
    // The static background at this many physical pixels per canvas unit, cached on the canvas.
    void renderBackground(float scale);
    // Logo, title, version and captions, drawn on every paint of the canvas.
    void paintForeground(juce::Graphics& g);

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
    void setUpBypassVeil();
    void followBypassFade(float fade);
    void setUpPainting();

    // The preset menu's items and actions, shown by showPresetMenu.
    juce::PopupMenu buildPresetMenu();
    // What the save dialog does once closed on result: nothing on cancel; a failed save hands
    // its message to warn (the warning box, outside tests).
    void completePresetSave(const juce::File& result, const std::function<void(const juce::String&)>& warn);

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
    std::unique_ptr<juce::FileChooser> saveChooser;

    ScopeView scopeView;
    MeterView meterView;
    CurveView curveView;

    std::unique_ptr<SliderAttachment> inputGainAttachment, driveAttachment, kneeAttachment,
        thresholdAttachment, ceilingAttachment, mixAttachment;
    std::unique_ptr<ComboBoxAttachment> curveAttachment, osFactorAttachment;
    std::unique_ptr<ButtonAttachment> dcFilterAttachment, truePeakAttachment, bypassAttachment,
        softModeAttachment;

    BypassVeil bypassVeil;
    juce::Array<juce::Button*> animatedButtons;
    juce::TooltipWindow tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrimtoneAudioProcessorEditor)
};
