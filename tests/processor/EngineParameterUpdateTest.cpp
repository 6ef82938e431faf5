/*
 * Tests updateEngineParameters, which reads the parameter tree's raw values into the engineParams
 * record used by the audio engine. The tests cover default values, plain copying, soft mode
 * turning the threshold into the knee, and switches set to 0.5. They also cover how the choice
 * parameters are rounded and limited, and non-finite raw values, which must read as each
 * parameter's default. One test drives NaN and infinity through whole processBlock calls and
 * compares the output against a processor that never saw them.
 */
#include "ParameterIds.h"
#include "ProcessorFixture.h"
#include "SoftModeKnee.h"
#include "TestSignal.h"

#include <cmath>
#include <limits>

namespace
{
namespace id = ParameterIds;

// Compares every field separately, so one failure names each field that differs. Floats are
// compared within a few ULPs, and integers and booleans exactly.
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
    // The record is already default before any update, and an update from default parameters must
    // leave it so.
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

    // Every set value is copied unchanged. curve and osIndex stay 0 because neither parameter was
    // set, and softMode stays off, so the threshold passes through as -9 dB.
    const EngineParameters expected{-6.5f, 18.0f, 0.6f, 0, -3.0f, 0.25f, -9.0f, false, false, true, 0};
    expectSameRecord(processor->engineParams, expected);
}

TEST_F(EngineParameterUpdate, SoftModeTurnsThresholdIntoKnee)
{
    // With soft mode on, the threshold no longer reaches the engine as a threshold. It is fed
    // through softModeKnee and becomes the knee, and the engine threshold is 0.
    setRaw(id::softMode, 1.0f);
    for (const float thresholdDb : {0.0f, -24.0f})
    {
        setRaw(id::threshold, thresholdDb);
        processor->updateEngineParameters();
        EXPECT_FLOAT_EQ(processor->engineParams.knee, softModeKnee(thresholdDb));
        EXPECT_FLOAT_EQ(processor->engineParams.thresholdDb, 0.0f);
    }
    // The last value written, -24 dB, is the one in effect. The 0.937 check pins softModeKnee's
    // own result, not just agreement with it.
    EXPECT_FLOAT_EQ(processor->engineParams.knee, softModeKnee(-24.0f));
    EXPECT_NEAR(processor->engineParams.knee, 0.937f, 0.001f);
    // Only the engine record changes. The stored knee parameter keeps 0.218, the same value
    // HalfCountsAsOff reads with no knee set.
    EXPECT_FLOAT_EQ(processor->apvts.getRawParameterValue(id::knee)->load(), 0.218f);
}

TEST_F(EngineParameterUpdate, HalfCountsAsOff)
{
    // Setting softMode to 0.5 as well shows that soft mode counts as off too. The threshold of -6
    // then reaches the engine directly, and the knee keeps 0.218.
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
    // Written to both curve and osFactor, so one value shows how each choice is rounded and
    // limited.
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

// Halfway values go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. Results are
// held within 0 to 4 for curve and 0 to 3 for osIndex, so 3.5 gives curve 4 but osIndex 3, 7 gives
// 4 and 3, and -0.7 gives 0.
INSTANTIATE_TEST_SUITE_P(RawValues, ChoiceRounding,
                         ::testing::Values(ChoiceCase{2.5f, 2, 2}, ChoiceCase{3.5f, 4, 3},
                                           ChoiceCase{-0.7f, 0, 0}, ChoiceCase{7.0f, 4, 3},
                                           ChoiceCase{1.4f, 1, 1}, ChoiceCase{0.5f, 0, 0}));

// The same three values are tried on every parameter in the suite below.
const float nonFiniteValues[] = {std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()};

class NonFiniteRawValue : public ProcessorFixture,
                          public ::testing::WithParamInterface<std::tuple<const char*, float>>
{
};

// Host automation can carry NaN or infinity: the hand-over reads it as the parameter's default.
TEST_P(NonFiniteRawValue, ReadsAsTheDefault)
{
    const auto [parameterId, bad] = GetParam();
    setRaw(parameterId, bad);
    processor->updateEngineParameters();
    // Every other parameter is at its default in the fixture, so the whole record must equal a
    // default-constructed one.
    expectSameRecord(processor->engineParams, EngineParameters{});
}

// Every parameter away from its default, the oversampling on.
const std::pair<const char*, float> drivenSettings[] = {
    {id::inputGain, -3.0f}, {id::drive, 9.0f},    {id::knee, 0.5f},       {id::curve, 2.0f},
    {id::ceiling, -1.0f},   {id::mix, 0.8f},      {id::threshold, -3.0f}, {id::softMode, 1.0f},
    {id::dcFilter, 0.0f},   {id::truePeak, 0.0f}, {id::bypass, 0.0f},     {id::osFactor, 1.0f}};

// Through the whole processor: a few blocks with the value, then the value back. The output
// stays finite and within full scale throughout, and a second later it is as if nothing had
// happened.
TEST_P(NonFiniteRawValue, AudioStaysFiniteAndRecovers)
{
    // Blocks 4, 5 and 6 carry the bad value, and the 93 blocks after them must bring the output
    // back to the reference.
    constexpr int firstBad = 4;
    constexpr int badBlocks = 3;
    constexpr int numBlocks = 100;
    const auto [parameterId, bad] = GetParam();

    // The reference gets the same settings and preparation, but its raw values are never touched
    // in the loop below.
    BrimtoneAudioProcessor reference;
    for (auto* each : {processor.get(), &reference})
    {
        for (const auto& [settingId, plain] : drivenSettings)
            setPlainValue(*each, settingId, plain);
        each->prepareToPlay(TestSignal::sampleRate, TestSignal::blockSize);
    }
    // Soft mode is the one setting that stops "knee" being read: test that one with it off.
    if (juce::String(parameterId) == id::knee)
        for (auto* each : {processor.get(), &reference})
            setPlainValue(*each, id::softMode, 0.0f);
    // The plain value in effect after the settings above, written back on every block that is not
    // bad.
    const float normal = plainValue(*processor, parameterId);

    juce::AudioBuffer<float> buffer(TestSignal::numChannels, TestSignal::blockSize);
    juce::AudioBuffer<float> expected(TestSignal::numChannels, TestSignal::blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < numBlocks; ++block)
    {
        // Only the tested processor sees the value change, bad or normal.
        setRaw(parameterId, block >= firstBad && block < firstBad + badBlocks ? bad : normal);
        TestSignal::fill(buffer, block * TestSignal::blockSize);
        expected.makeCopyOf(buffer);
        processor->processBlock(buffer, midi);
        reference.processBlock(expected, midi);
        for (int channel = 0; channel < TestSignal::numChannels; ++channel)
            for (int i = 0; i < TestSignal::blockSize; ++i)
            {
                const float sample = buffer.getSample(channel, i);
                // Checked on every sample, including those in the bad blocks: no NaN, no infinity
                // and nothing past full scale.
                ASSERT_TRUE(std::isfinite(sample) && std::abs(sample) <= 1.0f)
                    << "block " << block << " channel " << channel << " sample " << i;
            }
    }

    // Only the buffers left by the final block are compared, taking the largest absolute
    // difference on any channel.
    float difference = 0.0f;
    for (int channel = 0; channel < TestSignal::numChannels; ++channel)
        for (int i = 0; i < TestSignal::blockSize; ++i)
            difference = juce::jmax(difference,
                                    std::abs(buffer.getSample(channel, i) - expected.getSample(channel, i)));
    EXPECT_LT(difference, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(EveryParameter, NonFiniteRawValue,
                         ::testing::Combine(::testing::Values(id::inputGain, id::drive, id::knee, id::curve,
                                                              id::ceiling, id::mix, id::threshold,
                                                              id::softMode, id::dcFilter, id::truePeak,
                                                              id::bypass, id::osFactor),
                                            ::testing::ValuesIn(nonFiniteValues)),
                         [](const auto& info)
                         {
                             // Instance names join the parameter id with NaN, PlusInf or MinusInf,
                             // so each case is named by what it tested.
                             const float bad = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param)) + (std::isnan(bad) ? "NaN"
                                                                            : bad > 0.0f    ? "PlusInf"
                                                                                            : "MinusInf");
                         });

// A non-finite threshold in soft mode reads as a 0 dB threshold, so the knee is softModeKnee(0)
// and the engine threshold stays 0.
TEST_F(EngineParameterUpdate, NonFiniteThresholdInSoftModeGivesTheDefaultsKnee)
{
    setRaw(id::softMode, 1.0f);
    for (const float bad : nonFiniteValues)
    {
        setRaw(id::threshold, bad);
        processor->updateEngineParameters();
        EXPECT_FLOAT_EQ(processor->engineParams.knee, softModeKnee(0.0f)) << bad;
        EXPECT_FLOAT_EQ(processor->engineParams.thresholdDb, 0.0f) << bad;
    }
}
} // namespace
