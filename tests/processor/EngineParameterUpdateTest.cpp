#include "ParameterIds.h"
#include "ProcessorFixture.h"
#include "SoftModeKnee.h"

namespace
{
namespace id = ParameterIds;

void expectSameRecord(const EngineParameters& actual, const EngineParameters& expected)
{
    EXPECT_FLOAT_EQ(actual.inputGainDb, expected.inputGainDb);
    EXPECT_FLOAT_EQ(actual.driveDb, expected.driveDb);
    EXPECT_FLOAT_EQ(actual.knee, expected.knee);
    EXPECT_EQ(actual.curve, expected.curve);
    EXPECT_FLOAT_EQ(actual.ceilingDb, expected.ceilingDb);
    EXPECT_FLOAT_EQ(actual.mix, expected.mix);
    EXPECT_FLOAT_EQ(actual.thresholdDb, expected.thresholdDb);
    EXPECT_EQ(actual.dcFilter, expected.dcFilter);
    EXPECT_EQ(actual.truePeak, expected.truePeak);
    EXPECT_EQ(actual.bypass, expected.bypass);
    EXPECT_EQ(actual.osIndex, expected.osIndex);
}

using EngineParameterUpdate = ProcessorFixture;

TEST_F(EngineParameterUpdate, DefaultsGiveTheConstructionRecord)
{
    expectSameRecord(processor->engineParams, EngineParameters{});
    processor->updateEngineParameters();
    expectSameRecord(processor->engineParams, EngineParameters{});
}

TEST_F(EngineParameterUpdate, CopiesPlainValues)
{
    setRaw(id::inputGain, -6.5f);
    setRaw(id::drive, 18.0f);
    setRaw(id::knee, 0.6f);
    setRaw(id::ceiling, -3.0f);
    setRaw(id::mix, 0.25f);
    setRaw(id::threshold, -9.0f);
    setRaw(id::dcFilter, 0.0f);
    setRaw(id::truePeak, 0.0f);
    setRaw(id::bypass, 1.0f);
    processor->updateEngineParameters();

    const EngineParameters expected{-6.5f, 18.0f, 0.6f, 0, -3.0f, 0.25f, -9.0f, false, false, true, 0};
    expectSameRecord(processor->engineParams, expected);
}

TEST_F(EngineParameterUpdate, SoftModeTurnsThresholdIntoKnee)
{
    setRaw(id::softMode, 1.0f);
    for (const float thresholdDb : {0.0f, -24.0f})
    {
        setRaw(id::threshold, thresholdDb);
        processor->updateEngineParameters();
        EXPECT_FLOAT_EQ(processor->engineParams.knee, softModeKnee(thresholdDb));
        EXPECT_FLOAT_EQ(processor->engineParams.thresholdDb, 0.0f);
    }
    EXPECT_FLOAT_EQ(processor->engineParams.knee, softModeKnee(-24.0f));
    EXPECT_NEAR(processor->engineParams.knee, 0.937f, 0.001f);
    EXPECT_FLOAT_EQ(processor->apvts.getRawParameterValue(id::knee)->load(), 0.218f);
}

TEST_F(EngineParameterUpdate, HalfCountsAsOff)
{
    for (const char* switchId : {id::softMode, id::dcFilter, id::truePeak, id::bypass})
        setRaw(switchId, 0.5f);
    setRaw(id::threshold, -6.0f);
    processor->updateEngineParameters();

    EXPECT_FALSE(processor->engineParams.dcFilter);
    EXPECT_FALSE(processor->engineParams.truePeak);
    EXPECT_FALSE(processor->engineParams.bypass);
    EXPECT_FLOAT_EQ(processor->engineParams.thresholdDb, -6.0f);
    EXPECT_FLOAT_EQ(processor->engineParams.knee, 0.218f);
}

struct ChoiceCase
{
    float raw;
    int curve;
    int osIndex;
};

void PrintTo(const ChoiceCase& value, std::ostream* out)
{
    *out << "raw " << value.raw;
}

class ChoiceRounding : public ProcessorFixture, public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(ChoiceRounding, RoundsToNearestAndLimits)
{
    setRaw(id::curve, GetParam().raw);
    setRaw(id::osFactor, GetParam().raw);
    processor->updateEngineParameters();
    EXPECT_EQ(processor->engineParams.curve, GetParam().curve);
    EXPECT_EQ(processor->engineParams.osIndex, GetParam().osIndex);
}

INSTANTIATE_TEST_SUITE_P(RawValues, ChoiceRounding,
                         ::testing::Values(ChoiceCase{2.5f, 2, 2}, ChoiceCase{3.5f, 4, 3},
                                           ChoiceCase{-0.7f, 0, 0}, ChoiceCase{7.0f, 4, 3},
                                           ChoiceCase{1.4f, 1, 1}, ChoiceCase{0.5f, 0, 0}));
} // namespace
