// Resource data blocks: loading, saving, deleting and renumbering resources of
// the current file, the one-shot options and the error reports.
#include "engine/core/ResourceData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Files.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "tests/engine/ResourceFileFixture.h"
#include "engine/core/TextUtils.h"

namespace {

using enginefiletest::Bytes;
using enginefiletest::ResourceFileTest;

constexpr UInt32 kType = mac::FourCC("test");

using enginefiletest::Pattern;

Ptr MakeBlock(const Bytes& bytes)
{
    Ptr p = mac::NewPtr(mac::Size(bytes.size()));
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    return p;
}

Bytes BlockBytes(Ptr p) { return p ? Bytes(p, p + mac::GetPtrSize(p)) : Bytes(); }

using filetest::Text;

// The bytes of resource `id` of the type, read through the Resource Manager.
Bytes RawBytes(UInt32 type, SInt16 id)
{
    Handle h = mac::Get1Resource(type, id);
    if (!h) return {};
    Bytes bytes(*h, *h + mac::GetHandleSize(h));
    mac::ReleaseResource(h);
    return bytes;
}

bool DefaultParams()
{
    return dataPARAMS.allFiles == 0 && dataPARAMS.reportErrors == 1 && dataPARAMS.dataSize == 0 &&
           dataPARAMS.centerPicture == 0 && dataPARAMS.placeH == 0 && dataPARAMS.placeV == 0;
}

// Saves bytes under an ID through SaveData; the result.
OSErr SaveID(UInt32 type, SInt16 id, const Bytes& bytes)
{
    Ptr block = MakeBlock(bytes);
    OSErr err = SaveData(&block, type, nullptr, &id);
    DisposeData(&block);
    return err;
}

// --- round trips -------------------------------------------------------------

TEST_F(ResourceFileTest, SavedBlocksComeBackByteForByteByIDAndByNameAfterReopening)
{
    struct Record {
        SInt16 id;  // 0: saved by name
        std::string name;
        Bytes bytes;
    };
    const std::vector<Record> records = {
        {128, "", {}},
        {129, "", {0x5A}},
        {300, "", Pattern(70000, 1)},
        {0, "Level One", Pattern(300, 2)},
        {0, "Zeta", Pattern(4, 3)},
    };
    for (const Record& r : records) {
        Ptr block = MakeBlock(r.bytes);
        if (r.id) {
            SInt16 id = r.id;
            ASSERT_EQ(SaveData(&block, kType, nullptr, &id), 0);
            EXPECT_EQ(dataPARAMS.savedID, UInt16(r.id));
        } else {
            ASSERT_EQ(SaveData_Name(&block, kType, filetest::P(r.name)), 0);
        }
        DisposeData(&block);
    }
    // Named records took the lowest free IDs: 130, then 131.
    EXPECT_EQ(dataPARAMS.savedID, 131);
    Reopen();

    for (const Record& r : records) {
        Ptr block = nullptr;
        if (r.id) {
            Str255 name = {3, 'x', 'y', 'z'};
            ASSERT_EQ(LoadData_ID(&block, kType, r.id, name), 0) << r.id;
            EXPECT_EQ(Text(name), "");
        } else {
            ASSERT_EQ(LoadData_Name(&block, kType, filetest::P(r.name)), 0) << r.name;
        }
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(BlockBytes(block), r.bytes) << r.id << " " << r.name;
        EXPECT_EQ(dataPARAMS.homeFile, file.refNum);
        DisposeData(&block);
        EXPECT_EQ(block, nullptr);
    }

    // By ID the name comes back; by name (ignoring case) the ID does.
    Ptr block = nullptr;
    Str255 name;
    ASSERT_EQ(LoadData_ID(&block, kType, 130, name), 0);
    EXPECT_EQ(Text(name), "Level One");
    SInt16 id = 0;
    Str255 upper;
    CopyString("ZETA"_p, upper);
    ASSERT_EQ(LoadData(&block, kType, upper, &id), 0);
    EXPECT_EQ(id, 131);
    EXPECT_EQ(BlockBytes(block), Pattern(4, 3));
    DisposeData(&block);
}

TEST_F(ResourceFileTest, NextIDIsTheLowestFreeIDOfTheType)
{
    EXPECT_EQ(NextID(kType), 128);
    AddRaw(kType, 128, "", {1});
    AddRaw(kType, 129, "", {2});
    AddRaw(kType, 131, "", {3});
    AddRaw(mac::FourCC("othr"), 130, "", {4});
    EXPECT_EQ(NextID(kType), 130);
}

TEST_F(ResourceFileTest, SavingTheSameNameTwiceLeavesOneResource)
{
    AddRaw(kType, 128, "Other", {9});
    Ptr first = MakeBlock({1, 2, 3});
    ASSERT_EQ(SaveData_Name(&first, kType, "Room"_p), 0);
    EXPECT_EQ(dataPARAMS.savedID, 129);
    AddRaw(kType, 130, "", {8});
    Ptr second = MakeBlock({4, 5});
    ASSERT_EQ(SaveData_Name(&second, kType, "room"_p), 0);
    // The old "Room" went first, so its ID was the lowest free one again.
    EXPECT_EQ(dataPARAMS.savedID, 129);
    Reopen();
    EXPECT_EQ(mac::Count1Resources(kType), 3);
    Ptr loaded = nullptr;
    ASSERT_EQ(LoadData_Name(&loaded, kType, "Room"_p), 0);
    EXPECT_EQ(BlockBytes(loaded), (Bytes{4, 5}));
    DisposeData(&first);
    DisposeData(&second);
    DisposeData(&loaded);
}

TEST_F(ResourceFileTest, SaveDataIDReplacesTheIDAndTheName)
{
    AddRaw(kType, 128, "Alpha", {1});
    AddRaw(kType, 129, "Beta", {2});
    Ptr block = MakeBlock({7, 7});
    // ID 128 and the name "Beta" both go; the new record takes ID 128.
    ASSERT_EQ(SaveData_ID(&block, kType, 128, const_cast<unsigned char*>("Beta"_p)), 0);
    EXPECT_EQ(mac::Count1Resources(kType), 1);
    EXPECT_EQ(RawBytes(kType, 128), (Bytes{7, 7}));
    DisposeData(&block);
}

TEST_F(ResourceFileTest, DataSizeSetsTheSavedLengthForOneCallAndNeverReadsPastTheBlock)
{
    const Bytes hundred = Pattern(100, 4);
    Ptr block = MakeBlock(hundred);
    dataPARAMS.dataSize = 10;
    SInt16 id = 128;
    ASSERT_EQ(SaveData(&block, kType, nullptr, &id), 0);
    EXPECT_TRUE(DefaultParams());
    EXPECT_EQ(RawBytes(kType, 128), Bytes(hundred.begin(), hundred.begin() + 10));

    // The option applied to one call only.
    id = 129;
    ASSERT_EQ(SaveData(&block, kType, nullptr, &id), 0);
    EXPECT_EQ(RawBytes(kType, 129).size(), 100u);

    // More than the block holds is cut to the block.
    dataPARAMS.dataSize = 200;
    id = 130;
    ASSERT_EQ(SaveData(&block, kType, nullptr, &id), 0);
    EXPECT_EQ(RawBytes(kType, 130), hundred);
    DisposeData(&block);
}

TEST_F(ResourceFileTest, SaveDataSavesNothingWithoutABlockOrAnID)
{
    Ptr none = nullptr;
    SInt16 id = 128;
    EXPECT_EQ(SaveData(&none, kType, nullptr, &id), 0);
    Ptr block = MakeBlock({1});
    EXPECT_EQ(SaveData(&block, kType, nullptr, nullptr), 0);
    EXPECT_EQ(mac::Count1Resources(kType), 0);
    DisposeData(&block);
}

// --- loading edge cases ------------------------------------------------------

TEST_F(ResourceFileTest, LoadDataFailuresWithoutReportsLeaveTheBlockAlone)
{
    AddRaw(kType, 128, "", {1, 2});
    Ptr held = MakeBlock({42});
    Ptr block = held;

    dataPARAMS.reportErrors = 0;
    SInt16 zero = 0;
    EXPECT_EQ(LoadData(&block, kType, nullptr, &zero), -1);
    EXPECT_TRUE(DefaultParams());

    EXPECT_EQ(LoadData(&block, kType, nullptr, nullptr), 0);

    dataPARAMS.reportErrors = 0;
    dataPARAMS.allFiles = 1;
    dataPARAMS.centerPicture = 1;
    SInt16 missing = 500;
    EXPECT_EQ(LoadData(&block, kType, nullptr, &missing), mac::resNotFound);
    EXPECT_TRUE(DefaultParams());

    dataPARAMS.reportErrors = 0;
    EXPECT_EQ(LoadData_Name(&block, kType, "Nobody"_p), mac::resNotFound);

    EXPECT_EQ(block, held);
    EXPECT_EQ(BlockBytes(block), Bytes{42});
    EXPECT_EQ(mac::ReporterCount(), 0);
    DisposeData(&block);
}

TEST_F(ResourceFileTest, LoadingIntoAHeldBlockFreesTheOldOne)
{
    AddRaw(kType, 128, "", Pattern(64, 5));
    Ptr block = MakeBlock(Pattern(1000, 6));
    const long live = mac::LiveBlockCount();
    ASSERT_EQ(LoadData_ID(&block, kType, 128, nullptr), 0);
    EXPECT_EQ(mac::LiveBlockCount(), live);
    EXPECT_EQ(BlockBytes(block), Pattern(64, 5));
    DisposeData(&block);
}

TEST_F(ResourceFileTest, AllFilesSearchesTheFilesBelowTheCurrentOne)
{
    AddRaw(kType, 128, "Shared", {3, 1, 4});
    OpenOther();
    ASSERT_EQ(GetCurFile(), &other);

    Ptr block = nullptr;
    dataPARAMS.reportErrors = 0;
    EXPECT_EQ(LoadData_ID(&block, kType, 128, nullptr), mac::resNotFound);

    dataPARAMS.allFiles = 1;
    ASSERT_EQ(LoadData_Name(&block, kType, "Shared"_p), 0);
    EXPECT_EQ(BlockBytes(block), (Bytes{3, 1, 4}));
    EXPECT_EQ(dataPARAMS.homeFile, file.refNum);
    DisposeData(&block);
}

// --- atomic replacement ------------------------------------------------------

TEST_F(ResourceFileTest, AFailedSaveKeepsThePreviousRecordInTheFileAndOnDisk)
{
    const Bytes old = Pattern(500, 7);
    ASSERT_EQ(SaveID(kType, 128, old), 0);
    Ptr named = MakeBlock({1, 1});
    ASSERT_EQ(SaveData_Name(&named, kType, "Named"_p), 0);
    const Bytes onDisk = filetest::ReadPosix(folder / "Records");

    mac::SetSaveHookForTesting(enginefiletest::FailEveryWrite);
    EXPECT_EQ(SaveID(kType, 128, Pattern(600, 8)), mac::dskFulErr);
    Ptr replacement = MakeBlock({2, 2, 2});
    EXPECT_EQ(SaveData_Name(&replacement, kType, "Named"_p), mac::dskFulErr);
    Ptr byBoth = MakeBlock({3});
    EXPECT_EQ(SaveData_ID(&byBoth, kType, 128, const_cast<unsigned char*>("Named"_p)), mac::dskFulErr);
    EXPECT_EQ(filetest::ReadPosix(folder / "Records"), onDisk);

    // The open file still holds the old records.
    EXPECT_EQ(mac::Count1Resources(kType), 2);
    EXPECT_EQ(RawBytes(kType, 128), old);
    Ptr loaded = nullptr;
    ASSERT_EQ(LoadData_Name(&loaded, kType, "Named"_p), 0);
    EXPECT_EQ(BlockBytes(loaded), (Bytes{1, 1}));

    mac::SetSaveHookForTesting(nullptr);
    Reopen();
    EXPECT_EQ(mac::Count1Resources(kType), 2);
    EXPECT_EQ(RawBytes(kType, 128), old);

    // Once the disk takes writes again, the replacement goes through.
    ASSERT_EQ(SaveData_Name(&replacement, kType, "Named"_p), 0);
    Reopen();
    ASSERT_EQ(LoadData_Name(&loaded, kType, "Named"_p), 0);
    EXPECT_EQ(BlockBytes(loaded), (Bytes{2, 2, 2}));
    for (Ptr* p : {&named, &replacement, &byBoth, &loaded}) DisposeData(p);
}

TEST_F(ResourceFileTest, SavingIntoAReadOnlyFileReportsTheErrorAndKeepsTheRecord)
{
    ASSERT_EQ(SaveID(kType, 128, {1, 2, 3}), 0);
    mac::SetResFileAttrs(file.refNum, SInt16(mac::GetResFileAttrs(file.refNum) | mac::mapReadOnly));
    EXPECT_NE(SaveID(kType, 128, {9}), 0);
    EXPECT_EQ(RawBytes(kType, 128), (Bytes{1, 2, 3}));
    mac::SetResFileAttrs(file.refNum, SInt16(mac::GetResFileAttrs(file.refNum) & ~mac::mapReadOnly));
}

// --- deleting and renumbering --------------------------------------------------

TEST_F(ResourceFileTest, DeleteDataRemovesOneResource)
{
    AddRaw(kType, 128, "A", {1});
    AddRaw(kType, 129, "B", {2});
    EXPECT_EQ(DeleteData_ID(kType, 128), 0);
    EXPECT_EQ(DeleteData_ID(kType, 128), 0);  // missing: nothing to do
    EXPECT_EQ(DeleteData_Name(kType, "b"_p), 0);
    EXPECT_EQ(mac::Count1Resources(kType), 0);
    // The deletion by name updated the file.
    EXPECT_EQ(mac::GetResFileAttrs(file.refNum) & mac::mapChanged, 0);
}

TEST_F(ResourceFileTest, DeleteDataNameReportsAFailedUpdate)
{
    AddRaw(kType, 128, "A", {1});
    mac::UpdateResFile(file.refNum);
    mac::SetSaveHookForTesting(enginefiletest::FailEveryWrite);
    EXPECT_EQ(DeleteData_Name(kType, "A"_p), mac::dskFulErr);
}

TEST_F(ResourceFileTest, DeleteResourceUpdatesTheFileThatHeldTheResource)
{
    AddRaw(kType, 128, "Deep", {5});
    mac::UpdateResFile(file.refNum);
    OpenOther();

    dataPARAMS.reportErrors = 0;
    EXPECT_EQ(DeleteResource(kType, nullptr, 128), mac::resNotFound);
    EXPECT_TRUE(DefaultParams());

    dataPARAMS.allFiles = 1;
    EXPECT_EQ(DeleteResource(kType, "deep"_p, 0), 0);
    EXPECT_TRUE(DefaultParams());
    EXPECT_EQ(mac::GetResFileAttrs(file.refNum) & mac::mapChanged, 0);
    ASSERT_EQ(SwitchFile(&file), mac::noErr);
    EXPECT_EQ(mac::Count1Resources(kType), 0);
}

TEST_F(ResourceFileTest, FixIDsRenumbersInFileOrderKeepingNames)
{
    AddRaw(kType, 130, "First", {1});
    AddRaw(kType, 200, "Second", {2});
    AddRaw(mac::FourCC("othr"), 300, "", {3});
    EXPECT_EQ(FixIDs(kType), 0);
    Reopen();
    Str255 name;
    for (auto [id, expectedName, byte] : {std::tuple{128, "First", 1}, std::tuple{129, "Second", 2}}) {
        Handle h = mac::Get1Resource(kType, SInt16(id));
        ASSERT_NE(h, nullptr) << id;
        mac::GetResInfo(h, nullptr, nullptr, name);
        EXPECT_EQ(Text(name), expectedName);
        EXPECT_EQ(**h, byte);
        mac::ReleaseResource(h);
    }
    EXPECT_EQ(mac::Get1Resource(kType, 130), nullptr);
    EXPECT_EQ(mac::Get1Resource(kType, 200), nullptr);
    EXPECT_NE(mac::Get1Resource(mac::FourCC("othr"), 300), nullptr);
}

TEST_F(ResourceFileTest, DeleteResourcesRemovesTheWholeType)
{
    AddRaw(kType, 140, "", {1});
    AddRaw(kType, 135, "", {2});
    AddRaw(kType, 900, "", {3});
    AddRaw(mac::FourCC("othr"), 128, "", {4});
    EXPECT_EQ(DeleteResources(kType), 0);
    EXPECT_EQ(mac::Count1Resources(kType), 0);
    EXPECT_EQ(mac::Count1Resources(mac::FourCC("othr")), 1);
}

// --- duplicates ----------------------------------------------------------------

TEST_F(ResourceFileTest, DistinctResourcesPassTheDuplicateCheck)
{
    AddRaw(kType, 128, "A", {1});
    AddRaw(kType, 129, "a", {2});  // names are compared exactly
    AddRaw(kType, 130, "", {3});
    CheckDuplicateResources(kType);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

TEST_F(ResourceFileTest, DuplicateResourcesStopTheProgram)
{
    AddRaw(kType, 128, "A", {1});
    AddRaw(kType, 128, "B", {2});
    EXPECT_EXIT(CheckDuplicateResources(kType), ::testing::ExitedWithCode(1),
                "A duplicate resource has been encountered!.*'test'  \"B\"  128");
}

TEST_F(ResourceFileTest, TwoUnnamedResourcesCountAsDuplicates)
{
    AddRaw(kType, 128, "", {1});
    AddRaw(kType, 129, "", {2});
    EXPECT_EXIT(CheckDuplicateResources(kType), ::testing::ExitedWithCode(1),
                "A duplicate resource has been encountered!.*'test'  \"\"  129");
}

// --- reports -------------------------------------------------------------------

TEST_F(ResourceFileTest, AMissingResourceIsFatalWhenReported)
{
    Ptr block = nullptr;
    EXPECT_EXIT(LoadData_ID(&block, kType, 500, nullptr), ::testing::ExitedWithCode(1),
                "\\(-192\\)  A necessary resource was not able to load, because it could not be found\\..*"
                "test    #500 - Records");
    EXPECT_EXIT(LoadData_Name(&block, kType, "Gone"_p), ::testing::ExitedWithCode(1),
                "could not be found\\..*test    \"Gone\" - Records");
    SInt16 zero = 0;
    EXPECT_EXIT(LoadData(&block, kType, nullptr, &zero), ::testing::ExitedWithCode(1),
                "No name or ID was specified for loading\\..*LoadData\\(\\)");
}

TEST_F(ResourceFileTest, ProgrammingErrorsAreFatal)
{
    AddRaw(kType, 128, "", {1});
    SInt16 id = 128;
    EXPECT_EXIT(LoadData(nullptr, kType, nullptr, &id), ::testing::ExitedWithCode(1),
                "Tried to pass nil for thePtr to LoadData!");
    EXPECT_EXIT(SaveData(nullptr, kType, nullptr, &id), ::testing::ExitedWithCode(1),
                "Tried to pass nil for thePtr to SaveData!");
    Ptr block = MakeBlock({1});
    SInt16 zero = 0;
    EXPECT_EXIT(SaveData(&block, kType, nullptr, &zero), ::testing::ExitedWithCode(1),
                "No name or ID was specified for saving\\..*SaveData\\(\\)");
    EXPECT_EXIT(DisposeData(nullptr), ::testing::ExitedWithCode(1), "Tried to pass nil to DisposeData\\(\\)!");
    // A pointer into the middle of a block is no block of its own.
    Ptr big = MakeBlock(Bytes(128));
    Ptr inner = big + 64;
    EXPECT_EXIT(DisposeData(&inner), ::testing::ExitedWithCode(1),
                "DisposePtr\\(\\):  Couldn't dispose the pointer!  File:  HV_ProgramUtils");
    DisposeData(&big);
    dataPARAMS.reportErrors = 1;
    EXPECT_EXIT(DeleteResource(kType, nullptr, 999), ::testing::ExitedWithCode(1),
                "Couldn't delete the resource\\..*DeleteResource\\(\\)");
    DisposeData(&block);
}

TEST(ResourceDataReports, ResErrorMessagesFollowTheCode)
{
    // ResError is 0 here: the unknown-error form, and no current file.
    FileClass* saved = curFile;
    curFile = nullptr;
    mac::UseResFile(mac::kSystemResFile);
    EXPECT_EXIT(ReportResError("Somewhere()"_p), ::testing::ExitedWithCode(1),
                "\\(0\\)  An unknown resource error has occurred: 0.*Somewhere\\(\\) - \\(unknown resource file\\)");
    curFile = saved;
}

TEST(ResourceDataReports, CheckDataErrorDescribesTheCode)
{
    const struct {
        OSErr err;
        const char* detail;
    } cases[] = {
        {-34, "-34   (disk full)"},         {-33, "-33   (directory full)"},   {-35, "-35   (no such volume)"},
        {-38, "-38   (file not open)"},     {-39, "-39   (end of file)"},      {-43, "-43   (file not found)"},
        {-44, "-44   (disk write protected)"}, {-45, "-45   (file is locked)"}, {-46, "-46   (volume is locked)"},
        {-47, "-47   (file is busy)"},      {-108, "-108   "},
    };
    for (const auto& c : cases) {
        mac::ReporterReset();
        CheckDataError(c.err, "hero file"_p);
        ASSERT_EQ(mac::ReporterCount(), 1) << c.err;
        const mac::ReportRecord* r = mac::ReporterRecent(0);
        EXPECT_EQ(r->kind, mac::ReportKind::kAlert);
        EXPECT_EQ(Text(r->message), "The hero file failed to be saved to the disk.");
        EXPECT_EQ(Text(r->detail), c.detail);
    }
    mac::ReporterReset();
    CheckDataError(0, "hero file"_p);
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// --- tables --------------------------------------------------------------------

TEST_F(ResourceFileTest, LoadTableLongReadsBigEndianNumbers)
{
    // Three numbers and a trailing byte that makes no whole number.
    AddRaw(mac::FourCC("math"), 128, "sine", {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE, 0x12, 0x34, 0x56, 0x78, 0xAB});
    SInt32* table = reinterpret_cast<SInt32*>(mac::NewPtr(400));
    const long live = mac::LiveBlockCount();
    dataPARAMS.reportErrors = 0;
    ASSERT_EQ(LoadTable_Long(&table, mac::FourCC("math"), "sine"_p), 0);
    EXPECT_TRUE(DefaultParams());
    EXPECT_EQ(mac::LiveBlockCount(), live);  // the old table was freed
    ASSERT_EQ(mac::GetPtrSize(reinterpret_cast<Ptr>(table)), 12);
    EXPECT_EQ(table[0], 1);
    EXPECT_EQ(table[1], -2);
    EXPECT_EQ(table[2], 0x12345678);
    EXPECT_EQ(dataPARAMS.homeFile, file.refNum);
    Ptr block = reinterpret_cast<Ptr>(table);
    DisposeData(&block);

    EXPECT_EQ(LoadTable_Long(nullptr, mac::FourCC("math"), "sine"_p), -1);
    EXPECT_EXIT(LoadTable_Long(&table, mac::FourCC("math"), "cosine"_p), ::testing::ExitedWithCode(1),
                "could not be found.*LoadMathTable360\\(\\) - Records");
}

}  // namespace
