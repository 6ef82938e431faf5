/*
 * Tests user preset files under a temporary HOME. Saving writes the eleven non-bypass parameters
 * as XML with the .btpreset extension, names the preset after the file and clears the modified
 * flag without touching history or slots. Loading reads a file of at most 65536 bytes and applies
 * the values it finds as one undoable change, never touching bypass. Refused files change nothing
 * and send no message. Listing returns the folder's top-level .btpreset files sorted ignoring
 * case.
 */
#include "ParameterIds.h"
#include "ProcessorFixture.h"
#include "ProcessorObservation.h"
#include "TemporaryHome.h"

#if JUCE_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

namespace
{
namespace id = ParameterIds;

// Each test gets its own TemporaryHome, so the preset folder starts out absent and empty.
class UserPresets : public ProcessorFixture
{
protected:
    // Only builds the path inside the preset folder and creates nothing.
    juce::File presetFile(const juce::String& name) const
    {
        return BrimtoneAudioProcessor::getPresetFolder().getChildFile(name);
    }

    // Creates the folder first and overwrites any file already at the path with the raw text.
    juce::File writePreset(const juce::String& name, const juce::String& text) const
    {
        const auto file = presetFile(name);
        file.getParentDirectory().createDirectory();
        file.replaceWithData(text.toRawUTF8(), text.getNumBytesAsUTF8());
        return file;
    }

    // Wraps the children in a version="1" root. The root name can be changed to test how roots are
    // matched.
    static juce::String presetText(const juce::String& children, const juce::String& root = "BrimtonePreset")
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + " version=\"1\">" + children + "</" +
               root + ">\n";
    }

    TemporaryHome home;
};

TEST_F(UserPresets, FolderLiesInTheUserApplicationDataFolderAndIsNotCreatedByLookingItUp)
{
    const auto folder = BrimtoneAudioProcessor::getPresetFolder();
    EXPECT_EQ(folder, home.folder.getChildFile(".config/Ostravane/Brimtone/Presets"));
    EXPECT_FALSE(folder.exists());
    // Listing a folder that does not exist gives an empty list and still does not create the
    // folder.
    EXPECT_TRUE(processor->getUserPresetFiles().isEmpty());
    EXPECT_FALSE(folder.exists());
}

TEST_F(UserPresets, FirstSaveCreatesTheFolderAndWritesTheFileFormat)
{
    setPlainValue(*processor, id::drive, 4.0f);
    setPlainValue(*processor, id::osFactor, 2.0f);
    setPlainValue(*processor, id::bypass, 1.0f);
    // The name is given without an extension, so the file written is Loud.btpreset.
    ASSERT_TRUE(processor->saveUserPreset(presetFile("Loud")));

    const auto text = presetFile("Loud.btpreset").loadFileAsString();
    // The file uses CRLF line endings, a blank line after the declaration and two-space indents.
    EXPECT_TRUE(text.startsWith(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<BrimtonePreset version=\"1\">\r\n"));
    // A whole value is written with one decimal, so 4 appears as "4.0".
    EXPECT_TRUE(text.contains("\r\n  <PARAM id=\"drive\" value=\"4.0\"/>\r\n"));
    EXPECT_TRUE(text.contains("<PARAM id=\"osFactor\" value=\"2.0\"/>"));
    EXPECT_TRUE(text.endsWith("</BrimtonePreset>\r\n"));
    // Bypass is left out, which leaves eleven children.
    EXPECT_FALSE(text.contains("bypass"));

    const auto xml = juce::parseXML(text);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getNumChildElements(), 11);
    EXPECT_EQ(processor->getCurrentPresetName(), "Loud");
}

TEST_F(UserPresets, SavedValuesReadBackAsTheSameFloats)
{
    // Neither 0.333 nor -2.14 is exactly representable, and the reloaded snapshot must match bit
    // for bit. The written text must therefore carry enough digits to give back the same float.
    setPlainValue(*processor, id::knee, 0.333f);
    setPlainValue(*processor, id::threshold, -2.14f);
    ASSERT_TRUE(processor->saveUserPreset(presetFile("Exact")));
    const auto before = processor->captureSnapshot();
    // Factory preset 0 is loaded in between, so the compared values come from the file.
    processor->loadFactoryPreset(0);
    ASSERT_TRUE(processor->loadUserPreset(presetFile("Exact.btpreset")));
    EXPECT_EQ(processor->captureSnapshot(), before);
}

struct SaveNameCase
{
    const char* chosen;
    const char* written;
    const char* presetName;
};

class SaveName : public UserPresets, public ::testing::WithParamInterface<SaveNameCase>
{
};

TEST_P(SaveName, ExtensionIsReplacedOrAppended)
{
    // The gesture flags the preset as modified, and the save must clear that flag and notify.
    gesture(*processor, id::drive, 9.0f);
    ChangeCounter changes(*processor);
    ASSERT_TRUE(processor->saveUserPreset(presetFile(GetParam().chosen)));
    EXPECT_TRUE(presetFile(GetParam().written).existsAsFile());
    // The chosen path must not exist as well, unless it is the very name that was written.
    EXPECT_FALSE(presetFile(GetParam().chosen).exists() &&
                 juce::String(GetParam().chosen) != GetParam().written);
    EXPECT_EQ(processor->getCurrentPresetName(), GetParam().presetName);
    EXPECT_FALSE(processor->presetModified);
    EXPECT_GT(changes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Names, SaveName,
                         ::testing::Values(SaveNameCase{"Warm.old", "Warm.btpreset", "Warm"},
                                           SaveNameCase{"Warm", "Warm.btpreset", "Warm"},
                                           SaveNameCase{"Warm.btpreset", "Warm.btpreset", "Warm"},
                                           SaveNameCase{"v1.2 Bus.xml", "v1.2 Bus.btpreset", "v1.2 Bus"}));

TEST_F(UserPresets, SavingTouchesNoParameterNorHistory)
{
    gesture(*processor, id::drive, 9.0f);
    processor->toggleAB();
    auto before = ProcessorState::of(*processor);
    ASSERT_TRUE(processor->saveUserPreset(presetFile("Quiet")));
    // Only the name and the modified flag are expected to change.
    before.presetName = "Quiet";
    before.presetModified = false;
    EXPECT_TRUE(ProcessorState::of(*processor) == before);
}

TEST_F(UserPresets, SaveIntoAFolderThatCannotBeCreatedFailsAndKeepsTheName)
{
    processor->setCurrentPresetName("Kept");
    gesture(*processor, id::drive, 9.0f);
    const auto blocker = home.folder.getChildFile("blocker");
    // A plain file stands where the save needs a folder, so the folder cannot be created. The save
    // returns false, keeps the name and the flag, and sends no message.
    blocker.replaceWithText("a file where a folder should be");
    ChangeCounter changes(*processor);

    EXPECT_FALSE(processor->saveUserPreset(blocker.getChildFile("sub/Preset")));
    EXPECT_EQ(processor->getCurrentPresetName(), "Kept");
    EXPECT_TRUE(processor->presetModified);
    EXPECT_EQ(changes.count(), 0);
}

#if JUCE_LINUX
// Limits the size of any file this process writes, so a write fails even for root.
class FileSizeLimit
{
public:
    // Lowers only the soft file-size limit and ignores SIGXFSZ, so a write past the limit fails
    // with an error instead of ending the process. The destructor puts back both the limit and the
    // previous handler.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

TEST_F(UserPresets, FailedWriteKeepsTheEarlierFile)
{
    ASSERT_TRUE(processor->saveUserPreset(presetFile("Bus")));
    const auto earlier = presetFile("Bus.btpreset").loadFileAsString();
    gesture(*processor, id::drive, 9.0f);
    processor->setCurrentPresetName("Other");
    gesture(*processor, id::drive, 10.0f);

    bool saved = true;
    {
        // 64 bytes is less than the preset file needs, so this save fails. The limit is lifted at
        // the end of the scope, before the file is read back.
        const FileSizeLimit limit(64);
        saved = processor->saveUserPreset(presetFile("Bus"));
    }
    EXPECT_FALSE(saved);
    // The earlier content survives the failed write, the name stays "Other" and the listing still
    // shows one file.
    EXPECT_EQ(presetFile("Bus.btpreset").loadFileAsString(), earlier);
    EXPECT_EQ(processor->getCurrentPresetName(), "Other");
    EXPECT_TRUE(processor->presetModified);
    EXPECT_EQ(processor->getUserPresetFiles().size(), 1);
}
#endif

TEST_F(UserPresets, RoundTripRestoresSettingsAsOneUndoableChangeAndKeepsBypass)
{
    setPlainValue(*processor, id::drive, 13.0f);
    setPlainValue(*processor, id::curve, 3.0f);
    ASSERT_TRUE(processor->saveUserPreset(presetFile("Grit")));
    const auto saved = processor->captureSnapshot();

    processor->loadFactoryPreset(0);
    // This bypass gesture is not recorded, so beforeLoad differs from the saved settings only in
    // the other parameters.
    gesture(*processor, id::bypass, 1.0f);
    const auto beforeLoad = processor->captureSnapshot();
    ChangeCounter changes(*processor);

    ASSERT_TRUE(processor->loadUserPreset(presetFile("Grit.btpreset")));
    EXPECT_EQ(processor->captureSnapshot(), saved);
    EXPECT_FLOAT_EQ(plainValue(*processor, id::bypass), 1.0f);
    EXPECT_EQ(processor->getCurrentPresetName(), "Grit");
    EXPECT_FALSE(processor->presetModified);
    EXPECT_GT(changes.count(), 0);
    // The load pushes the settings from just before it as a single undo entry.
    EXPECT_EQ(processor->undoStack.back(), beforeLoad);
}

TEST_F(UserPresets, FileOfExactlyTheLimitIsReadOneByteMoreIsRefused)
{
    const auto body = presetText(R"(<PARAM id="drive" value="11"/>)");
    // Pads with spaces after the closing newline until the file reaches the given total number of
    // bytes.
    const auto padding = [&](int total)
    { return juce::String::repeatedString(" ", total - body.getNumBytesAsUTF8()); };
    const auto fits = writePreset("Fits.btpreset", body + padding(65536));
    const auto tooLarge = writePreset("Large.btpreset", body + padding(65537));
    ASSERT_EQ(fits.getSize(), 65536);
    ASSERT_EQ(tooLarge.getSize(), 65537);

    // 65537 bytes is refused before anything is read, so drive keeps its initial 2. Exactly 65536
    // bytes loads.
    EXPECT_FALSE(processor->loadUserPreset(tooLarge));
    EXPECT_FLOAT_EQ(plainValue(*processor, id::drive), 2.0f);
    EXPECT_TRUE(processor->loadUserPreset(fits));
    EXPECT_FLOAT_EQ(plainValue(*processor, id::drive), 11.0f);
}

struct LoadCase
{
    const char* name;
    const char* children;
    const char* id;
    float expected;
};

class LoadedValue : public UserPresets, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(LoadedValue, IsReadAsThePartsSay)
{
    // Drive starts at 5, so cases that must leave drive alone read back 5.
    setPlainValue(*processor, id::drive, 5.0f);
    const auto file = writePreset("Case.btpreset", presetText(GetParam().children));
    ASSERT_TRUE(processor->loadUserPreset(file));
    // The tolerance of 1e-6 allows for the normalised round trip through the float parameter.
    EXPECT_NEAR(plainValue(*processor, GetParam().id), GetParam().expected, 1e-6f);
}

// Out-of-range values are clamped to the range ends, and a value too large for a float is skipped.
// The text "loud" reads as 0.1 for knee. Of repeated entries the later wins, unless it is not
// finite, in which case the earlier stays. The PARAM tag matches in any case, but the id attribute
// and its value must match exactly. Other tags and bypass are ignored, choices snap to the nearest
// option, and parameters absent from the file keep their values.
INSTANTIATE_TEST_SUITE_P(
    Values, LoadedValue,
    ::testing::Values(
        LoadCase{"AboveRange", R"(<PARAM id="drive" value="30"/>)", id::drive, 24.0f},
        LoadCase{"BelowRange", R"(<PARAM id="ceiling" value="-50"/>)", id::ceiling, -12.0f},
        LoadCase{"TooLargeForAFloat", R"(<PARAM id="drive" value="1e39"/>)", id::drive, 5.0f},
        LoadCase{"NotANumber", R"(<PARAM id="knee" value="loud"/>)", id::knee, 0.1f},
        LoadCase{"NoValue", R"(<PARAM id="drive"/>)", id::drive, 5.0f},
        LoadCase{"LaterWins", R"(<PARAM id="drive" value="7"/><PARAM id="drive" value="8"/>)", id::drive,
                 8.0f},
        LoadCase{"LaterNonFiniteKeepsEarlier",
                 R"(<PARAM id="drive" value="7"/><PARAM id="drive" value="1e400"/>)", id::drive, 7.0f},
        LoadCase{"TagInAnyCase", R"(<param id="drive" value="9"/><Param id="mix" value="0.5"/>)", id::drive,
                 9.0f},
        LoadCase{"IdAttributeIsCaseSensitive", R"(<PARAM ID="drive" value="9"/>)", id::drive, 5.0f},
        LoadCase{"IdValueIsCaseSensitive", R"(<PARAM id="Drive" value="9"/>)", id::drive, 5.0f},
        LoadCase{"OtherTagsIgnored", R"(<VALUE id="drive" value="9"/>)", id::drive, 5.0f},
        LoadCase{"BypassNeverChanges", R"(<PARAM id="bypass" value="1"/>)", id::bypass, 0.0f},
        LoadCase{"ChoiceIsSnapped", R"(<PARAM id="curve" value="2.6"/>)", id::curve, 3.0f},
        LoadCase{"UnlistedKeepsItsValue", R"(<PARAM id="mix" value="0.25"/>)", id::drive, 5.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserPresets, RootInAnyCaseIsAccepted)
{
    // A lowercase root is accepted.
    const auto file =
        writePreset("lower.btpreset", presetText(R"(<PARAM id="drive" value="9"/>)", "brimtonepreset"));
    EXPECT_TRUE(processor->loadUserPreset(file));
    EXPECT_FLOAT_EQ(plainValue(*processor, id::drive), 9.0f);
}

TEST_F(UserPresets, AnyExtensionIsAcceptedAndNamesThePreset)
{
    // A .xml file loads too, and the preset takes the file name without its extension.
    const auto file = writePreset("Backup.xml", presetText(R"(<PARAM id="drive" value="9"/>)"));
    EXPECT_TRUE(processor->loadUserPreset(file));
    EXPECT_EQ(processor->getCurrentPresetName(), "Backup");
}

TEST_F(UserPresets, FileWithoutParametersOnlyNamesAndRecords)
{
    gesture(*processor, id::drive, 9.0f);
    // After the undo the undo stack is empty and redo holds one entry.
    processor->undo();
    const auto values = processor->captureSnapshot();
    WriteCounter writes(*processor);
    // With no PARAM children nothing is written. The load still names the preset, clears the flag,
    // pushes the current settings and empties redo.
    ASSERT_TRUE(processor->loadUserPreset(writePreset("Empty.btpreset", presetText(""))));
    EXPECT_EQ(writes.writes, 0);
    EXPECT_EQ(processor->captureSnapshot(), values);
    EXPECT_EQ(processor->getCurrentPresetName(), "Empty");
    EXPECT_FALSE(processor->presetModified);
    EXPECT_EQ(processor->undoStack.back(), values);
    EXPECT_TRUE(processor->redoStack.empty());
}

struct RefusedCase
{
    const char* name;
    std::function<juce::File(const juce::File& folder)> make;
};

class RefusedFile : public UserPresets, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedFile, ChangesNothing)
{
    processor->setCurrentPresetName("Kept");
    gesture(*processor, id::drive, 9.0f);
    const auto folder = BrimtoneAudioProcessor::getPresetFolder();
    // The folder is created so that each case's file can be placed in it.
    folder.createDirectory();
    const auto file = GetParam().make(folder);
    const auto before = ProcessorState::of(*processor);
    ChangeCounter changes(*processor);

    // Loading is refused for a missing file, a folder with the extension, non-XML text, an empty
    // file, a root other than the preset root (the PARAMS root of the state block included) and
    // unclosed XML.
    EXPECT_FALSE(processor->loadUserPreset(file));
    EXPECT_TRUE(ProcessorState::of(*processor) == before);
    EXPECT_EQ(changes.count(), 0);
}

// Overwrites the file with the given text and returns it, for use inline in a case.
juce::File withText(const juce::File& file, const juce::String& text)
{
    file.replaceWithData(text.toRawUTF8(), text.getNumBytesAsUTF8());
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFile,
    ::testing::Values(RefusedCase{"Missing", [](const juce::File& folder)
                                  { return folder.getChildFile("None.btpreset"); }},
                      RefusedCase{"Folder",
                                  [](const juce::File& folder)
                                  {
                                      const auto sub = folder.getChildFile("Folder.btpreset");
                                      sub.createDirectory();
                                      return sub;
                                  }},
                      RefusedCase{"NotXml", [](const juce::File& folder)
                                  { return withText(folder.getChildFile("Text.btpreset"), "drive=9"); }},
                      RefusedCase{"Empty", [](const juce::File& folder)
                                  { return withText(folder.getChildFile("E.btpreset"), ""); }},
                      RefusedCase{"OtherRoot",
                                  [](const juce::File& folder)
                                  {
                                      return withText(folder.getChildFile("Other.btpreset"),
                                                      R"(<PARAMS><PARAM id="drive" value="9"/></PARAMS>)");
                                  }},
                      RefusedCase{"Unclosed",
                                  [](const juce::File& folder) {
                                      return withText(folder.getChildFile("Cut.btpreset"),
                                                      R"(<BrimtonePreset><PARAM id="drive")");
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserPresets, ListingIgnoresCaseSubfoldersAndOtherExtensions)
{
    for (const auto* name : {"C.btpreset", "b.btpreset", "a.xml", "Sub/d.btpreset", "A.btpreset"})
        writePreset(name, presetText(""));

    juce::StringArray names;
    for (const auto& file : processor->getUserPresetFiles())
        names.add(file.getFileName());
    // The order ignores case (A, b, C), and both a.xml and the file in Sub are left out.
    EXPECT_EQ(names, juce::StringArray({"A.btpreset", "b.btpreset", "C.btpreset"}));
}

TEST_F(UserPresets, NamesDifferingOnlyInCaseAreBothListed)
{
    writePreset("c.btpreset", presetText(""));
    writePreset("C.btpreset", presetText(""));
    writePreset("B.btpreset", presetText(""));
    const auto files = processor->getUserPresetFiles();
    // On a case-sensitive file system both names exist, and both are listed.
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].getFileName(), "B.btpreset");
    // The order between c and C is not fixed, so this only checks that one of them comes second,
    // after B.
    EXPECT_TRUE(files[1].getFileName().equalsIgnoreCase("c.btpreset"));
}
} // namespace
