#include "BrimtoneAudioProcessorEditor.h"

#include "GlassEasing.h"
#include "GlassVocabulary.h"

namespace
{
constexpr int animationRateHz = 60;
// 40 % of the remaining way per tick: from one end to the other in ten ticks.
constexpr float keyEase = 0.4f;
constexpr float keySnap = 0.01f;

template <size_t N>
void showSelection(std::array<juce::TextButton, N>& keys, const juce::ComboBox& box)
{
    const auto selected = box.getSelectedItemIndex();
    for (size_t i = 0; i < N; ++i)
        keys[i].setToggleState(static_cast<int>(i) == selected, juce::dontSendNotification);
}

// Moves one eased key property toward target; true when it was written.
bool easeProperty(juce::NamedValueSet& properties, const juce::Identifier& name, float target, bool snap)
{
    const auto* stored = properties.getVarPointer(name);
    auto value = stored != nullptr ? static_cast<float>(*stored) : target;
    if (stored != nullptr && value == target)
        return false;

    value = snap ? target : glass::easeTowards(value, target, keyEase, keySnap);
    properties.set(name, static_cast<double>(value));
    return true;
}
} // namespace

void BrimtoneAudioProcessorEditor::syncChoiceButtons()
{
    showSelection(curveButtons, curveBox);
    showSelection(oversamplingButtons, oversamplingBox);
}

// Only the curve and oversampling keys can be selected: the header keys carry the ID "header"
// and the switches are toggle buttons, whose lit state the look-and-feel takes from the toggle.
// The names are looked up in the string pool once per tick, not once per key, and the cheap
// toggle state is asked first.
void BrimtoneAudioProcessorEditor::animateButtons(bool snap)
{
    const juce::Identifier pressProperty(glass::property::press);
    const juce::Identifier onProperty(glass::property::on);
    for (auto* button : animatedButtons)
    {
        const auto selected = button->getToggleState() &&
                              dynamic_cast<juce::TextButton*>(button) != nullptr &&
                              button->getComponentID() != glass::componentId::header;
        const auto press = selected || button->isDown() ? 1.0f : 0.0f;
        const auto on = selected ? 1.0f : 0.0f;

        auto& keyProperties = button->getProperties();
        const auto pressChanged = easeProperty(keyProperties, pressProperty, press, snap);
        const auto onChanged = easeProperty(keyProperties, onProperty, on, snap);
        if (pressChanged || onChanged)
            button->repaint();
    }
}

void BrimtoneAudioProcessorEditor::startUpdates()
{
    syncChoiceButtons();
    processorRef.addChangeListener(this);
    refreshPresetControls();

    for (auto& key : curveButtons)
        animatedButtons.add(&key);
    for (auto& key : oversamplingButtons)
        animatedButtons.add(&key);
    animatedButtons.addArray(std::initializer_list<juce::Button*>{&truePeakButton, &dcFilterButton,
                                                                  &softModeButton, &bypassButton});
    for (auto* key : headerKeys())
        animatedButtons.add(key);

    animateButtons(true);
    startTimerHz(animationRateHz);
}
