#pragma once

// The words GlassLookAndFeel reads off a component to choose how it draws it. Whoever builds
// the components sets them through these names; the strings themselves never change.
namespace glass
{
// Component IDs (juce::Component::setComponentID).
namespace componentId
{
// The header bar's push keys: dark, with light text or an icon and no LED.
inline constexpr const char* header = "header";
// The bypass switch: dark, its LED and its label lit in the warning colour.
inline constexpr const char* bypass = "bypass";
// The true-peak switch: its LED in the signal colour.
inline constexpr const char* truePeak = "tp";
} // namespace componentId

// Component properties (juce::Component::getProperties).
namespace property
{
// Keys and switches: how far the key is pressed in, 0 to 1.
inline constexpr const char* press = "press";
// Keys: how far the key is lit, 0 to 1.
inline constexpr const char* on = "on";
// Header keys: "prev", "next", "undo" or "redo" draws that icon instead of the text.
inline constexpr const char* icon = "icon";
// Choice keys: the text alone, centred, with no LED and no tag.
inline constexpr const char* centred = "centred";
// Choice keys: a short text at the right end of the key.
inline constexpr const char* tag = "tag";
// Knobs: the number of tick dots around the arc.
inline constexpr const char* ticks = "ticks";
// Knobs: the value arc grows from the middle of the arc.
inline constexpr const char* bipolar = "bipolar";
// Knobs: the height in pixels of the value text under the knob.
inline constexpr const char* valueFont = "valueFont";
} // namespace property
} // namespace glass
