#include "EditorTestHelpers.h"
#include "ParameterIds.h"
#include "TemporaryHome.h"

#include <vector>

using namespace editortest;

namespace
{
namespace id = ParameterIds;

// Every test here reads or writes the preset folder: a temporary home of its own keeps the
// user's presets out of reach.
class HeaderAndPresets : public EditorFixture
{
protected:
    juce::File userFile(const juce::String& name) const
    {
        return BrimtoneAudioProcessor::getPresetFolder().getChildFile(name + ".btpreset");
    }

    // A user preset file whose drive tells it apart from any factory preset.
    void writeUserPreset(const juce::String& name, float drive)
    {
        setPlainValue(*processor, id::drive, drive);
        ASSERT_TRUE(processor->saveUserPreset(userFile(name)));
    }

    juce::String headerName() { return EditorProbe::presetsKey(*editor).getButtonText(); }

    // Clicks the key and lets the processor's change message reach the header.
    void click(juce::Button& key)
    {
        key.triggerClick();
        runUntil([] { return false; }, 100);
    }

    juce::StringArray factoryNames() const { return processor->getFactoryPresetNames(); }

    TemporaryHome home;
};

TEST_F(HeaderAndPresets, HeaderKeysDriveUndoRedoAndTheSlotsAndFollowTheProcessor)
{
    auto& e = openEditor();
    auto& undo = EditorProbe::undoKey(e);
    auto& redo = EditorProbe::redoKey(e);
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_FALSE(redo.isEnabled());

    gesture(*processor, id::drive, 7.0f);
    ASSERT_TRUE(runUntil([&] { return undo.isEnabled(); }));
    EXPECT_FALSE(redo.isEnabled());
    EXPECT_EQ(headerName(), "Default *");

    click(undo);
    EXPECT_EQ(plain(id::drive), 2.0f);
    EXPECT_FALSE(undo.isEnabled());
    EXPECT_TRUE(redo.isEnabled());

    click(redo);
    EXPECT_EQ(plain(id::drive), 7.0f);
    EXPECT_TRUE(undo.isEnabled());
    EXPECT_FALSE(redo.isEnabled());

    // Slot B starts as a copy of A; the copy key then hands B's settings to A.
    click(EditorProbe::abKey(e));
    EXPECT_EQ(EditorProbe::abKey(e).getButtonText(), "SLOT B");
    EXPECT_EQ(EditorProbe::copyKey(e).getButtonText(), "B > A");
    gesture(*processor, id::drive, 9.0f);
    click(EditorProbe::copyKey(e));
    gesture(*processor, id::drive, 1.0f);
    click(EditorProbe::abKey(e));
    EXPECT_EQ(EditorProbe::abKey(e).getButtonText(), "SLOT A");
    EXPECT_EQ(EditorProbe::copyKey(e).getButtonText(), "A > B");
    EXPECT_EQ(plain(id::drive), 9.0f);

    // Loading a preset clears the modified mark.
    click(EditorProbe::nextPresetKey(e));
    EXPECT_EQ(headerName(), factoryNames()[1]);
    click(EditorProbe::prevPresetKey(e));
    EXPECT_EQ(headerName(), "Default");
}

struct MenuLine
{
    juce::String text;
    bool header;
    bool separator;
};

std::vector<MenuLine> linesOf(const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        lines.push_back({item.text, item.isSectionHeader, item.isSeparator});
        if (!item.isSectionHeader && !item.isSeparator)
        {
            EXPECT_TRUE(item.isEnabled) << item.text;
            EXPECT_FALSE(item.isTicked) << item.text;
            EXPECT_TRUE(item.action != nullptr) << item.text;
        }
    }
    return lines;
}

std::vector<MenuLine> expectedMenu(const juce::StringArray& factory, const juce::StringArray& user)
{
    std::vector<MenuLine> lines{{"FACTORY", true, false}};
    for (const auto& name : factory)
        lines.push_back({name, false, false});
    if (!user.isEmpty())
        lines.push_back({"USER", true, false});
    for (const auto& name : user)
        lines.push_back({name, false, false});
    lines.push_back({{}, false, true});
    lines.push_back({"Save preset...", false, false});
    lines.push_back({"Open presets folder", false, false});
    return lines;
}

void expectMenu(const std::vector<MenuLine>& actual, const std::vector<MenuLine>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_EQ(actual[i].text, expected[i].text) << i;
        EXPECT_EQ(actual[i].header, expected[i].header) << i;
        EXPECT_EQ(actual[i].separator, expected[i].separator) << i;
    }
}

void runItem(const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().text == text && it.getItem().action != nullptr)
            return it.getItem().action();
    ADD_FAILURE() << "no item " << text;
}

TEST_F(HeaderAndPresets, MenuListsFactoryPresetsAndUserFilesOnlyWhenThereAreAny)
{
    auto& e = openEditor();
    expectMenu(linesOf(EditorProbe::presetMenu(e)), expectedMenu(factoryNames(), {}));

    writeUserPreset("Zed", 13.0f);
    writeUserPreset("alpha", 14.0f);
    writeUserPreset("Beta", 15.0f);
    const auto menu = EditorProbe::presetMenu(e);
    expectMenu(linesOf(menu), expectedMenu(factoryNames(), {"alpha", "Beta", "Zed"}));

    runItem(menu, "Beta");
    EXPECT_EQ(processor->getCurrentPresetName(), "Beta");
    EXPECT_EQ(plain(id::drive), 15.0f);
    // A file deleted after the menu was built: choosing it changes nothing.
    ASSERT_TRUE(userFile("alpha").deleteFile());
    runItem(menu, "alpha");
    EXPECT_EQ(processor->getCurrentPresetName(), "Beta");

    runItem(menu, factoryNames()[2]);
    EXPECT_EQ(processor->getCurrentPresetName(), factoryNames()[2]);
    EXPECT_NE(plain(id::drive), 15.0f);
}

struct StepCase
{
    const char* current;
    int delta;
    const char* expected; // "<last factory>" stands for the last factory preset's name
};

// The ring: the factory presets, then the user files "alpha", "Beta" and "Master Loud" (named
// like a factory preset, which is found first).
TEST_F(HeaderAndPresets, StepsRoundTheRingBothWaysFromFoundAndMissingNames)
{
    const auto names = factoryNames();
    ASSERT_EQ(names[2], "Master Loud");
    const auto last = names[names.size() - 1];
    const auto resolve = [&](const juce::String& name) { return name == "<last factory>" ? last : name; };

    auto& e = openEditor();
    const StepCase withoutFiles[] = {
        {"Default", 1, "FL Soft Clipper"}, {"Default", -1, "<last factory>"},
        {"<last factory>", 1, "Default"},  {"Missing", 1, "Default"},
        {"Missing", -1, "<last factory>"}, {"default", 1, "Default"},
    };
    for (const auto& step : withoutFiles)
    {
        processor->setCurrentPresetName(resolve(step.current));
        e.stepPreset(step.delta);
        EXPECT_EQ(processor->getCurrentPresetName(), resolve(step.expected))
            << step.current << " by " << step.delta << ", no user files";
    }

    writeUserPreset("alpha", 14.0f);
    writeUserPreset("Beta", 15.0f);
    writeUserPreset("Master Loud", 16.0f);
    const StepCase withFiles[] = {
        {"<last factory>", 1, "alpha"},
        {"alpha", -1, "<last factory>"},
        {"alpha", 1, "Beta"},
        {"Default", -1, "Master Loud"}, // the user file, the ring's last entry
        {"Missing", -1, "Master Loud"},
        {"Missing", 1, "Default"},
        {"ALPHA", -1, "Master Loud"}, // letter case matters: not found
        {"ALPHA", 1, "Default"},
        {"Master Loud", 1, "Gentle Glue"}, // found as the factory preset
    };
    for (const auto& step : withFiles)
    {
        processor->setCurrentPresetName(resolve(step.current));
        e.stepPreset(step.delta);
        EXPECT_EQ(processor->getCurrentPresetName(), resolve(step.expected))
            << step.current << " by " << step.delta << ", with user files";
    }

    // Which "Master Loud" was loaded: stepping back from the factory preset after it finds the
    // factory one, whose drive is not the user file's.
    processor->setCurrentPresetName("Gentle Glue");
    e.stepPreset(-1);
    EXPECT_EQ(plain(id::drive), 4.0f);
    processor->setCurrentPresetName("Default");
    e.stepPreset(-1);
    EXPECT_EQ(plain(id::drive), 16.0f);
}

TEST_F(HeaderAndPresets, SaveDialogResultSavesOrWarnsAndCancelDoesNothing)
{
    auto& e = openEditor();
    juce::StringArray warnings;
    const auto warn = [&](const juce::String& message) { warnings.add(message); };
    gesture(*processor, id::drive, 5.0f);
    ASSERT_TRUE(runUntil([&] { return headerName() == "Default *"; }));
    ChangeCounter changes(*processor);

    EditorProbe::completePresetSave(e, juce::File(), warn);
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(BrimtoneAudioProcessor::getPresetFolder().exists());

    // A folder that cannot be made: a plain file stands where it would go, even for root.
    const auto blocker = home.folder.getChildFile("not-a-folder");
    ASSERT_TRUE(blocker.replaceWithText("x"));
    const auto unwritable = blocker.getChildFile("Loud.btpreset");
    EditorProbe::completePresetSave(e, unwritable, warn);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0], "Could not save the preset to\n" + unwritable.getFullPathName());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(processor->presetModified);
    EXPECT_EQ(headerName(), "Default *");

    EditorProbe::completePresetSave(e, userFile("Loud"), warn);
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(userFile("Loud").existsAsFile());
    ASSERT_TRUE(runUntil([&] { return headerName() == "Loud"; }));
    EXPECT_FALSE(processor->presetModified);
}
} // namespace
