/*
 * Tests the undo/redo history and the A/B slots, which both store snapshots: eleven normalised
 * values in parameter order, with bypass left out. A gesture begun on the message thread pushes
 * the settings as they stand at its start, unless they equal the newest entry. The stack keeps the
 * newest 64 entries and each new entry clears redo. Undo, redo, A/B toggles and applying a
 * snapshot write parameters without each write recording its own entry. A toggle or a
 * gesture-applied snapshot adds at most one entry. Bypass is never recorded, stored or changed by
 * any of these.
 */
#include "ParameterIds.h"
#include "ProcessorFixture.h"
#include "ProcessorObservation.h"

#include <cmath>
#include <limits>
#include <thread>

namespace
{
namespace id = ParameterIds;

// Twelve parameters minus bypass.
constexpr size_t snapshotSize = 11;

class UndoHistory : public ProcessorFixture
{
protected:
    float drive() const { return plainValue(*processor, id::drive); }
};

TEST_F(UndoHistory, SnapshotHoldsElevenNormalisedValuesWithoutBypass)
{
    setPlainValue(*processor, id::bypass, 1.0f);
    setPlainValue(*processor, id::osFactor, 3.0f);
    const auto snapshot = processor->captureSnapshot();
    ASSERT_EQ(snapshot.size(), snapshotSize);
    EXPECT_FLOAT_EQ(snapshot[1], processor->apvts.getParameter(id::drive)->getValue());
    // osFactor 3 normalises to 1.0, the top of its range. It sits at index 10 because bypass,
    // listed just before it, is skipped.
    EXPECT_FLOAT_EQ(snapshot[10], 1.0f); // osFactor, right after truePeak: bypass is left out
}

TEST_F(UndoHistory, DragUndoRedo)
{
    ChangeCounter changes(*processor);
    gesture(*processor, id::drive, 5.0f);
    ASSERT_EQ(processor->undoStack.size(), 1u);
    EXPECT_TRUE(processor->presetModified);
    EXPECT_GT(changes.count(), 0);

    processor->undo();
    // 2 is drive's initial value.
    EXPECT_FLOAT_EQ(drive(), 2.0f);
    EXPECT_TRUE(processor->undoStack.empty());
    EXPECT_EQ(processor->redoStack.size(), 1u);

    processor->redo();
    EXPECT_FLOAT_EQ(drive(), 5.0f);
    EXPECT_TRUE(processor->redoStack.empty());
    EXPECT_EQ(processor->undoStack.size(), 1u);
    EXPECT_TRUE(processor->presetModified);
}

TEST_F(UndoHistory, IdenticalGestureRecordsNothingMore)
{
    // The first gesture records the settings at its start even though it changes nothing. The
    // second finds them equal to the newest entry, so it records nothing and sends no message.
    gesture(*processor, id::drive, 2.0f); // leaves the value as it is
    EXPECT_EQ(processor->undoStack.size(), 1u);
    ChangeCounter changes(*processor);
    gesture(*processor, id::drive, 2.0f);
    EXPECT_EQ(processor->undoStack.size(), 1u);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(UndoHistory, KeepsTheNewestSixtyFourEntries)
{
    // Drive goes 0.25, 0.5 … 17.5 over 70 gestures. Only the newest 64 entries are kept, so the
    // states from before gestures 1 to 6 are dropped.
    for (int i = 1; i <= 70; ++i)
        gesture(*processor, id::drive, (float)i * 0.25f);
    EXPECT_EQ(processor->undoStack.size(), 64u);

    for (int i = 0; i < 64; ++i)
        processor->undo();
    EXPECT_FLOAT_EQ(drive(), 6.0f * 0.25f); // the settings from before the seventh gesture
    EXPECT_EQ(processor->redoStack.size(), 64u);

    ChangeCounter changes(*processor);
    const auto before = ProcessorState::of(*processor);
    // An undo on an empty stack is a no-op that sends no message.
    processor->undo();
    EXPECT_TRUE(ProcessorState::of(*processor) == before);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(UndoHistory, GestureAfterUndoRecordsTheRestoredSettingsAndDropsRedo)
{
    gesture(*processor, id::drive, 5.0f);
    gesture(*processor, id::drive, 8.0f);
    processor->undo();
    ASSERT_EQ(processor->redoStack.size(), 1u);
    const auto restored = processor->captureSnapshot();

    // The stack then holds only the drive-2 settings, so the restored drive-5 settings differ from
    // the newest entry and are pushed even though mix does not change. The push also clears redo.
    gesture(*processor, id::mix, 1.0f); // unchanged value
    EXPECT_TRUE(processor->redoStack.empty());
    EXPECT_EQ(processor->undoStack.back(), restored);
}

TEST_F(UndoHistory, BypassIsNeverRecordedNorChanged)
{
    gesture(*processor, id::bypass, 1.0f);
    EXPECT_TRUE(processor->undoStack.empty());
    EXPECT_FALSE(processor->presetModified);

    gesture(*processor, id::drive, 5.0f);
    gesture(*processor, id::bypass, 0.0f);
    gesture(*processor, id::drive, 7.0f);
    gesture(*processor, id::bypass, 1.0f);
    processor->undo();
    processor->undo();
    processor->redo();
    processor->toggleAB();
    gesture(*processor, id::bypass, 0.0f);
    processor->toggleAB();
    processor->copyToOtherSlot();
    // The 0 set at 529 survives the later toggles and the copy, none of which touch bypass.
    EXPECT_FLOAT_EQ(plainValue(*processor, id::bypass), 0.0f);
}

class IgnoredGestureIndex : public UndoHistory, public ::testing::WithParamInterface<int>
{
};

TEST_P(IgnoredGestureIndex, RecordsNothing)
{
    // -1, 12 and 1000 are outside the parameter list, and 10 is bypass.
    processor->audioProcessorParameterChangeGestureBegin(processor.get(), GetParam());
    EXPECT_TRUE(processor->undoStack.empty());
    EXPECT_FALSE(processor->presetModified);
}

// 10 is "bypass"; the others name no parameter.
INSTANTIATE_TEST_SUITE_P(Indices, IgnoredGestureIndex, ::testing::Values(-1, 10, 12, 1000));

TEST_F(UndoHistory, GestureOnAnotherThreadRecordsNothing)
{
    // The value changes, but a gesture off the message thread is not recorded and does not flag
    // the preset.
    std::thread([this] { gesture(*processor, id::drive, 9.0f); }).join();
    EXPECT_FLOAT_EQ(drive(), 9.0f);
    EXPECT_TRUE(processor->undoStack.empty());
    EXPECT_FALSE(processor->presetModified);
}

TEST_F(UndoHistory, FirstToggleWritesNothingThenSlotsSwapSettings)
{
    WriteCounter writes(*processor);
    // Slot B is still empty, so the first toggle fills it with the current settings and writes no
    // parameter.
    processor->toggleAB();
    EXPECT_EQ(processor->abIndex, 1);
    EXPECT_EQ(writes.writes, 0);
    EXPECT_TRUE(processor->undoStack.empty());
    EXPECT_EQ(processor->abSlots[0], processor->abSlots[1]);

    gesture(*processor, id::drive, 9.0f); // belongs to slot B
    const auto undoEntries = processor->undoStack.size();
    // Toggling back stores B's drive-9 settings, writes A's drive 2 and records one undo entry.
    processor->toggleAB();
    EXPECT_EQ(processor->abIndex, 0);
    EXPECT_FLOAT_EQ(drive(), 2.0f);
    EXPECT_EQ(processor->undoStack.size(), undoEntries + 1);

    processor->toggleAB();
    EXPECT_FLOAT_EQ(drive(), 9.0f);
}

TEST_F(UndoHistory, UndoAfterASwitchKeepsTheSlot)
{
    processor->toggleAB();
    gesture(*processor, id::drive, 9.0f);
    processor->toggleAB();
    // The undo brings back drive 9 from before the toggle but leaves slot A active. The next
    // toggle stores these settings into A, which makes A equal to B.
    processor->undo();
    EXPECT_EQ(processor->abIndex, 0);
    EXPECT_FLOAT_EQ(drive(), 9.0f);
    processor->toggleAB();
    EXPECT_EQ(processor->abSlots[0], processor->abSlots[1]); // A stored the undone settings
}

TEST_F(UndoHistory, ToggleAfterCopyWritesNothingButRecordsOnce)
{
    gesture(*processor, id::drive, 4.0f);
    // The copy fills both slots with the current settings and keeps A active.
    processor->copyToOtherSlot();
    EXPECT_EQ(processor->abIndex, 0);
    EXPECT_EQ(processor->abSlots[0], processor->captureSnapshot());
    EXPECT_EQ(processor->abSlots[1], processor->captureSnapshot());

    WriteCounter writes(*processor);
    processor->toggleAB();
    EXPECT_EQ(writes.writes, 0);
    // Two entries: one from the gesture and one from the toggle, even though the toggle wrote
    // nothing.
    EXPECT_EQ(processor->undoStack.size(), 2u);
    processor->toggleAB();
    EXPECT_EQ(processor->undoStack.size(), 2u); // equal to the newest entry
}

TEST_F(UndoHistory, EmptySnapshotWritesNothingButSendsAMessage)
{
    WriteCounter writes(*processor);
    ChangeCounter changes(*processor);
    // An empty snapshot writes nothing but still tells listeners.
    processor->applySnapshot({}, false);
    EXPECT_EQ(writes.writes, 0);
    EXPECT_GT(changes.count(), 0);
}

TEST_F(UndoHistory, ShortSnapshotChangesOnlyTheParametersItCovers)
{
    auto snapshot = processor->captureSnapshot();
    // 1.0 is the top of each range, giving 24 for both inputGain and drive. Knee is past the
    // snapshot's end and keeps its initial 0.218.
    snapshot[0] = 1.0f;
    snapshot[1] = 1.0f;
    snapshot.resize(2);
    processor->applySnapshot(snapshot, false);
    EXPECT_FLOAT_EQ(plainValue(*processor, id::inputGain), 24.0f);
    EXPECT_FLOAT_EQ(drive(), 24.0f);
    EXPECT_FLOAT_EQ(plainValue(*processor, id::knee), 0.218f);
}

TEST_F(UndoHistory, ApplyWritesGesturesWithoutRecordingThem)
{
    auto snapshot = processor->captureSnapshot();
    snapshot[1] = 0.5f;
    snapshot[5] = 0.5f;
    WriteCounter writes(*processor);
    // Only the two changed values get a gesture, the whole apply records a single entry, and both
    // the modified flag and applyingState stay false.
    processor->applySnapshot(snapshot, true);
    EXPECT_EQ(writes.begins, 2);
    EXPECT_EQ(processor->undoStack.size(), 1u);
    EXPECT_FALSE(processor->presetModified);
    EXPECT_FALSE(processor->applyingState);
}

TEST_F(UndoHistory, ApplyPutsThePreviousCaptureFlagBack)
{
    // applySnapshot puts back whatever applyingState held on entry rather than clearing it.
    processor->applyingState = true;
    processor->applySnapshot(processor->captureSnapshot(), false);
    EXPECT_TRUE(processor->applyingState);
}

TEST_F(UndoHistory, NaNEntriesNeverCountAsEqual)
{
    // NaN never compares equal to itself, so the duplicate check never matches and both entries
    // are kept.
    const std::vector<float> withNaN(snapshotSize, std::numeric_limits<float>::quiet_NaN());
    processor->pushUndoState(withNaN);
    processor->pushUndoState(withNaN);
    EXPECT_EQ(processor->undoStack.size(), 2u);
}

TEST_F(UndoHistory, NewEntryEmptiesRedo)
{
    gesture(*processor, id::drive, 5.0f);
    processor->undo();
    ASSERT_FALSE(processor->redoStack.empty());
    // A direct push also clears redo.
    processor->pushUndoState(std::vector<float>(snapshotSize, 0.5f));
    EXPECT_TRUE(processor->redoStack.empty());
}

// A plain, non-ranged parameter whose name reads "bypass". isNotBypass rejects it for not being
// ranged, whatever its name.
class NamelessParameter : public juce::AudioProcessorParameter
{
    float getValue() const override { return 0.0f; }
    void setValue(float) override {}
    float getDefaultValue() const override { return 0.0f; }
    juce::String getName(int) const override { return "bypass"; }
    juce::String getLabel() const override { return {}; }
    float getValueForText(const juce::String&) const override { return 0.0f; }
};

TEST_F(UndoHistory, IsNotBypassAcceptsOnlyRangedParametersOtherThanBypass)
{
    const NamelessParameter plain;
    EXPECT_FALSE(BrimtoneAudioProcessor::isNotBypass(nullptr));
    EXPECT_FALSE(BrimtoneAudioProcessor::isNotBypass(&plain));
    EXPECT_FALSE(BrimtoneAudioProcessor::isNotBypass(processor->apvts.getParameter(id::bypass)));
    EXPECT_TRUE(BrimtoneAudioProcessor::isNotBypass(processor->apvts.getParameter(id::drive)));
    EXPECT_TRUE(BrimtoneAudioProcessor::isNotBypass(processor->apvts.getParameter(id::osFactor)));
}
} // namespace
