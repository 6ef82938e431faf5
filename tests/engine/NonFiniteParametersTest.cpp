/*
 * Spoils one engine parameter with NaN, +inf or −inf for two blocks, either from the first block
 * or after four settling blocks. A second engine meanwhile runs the same sine with the clean
 * settings of driven(). Every output sample must stay finite and within ±1. After the recovery
 * time, the last block must match the reference within 1e-4. The table pairs six fields with three
 * bad values and two start points, 36 cases in all.
 */
#include "EngineTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int settleBlocks = 4;
constexpr int badBlocks = 2;
// 94 blocks of 512 at 48 kHz make 48128 samples, just over one second.
constexpr int recoveryBlocks = 94; // about a second
constexpr float recovered = 1e-4f;

struct FieldCase
{
    const char* name;
    // A pointer to member, so one test body can spoil any float field.
    float EngineParameters::*field;
};

void PrintTo(const FieldCase& value, std::ostream* out)
{
    *out << value.name;
}

const FieldCase fields[] = {{"InputGain", &EngineParameters::inputGainDb},
                            {"Drive", &EngineParameters::driveDb},
                            {"Knee", &EngineParameters::knee},
                            {"Ceiling", &EngineParameters::ceilingDb},
                            {"Mix", &EngineParameters::mix},
                            {"Threshold", &EngineParameters::thresholdDb}};

EngineParameters driven()
{
    EngineParameters params;
    params.driveDb = 9.0f;
    params.knee = 0.5f;
    params.curve = 2;
    params.ceilingDb = -1.0f;
    params.mix = 0.8f;
    params.thresholdDb = -3.0f;
    params.osIndex = 1;
    return params;
}

class NonFiniteField : public ::testing::TestWithParam<std::tuple<FieldCase, float, bool>>
{
};

// A non-finite parameter, at the first block or in mid-stream, never reaches the output nor
// stays in the engine: the output is finite throughout and soon the same as without it.
TEST_P(NonFiniteField, LeavesNoTrace)
{
    const auto& [c, bad, atFirstBlock] = GetParam();
    const auto params = driven();
    auto broken = params;
    // Only this field differs from the reference engine's parameters.
    broken.*c.field = bad;

    ClipEngine engine, reference;
    engine.prepare(rate, blockSize, 1);
    reference.prepare(rate, blockSize, 1);

    const int firstBad = atFirstBlock ? 0 : settleBlocks;
    const int total = firstBad + badBlocks + recoveryBlocks;
    const auto in = sine(total * blockSize, 220.0, rate, 1.4f);
    std::vector<float> out, expected;
    for (int block = 0; block < total; ++block)
    {
        const bool isBad = block >= firstBad && block < firstBad + badBlocks;
        const std::vector<float> blockIn(in.begin() + block * blockSize,
                                         in.begin() + (block + 1) * blockSize);
        // Both engines keep their state across calls; out and expected hold only the latest block,
        // so the check after the loop covers the final block alone.
        out = runEngine(engine, {blockIn}, isBad ? broken : params, blockSize)[0];
        expected = runEngine(reference, {blockIn}, params, blockSize)[0];
        // The ±1 bound holds even when the spoiled field is the ceiling.
        for (const float sample : out)
            ASSERT_TRUE(std::isfinite(sample) && std::abs(sample) <= 1.0f) << "block " << block;
    }

    float difference = 0.0f;
    for (size_t i = 0; i < out.size(); ++i)
        difference = std::max(difference, std::abs(out[i] - expected[i]));
    EXPECT_LT(difference, recovered);
}

INSTANTIATE_TEST_SUITE_P(Table, NonFiniteField,
                         ::testing::Combine(::testing::ValuesIn(fields),
                                            ::testing::Values(std::numeric_limits<float>::quiet_NaN(),
                                                              std::numeric_limits<float>::infinity(),
                                                              -std::numeric_limits<float>::infinity()),
                                            ::testing::Bool()),
                         [](const auto& info)
                         {
                             // Test names read like DriveMinusInfMidStream: the field, then the
                             // bad value, then where it starts.
                             const float bad = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) +
                                    (std::isnan(bad) ? "NaN"
                                     : bad > 0.0f    ? "PlusInf"
                                                     : "MinusInf") +
                                    (std::get<2>(info.param) ? "AtFirstBlock" : "MidStream");
                         });
} // namespace
