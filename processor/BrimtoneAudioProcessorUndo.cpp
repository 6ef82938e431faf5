/*
 * Undo, redo and A/B comparison all work on snapshots: the normalised value of each parameter but
 * bypass, in the order getParameters gives them. pushUndoState stacks snapshots and clears redo.
 * undo and redo each move the current settings onto the opposite stack before applying the top of
 * their own. applySnapshot writes a snapshot back as host gestures with applyingState set, so the
 * gesture listener ignores those writes. That listener records the settings from before each user
 * gesture.
 */
#include "BrimtoneAudioProcessor.h"

#include "ParameterIds.h"

namespace
{
// Past this count the oldest snapshot is dropped, so the 65th push erases the first entry.
constexpr size_t maxUndoEntries = 64;

// Exact float comparison on purpose: NaN never equals anything, so it always counts as a change.
bool sameValues(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

void writeAsGesture(juce::AudioProcessorParameter& parameter, float value)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost(value);
    parameter.endChangeGesture();
}

// Puts the previous flag back however the scope is left.
class ScopedApplyingState
{
public:
    explicit ScopedApplyingState(bool& flagToSet)
        : flag(flagToSet)
        , previous(flagToSet)
    {
        flag = true;
    }
    ~ScopedApplyingState() { flag = previous; }

private:
    bool& flag;
    const bool previous;
};
} // namespace

bool BrimtoneAudioProcessor::isNotBypass(const juce::AudioProcessorParameter* parameter)
{
    const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*>(parameter);
    return ranged != nullptr && ranged->getParameterID() != ParameterIds::bypass;
}

std::vector<float> BrimtoneAudioProcessor::captureSnapshot() const
{
    std::vector<float> snapshot;
    for (const auto* parameter : getParameters())
        if (isNotBypass(parameter))
            snapshot.push_back(parameter->getValue());
    return snapshot;
}

void BrimtoneAudioProcessor::applySnapshot(const std::vector<float>& snapshot, bool pushUndo)
{
    if (pushUndo)
        pushUndoState(captureSnapshot());

    {
        const ScopedApplyingState applying(applyingState);
        size_t i = 0;
        for (auto* parameter : getParameters())
        {
            if (!isNotBypass(parameter))
                continue;
            // A shorter snapshot leaves the remaining parameters as they are.
            if (i == snapshot.size())
                break;
            const float value = snapshot[i++];
            // Unchanged parameters get no gesture, so the host sees writes only for values that
            // differ.
            if (!(parameter->getValue() == value))
                writeAsGesture(*parameter, value);
        }
        sendChangeMessage();
    }
}

void BrimtoneAudioProcessor::pushUndoState(std::vector<float> snapshot)
{
    // A snapshot equal to the top is skipped, so gestures that change nothing do not fill the
    // stack.
    if (!undoStack.empty() && sameValues(undoStack.back(), snapshot))
        return;

    undoStack.push_back(std::move(snapshot));
    if (undoStack.size() > maxUndoEntries)
        undoStack.erase(undoStack.begin());
    // A new entry starts a new branch of history, so nothing past it can be redone.
    redoStack.clear();
    sendChangeMessage();
}

void BrimtoneAudioProcessor::undo()
{
    if (undoStack.empty())
        return;

    // The current settings go on the other stack first so they can be returned to; pushUndo is
    // false below so the undo stack is not refilled.
    redoStack.push_back(captureSnapshot());
    const auto snapshot = std::move(undoStack.back());
    undoStack.pop_back();
    applySnapshot(snapshot, false);
}

void BrimtoneAudioProcessor::redo()
{
    if (redoStack.empty())
        return;

    undoStack.push_back(captureSnapshot());
    const auto snapshot = std::move(redoStack.back());
    redoStack.pop_back();
    applySnapshot(snapshot, false);
}

void BrimtoneAudioProcessor::toggleAB()
{
    // The slot being left keeps the current settings.
    abSlots[(size_t)abIndex] = captureSnapshot();
    abIndex = 1 - abIndex;

    auto& active = abSlots[(size_t)abIndex];
    // On the first switch the other slot is empty, so it becomes a copy and nothing audible
    // changes: going from slot 0 to an empty slot 1 makes slot 1 equal slot 0.
    if (active.empty())
        active = abSlots[(size_t)(1 - abIndex)];
    else
        applySnapshot(active, true);

    sendChangeMessage();
}

void BrimtoneAudioProcessor::copyToOtherSlot()
{
    abSlots[1] = captureSnapshot();
    abSlots[0] = abSlots[1];
    sendChangeMessage();
}

// Each gesture the user begins records the settings from before it, so it can be undone.
void BrimtoneAudioProcessor::audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*,
                                                                       int parameterIndex)
{
    // Only gestures on the message thread count, and none made while applySnapshot has
    // applyingState set.
    if (applyingState || !juce::MessageManager::existsAndIsCurrentThread())
        return;

    const auto& parameters = getParameters();
    if (!juce::isPositiveAndBelow(parameterIndex, parameters.size()) ||
        !isNotBypass(parameters[parameterIndex]))
        return;

    pushUndoState(captureSnapshot());
    if (!presetModified)
    {
        presetModified = true;
        sendChangeMessage();
    }
}
