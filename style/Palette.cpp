/*
 * Defines each colour of the interface as a literal in 0xAARRGGBB form; every literal here begins
 * with ff, so each colour is fully opaque. Being plain literals, none depends on another static
 * being built first.
 */
#include "Palette.h"

namespace Palette
{
const juce::Colour accent{0xff8f80ff};
const juce::Colour accentLight{0xffd7d1ff};
const juce::Colour accentDeep{0xff4a3fa8};
const juce::Colour signal{0xff41e0d0};
const juce::Colour warn{0xffe3b45f};
const juce::Colour hot{0xffff7a59};
const juce::Colour text{0xffeceef2};
const juce::Colour textDim{0xffbfc3ca};
const juce::Colour textMuted{0xff8d929b};
const juce::Colour screen{0xff0f1115};
const juce::Colour background{0xff0b0c0e};
const juce::Colour panelTop{0xfff1f2f4};
const juce::Colour panelBottom{0xffdcdfe4};
const juce::Colour panelText{0xff2a2d34};
const juce::Colour panelLabel{0xff3a3e46};
const juce::Colour panelMuted{0xff545861};
const juce::Colour white{0xffffffff};
const juce::Colour black{0xff000000};
} // namespace Palette
