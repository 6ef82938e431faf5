/*
 * Feeds seeded random mutations of corpus files into a live processor for a time budget and checks
 * what each input leaves behind. fuzz loads a corpus and then, on each run, gives the processor an
 * editing history, lets Mutator derive an input, snapshots the state, feeds the input and counts
 * change messages. A change message means the input was accepted, and the test's own check then
 * judges the result. No message means the snapshot must be unchanged. One processor lives through
 * all runs of a test, so state from earlier inputs carries into later ones. StateBlocks feeds host
 * state blocks and UserPresetFiles feeds preset files written to a temporary folder.
 */
#include "ParameterIds.h"
#include "ProcessorObservation.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <random>

// Seeded random mutation of valid state blocks and preset files. Every input must leave the
// processor either untouched (rejected: no change message) or in a consistent restored state.
namespace
{
namespace id = ParameterIds;
using Clock = std::chrono::steady_clock;

// Resolved once at static initialisation from the BRIMTONE_CORPUS_DIR macro; each test reads one
// subfolder of it.
const juce::File corpusFolder{BRIMTONE_CORPUS_DIR};

std::chrono::milliseconds fuzzDuration()
{
    const auto seconds =
        juce::SystemStats::getEnvironmentVariable("BRIMTONE_FUZZ_SECONDS", "20").getDoubleValue();
    return std::chrono::milliseconds((long long)(seconds * 1000.0));
}

// Reads every file directly inside the subfolder as raw bytes, without recursing; a missing or
// empty folder gives an empty vector, which fuzz reports before returning.
std::vector<juce::MemoryBlock> loadCorpus(const juce::String& subfolder)
{
    std::vector<juce::MemoryBlock> corpus;
    for (const auto& file : corpusFolder.getChildFile(subfolder).findChildFiles(juce::File::findFiles, false))
    {
        juce::MemoryBlock data;
        file.loadFileAsData(data);
        corpus.push_back(std::move(data));
    }
    return corpus;
}

// Pieces that steer mutations toward the parser's and the readers' interesting paths.
const char* const tokens[] = {"<",
                              ">",
                              "/>",
                              "</",
                              "<PARAM ",
                              "</PARAMS>",
                              "<PARAMS>",
                              "<BrimtonePreset>",
                              "</BrimtonePreset>",
                              " id=\"drive\"",
                              " id=\"bypass\"",
                              " id=\"osFactor\"",
                              " value=\"",
                              "\"",
                              "'",
                              "=",
                              "&amp;",
                              "&#x41;",
                              "&#1114112;",
                              "&#0;",
                              "&unknown;",
                              "<!DOCTYPE a [<!ENTITY e \"x&e;\">]>",
                              "<![CDATA[",
                              "]]>",
                              "<!--",
                              "-->",
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                              "1e39",
                              "-1e39",
                              "1e400",
                              "nan",
                              "inf",
                              "-0",
                              "0x1p3",
                              "99999999999999999999",
                              "\xef\xbb\xbf",
                              "\xff\xfe",
                              "\xc3",
                              "\xe2\x82",
                              "presetName=\"",
                              "uiSize=\"",
                              "stateVersion=\"7\"",
                              " base64:p=\"-1.AAAA\"",
                              " base64:",
                              "<a><a><a><a><a><a><a><a>"};

// Derives each input from a corpus entry using a seeded Mersenne Twister, so a given seed replays
// the same sequence of choices.
class Mutator
{
public:
    explicit Mutator(std::uint32_t seed)
        : random(seed)
    {
    }

    // Copies a randomly chosen entry and applies between 1 and 6 mutations to it (1 + pick(6)).
    // The corpus must be non-empty, because corpus[0] is still read when pick returns 0 for a size
    // of 0.
    juce::MemoryBlock mutate(const std::vector<juce::MemoryBlock>& corpus)
    {
        const auto& base = corpus[pick(corpus.size())];
        std::string data(static_cast<const char*>(base.getData()), base.getSize());
        const auto count = 1 + pick(6);
        for (size_t i = 0; i < count; ++i)
            mutateOnce(data, corpus);
        return {data.data(), data.size()};
    }

private:
    // Returns a uniform index in [0, n-1]; an n of 0 yields 0 rather than building a distribution
    // whose upper bound lies below its lower one.
    size_t pick(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random); }

    // Applies one of nine edits chosen uniformly. at lies in [0, size], so inserts may append and
    // an erase at the end removes nothing; std::string clamps erase and substr lengths to what
    // remains, so no edit throws.
    void mutateOnce(std::string& data, const std::vector<juce::MemoryBlock>& corpus)
    {
        const auto at = pick(data.size() + 1);
        switch (pick(9))
        {
            case 0:
                if (!data.empty())
                    data[pick(data.size())] ^= (char)(1 << pick(8));
                break;
            case 1:
                if (!data.empty())
                    data[pick(data.size())] = (char)pick(256);
                break;
            case 2:
                data.insert(at, tokens[pick(std::size(tokens))]);
                break;
            case 3:
                data.erase(at, pick(16) + 1);
                break;
            case 4:
                // Truncates to a length from 0 up to the current size, so an empty input can
                // result.
                data.resize(pick(data.size() + 1));
                break;
            case 5:
                // Duplicates up to 63 bytes of the input into itself; a start equal to the size
                // copies nothing.
                data.insert(at, data.substr(pick(data.size() + 1), pick(64)));
                break;
            case 6:
            {
                const auto& other = corpus[pick(corpus.size())];
                const std::string donor(static_cast<const char*>(other.getData()), other.getSize());
                // Splices in up to 127 bytes from a randomly picked corpus entry, which may be the
                // same one as the base.
                data.insert(at, donor.substr(pick(donor.size() + 1), pick(128)));
                break;
            }
            case 7: // the length field of a state block
                if (data.size() >= 8)
                    for (size_t i = 4; i < 8; ++i)
                        data[i] = (char)pick(256);
                break;
            default: // a digit run changed, so values fall outside their ranges
                if (!data.empty())
                    data.insert(at, std::to_string((long long)pick(2000000) - 1000000));
                break;
        }
    }

    std::mt19937 random;
};

// True only when every parameter's normalised value is finite and within [0, 1]; a NaN fails
// isfinite and therefore fails the check.
bool valuesAreNormalised(const BrimtoneAudioProcessor& processor)
{
    for (const auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();
        if (!std::isfinite(value) || value < 0.0f || value > 1.0f)
            return false;
    }
    return true;
}

// Gives the processor an editing history so that a wrongly accepted input would show.
void makeHistory(BrimtoneAudioProcessor& processor, int round)
{
    // History is built only while the undo stack is empty, which is on the first run and after an
    // accepted state block has cleared it; otherwise the existing history is kept.
    if (!processor.undoStack.empty())
        return;
    // Drive takes round % 24, so run 30 sets 6 and run 24 sets 0.
    gesture(processor, id::drive, (float)(round % 24));
    processor.toggleAB();
    processor.setCurrentPresetName("Before");
    gesture(processor, id::mix, 0.5f);
}

// Every fed input counts as a run. accepted counts inputs that sent a change message, and failures
// counts inconsistent results; the loop stops once failures reaches 5.
struct FuzzStats
{
    int runs = 0;
    int accepted = 0;
    int failures = 0;
};

// Feed pushes one input into the processor. CheckAccepted receives the processor and the pre-input
// snapshot, and returns whether an accepted input left a valid state.
template <typename Feed, typename CheckAccepted>
FuzzStats fuzz(const juce::String& corpusName, std::uint32_t seed, Feed feed, CheckAccepted checkAccepted)
{
    const auto corpus = loadCorpus(corpusName);
    EXPECT_FALSE(corpus.empty()) << "no corpus in "
                                 << corpusFolder.getChildFile(corpusName).getFullPathName();
    // Returns zeroed stats, so the caller's EXPECT_GT on accepted also fails.
    if (corpus.empty())
        return {};

    BrimtoneAudioProcessor processor;
    Mutator mutator(seed);
    FuzzStats stats;
    const auto end = Clock::now() + fuzzDuration();
    while (Clock::now() < end && stats.failures < 5)
    {
        // History is added before the snapshot, so it is part of what a rejected input must leave
        // unchanged.
        makeHistory(processor, stats.runs);
        const auto input = mutator.mutate(corpus);
        const auto before = ProcessorState::of(processor);
        // Created on each run after the snapshot, so it counts only the change messages caused by
        // this input.
        ChangeCounter changes(processor);

        feed(processor, input);
        ++stats.runs;

        const bool accepted = changes.count() > 0;
        stats.accepted += accepted ? 1 : 0;
        const bool consistent =
            accepted ? checkAccepted(processor, before) : ProcessorState::of(processor) == before;
        if (!consistent)
        {
            ++stats.failures;
            // The input is logged as Base64 so that a failing case can be replayed byte for byte.
            ADD_FAILURE() << (accepted ? "accepted" : "rejected") << " input left an inconsistent state: "
                          << juce::Base64::toBase64(input.getData(), input.getSize());
        }
    }
    return stats;
}

TEST(Fuzz, StateBlocks)
{
    const auto stats = fuzz(
        "state", 20261216u,
        [](BrimtoneAudioProcessor& processor, const juce::MemoryBlock& block)
        { processor.setStateInformation(block.getData(), (int)block.getSize()); },
        [](BrimtoneAudioProcessor& processor, const ProcessorState&)
        {
            juce::MemoryBlock saved;
            processor.getStateInformation(saved);
            // An accepted state block must clear the undo and redo stacks, empty both A/B slots at
            // index 0, clear the modified flag and leave normalised values. Re-saving must give a
            // block larger than 9 bytes.
            return valuesAreNormalised(processor) && processor.undoStack.empty() &&
                   processor.redoStack.empty() && processor.abSlots[0].empty() &&
                   processor.abSlots[1].empty() && processor.abIndex == 0 && !processor.presetModified &&
                   saved.getSize() > 9;
        });
    std::cout << "state blocks: " << stats.runs << " runs, " << stats.accepted << " accepted" << std::endl;
    EXPECT_EQ(stats.failures, 0);
    EXPECT_GT(stats.accepted, 0);
}

TEST(Fuzz, UserPresetFiles)
{
    // getNonexistentChildFile picks a fresh folder name, so files left by an earlier run are never
    // loaded.
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("brimtone-fuzz", "");
    folder.createDirectory();
    // Every input is written to this same file, so after an accepted load the preset is expected
    // to be named "Fuzzed", the file name without its extension.
    const auto file = folder.getChildFile("Fuzzed.btpreset");

    const auto stats = fuzz(
        "presets", 16122026u,
        [&file](BrimtoneAudioProcessor& processor, const juce::MemoryBlock& data)
        {
            file.replaceWithData(data.getData(), data.getSize());
            processor.loadUserPreset(file);
        },
        [](BrimtoneAudioProcessor& processor, const ProcessorState& before)
        {
            // Bypass is located by its parameter index so its value can be compared with the
            // snapshot's values at that same index.
            const auto bypassIndex = processor.apvts.getParameter(id::bypass)->getParameterIndex();
            const auto bypass = processor.getParameters()[bypassIndex]->getValue();
            // An accepted preset must leave bypass exactly as it was, take the file's name, clear
            // the modified flag, and keep both A/B slots and the slot index unchanged.
            return valuesAreNormalised(processor) && bypass == before.values[(size_t)bypassIndex] &&
                   processor.getCurrentPresetName() == "Fuzzed" && !processor.presetModified &&
                   processor.abSlots == before.abSlots && processor.abIndex == before.abIndex;
        });
    // Runs after the fuzz loop whatever its outcome, because EXPECT failures do not abort the
    // test.
    folder.deleteRecursively();
    std::cout << "preset files: " << stats.runs << " runs, " << stats.accepted << " accepted" << std::endl;
    EXPECT_EQ(stats.failures, 0);
    EXPECT_GT(stats.accepted, 0);
}
} // namespace
