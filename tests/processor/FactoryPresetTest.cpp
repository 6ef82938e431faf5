/*
 * Tests the factory preset table and what loading a preset does to parameters, the preset name,
 * the modified flag, change notifications and the undo stack. moveEverythingAway puts every
 * parameter away from its default with bypass on, so the loading tests can tell which values a
 * load writes and check that it leaves bypass alone. One test compares the code's table entry by
 * entry with a copy written out here. The others go through loadFactoryPreset,
 * setCurrentPresetName and a state save and restore.
 */
#include "ParameterIds.h"
#include "ProcessorFixture.h"
#include "ProcessorObservation.h"

namespace
{
namespace id = ParameterIds;

// Positions in the preset table, matching the order checked in EightNamesInTableOrder.
constexpr int masterLoud = 2;
constexpr int flSoftClipper = 1;

class FactoryPresets : public ProcessorFixture
{
protected:
    // Settings far from every preset, bypass on.
    void moveEverythingAway()
    {
        // bypass is set to 1 here so that EveryPreset can check a load leaves it at 1.
        for (const auto& [parameterId, plain] :
             std::initializer_list<std::pair<const char*, float>>{{id::inputGain, 5.0f},
                                                                  {id::drive, 20.0f},
                                                                  {id::knee, 0.9f},
                                                                  {id::curve, 4.0f},
                                                                  {id::ceiling, -9.0f},
                                                                  {id::mix, 0.2f},
                                                                  {id::threshold, -12.0f},
                                                                  {id::softMode, 1.0f},
                                                                  {id::dcFilter, 0.0f},
                                                                  {id::truePeak, 0.0f},
                                                                  {id::bypass, 1.0f},
                                                                  {id::osFactor, 3.0f}})
            setPlainValue(*processor, parameterId, plain);
    }
};

TEST_F(FactoryPresets, EightNamesInTableOrder)
{
    const juce::StringArray expected{"Default",         "FL Soft Clipper", "Master Loud",
                                     "Gentle Glue",     "Drum Bus Punch",  "808 Grit",
                                     "Warm Saturation", "Vocal Peak Tamer"};
    EXPECT_EQ(processor->getFactoryPresetNames(), expected);
    // Eight entries, matching Range(0, 8) below and the out-of-range index 8.
    EXPECT_EQ(BrimtoneAudioProcessor::getFactoryPresets().size(), 8u);
}

// The published table, written out apart from the code: every record's pairs in their stored
// order, each value the float nearest to its decimal, so they compare exactly. The loading
// tests take their values from the code's table and would carry a wrong entry along.
TEST_F(FactoryPresets, RecordsAreThePublishedTable)
{
    // Default has no pairs, so loading it sets every parameter, except bypass, to its default.
    const std::vector<FactoryPreset> published{
        {"Default", {}},
        {"FL Soft Clipper",
         {{id::drive, 0.0f},
          {id::softMode, 1.0f},
          {id::threshold, -2.14f},
          {id::knee, 0.218f},
          {id::osFactor, 0.0f},
          {id::truePeak, 0.0f},
          {id::dcFilter, 0.0f}}},
        {"Master Loud", {{id::drive, 4.0f}, {id::knee, 0.3f}, {id::ceiling, -0.3f}, {id::osFactor, 2.0f}}},
        {"Gentle Glue",
         {{id::curve, 1.0f},
          {id::drive, 3.0f},
          {id::knee, 0.6f},
          {id::ceiling, -0.3f},
          {id::osFactor, 2.0f}}},
        {"Drum Bus Punch",
         {{id::curve, 2.0f},
          {id::drive, 6.0f},
          {id::knee, 0.25f},
          {id::ceiling, -0.5f},
          {id::osFactor, 2.0f}}},
        {"808 Grit",
         {{id::curve, 3.0f},
          {id::drive, 10.0f},
          {id::knee, 0.15f},
          {id::ceiling, -1.0f},
          {id::osFactor, 0.0f},
          {id::truePeak, 0.0f}}},
        {"Warm Saturation",
         {{id::curve, 4.0f},
          {id::drive, 8.0f},
          {id::knee, 0.8f},
          {id::mix, 0.6f},
          {id::ceiling, -1.0f},
          {id::osFactor, 2.0f}}},
        {"Vocal Peak Tamer",
         {{id::curve, 1.0f},
          {id::drive, 2.0f},
          {id::knee, 0.35f},
          {id::ceiling, -1.0f},
          {id::osFactor, 2.0f}}},
    };

    // Compared index by index, so both the order of the presets and the order of the pairs within
    // each must match.
    const auto& presets = BrimtoneAudioProcessor::getFactoryPresets();
    ASSERT_EQ(presets.size(), published.size());
    for (size_t index = 0; index < presets.size(); ++index)
    {
        const auto& [name, values] = published[index];
        EXPECT_STREQ(presets[index].name, name);
        ASSERT_EQ(presets[index].values.size(), values.size()) << name;
        for (size_t pair = 0; pair < values.size(); ++pair)
        {
            EXPECT_STREQ(presets[index].values[pair].first, values[pair].first) << name << " pair " << pair;
            // Both sides come from the same float literals, so exact equality is safe to require.
            EXPECT_EQ(presets[index].values[pair].second, values[pair].second) << name << " pair " << pair;
        }
    }
}

TEST_F(FactoryPresets, NewProcessorIsNamedDefault)
{
    EXPECT_EQ(processor->getCurrentPresetName(), "Default");
    // The name reads as Default while the state tree has no presetName property yet.
    EXPECT_FALSE(processor->apvts.state.hasProperty("presetName"));
}

class OutOfRangePreset : public FactoryPresets, public ::testing::WithParamInterface<int>
{
};

TEST_P(OutOfRangePreset, IsIgnored)
{
    // The gesture puts the state away from its defaults, so an ignored load cannot pass by chance.
    gesture(*processor, id::drive, 7.0f);
    const auto before = ProcessorState::of(*processor);
    ChangeCounter changes(*processor);
    processor->loadFactoryPreset(GetParam());
    EXPECT_TRUE(ProcessorState::of(*processor) == before);
    EXPECT_EQ(changes.count(), 0);
}

// One below the table, one just past its last entry and one far past it.
INSTANTIATE_TEST_SUITE_P(Indices, OutOfRangePreset, ::testing::Values(-1, 8, 1000));

struct ExpectedValue
{
    const char* id;
    float plain;
};

TEST_F(FactoryPresets, MasterLoudSetsItsValuesAndDefaultsTheRest)
{
    moveEverythingAway();
    gesture(*processor, id::drive, 19.0f);
    // Guards the precondition, so the later check shows that the load itself clears the flag.
    ASSERT_TRUE(processor->presetModified);
    ChangeCounter changes(*processor);

    processor->loadFactoryPreset(masterLoud);

    // Master Loud's four listed values, with every other parameter back at its default and bypass
    // still 1.
    const ExpectedValue expected[] = {
        {id::inputGain, 0.0f}, {id::drive, 4.0f},    {id::knee, 0.3f},      {id::curve, 0.0f},
        {id::ceiling, -0.3f},  {id::mix, 1.0f},      {id::threshold, 0.0f}, {id::softMode, 0.0f},
        {id::dcFilter, 1.0f},  {id::truePeak, 1.0f}, {id::osFactor, 2.0f},  {id::bypass, 1.0f},
    };
    for (const auto& value : expected)
        EXPECT_NEAR(plainValue(*processor, value.id), value.plain, 1e-6f) << value.id;
    EXPECT_EQ(processor->getCurrentPresetName(), "Master Loud");
    EXPECT_FALSE(processor->presetModified);
    // A load notifies listeners of at least one change.
    EXPECT_GT(changes.count(), 0);
}

class EveryPreset : public FactoryPresets, public ::testing::WithParamInterface<int>
{
};

TEST_P(EveryPreset, SetsListedValuesDefaultsOthersAndKeepsBypass)
{
    moveEverythingAway();
    const auto& preset = BrimtoneAudioProcessor::getFactoryPresets()[(size_t)GetParam()];
    processor->loadFactoryPreset(GetParam());

    for (auto* parameter : processor->getParameters())
    {
        // Assumes every parameter of the processor is a RangedAudioParameter.
        const auto& ranged = static_cast<juce::RangedAudioParameter&>(*parameter);
        const auto parameterId = ranged.getParameterID();
        if (parameterId == id::bypass)
            continue;
        // The default is stored normalised to 0 to 1, so it is converted back to a plain value for
        // comparison.
        float expected = ranged.convertFrom0to1(ranged.getDefaultValue());
        // Defaults to the default value and is overwritten only when the preset lists this id.
        for (const auto& [listedId, plain] : preset.values)
            if (parameterId == listedId)
                expected = plain;
        // The tolerance leaves room for values the parameter snaps to its step, such as -2.14.
        EXPECT_NEAR(plainValue(*processor, parameterId.toRawUTF8()), expected, 1e-5f) << parameterId;
    }
    EXPECT_FLOAT_EQ(plainValue(*processor, id::bypass), 1.0f);
    EXPECT_EQ(processor->getCurrentPresetName(), preset.name);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryPreset, ::testing::Range(0, 8));

TEST_F(FactoryPresets, FlSoftClipperGivesTheDefaultKneeThroughSoftMode)
{
    processor->loadFactoryPreset(flSoftClipper);
    processor->updateEngineParameters();
    // FL Soft Clipper turns soft mode on, so its -2.14 dB threshold reaches the engine as a knee
    // near 0.218, with threshold 0.
    EXPECT_NEAR(processor->engineParams.knee, 0.218f, 0.001f);
    EXPECT_EQ(processor->engineParams.thresholdDb, 0.0f);

    // With soft mode off, the preset's stored knee of 0.218 and threshold of -2.14 reach the
    // engine directly.
    setPlainValue(*processor, id::softMode, 0.0f);
    processor->updateEngineParameters();
    EXPECT_NEAR(processor->engineParams.knee, 0.218f, 1e-6f);
    EXPECT_NEAR(processor->engineParams.thresholdDb, -2.14f, 1e-5f); // snapped to the 0.01 dB step
}

TEST_F(FactoryPresets, LoadingTwiceWritesNothingTheSecondTime)
{
    gesture(*processor, id::drive, 15.0f);
    processor->loadFactoryPreset(masterLoud);
    // A second load of the same preset writes no parameter, yet still pushes an undo entry equal
    // to the loaded snapshot.
    const auto loaded = processor->captureSnapshot();
    const auto entries = processor->undoStack.size();

    WriteCounter writes(*processor);
    processor->loadFactoryPreset(masterLoud);
    EXPECT_EQ(writes.writes, 0);
    ASSERT_EQ(processor->undoStack.size(), entries + 1);
    EXPECT_EQ(processor->undoStack.back(), loaded);

    // Undoing that entry leaves the state as loaded.
    processor->undo();
    EXPECT_EQ(processor->captureSnapshot(), loaded);
}

TEST_F(FactoryPresets, ModifiedFlagFollowsEditsAndLoadsOnly)
{
    processor->loadFactoryPreset(masterLoud);
    gesture(*processor, id::drive, 9.0f);
    EXPECT_TRUE(processor->presetModified);
    processor->undo();
    // Undo does not clear the flag, and only a preset load does.
    EXPECT_TRUE(processor->presetModified);
    processor->loadFactoryPreset(0);
    EXPECT_FALSE(processor->presetModified);
    EXPECT_EQ(processor->getCurrentPresetName(), "Default");
}

TEST_F(FactoryPresets, NameSurvivesAStateRoundTripWithTheFlagClear)
{
    processor->loadFactoryPreset(masterLoud);
    gesture(*processor, id::drive, 9.0f);
    juce::MemoryBlock block;
    // Saved with the flag set by the edit. The reopened processor keeps the name but starts with
    // the flag clear.
    processor->getStateInformation(block);

    BrimtoneAudioProcessor reopened;
    reopened.setStateInformation(block.getData(), (int)block.getSize());
    EXPECT_EQ(reopened.getCurrentPresetName(), "Master Loud");
    EXPECT_FALSE(reopened.presetModified);
}

TEST_F(FactoryPresets, AnyNameIsStoredUnaltered)
{
    // Empty, padded, path-like and non-ASCII UTF-8 names must all come back unchanged, with no
    // trimming or checking.
    const juce::String names[] = {"", "  spaced  ", "../../etc/passwd",
                                  juce::String::fromUTF8("Zvuk \xc4\x8d")};
    for (const auto& name : names)
    {
        gesture(*processor, id::drive, 9.0f);
        ChangeCounter changes(*processor);
        // Setting a name clears the modified flag left by the edit just before, and notifies
        // listeners.
        processor->setCurrentPresetName(name);
        EXPECT_EQ(processor->getCurrentPresetName(), name);
        EXPECT_FALSE(processor->presetModified);
        EXPECT_GT(changes.count(), 0);
    }
}
} // namespace
