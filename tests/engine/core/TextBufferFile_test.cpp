// The text buffer's whole-file and resource members.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "tests/engine/ResourceFileFixture.h"
#include "engine/core/TextBuffer.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"

namespace {

using enginefiletest::Bytes;

using enginefiletest::Pattern;

Bytes DataBytes(const TextBuffer& b)
{
    return Bytes(b.Start(), b.Start() + b.DataSize());
}

// A plain file "notes" in a scratch folder, opened on its data fork for writing.
class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        filetest::WritePosix(Path(), original);
        dirID = filetest::DirIDOf(folder.path());
        ASSERT_EQ(FindFile(&file, "notes"_p, kAnyType, kAnyType, 0, dirID, 1), mac::noErr);
        ASSERT_EQ(OpenFile(&file, 1, 1, 0), mac::noErr);
    }
    void TearDown() override
    {
        mac::SetSaveHookForTesting(nullptr);
        CloseFile(&file);
    }
    std::string Path() const { return folder / "notes"; }
    void Reopen()
    {
        ASSERT_EQ(CloseFile(&file), mac::noErr);
        ASSERT_EQ(OpenFile(&file, 1, 1, 0), mac::noErr);
    }

    filetest::TempFolder folder;
    const Bytes original = Pattern(50000, 1);
    SInt32 dirID = 0;
    FileClass file;
};

TEST_F(TextFileTest, LoadFileTakesTheWholeDataFork)
{
    TextBuffer buffer;
    buffer.WriteText("left over"_p);
    ASSERT_EQ(buffer.LoadFile(&file), mac::noErr);
    EXPECT_EQ(DataBytes(buffer), original);
    EXPECT_EQ(buffer.BuffSize(), 50000);
    EXPECT_EQ(buffer.GetPos(), 0);
}

TEST_F(TextFileTest, SaveFileReplacesTheContentsAndReachesTheDisk)
{
    TextBuffer buffer;
    const Bytes shorter = Pattern(3, 2);
    buffer.WriteData(shorter.data(), SInt32(shorter.size()));
    ASSERT_EQ(buffer.SaveFile(&file), mac::noErr);
    EXPECT_EQ(filetest::ReadPosix(Path()), shorter);  // saved without closing

    Reopen();
    TextBuffer again;
    ASSERT_EQ(again.LoadFile(&file), mac::noErr);
    EXPECT_EQ(DataBytes(again), shorter);
}

TEST_F(TextFileTest, AFailedSaveReturnsTheErrorAndLeavesTheOldFile)
{
    TextBuffer buffer;
    buffer.WriteText("new text"_p);
    mac::SetSaveHookForTesting(enginefiletest::FailEveryWrite);
    EXPECT_EQ(buffer.SaveFile(&file), mac::dskFulErr);
    EXPECT_EQ(filetest::ReadPosix(Path()), original);
}

TEST_F(TextFileTest, AnEmptyFileLoadsAsAnEmptyBufferThatStillGrows)
{
    TextBuffer buffer;
    buffer.WriteText("gone"_p);
    ASSERT_EQ(TextBuffer().SaveFile(&file), mac::noErr);
    ASSERT_EQ(buffer.LoadFile(&file), mac::noErr);
    EXPECT_EQ(buffer.DataSize(), 0);
    buffer.WriteText("grows"_p);
    EXPECT_EQ(buffer.DataSize(), 5);
}

TEST_F(TextFileTest, AFileOpenOnItsResourceForkHasNoDataToRead)
{
    FileClass resources;
    ASSERT_EQ(CreateFile(&resources, "res"_p, mac::FourCC("GH3a"), mac::FourCC("GH3d"), 0, dirID, 0), mac::noErr);
    ASSERT_EQ(OpenFile(&resources, 0, 1, 0), mac::noErr);
    TextBuffer buffer;
    buffer.WriteText("kept"_p);
    EXPECT_NE(buffer.LoadFile(&resources), mac::noErr);
    EXPECT_EQ(buffer.DataSize(), 4);
    CloseFile(&resources);
}

TEST_F(TextFileTest, MissingOrClosedFilesAreFatal)
{
    TextBuffer buffer;
    FileClass closed;
    EXPECT_EXIT(buffer.LoadFile(nullptr), ::testing::ExitedWithCode(1),
                "The import text file is \"nil.\".*TextBuffer::LoadFile\\(\\)");
    EXPECT_EXIT(buffer.SaveFile(nullptr), ::testing::ExitedWithCode(1),
                "The import text file is \"nil.\".*TextBuffer::SaveFile\\(\\)");
    EXPECT_EXIT(buffer.LoadFile(&closed), ::testing::ExitedWithCode(1),
                "The import text file is closed\\..*TextBuffer::LoadFile\\(\\)");
    EXPECT_EXIT(buffer.SaveFile(&closed), ::testing::ExitedWithCode(1),
                "The import text file is closed\\..*TextBuffer::SaveFile\\(\\)");
}

// --- resources -------------------------------------------------------------------

class TextResourceTest : public enginefiletest::ResourceFileTest {};

TEST_F(TextResourceTest, LoadDataTakesAResourceOfTheCurrentFile)
{
    const Bytes record = Pattern(40000, 3);
    AddRaw(mac::FourCC("TEXT"), 200, "Hero Data", record);
    TextBuffer byID;
    ASSERT_EQ(byID.LoadData_ID(mac::FourCC("TEXT"), 200), 0);
    EXPECT_EQ(DataBytes(byID), record);
    EXPECT_EQ(byID.GetPos(), 0);

    TextBuffer byName;
    ASSERT_EQ(byName.LoadData_Name(mac::FourCC("TEXT"), "hero data"_p), 0);
    EXPECT_EQ(DataBytes(byName), record);

    // Nothing changes when the resource is missing.
    byName.SetPos(7);
    EXPECT_EQ(byName.LoadData_ID(mac::FourCC("TEXT"), 201), mac::resNotFound);
    EXPECT_EQ(byName.LoadData_Name(mac::FourCC("TEXT"), "Other"_p), mac::resNotFound);
    EXPECT_EQ(DataBytes(byName), record);
    EXPECT_EQ(byName.GetPos(), 7);
}

TEST_F(TextResourceTest, LoadDataLooksOnlyInTheCurrentResourceFile)
{
    AddRaw(mac::FourCC("TEXT"), 128, "Below", {1, 2});
    OpenOther();
    TextBuffer buffer;
    EXPECT_EQ(buffer.LoadData_ID(mac::FourCC("TEXT"), 128), mac::resNotFound);
    EXPECT_EQ(buffer.LoadData_Name(mac::FourCC("TEXT"), "Below"_p), mac::resNotFound);
}

}  // namespace
