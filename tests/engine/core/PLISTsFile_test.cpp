// The property-list tree's file members: saving to and loading from data
// forks, and the desktop export and import.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Files.h"
#include "engine/core/PLISTs.h"
#include "tests/engine/ResourceFileFixture.h"
#include "engine/core/TextBuffer.h"
#include "platform/Reporter.h"

namespace {

using filetest::Text;

std::string SavedText(PlistTag& root)
{
    TextBuffer buffer;
    root.SaveBuffer(&buffer);
    return std::string(reinterpret_cast<const char*>(buffer.Start()), std::size_t(buffer.DataSize()));
}

// A tree with every kind of child.
void BuildTree(PlistTag& root)
{
    root.SetString("Name", "Wren"_p);
    root.SetNumber("Level", -12);
    root.SetBoolean("Full Screen", 1);
    const UInt8 bytes[] = {0, 1, 2, 250, 255};
    root.SetData("Keys", bytes, sizeof bytes);
    PlistTag* audio = root.NewDictionary("Audio Prefs");
    audio->SetNumber("Sound Volume", 256);
    PlistTag* list = root.NewTag("array", "Scores", "");
    list->NewTag("integer", "", "7");
    list->NewTag("integer", "", "5");
}

// The data fork of the file named `name` in the folder, read through the engine.
std::string ForkText(const std::string& folder, const std::string& name)
{
    FileClass f;
    if (FindFile(&f, filetest::P(name), kAnyType, kAnyType, 0, filetest::DirIDOf(folder), 1) != mac::noErr)
        return "(missing)";
    if (OpenFile(&f, 1, 0, 0) != mac::noErr) return "(unopened)";
    TextBuffer buffer;
    buffer.LoadFile(&f);
    CloseFile(&f);
    return std::string(reinterpret_cast<const char*>(buffer.Start()), std::size_t(buffer.DataSize()));
}

class PlistFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        filetest::WritePosix(folder / "prefs", std::string("<dict>\r\t<key>Old</key>\r\t<integer>1</integer>\r</dict>"));
        ASSERT_EQ(FindFile(&file, "prefs"_p, kAnyType, kAnyType, 0, filetest::DirIDOf(folder.path()), 1), mac::noErr);
        ASSERT_EQ(OpenFile(&file, 1, 1, 0), mac::noErr);
    }
    void TearDown() override
    {
        mac::SetSaveHookForTesting(nullptr);
        CloseFile(&file);
    }

    filetest::TempFolder folder;
    FileClass file;
};

TEST_F(PlistFileTest, ASavedTreeLoadsBackTheSame)
{
    PlistTag root;
    BuildTree(root);
    ASSERT_EQ(root.SaveFile(&file), mac::noErr);
    EXPECT_EQ(filetest::ReadPosix(folder / "prefs").size(), SavedText(root).size());

    PlistTag loaded;
    ASSERT_EQ(loaded.LoadFile(&file), 0);
    EXPECT_EQ(SavedText(loaded), SavedText(root));
    SInt32 level = 0;
    ASSERT_NE(loaded.GetNumber("Level", &level, 0), nullptr);
    EXPECT_EQ(level, -12);
}

TEST_F(PlistFileTest, AFailedSaveReturnsTheErrorAndLeavesTheOldFile)
{
    const auto before = filetest::ReadPosix(folder / "prefs");
    PlistTag root;
    BuildTree(root);
    mac::SetSaveHookForTesting(enginefiletest::FailEveryWrite);
    EXPECT_EQ(root.SaveFile(&file), mac::dskFulErr);
    EXPECT_EQ(filetest::ReadPosix(folder / "prefs"), before);
}

TEST_F(PlistFileTest, AFileWithoutADictionaryLoadsNothing)
{
    PlistTag root;
    root.SetNumber("Stays", 1);
    TextBuffer buffer;
    buffer.WriteText("<array><integer>1</integer></array>"_p);
    ASSERT_EQ(buffer.SaveFile(&file), mac::noErr);
    EXPECT_EQ(root.LoadFile(&file), -1);
    EXPECT_EQ(root.NumChildren(), 0);
}

TEST_F(PlistFileTest, AReadErrorLeavesTheTree)
{
    FileClass resources;
    ASSERT_EQ(CreateFile(&resources, "res"_p, mac::FourCC("GH3a"), mac::FourCC("GH3d"), 0,
                         filetest::DirIDOf(folder.path()), 0),
              mac::noErr);
    ASSERT_EQ(OpenFile(&resources, 0, 1, 0), mac::noErr);
    PlistTag root;
    root.SetNumber("Stays", 1);
    EXPECT_NE(root.LoadFile(&resources), 0);
    EXPECT_EQ(root.NumChildren(), 1);
    CloseFile(&resources);
}

// --- the desktop -----------------------------------------------------------------

class DesktopPlistTest : public ::testing::Test {
protected:
    void SetUp() override { mac::ReporterReset(); }
    void TearDown() override { mac::SetSaveHookForTesting(nullptr); }

    filetest::TempFolder desktop;
    filetest::ScopedEnv env{"XDG_DESKTOP_DIR", desktop.path().c_str()};
};

TEST_F(DesktopPlistTest, ExportWritesATextFileAndReplacesItWhole)
{
    PlistTag root;
    BuildTree(root);
    ASSERT_EQ(root.ExportFile("Settings"_p), mac::noErr);
    EXPECT_EQ(ForkText(desktop.path(), "Settings.plist"), SavedText(root));
    FInfo info{};
    FSSpec spec = filetest::SpecIn(desktop.path(), "Settings.plist");
    ASSERT_EQ(mac::FSpGetFInfo(&spec, &info), mac::noErr);
    EXPECT_EQ(info.fdType, mac::FourCC("TEXT"));
    EXPECT_EQ(info.fdCreator, kAnyType);
    EXPECT_EQ(FileListCount(), 0);

    // A second export replaces the file; a failed one leaves it.
    PlistTag small;
    small.SetNumber("Only", 1);
    ASSERT_EQ(small.ExportFile("Settings"_p), mac::noErr);
    EXPECT_EQ(ForkText(desktop.path(), "Settings.plist"), SavedText(small));

    mac::SetSaveHookForTesting(enginefiletest::FailEveryWrite);
    EXPECT_EQ(root.ExportFile("Settings"_p), mac::dskFulErr);
    mac::SetSaveHookForTesting(nullptr);
    EXPECT_EQ(ForkText(desktop.path(), "Settings.plist"), SavedText(small));
    EXPECT_EQ(FileListCount(), 0);  // no record of this call is left listed

    EXPECT_EQ(root.ExportFile(nullptr), mac::noErr);
}

TEST_F(DesktopPlistTest, ExportingOverAFileTheProgramHoldsOpenIsFatal)
{
    PlistTag root;
    ASSERT_EQ(root.ExportFile("Busy"_p), mac::noErr);
    FileClass held;
    ASSERT_EQ(FindFile(&held, "Busy.plist"_p, kAnyType, kAnyType, 0, filetest::DirIDOf(desktop.path()), 1),
              mac::noErr);
    ASSERT_EQ(OpenFile(&held, 1, 0, 0), mac::noErr);
    EXPECT_EXIT(root.ExportFile("Busy"_p), ::testing::ExitedWithCode(1), "The output file is open\\..*-47");
    CloseFile(&held);
}

TEST_F(DesktopPlistTest, ImportReadsVersionPlistFromTheDesktop)
{
    PlistTag root;
    root.SetNumber("Stays", 1);
    EXPECT_NE(root.ImportFile(), 0);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "Couldn't find the specified plist file.");
    EXPECT_EQ(root.NumChildren(), 1);

    PlistTag source;
    BuildTree(source);
    ASSERT_EQ(source.ExportFile("version"_p), mac::noErr);
    ASSERT_EQ(root.ImportFile(), 0);
    EXPECT_EQ(SavedText(root), SavedText(source));
    EXPECT_EQ(FileListCount(), 0);
}

}  // namespace
