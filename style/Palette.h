#pragma once

#include <juce_graphics/juce_graphics.h>

// The interface's colours. Each is one object for the whole module, built before any
// interface code runs and never changed.
namespace Palette
{
extern const juce::Colour accent;
extern const juce::Colour accentLight;
extern const juce::Colour accentDeep;
extern const juce::Colour signal;
extern const juce::Colour warn;
extern const juce::Colour hot;
extern const juce::Colour text;
extern const juce::Colour textDim;
extern const juce::Colour textMuted;
extern const juce::Colour screen;
extern const juce::Colour background;
extern const juce::Colour panelTop;
extern const juce::Colour panelBottom;
extern const juce::Colour panelText;
extern const juce::Colour panelLabel;
extern const juce::Colour panelMuted;
// Literals, not copies of juce::Colours, whose statics are built in no fixed order with ours.
extern const juce::Colour white;
extern const juce::Colour black;
} // namespace Palette
