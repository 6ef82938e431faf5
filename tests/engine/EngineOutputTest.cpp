/*
 * Builds each case's input with makeProgram and runs it through a freshly prepared ClipEngine in
 * host-sized blocks, while everyChange edits the parameters at block starts. Each block's output
 * and the latency, then the engine's meter rings, are folded into one 64-bit Hash.
 * EveryBitAsRecorded compares that hash with the value stored for each case. Case carries
 * defaults, so each table row states only what differs from them.
 */
#include "ClipEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

// Holds the whole signal path to its exact output: each case runs a signal through the engine with
// parameter changes mid-stream and hashes every output bit, the meter history and the latency.
// The hashes were recorded from the plain one-sample-at-a-time engine, so any faster form of it
// must give the same bits. The signals are pure arithmetic, so no maths library shapes them.
namespace
{
// Byte-wise hash: each byte is xored into the 64-bit value, which is then multiplied by a fixed
// odd constant with unsigned wraparound. Float bits are hashed as stored, so 0 and -0, or NaNs
// with different payloads, hash differently.
struct Hash
{
    uint64_t value = 14695981039346656037ull;

    void add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 1099511628211ull;
    }
};

enum class Program
{
    twoTone,
    noise,
    specials, // noise with NaN, infinities, runs of -0, denormals and silence
};

struct Noise
{
    // Fixed seed, so every run and every case draws the same sequence.
    uint32_t state = 2463534242u;

    float next() // -1 to 1
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits (0 to 16777215) divided by 2^23 give 0 to just under 2, and subtracting
        // 1 maps that to -1 to just under 1.
        return (float)(state >> 8) / 8388608.0f - 1.0f;
    }
};

// A sine-like parabola per period, so the signal needs no maths library.
float tone(int i, float period)
{
    // x is the position within the period mapped to -1..1. 4x(1 - |x|) is a parabola on each half
    // that reaches 1 at x = 0.5, -1 at x = -0.5 and 0 at both ends.
    const float x = 2.0f * ((float)i / period - std::floor((float)i / period)) - 1.0f;
    return 4.0f * x * (1.0f - std::abs(x));
}

std::vector<std::vector<float>> makeProgram(Program program, int numChannels, int length)
{
    std::vector<std::vector<float>> signal((size_t)numChannels, std::vector<float>((size_t)length));
    // One generator for all channels: channel 1 continues channel 0's sequence rather than
    // repeating it.
    Noise noise;
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < length; ++i)
        {
            // Drawn for every sample whatever the program, so the noise sequence advances in the
            // same way for all three programs.
            float v = 1.5f * noise.next();
            if (program == Program::twoTone)
                v = 1.2f * tone(i + 37 * ch, 436.0f) + 0.3f * tone(i, 15.2f);
            else if (program == Program::specials)
            {
                // Channels are offset by 31 samples within the 601-sample cycle, so the special
                // values fall at different indices on each channel.
                const int phase = (i + 31 * ch) % 601;
                if (phase == 5)
                    v = std::numeric_limits<float>::quiet_NaN();
                else if (phase == 120)
                    v = std::numeric_limits<float>::infinity();
                else if (phase == 240)
                    v = -std::numeric_limits<float>::infinity();
                else if (phase >= 300 && phase < 420)
                    v = -0.0f;
                else if (phase >= 420 && phase < 450)
                    v = 1e-40f * (float)(phase - 435);
                else if (phase >= 500 && phase < 520)
                    v = 0.0f;
            }
            signal[(size_t)ch][(size_t)i] = v;
        }
    return signal;
}

struct Change
{
    int atSample;
    std::function<void(EngineParameters&)> apply;
};

// Every ramp, both switches, a curve and a factor change, spread over the signal.
std::vector<Change> everyChange(int length)
{
    // For the default 6000 samples the five changes fall at 1000, 2000, 3000, 4011 and 5000.
    return {
        {length / 6,
         [](EngineParameters& p)
         {
             p.driveDb = 9.0f;
             p.knee = 0.6f;
             p.ceilingDb = -1.5f;
         }},
        {length / 3,
         [](EngineParameters& p)
         {
             p.truePeak = !p.truePeak;
             p.mix = 0.55f;
             p.thresholdDb = -6.0f;
         }},
        {length / 2,
         [](EngineParameters& p)
         {
             p.bypass = true;
             p.dcFilter = !p.dcFilter;
             // Wraps modulo 5, so the index stays one of the five curves.
             p.curve = (p.curve + 2) % 5;
         }},
        {length * 2 / 3 + 11,
         [](EngineParameters& p)
         {
             p.bypass = false;
             p.knee = 0.1f;
             p.inputGainDb = -3.0f;
         }},
        {length * 5 / 6,
         [](EngineParameters& p)
         {
             // Wraps modulo 4, so each change moves to the next of the four oversampling indices.
             p.osIndex = (p.osIndex + 1) % 4;
             p.driveDb = 24.0f;
         }},
    };
}

// The fields after expectedHash have defaults, so a table row lists values positionally only up to
// the last field it changes.
struct Case
{
    const char* name;
    uint64_t expectedHash;
    int numChannels = 2;
    int prepareBlock = 512;
    std::vector<int> blocks{512}; // host block sizes, taken in turn
    Program program = Program::twoTone;
    std::function<void(EngineParameters&)> setUp = [](EngineParameters&) {};
    bool changes = false;
    double sampleRate = 48000.0;
    int length = 6000;
};

uint64_t outputHash(const Case& c)
{
    ClipEngine engine;
    engine.prepare(c.sampleRate, c.prepareBlock, c.numChannels);
    EngineParameters params;
    c.setUp(params);
    // The starting oversampling index goes to the engine before reset; later osIndex changes reach
    // it only through the parameters passed to process.
    engine.setOversamplingIndex(params.osIndex);
    engine.reset();

    const auto input = makeProgram(c.program, c.numChannels, c.length);
    const auto changes = c.changes ? everyChange(c.length) : std::vector<Change>{};
    size_t nextChange = 0;
    Hash hash;
    juce::AudioBuffer<float> buffer(c.numChannels, c.length);

    for (int start = 0, block = 0; start < c.length; start += buffer.getNumSamples(), ++block)
    {
        // Changes apply only at block starts: a change whose sample falls inside a block waits for
        // the next block, so 1000 with 512-sample blocks takes effect at 1024.
        for (; nextChange < changes.size() && changes[nextChange].atSample <= start; ++nextChange)
            changes[nextChange].apply(params);

        // Block sizes cycle through c.blocks, and the last block is cut to what remains. A size
        // may exceed prepareBlock, as in the case prepared for 100 that also takes blocks of 250.
        const int n = std::min(c.blocks[(size_t)block % c.blocks.size()], c.length - start);
        // The buffer was allocated for the whole length, so with avoidReallocating set, resizing
        // to any n up to that length reuses the same storage.
        buffer.setSize(c.numChannels, n, false, false, true);
        for (int ch = 0; ch < c.numChannels; ++ch)
            std::memcpy(buffer.getWritePointer(ch), input[(size_t)ch].data() + start,
                        sizeof(float) * (size_t)n);

        engine.process(buffer, params);

        for (int ch = 0; ch < c.numChannels; ++ch)
            hash.add(buffer.getReadPointer(ch), sizeof(float) * (size_t)n);
        // Latency is hashed after every block, so a change in the block where it shifts also
        // changes the hash.
        hash.add(&engine.totalLatency, sizeof(int));
    }

    // Read once after the run; it sets how many floats of each of the three meter rings are
    // hashed.
    const uint32_t frames = engine.ringWriteCount.load();
    hash.add(&frames, sizeof(frames));
    hash.add(engine.ringInPeak, sizeof(float) * frames);
    hash.add(engine.ringDrivePeak, sizeof(float) * frames);
    hash.add(engine.ringOutPeak, sizeof(float) * frames);
    return hash.value;
}
} // namespace

TEST(EngineOutput, EveryBitAsRecorded)
{
    using P = EngineParameters;
    // Fills the setUp slot for rows that only need to turn on the changes that follow it.
    const auto noChange = [](P&) {};
    // clang-format off
    const Case cases[] = {
        {"defaults", 0x9bdc688d72ea2860ull},
        {"defaults, mono, 64-sample blocks, noise", 0xdcc7766142ae32a4ull, 1, 64, {64}, Program::noise},
        {"true peak off, noise", 0xc3213d0fb347c8f7ull, 2, 512, {512}, Program::noise,
         [](P& p) { p.truePeak = false; }},
        {"2x, Silk", 0xf85d5ecb6fa4279ull, 2, 512, {512}, Program::twoTone,
         [](P& p) { p.osIndex = 1; p.curve = 1; }},
        {"4x, Punch, mono", 0xb2270f843ac0d01aull, 1, 512, {512}, Program::noise,
         [](P& p) { p.osIndex = 2; p.curve = 2; }},
        {"8x, Crisp, true peak off", 0x8e49610022d0e627ull, 2, 512, {512}, Program::twoTone,
         [](P& p) { p.osIndex = 3; p.curve = 3; p.truePeak = false; }},
        {"8x, Warm, mono, 64-sample blocks", 0xe9a1961bc9e6aff6ull, 1, 64, {64}, Program::noise,
         [](P& p) { p.osIndex = 3; p.curve = 4; }},
        {"8x, Fruity, noise", 0x65722ab8adac943cull, 2, 512, {512}, Program::noise,
         [](P& p) { p.osIndex = 3; }},
        {"every change, odd blocks", 0x235ad145bf23fef5ull, 2, 333, {333, 1, 77, 256}, Program::noise,
         noChange, true},
        {"every change, 2x, blocks longer than announced", 0xa22e4e4f8d5f4aa1ull, 2, 100, {250, 37, 100},
         Program::twoTone, [](P& p) { p.osIndex = 1; p.curve = 1; }, true},
        {"every change, 8x, 64-sample blocks", 0xea9b47581609f2abull, 2, 64, {64}, Program::noise,
         [](P& p) { p.osIndex = 3; p.curve = 4; p.truePeak = false; }, true},
        {"every change, three channels, 44.1 kHz", 0x71873e006fd36c0aull, 3, 512, {512, 129}, Program::twoTone,
         [](P& p) { p.curve = 2; }, true, 44100.0},
        {"every change, mono, 96 kHz", 0x8b04913fe158e7dfull, 1, 480, {480}, Program::noise,
         [](P& p) { p.curve = 3; }, true, 96000.0},
        {"non-finite and signed-zero input, Silk, half mix", 0xafe86c5bcce8683eull, 2, 512, {512, 64, 77},
         Program::specials, [](P& p) { p.curve = 1; p.mix = 0.5f; p.dcFilter = false; }},
        {"non-finite and signed-zero input, 8x", 0xbddad89be07df015ull, 2, 512, {512}, Program::specials,
         [](P& p) { p.osIndex = 3; }},
        {"non-finite input, every change", 0x8ab9d233dfe65261ull, 2, 256, {256, 31}, Program::specials,
         noChange, true},
        {"zero threshold and ceiling gains, knee 0", 0xa0f4785bced8c4d5ull, 2, 512, {512, 31}, Program::specials,
         [](P& p) { p.thresholdDb = -150.0f; p.ceilingDb = -200.0f; p.knee = 0.0f; p.driveDb = 24.0f; }},
    };
    // clang-format on

    for (const auto& c : cases)
        EXPECT_EQ(outputHash(c), c.expectedHash) << c.name << ": 0x" << std::hex << outputHash(c) << "ull";
}
