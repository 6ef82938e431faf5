/*
 * Records every part of a processor that a refused or no-op operation must leave as it was: the
 * normalised parameter values, the preset name, both history stacks, the two A/B slots, the active
 * slot and the modified flag. A test takes one record with of() before acting and one after, then
 * compares them with ==, which checks each field in turn.
 */
#pragma once

#include "ProcessorFixture.h"

#include <array>
#include <vector>

// Everything a rejected input must leave as it was.
struct ProcessorState
{
    std::vector<float> values;
    juce::String presetName;
    std::vector<std::vector<float>> undoStack;
    std::vector<std::vector<float>> redoStack;
    std::array<std::vector<float>, 2> abSlots;
    int abIndex;
    bool presetModified;

    static ProcessorState of(const BrimtoneAudioProcessor& processor)
    {
        std::vector<float> values;
        // getValue gives the normalised 0..1 value, so the comparison works in that form and
        // includes every parameter.
        for (const auto* parameter : processor.getParameters())
            values.push_back(parameter->getValue());
        return {values,
                processor.getCurrentPresetName(),
                processor.undoStack,
                processor.redoStack,
                processor.abSlots,
                processor.abIndex,
                processor.presetModified};
    }

    bool operator==(const ProcessorState& other) const
    {
        return values == other.values && presetName == other.presetName && undoStack == other.undoStack &&
               redoStack == other.redoStack && abSlots == other.abSlots && abIndex == other.abIndex &&
               presetModified == other.presetModified;
    }
};
