/*
 * Builds the editor's controls on the canvas and binds them to the processor: knobs, keys that
 * stand in for the hidden curve and oversampling combo boxes, header keys, tooltips, switches and
 * parameter attachments. The constructor runs these steps in turn, so the combo boxes get their
 * items and onChange handlers before attachParameters binds them. Clicking a key selects the
 * matching item, and the box's attachment passes that on to the parameter. Every position is in
 * units of the fixed 1000 x 640 canvas.
 */
#include "BrimtoneAudioProcessorEditor.h"

#include "GlassVocabulary.h"
#include "ParameterIds.h"

namespace
{
// JUCE measures rotary angles in radians, clockwise from twelve o'clock: 1.25 pi is 225 degrees
// (lower left) and 2.75 pi is 495 degrees (lower right, one turn on), so every knob sweeps 270
// degrees.
constexpr float knobStartAngle = 1.25f * juce::MathConstants<float>::pi;
constexpr float knobEndAngle = 2.75f * juce::MathConstants<float>::pi;
// Indexed by curve key, so key i carries tag i; the order must follow the curve parameter's
// choices and the five curve keys.
constexpr const char* curveTags[] = {"classic", "gentle", "dense", "bright", "round"};
constexpr const char* oversamplingTip =
    "Oversampling - less aliasing, more latency and CPU. Off sounds like Fruity Soft Clipper";
constexpr float softModeKneeAlpha = 0.35f;

// Reads the choice list straight from the parameter, so the keys' texts and the combo items come
// in the parameter's own order and item i + 1 is choice i.
juce::StringArray choicesOf(juce::AudioProcessorValueTreeState& apvts, const char* parameterId)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*>(apvts.getParameter(parameterId));
    jassert(choice != nullptr);
    return choice->choices;
}

// Combo item ids start at 1, so key index i selects id i + 1. The synchronous notification runs
// the box's onChange and its listeners before the click handler returns. The box is held by
// reference, so it must outlive the key's handler; both are members of the editor.
std::function<void()> selectsItem(juce::ComboBox& box, int index)
{
    return [&box, index] { box.setSelectedId(index + 1, juce::sendNotificationSync); };
}
} // namespace

void BrimtoneAudioProcessorEditor::setupKnob(GlassKnob& knob,
                                             juce::Slider::TextEntryBoxPosition textBoxPosition,
                                             int textBoxWidth, int textBoxHeight, float valueFont)
{
    // Stored as a double because component properties hold var values.
    knob.getProperties().set(glass::property::valueFont, static_cast<double>(valueFont));
    // true stops a drag at either end of the arc instead of wrapping round.
    knob.setRotaryParameters(knobStartAngle, knobEndAngle, true);
    content.addAndMakeVisible(knob);
    // The text box is not read-only, so a value can be typed in.
    knob.setTextBoxStyle(textBoxPosition, false, textBoxWidth, textBoxHeight);
}

void BrimtoneAudioProcessorEditor::setUpKnobs()
{
    // Tick counts and the bipolar flag go on as properties before setupKnob adds the knobs to the
    // canvas.
    driveKnob.getProperties().set(glass::property::ticks, 25);
    kneeKnob.getProperties().set(glass::property::ticks, 11);
    thresholdKnob.getProperties().set(glass::property::ticks, 11);
    inputKnob.getProperties().set(glass::property::bipolar, true);

    const auto below = juce::Slider::TextBoxBelow;
    setupKnob(driveKnob, below, 140, 34, 24.0f);
    setupKnob(kneeKnob, below, 104, 24, 16.5f);
    setupKnob(thresholdKnob, below, 104, 24, 16.5f);
    setupKnob(inputKnob, below, 84, 22, 15.0f);
    setupKnob(mixKnob, below, 84, 22, 15.0f);
    setupKnob(ceilingKnob, below, 84, 22, 15.0f);
}

// The keys stand in for the hidden combo boxes, which carry the parameters; item i + 1 is key i.
void BrimtoneAudioProcessorEditor::setUpChoiceKeys()
{
    const auto curves = choicesOf(processorRef.apvts, ParameterIds::curve);
    const auto factors = choicesOf(processorRef.apvts, ParameterIds::osFactor);
    curveBox.addItemList(curves, 1);
    oversamplingBox.addItemList(factors, 1);

    // The loop runs over the keys, not the choices: curves[i] yields an empty string for an index
    // the parameter lacks.
    for (int i = 0; i < static_cast<int>(curveButtons.size()); ++i)
    {
        auto& key = curveButtons[static_cast<size_t>(i)];
        key.setButtonText(curves[i]);
        key.getProperties().set(glass::property::tag, curveTags[i]);
        key.onClick = selectsItem(curveBox, i);
        // Keys stack down the left column 45 units apart: key 4 sits at y 532 and ends at 568.
        key.setBounds(18, 352 + 45 * i, 126, 36);
        content.addAndMakeVisible(key);
    }

    for (int i = 0; i < static_cast<int>(oversamplingButtons.size()); ++i)
    {
        auto& key = oversamplingButtons[static_cast<size_t>(i)];
        key.setButtonText(factors[i]);
        key.getProperties().set(glass::property::centred, true);
        key.onClick = selectsItem(oversamplingBox, i);
        // A two-by-two grid in column i % 2 and row i / 2, so key 3 lands at x 929, y 406.
        key.setBounds(870 + 59 * (i % 2), 368 + 38 * (i / 2), 53, 32);
        content.addAndMakeVisible(key);
    }

    // Every notified selection change copies the box's selection back onto the keys; the
    // oversampling box gets the same handler in setUpSwitches.
    curveBox.onChange = [this] { syncChoiceButtons(); };
}

// Built afresh on each call from member addresses, so the header setup can treat all seven keys
// alike.
std::array<juce::TextButton*, 7> BrimtoneAudioProcessorEditor::headerKeys()
{
    return {&undoButton,    &redoButton, &prevPresetButton, &nextPresetButton,
            &presetsButton, &abButton,   &copyButton};
}

void BrimtoneAudioProcessorEditor::setUpHeaderKeys()
{
    // Each header key gets the shared header component ID and joins the canvas; only undo, redo
    // and the two preset-step keys get icons.
    for (auto* key : headerKeys())
    {
        key->setComponentID(glass::componentId::header);
        content.addAndMakeVisible(*key);
    }

    undoButton.getProperties().set(glass::property::icon, "undo");
    redoButton.getProperties().set(glass::property::icon, "redo");
    prevPresetButton.getProperties().set(glass::property::icon, "prev");
    nextPresetButton.getProperties().set(glass::property::icon, "next");

    // Undo, redo, A/B and copy act on the processor directly; the preset keys go through the
    // editor, which steps through the presets or opens the menu.
    undoButton.onClick = [this] { processorRef.undo(); };
    redoButton.onClick = [this] { processorRef.redo(); };
    prevPresetButton.onClick = [this] { stepPreset(-1); };
    nextPresetButton.onClick = [this] { stepPreset(1); };
    presetsButton.onClick = [this] { showPresetMenu(); };
    abButton.onClick = [this] { processorRef.toggleAB(); };
    copyButton.onClick = [this] { processorRef.copyToOtherSlot(); };

    // One header row at y 9, 30 high; the preset key spans 374 to 626, between the step keys at
    // 340 and 628.
    undoButton.setBounds(200, 9, 34, 30);
    redoButton.setBounds(236, 9, 34, 30);
    prevPresetButton.setBounds(340, 9, 32, 30);
    presetsButton.setBounds(374, 9, 252, 30);
    nextPresetButton.setBounds(628, 9, 32, 30);
    abButton.setBounds(728, 9, 70, 30);
    copyButton.setBounds(800, 9, 70, 30);
}

void BrimtoneAudioProcessorEditor::setTooltips()
{
    // Tooltips are shown by the editor's TooltipWindow after its delay; the scope takes its tip
    // directly because ScopeView is a SettableTooltipClient.
    undoButton.setTooltip("Undo");
    redoButton.setTooltip("Redo");
    prevPresetButton.setTooltip("Previous preset");
    nextPresetButton.setTooltip("Next preset");
    presetsButton.setTooltip("Presets: factory, your own, save");
    abButton.setTooltip("Switch between two settings slots, A and B");
    copyButton.setTooltip("Copy the current settings into the other slot");
    bypassButton.setTooltip("Bypass - latency-compensated, clicks-free comparison with the dry signal");
    driveKnob.setTooltip("Drive - gain into the clipper. Drag up/down, Shift = fine, double-click = reset, "
                         "click the value to type");
    inputKnob.setTooltip("Input - trim before the clipper");
    ceilingKnob.setTooltip("Ceiling - output level and absolute peak limit, nothing passes above it. Also "
                           "draggable as the CEIL line in SIGNAL");
    mixKnob.setTooltip("Mix - clipped vs dry signal, time-aligned");
    kneeKnob.setTooltip("Knee - where soft clipping starts: higher = softer and earlier");
    thresholdKnob.setTooltip(
        "Threshold - lowers the clipping point without lowering the level of everything "
        "below it. In SOFT MODE mode: where soft clipping starts, as in FL Studio - peaks "
        "glide up to the ceiling, no crunch");
    softModeButton.setTooltip(
        "Soft Mode - Threshold works like FL Studio Fruity Soft Clipper: clipping starts "
        "earlier and softer, peaks glide up to the ceiling, no hard cut and no crunch. "
        "Knee is not used in this mode");
    curveButtons[0].setTooltip("Fruity - the same curve as FL Studio Fruity Soft Clipper (measured)");
    curveButtons[1].setTooltip("Silk - arctangent: the gentlest approach to the ceiling");
    curveButtons[2].setTooltip("Punch - cubic: dense, reaches the ceiling quickly");
    curveButtons[3].setTooltip(
        "Crisp - hard knee: straight almost to the ceiling, then a short round-off - the brightest");
    curveButtons[4].setTooltip("Warm - tape-like: very slow, round saturation");
    for (auto& key : oversamplingButtons)
        key.setTooltip(oversamplingTip);
    truePeakButton.setTooltip("True Peak - keeps inter-sample peaks under the ceiling");
    dcFilterButton.setTooltip("DC Filter - removes DC offset (5 Hz high-pass)");
    scopeView.setTooltip("Drag the THR line (handle on the left) to set the threshold and the CEIL line "
                         "(handle on the right) to set the ceiling; double-click a line to reset it");
}

void BrimtoneAudioProcessorEditor::setUpSwitches()
{
    // Set here rather than next to the curve box's handler, but still before attachParameters
    // binds the box.
    oversamplingBox.onChange = [this] { syncChoiceButtons(); };
    // These two switches get their own component IDs, which set them apart from the other toggles.
    bypassButton.setComponentID(glass::componentId::bypass);
    truePeakButton.setComponentID(glass::componentId::truePeak);
}

void BrimtoneAudioProcessorEditor::addSwitchesAndDisplays()
{
    // Added after the knobs and keys, so these switches and displays lie above any earlier sibling
    // they overlap.
    for (juce::Component* child :
         std::initializer_list<juce::Component*>{&dcFilterButton, &truePeakButton, &softModeButton,
                                                 &bypassButton, &scopeView, &meterView, &curveView})
        content.addAndMakeVisible(child);
}

// SOFT MODE is bound before its handler is set, and the handler runs once at once, so the knee
// knob shows the stored state from the first paint on.
void BrimtoneAudioProcessorEditor::attachParameters()
{
    auto& apvts = processorRef.apvts;
    namespace id = ParameterIds;
    inputGainAttachment = std::make_unique<SliderAttachment>(apvts, id::inputGain, inputKnob);
    driveAttachment = std::make_unique<SliderAttachment>(apvts, id::drive, driveKnob);
    ceilingAttachment = std::make_unique<SliderAttachment>(apvts, id::ceiling, ceilingKnob);
    mixAttachment = std::make_unique<SliderAttachment>(apvts, id::mix, mixKnob);
    kneeAttachment = std::make_unique<SliderAttachment>(apvts, id::knee, kneeKnob);
    thresholdAttachment = std::make_unique<SliderAttachment>(apvts, id::threshold, thresholdKnob);
    softModeAttachment = std::make_unique<ButtonAttachment>(apvts, id::softMode, softModeButton);
    softModeButton.onClick = [this] { followSoftMode(); };
    followSoftMode();
    // The combo boxes already hold their items from setUpChoiceKeys, so each attachment can select
    // the item of the stored choice.
    curveAttachment = std::make_unique<ComboBoxAttachment>(apvts, id::curve, curveBox);
    osFactorAttachment = std::make_unique<ComboBoxAttachment>(apvts, id::osFactor, oversamplingBox);
    dcFilterAttachment = std::make_unique<ButtonAttachment>(apvts, id::dcFilter, dcFilterButton);
    truePeakAttachment = std::make_unique<ButtonAttachment>(apvts, id::truePeak, truePeakButton);
    bypassAttachment = std::make_unique<ButtonAttachment>(apvts, id::bypass, bypassButton);
}

// In soft mode the processor derives the knee from the threshold: the knee knob keeps its value
// but is greyed out and ignores the mouse. Writes no parameter.
void BrimtoneAudioProcessorEditor::followSoftMode()
{
    // Reads the button, not the parameter: the attachment keeps the toggle in step with the stored
    // value.
    const auto soft = softModeButton.getToggleState();
    kneeKnob.setEnabled(!soft);
    kneeKnob.setAlpha(soft ? softModeKneeAlpha : 1.0f);
}

void BrimtoneAudioProcessorEditor::placeControls()
{
    // The curve view and the scope sit side by side from x 23 to 977 at y 69, which is the 954 x
    // 216 area the bypass veil frames.
    scopeView.setBounds(233, 69, 744, 216);
    curveView.setBounds(23, 69, 210, 216);
    // Spans the full canvas width along the bottom: 602 + 38 reaches the canvas height of 640.
    meterView.setBounds(0, 602, 1000, 38);
    driveKnob.setBounds(172, 346, 228, 248);
    inputKnob.setBounds(412, 416, 68, 96);
    kneeKnob.setBounds(500, 388, 106, 150);
    thresholdKnob.setBounds(618, 388, 106, 150);
    mixKnob.setBounds(760, 364, 68, 92);
    ceilingKnob.setBounds(760, 480, 68, 92);
    softModeButton.setBounds(598, 312, 122, 26);
    truePeakButton.setBounds(870, 510, 112, 34);
    dcFilterButton.setBounds(870, 552, 112, 34);
    bypassButton.setBounds(900, 9, 88, 30);
}
