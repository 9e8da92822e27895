#include "engine/core/Appl.h"
#include "engine/core/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/TextUtils.h"
#include "tests/platform/FileTestSupport.h"
#include "platform/Memory.h"
#include "platform/OSUtils.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "tests/engine/ResourceFileFixture.h"

using namespace filetest;

namespace {

constexpr OSType kHero = mac::FourCC("HERO");
constexpr OSType kLevl = mac::FourCC("LEVL");
constexpr OSType kGame = mac::FourCC("GLM3");
constexpr OSType kOther = mac::FourCC("OTHR");

using enginefiletest::FailEveryWrite;

// A scratch folder with the home file set to an application inside it.
class FileLayer : public ::testing::Test {
protected:
    TempFolder dir;
    SInt32 dirID = DirIDOf(dir.path());

    void SetUp() override
    {
        mac::ReporterReset();
        WritePosix(dir / "Gloamhold", "app");
        homeFILE.Init();
        homeFILE.spec = SpecIn(dir.path(), "Gloamhold");
        homeFILE.refNum = mac::kSystemResFile;
        homeFILE.open = 1;
        curFile = &homeFILE;
        mac::UseResFile(mac::kSystemResFile);
    }
    void TearDown() override
    {
        mac::SetSaveHookForTesting(nullptr);
        // Every test closes what it opened; a record left in the list would
        // dangle once the test's locals are gone.
        EXPECT_EQ(FileListCount(), 0);
        while (FileClass* f = fileLIST.FirstItem()) fileLIST.RemoveItem(f);
        FileStackInfo info;
        while (fileSTACK.Pop(&info)) {
        }
    }

    // A file with Finder info and an empty resource fork.
    void MakeFile(const std::string& name, OSType type = kHero, OSType creator = kGame)
    {
        ASSERT_EQ(mac::HCreate(0, dirID, P(name), creator, type), mac::noErr) << name;
        mac::HCreateResFile(0, dirID, P(name));
        ASSERT_EQ(mac::ResError(), mac::noErr);
    }
    void MakeFolder(const std::string& name) { ASSERT_EQ(mkdir((dir / name).c_str(), 0755), 0); }

    std::string Read(const std::string& name)
    {
        std::vector<unsigned char> bytes = ReadPosix(dir / name);
        return std::string(bytes.begin(), bytes.end());
    }

    // The data fork as the file layer reads it.
    std::string DataFork(const std::string& folder, const std::string& name)
    {
        FSSpec spec = SpecIn(folder, name);
        SInt16 ref = 0;
        EXPECT_EQ(mac::FSpOpenDF(&spec, mac::fsRdPerm, &ref), mac::noErr);
        SInt32 size = 0;
        mac::GetEOF(ref, &size);
        std::string text(std::size_t(size), '\0');
        mac::FSRead(ref, &size, text.data());
        mac::FSClose(ref);
        return text;
    }

    FileClass Named(const std::string& name)
    {
        FileClass f;
        f.spec = SpecIn(dir.path(), name);
        return f;
    }

    // The folder record of the scratch folder, as a search leaves it.
    FileClass Folder()
    {
        FileClass f;
        f.spec = SpecIn(dir.path(), "");
        f.folder = 1;
        f.dirID = dirID;
        return f;
    }
};

std::string Name(const FileClass& f) { return Text(f.spec.name); }

// --- The record ------------------------------------------------------------

TEST_F(FileLayer, CopiesAreIndependentHandlesAndInitClearsTheLocation)
{
    MakeFile("Hero");
    FileClass a = Named("Hero");
    ASSERT_EQ(OpenFile(&a, 0, 1, 0), mac::noErr);
    FileClass b;
    b = a;
    const FileClass& same = b;
    b = same;  // itself: nothing
    EXPECT_EQ(Name(b), "Hero");
    EXPECT_TRUE(b.open);
    EXPECT_EQ(b.refNum, a.refNum);
    // Closing the copy (never listed) leaves the original listed and marked open.
    EXPECT_EQ(CloseFile(&b), mac::noErr);
    EXPECT_FALSE(b.open);
    EXPECT_TRUE(a.open);
    EXPECT_EQ(FileListCount(), 1);
    EXPECT_EQ(fileLIST.FirstItem(), &a);
    fileLIST.RemoveItem(&a);  // its map went with the copy
    a.open = 0;

    b.dirID = 7;
    b.folder = b.alias = b.found = 1;
    b.Init();
    EXPECT_EQ(b.spec.parID, 0);
    EXPECT_EQ(b.spec.name[0], 0);
    EXPECT_EQ(b.dirID + b.folder + b.alias + b.found + b.open, 0);
}

TEST_F(FileLayer, GetInfoReadsTypeCreatorAndFolderFacts)
{
    MakeFile("Hero", kHero, kGame);
    MakeFolder("Levels");
    FileClass f = Named("hero");  // the catalog's spelling comes back
    FileInfo info{};
    EXPECT_EQ(f.GetInfo(&info), mac::noErr);
    EXPECT_EQ(info.fileType, kHero);
    EXPECT_EQ(info.creator, kGame);
    EXPECT_EQ(f.fInfo.fdType, 0u);  // given an out record, the own info stays
    EXPECT_EQ(f.GetInfo(), mac::noErr);
    EXPECT_EQ(f.fInfo.fdType, kHero);
    EXPECT_EQ(Name(f), "Hero");
    EXPECT_FALSE(f.folder);

    FileClass folder = Named("Levels");
    EXPECT_EQ(folder.GetInfo(), mac::noErr);
    EXPECT_TRUE(folder.folder);
    EXPECT_EQ(folder.dirID, DirIDOf(dir / "Levels"));
    folder.spec.name[0] = 0;
    folder.GetFolderName();
    EXPECT_EQ(Name(folder), "Levels");
    folder.GetParentFolderName();
    EXPECT_EQ(Name(folder), dir.path().substr(dir.path().rfind('/') + 1));
}

TEST_F(FileLayer, FolderQuestionsOnAFileAreFatal)
{
    MakeFile("Hero");
    FileClass f = Named("Hero");
    EXPECT_EXIT(GetSubDirectory(&f), ::testing::ExitedWithCode(1), "The FileClass is not a folder.");
    EXPECT_EXIT(f.GetFolderName(), ::testing::ExitedWithCode(1), "FileClass \"Hero\" is not a folder.");
}

// --- Opening, switching and closing ---------------------------------------

TEST_F(FileLayer, OpenSwitchAndCloseAResourceFork)
{
    MakeFile("Hero");
    FileClass f = Named("Hero");
    EXPECT_EQ(OpenFile(nullptr, 0, 1, 0), 1);
    EXPECT_EQ(SwitchFile(&f), 1);  // not open
    ASSERT_EQ(OpenFile(&f, 0, 1, 0), mac::noErr);
    EXPECT_TRUE(f.open && f.found && !f.dataFork);
    EXPECT_EQ(GetCurFile(), &f);
    EXPECT_EQ(mac::CurResFile(), f.refNum);
    EXPECT_EQ(FileListCount(), 1);

    // Opening it again only switches to it.
    mac::UseResFile(mac::kSystemResFile);
    curFile = &homeFILE;
    EXPECT_EQ(OpenFile(&f, 0, 1, 0), mac::noErr);
    EXPECT_EQ(FileListCount(), 1);
    EXPECT_EQ(GetCurFile(), &f);
    EXPECT_EQ(mac::CurResFile(), f.refNum);

    EXPECT_EQ(CloseFile(&f), mac::noErr);
    EXPECT_FALSE(f.open || f.found);
    EXPECT_EQ(FileListCount(), 0);
    EXPECT_EQ(GetCurFile(), &homeFILE);
    EXPECT_EQ(mac::CurResFile(), homeFILE.refNum);
    EXPECT_EQ(CloseFile(&f), mac::noErr);  // closed already
    EXPECT_EQ(CloseFile(nullptr), 1);
}

TEST_F(FileLayer, OpenFileFailures)
{
    WritePosix(dir / "Plain", "no resource fork");
    FileClass plain = Named("Plain");
    FileClass missing = Named("Missing");
    EXPECT_EQ(OpenFile(&plain, 0, 1, 0), -1);
    EXPECT_EQ(OpenFile(&missing, 0, 0, 0), -1);
    EXPECT_EQ(OpenFile(&missing, 1, 1, 0), mac::fnfErr);
    EXPECT_FALSE(plain.open || missing.open);
    EXPECT_EQ(FileListCount(), 0);
    EXPECT_EQ(GetCurFile(), &homeFILE);
}

TEST_F(FileLayer, ReadOnlyOpeningAndTheWriteFallback)
{
    MakeFile("Locked");
    MakeFile("Hero");
    ASSERT_EQ(chmod((dir / "Locked").c_str(), 0444), 0);
    FileClass locked = Named("Locked");
    EXPECT_EQ(OpenFile(&locked, 0, 1, 1), -1);  // no fallback
    ASSERT_EQ(OpenFile(&locked, 0, 1, 0), mac::noErr);
    EXPECT_EQ(mac::GetResFileAttrs(locked.refNum) & mac::mapReadOnly, 0);
    EXPECT_EQ(CloseFile(&locked), mac::noErr);

    FileClass reading = Named("Hero");
    ASSERT_EQ(OpenFile(&reading, 0, 0, 0), mac::noErr);
    EXPECT_NE(mac::GetResFileAttrs(reading.refNum) & mac::mapReadOnly, 0);
    EXPECT_EQ(CloseFile(&reading), mac::noErr);
}

TEST_F(FileLayer, ADataForkIsSavedWholeWhenClosedAndAFailedSaveKeepsTheOldFile)
{
    WritePosix(dir / "Prefs", "old text");
    FileClass f = Named("Prefs");
    ASSERT_EQ(OpenFile(&f, 1, 1, 0), mac::noErr);
    EXPECT_TRUE(f.dataFork);
    EXPECT_EQ(GetCurFile(), &homeFILE);  // a data fork never becomes current
    EXPECT_EQ(SwitchFile(&f), kDataForkSwitchErr);
    EXPECT_EQ(GetCurFile(), &homeFILE);
    ASSERT_EQ(mac::SetEOF(f.refNum, 0), mac::noErr);
    SInt32 count = 8;
    ASSERT_EQ(mac::FSWrite(f.refNum, &count, "new text"), mac::noErr);
    EXPECT_EQ(Read("Prefs"), "old text");  // nothing reaches the disk before the close

    // A close that cannot save still closes: the list lets go of the record
    // (its caller may let go of it too) and the file is not left busy.
    mac::SetSaveHookForTesting(FailEveryWrite);
    EXPECT_EQ(CloseFile(&f), mac::dskFulErr);
    EXPECT_EQ(Read("Prefs"), "old text");
    EXPECT_FALSE(f.open);
    EXPECT_EQ(FileListCount(), 0);
    EXPECT_EQ(CloseFile(&f), mac::noErr);

    mac::SetSaveHookForTesting(nullptr);
    ASSERT_EQ(OpenFile(&f, 1, 1, 0), mac::noErr);
    ASSERT_EQ(mac::SetEOF(f.refNum, 0), mac::noErr);
    ASSERT_EQ(mac::FSWrite(f.refNum, &count, "new text"), mac::noErr);
    EXPECT_EQ(CloseFile(&f), mac::noErr);
    EXPECT_EQ(Read("Prefs"), "new text");
    EXPECT_EQ(FileListCount(), 0);
    EXPECT_EQ(DeleteFile(&f), mac::noErr);
}

TEST_F(FileLayer, AFailedResourceSaveIsReturnedAndTheFileClosesAsItWas)
{
    MakeFile("Hero");
    FileClass f = Named("Hero");
    ASSERT_EQ(OpenFile(&f, 0, 1, 0), mac::noErr);
    Handle h = mac::NewHandle(4);
    mac::AddResource(h, kLevl, 128, "Room"_p);
    ASSERT_EQ(mac::ResError(), mac::noErr);
    std::vector<unsigned char> before = ReadPosix(dir / "Hero");

    mac::SetSaveHookForTesting(FailEveryWrite);
    EXPECT_EQ(CloseFile(&f), mac::dskFulErr);
    EXPECT_FALSE(f.open);
    EXPECT_EQ(GetCurFile(), &homeFILE);
    EXPECT_EQ(FileListCount(), 0);
    mac::SetSaveHookForTesting(nullptr);
    EXPECT_EQ(ReadPosix(dir / "Hero"), before);
    // Nothing of the unsaved map is written later, and the file can go.
    ASSERT_EQ(OpenFile(&f, 0, 0, 0), mac::noErr);
    EXPECT_EQ(mac::Count1Resources(kLevl), 0);
    EXPECT_EQ(CloseFile(&f), mac::noErr);
    EXPECT_EQ(ReadPosix(dir / "Hero"), before);
    EXPECT_EQ(DeleteFile(&f), mac::noErr);
}

TEST_F(FileLayer, TheHomeAndSystemFilesAreNeverClosed)
{
    FileClass home = homeFILE;
    EXPECT_EXIT(CloseFile(&home), ::testing::ExitedWithCode(1), "Tried to close the home or system file!");
}

TEST_F(FileLayer, DefaultFileClosesAndBecomesTheHomeFile)
{
    MakeFile("Hero");
    FileClass f = Named("Hero");
    ASSERT_EQ(OpenFile(&f, 0, 1, 0), mac::noErr);
    DefaultFile(&f);
    EXPECT_EQ(FileListCount(), 0);
    EXPECT_EQ(GetCurFile(), &homeFILE);
    EXPECT_EQ(Name(f), "Gloamhold");
    EXPECT_TRUE(HomeFile(&f));
}

TEST_F(FileLayer, BundleResourcesOpenReadOnly)
{
    MakeFile("Engine");
    MakeFolder("Tool.app");
    MakeFolder("Tool.app/Resources");
    ASSERT_EQ(mac::HCreate(0, DirIDOf(dir / "Tool.app/Resources"), P("Tool.rsrc"), kGame, kLevl), mac::noErr);
    mac::HCreateResFile(0, DirIDOf(dir / "Tool.app/Resources"), P("Tool.rsrc"));
    for (const char* name : {"Engine", "Tool.app"}) {
        SCOPED_TRACE(name);
        FileClass f = Named(name);
        ASSERT_EQ(OpenBundleResourceFile(&f), mac::noErr);
        EXPECT_TRUE(f.open && !f.dataFork);
        EXPECT_EQ(GetCurFile(), &f);
        EXPECT_EQ(mac::CurResFile(), f.refNum);
        Handle h = mac::NewHandle(2);
        mac::AddResource(h, kLevl, 128, nullptr);
        EXPECT_EQ(mac::ResError(), mac::addResFailed);
        mac::DisposeHandle(h);
        EXPECT_EQ(CloseFile(&f), mac::noErr);
    }
    FileClass none = Named("Missing");
    EXPECT_NE(OpenBundleResourceFile(&none), mac::noErr);
    EXPECT_EQ(FileListCount(), 0);
}

// --- Creating, finding and deleting ---------------------------------------

TEST_F(FileLayer, CreateFileFillsTheRecordAndRefusesDuplicates)
{
    FileClass f;
    ASSERT_EQ(CreateFile(&f, P("Hero"), kGame, kHero, 0, dirID, 0), mac::noErr);
    EXPECT_TRUE(f.found);
    EXPECT_EQ(Name(f), "Hero");
    FInfo info;
    ASSERT_EQ(mac::FSpGetFInfo(&f.spec, &info), mac::noErr);
    EXPECT_EQ(info.fdType, kHero);
    EXPECT_EQ(info.fdCreator, kGame);
    EXPECT_EQ(OpenFile(&f, 0, 1, 0), mac::noErr);  // it has a resource fork
    EXPECT_EQ(CloseFile(&f), mac::noErr);
    EXPECT_EQ(CreateFile(&f, P("Hero"), kGame, kHero, 0, dirID, 0), mac::dupFNErr);

    FileClass folder = Folder();
    FileClass g;
    ASSERT_EQ(CreateFile(&g, P("Picture"), &folder, kGame, kLevl, 0), mac::noErr);
    EXPECT_EQ(Name(g), "Picture");
    ASSERT_EQ(mac::FSpGetFInfo(&g.spec, &info), mac::noErr);
    EXPECT_EQ(info.fdType, kLevl);
}

// The new file and its resource fork are one write: when the disk refuses
// it, its error comes back and no file without a fork is left behind.
TEST_F(FileLayer, CreateFileLeavesNoFileWhoseForkTheDiskRefused)
{
    static int writes;
    writes = 0;
    mac::SetSaveHookForTesting([](mac::SaveStep step, const char*) -> OSErr {
        return step == mac::kSaveWriting && ++writes == 1 ? mac::dskFulErr : mac::noErr;
    });
    FileClass f;
    EXPECT_EQ(CreateFile(&f, P("Hero"), kGame, kHero, 0, dirID, 0), mac::dskFulErr);
    mac::SetSaveHookForTesting(nullptr);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(f.found);
    EXPECT_FALSE(filetest::PosixExists(dir.path() + "/Hero"));
    EXPECT_EQ(CreateFile(&f, P("Hero"), kGame, kHero, 0, dirID, 0), mac::noErr) << "the name is free again";
}

// A file made with CreateNewFileOpen is under a hidden name, out of folder
// walks, until NameNewFile names it; a name taken meanwhile is refused
// (dupFNErr) and the file keeps its hidden name.
TEST_F(FileLayer, ANewFileTakesItsNameOnlyWhenNamed)
{
    FileClass f;
    ASSERT_EQ(CreateNewFileOpen(&f, kGame, kHero, 0, dirID), mac::noErr);
    EXPECT_TRUE(f.open);
    EXPECT_EQ(f.spec.name[1], '.');
    EXPECT_FALSE(FileNameExists(P("Hero"), 0, dirID));
    FileClass taken;
    ASSERT_EQ(CreateFile(&taken, P("Taken"), kGame, kHero, 0, dirID, 0), mac::noErr);
    EXPECT_EQ(NameNewFile(&f, P("Taken")), mac::dupFNErr);
    EXPECT_EQ(f.spec.name[1], '.');
    EXPECT_EQ(NameNewFile(&f, P("Hero")), mac::noErr);
    EXPECT_EQ(Name(f), "Hero");
    EXPECT_TRUE(f.open) << "named while open";
    EXPECT_EQ(CloseFile(&f), mac::noErr);
    for (const std::string& name : filetest::PosixNames(dir.path())) EXPECT_NE(name[0], '.') << name;
}

TEST_F(FileLayer, NamesFromOutsideBeginningWithADotAreRefused)
{
    FileClass folder = Folder();
    FileClass f;
    unsigned char created = 9;
    Handle pict = mac::NewHandleClear(4);
    for (const char* name : {".hidden", ".gh3save"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CreateFile(&f, P(name), kGame, kHero, 0, dirID, 0), mac::bdNamErr);
        EXPECT_EQ(CreateFile(&f, P(name), &folder, kGame, kHero, 0), mac::bdNamErr);
        EXPECT_EQ(FindNewFile(&f, P(name), kGame, kHero, 0, dirID, 0, &created), mac::bdNamErr);
        EXPECT_EQ(created, 0);
        EXPECT_EQ(FindNewFile(&f, P(name), &folder, kGame, kHero, 0, &created), mac::bdNamErr);
        EXPECT_EQ(FindNewFolder(&f, P(name), 0, dirID), mac::bdNamErr);
        EXPECT_EQ(CreateFolder(&f, P(name), 0, dirID), mac::bdNamErr);
        EXPECT_EQ(SavePictFile(pict, P(name), &folder), mac::bdNamErr);
    }
    mac::DisposeHandle(pict);
    EXPECT_TRUE(PosixNames(dir.path()).size() == 1);  // the application only
}

TEST_F(FileLayer, FindNewFileAndFolderCreateOnlyWhatIsMissing)
{
    FileClass folder = Folder();
    FileClass f;
    unsigned char created = 9;
    ASSERT_EQ(FindNewFile(&f, P("Prefs"), kGame, kHero, 0, dirID, 0, &created), mac::noErr);
    EXPECT_EQ(created, 1);
    ASSERT_EQ(FindNewFile(&f, P("Prefs"), kOther, kOther, 0, dirID, 0, &created), mac::noErr);
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(f.found);
    ASSERT_EQ(FindNewFile(&f, P("Export"), &folder, kGame, kLevl, 0, &created), mac::noErr);
    EXPECT_EQ(created, 1);
    ASSERT_EQ(FindNewFile(&f, P("export"), &folder, kGame, kLevl, 0, &created), mac::noErr);
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(f.found);

    FileClass heroes;
    ASSERT_EQ(FindNewFolder(&heroes, P("Heroes"), 0, dirID), mac::noErr);
    EXPECT_TRUE(heroes.folder && heroes.found);
    EXPECT_EQ(heroes.dirID, DirIDOf(dir / "Heroes"));
    FileClass again;
    ASSERT_EQ(FindNewFolder(&again, P("Heroes"), &folder), mac::noErr);
    EXPECT_EQ(again.dirID, heroes.dirID);
    FileClass inner;
    ASSERT_EQ(FindNewFolder(&inner, P("Saved"), &heroes), mac::noErr);
    EXPECT_TRUE(PosixExists(dir / "Heroes/Saved"));
    EXPECT_EQ(PosixNames(dir.path()), (std::vector<std::string>{"Export", "Gloamhold", "Heroes", "Prefs"}));
}

TEST_F(FileLayer, TheWalkingFindFileMatchesKindNameTypeAndCreator)
{
    MakeFile("Apple", kHero, kOther);
    MakeFile("Hero", kHero, kGame);
    MakeFile("Level", kLevl, kGame);
    MakeFolder("Level Folder");
    MakeFolder("Hero Stuff");
    MakeFile("Both", kLevl, kGame);
    struct Case {
        const char* name;
        OSType creator, type;
        char kind;
        OSErr result;
        const char* found;
    } cases[] = {
        {"Hero", kGame, kHero, 1, 0, "Hero"},
        {"Hero", kAnyType, kAnyType, 1, 0, "Hero"},
        {"Hero", kGame, kAnyType, 0, 0, "Hero"},
        {"Hero", kGame, kLevl, 1, -1, nullptr},  // type differs
        {"Hero", kOther, kHero, 1, -1, nullptr},  // creator differs
        {"hero", kAnyType, kAnyType, 1, -1, nullptr},  // the name must match exactly
        {"", kGame, kHero, 1, 0, "Hero"},  // an empty name: the first file that passes
        {"", kGame, kLevl, 1, 0, "Both"},
        {"", kOther, kAnyType, 1, 0, "Apple"},
        {"", kAnyType, kAnyType, 2, -1, nullptr},  // an empty name never takes a folder
        {"Level Folder", kAnyType, kAnyType, 1, -1, nullptr},
        {"Level Folder", kAnyType, kAnyType, 2, 0, "Level Folder"},
        {"Level", kAnyType, kAnyType, 2, -1, nullptr},
        {"Hero", kAnyType, kAnyType, 3, -1, nullptr},  // no other kinds
        {"Nothing", kAnyType, kAnyType, 0, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(c.kind));
        FileClass f;
        EXPECT_EQ(FindFile(&f, P(c.name), c.creator, c.type, 0, dirID, c.kind), c.result);
        if (!c.found) continue;
        EXPECT_TRUE(f.found);
        EXPECT_EQ(Name(f), c.found);
        EXPECT_EQ(f.spec.parID, dirID);
    }

    FileClass folder;
    ASSERT_EQ(FindFile(&folder, P("Level Folder"), kAnyType, kAnyType, 0, dirID, 2), mac::noErr);
    EXPECT_TRUE(folder.folder);
    EXPECT_EQ(folder.dirID, DirIDOf(dir / "Level Folder"));
    // Files and folders alike, with no name-length limit.
    FileClass package;
    EXPECT_EQ(FindApplicationPackage(&package, P("Hero Stuff"), kAnyType, kAnyType, 0, dirID), mac::noErr);
    EXPECT_TRUE(package.folder);
    EXPECT_EQ(FindApplicationPackage(&package, P(std::string(40, 'x')), kAnyType, kAnyType, 0, dirID), -1);
}

TEST_F(FileLayer, AKindTwoWalkFindsTheFolderBesideAFileOfTheSameNameInAnotherCase)
{
    MakeFile("Data");
    MakeFolder("data");
    FileClass f;
    ASSERT_EQ(FindFile(&f, P("data"), kAnyType, kAnyType, 0, dirID, 2), mac::noErr);
    EXPECT_TRUE(f.folder);
    EXPECT_EQ(f.dirID, DirIDOf(dir / "data"));
    ASSERT_EQ(FindFile(&f, P("Data"), kAnyType, kAnyType, 0, dirID, 1), mac::noErr);
    EXPECT_FALSE(f.folder);
}

TEST_F(FileLayer, LongNamesAreFatalOnlyForTheWalkingSearch)
{
    const std::string longName(32, 'n');
    MakeFile(longName);
    FileClass folder = Folder();
    FileClass f;
    EXPECT_EQ(FindFile(&f, P(longName), &folder, kAnyType, kAnyType, 1), mac::noErr);
    EXPECT_TRUE(f.found);
    EXPECT_EQ(FindFile(&f, P(std::string(31, 'n')), kAnyType, kAnyType, 0, dirID, 1), -1);
    EXPECT_EXIT(FindFile(&f, P(longName), kAnyType, kAnyType, 0, dirID, 1), ::testing::ExitedWithCode(1),
                "FindFile\\(\\) doesn't support long file names with FSSpecs.");
}

TEST_F(FileLayer, TheDirectFindFileLooksUpOneName)
{
    MakeFile("Hero", kHero, kGame);
    MakeFolder("Levels");
    FileClass folder = Folder();
    FileClass f;
    EXPECT_EQ(FindFile(&f, P("HERO"), &folder, kGame, kHero, 1), mac::noErr);  // lookups ignore case
    EXPECT_TRUE(f.found);
    EXPECT_EQ(Name(f), "Hero");
    FileClass wrong = f;  // found before
    EXPECT_EQ(FindFile(&wrong, P("Hero"), &folder, kGame, kLevl, 1), mac::noErr);
    EXPECT_FALSE(wrong.found);  // there, but not of that type
    EXPECT_EQ(Name(wrong), "Hero");
    FileClass levels;
    EXPECT_EQ(FindFile(&levels, P("levels"), &folder, kAnyType, kAnyType, 2), mac::noErr);
    EXPECT_TRUE(levels.folder && levels.found);
    EXPECT_EQ(levels.dirID, DirIDOf(dir / "Levels"));
    EXPECT_EQ(Name(levels), "Levels");
    EXPECT_EQ(FindFile(&f, P("Missing"), &folder, kAnyType, kAnyType, 1), -1);
}

TEST_F(FileLayer, AnAliasFoundAsAFileNamesItsTarget)
{
    MakeFolder("Data");
    ASSERT_EQ(mac::HCreate(0, DirIDOf(dir / "Data"), P("Real Hero"), kGame, kHero), mac::noErr);
    ASSERT_EQ(symlink((dir / "Data/Real Hero").c_str(), (dir / "Hero Alias").c_str()), 0);
    ASSERT_EQ(symlink((dir / "Data").c_str(), (dir / "Data Alias").c_str()), 0);

    FileClass f;
    ASSERT_EQ(FindFile(&f, P("Hero Alias"), kGame, kHero, 0, dirID, 1), mac::noErr);  // tested by its target
    EXPECT_TRUE(f.found && f.alias);
    EXPECT_FALSE(f.folder);
    EXPECT_EQ(Name(f), "Real Hero");
    EXPECT_EQ(f.spec.parID, DirIDOf(dir / "Data"));
    EXPECT_EQ(FindFile(&f, P("Hero Alias"), kGame, kLevl, 0, dirID, 1), -1);

    FileClass folder = Folder();
    FileClass g;
    ASSERT_EQ(FindFile(&g, P("Data Alias"), &folder, kAnyType, kAnyType, 1), mac::noErr);
    EXPECT_TRUE(g.alias && g.folder);
    EXPECT_EQ(g.dirID, DirIDOf(dir / "Data"));
}

TEST_F(FileLayer, DeleteFileClosesThenDeletes)
{
    MakeFile("Hero");
    FileClass f = Named("Hero");
    ASSERT_EQ(OpenFile(&f, 0, 1, 0), mac::noErr);
    EXPECT_EQ(DeleteFile(&f), mac::noErr);
    EXPECT_FALSE(PosixExists(dir / "Hero"));
    EXPECT_EQ(FileListCount(), 0);
    EXPECT_EQ(DeleteFile(&f), mac::fnfErr);
}

// --- Copy counts and unique names -----------------------------------------

TEST(CopyCounts, StripCopyCount)
{
    struct Case {
        const char* name;
        unsigned char anyNumber;
        SInt32 result;
        const char* after;
    } cases[] = {
        {"Hero", 0, 0, "Hero"},  // 4 characters
        {"Hero COPY", 0, -1, "Hero copy"},
        {"x copy", 1, -1, "x copy"},
        {"Long Name copy 3", 0, 3, "Long Name copy "},
        {"Long Name COPY 12", 0, 12, "Long Name copy "},
        {"Long Name 3", 0, 0, "Long Name 3"},  // without " copy " only with anyNumber
        {"Long Name 3", 1, 3, "Long Name "},
        {"Long Name 41", 1, 41, "Long Name "},
        {"abcd 2", 1, 0, "abcd 2"},  // the character in front stands at position 5
        {"abcde 2", 1, 2, "abcde "},
        {"Long Name", 1, 0, "Long Name"},
        {"Long Name copy", 1, -1, "Long Name copy"},
        {"12345678", 1, 0, "12345678"},
        {"Names 1234567890123", 1, 567890123, "Names 1234"},  // at most nine digits count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P name(c.name);
        EXPECT_EQ(StripCopyCount(name.s, c.anyNumber), c.result);
        EXPECT_EQ(Text(name.s), c.after);
    }
    EXPECT_EQ(StripCopyCount(nullptr, 0), 0);
}

TEST_F(FileLayer, UniqueFileNameCountsUpPastExistingNames)
{
    for (const char* name : {"Long Name", "Long Name copy", "long name COPY 1", "abcd", "abcd 2", "Heroes 7"})
        WritePosix(dir / name, "x");
    struct Case {
        const char* name;
        unsigned char anyNumber;
        const char* unique;
    } cases[] = {
        {"Long Name", 0, "Long Name copy 2"},
        {"Long Name", 1, "Long Name 2"},
        {"abcd", 1, "abcd 2 2"},
        {"Heroes 7", 1, "Heroes 8"},
        {"Heroes 7", 0, "Heroes 7 copy"},
        {"Free", 0, "Free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Str255 name;
        CopyString(P(c.name), name);
        UniqueFileName(name, 0, dirID, c.anyNumber);
        EXPECT_EQ(Text(name), c.unique);
    }
    EXPECT_TRUE(FileNameExists(P("LONG NAME"), 0, dirID));
    EXPECT_FALSE(FileNameExists(P("Long Nam"), 0, dirID));
    EXPECT_EXIT(UniqueFileName(nullptr, 0, dirID, 0), ::testing::ExitedWithCode(1), "The file name is nil.");
}

TEST_F(FileLayer, MoveToTrashRenamesWhatIsThereAlready)
{
    ScopedEnv data("XDG_DATA_HOME", (dir / "data").c_str());
    ScopedEnv home("GH3_HOME", nullptr);
    for (int round = 0; round < 3; ++round) {
        WritePosix(dir / "Doc", "round " + std::to_string(round));
        FileClass f = Named("Doc");
        ASSERT_EQ(MoveToTrash(&f), mac::noErr);
        EXPECT_FALSE(PosixExists(dir / "Doc"));
    }
    const std::string trash = dir / "data/Trash/files";
    EXPECT_EQ(PosixNames(trash), (std::vector<std::string>{"Doc", "Doc copy", "Doc copy 1"}));
    EXPECT_EQ(Read("data/Trash/files/Doc"), "round 2");
    EXPECT_EQ(Read("data/Trash/files/Doc copy"), "round 0");
    EXPECT_EQ(Read("data/Trash/files/Doc copy 1"), "round 1");
    FileClass missing = Named("Missing");
    EXPECT_EQ(MoveToTrash(&missing), mac::fnfErr);
}

// --- Locks, dates, diagnostics --------------------------------------------

TEST_F(FileLayer, LockedFilesAndTheirFolders)
{
    MakeFile("Hero");
    MakeFile("Locked");
    ASSERT_EQ(chmod((dir / "Locked").c_str(), 0444), 0);
    FileClass hero = Named("Hero"), locked = Named("Locked"), folder = Named("");
    EXPECT_FALSE(CheckFileLockedVolume(&hero));
    EXPECT_TRUE(CheckFileLockedVolume(&locked));
    EXPECT_FALSE(CheckFileLockedVolume(&folder));
    FileClass missing = Named("Missing");
    EXPECT_TRUE(CheckFileLockedVolume(&missing));
    EXPECT_FALSE(IsVolumeLocked(0));
    EXPECT_EQ(LockFileName(&hero, 1), mac::noErr);
    EXPECT_NE(GetFileCreationDate(&hero), 0u);
    EXPECT_EQ(GetFileCreationDate(&missing), 0u);
    EXPECT_EQ(ValidateFile(&hero, "test"), mac::noErr);
    FileClass nowhere;
    nowhere.spec.parID = 0x7FFF0000;  // no such folder
    nowhere.spec.name[0] = 1;
    nowhere.spec.name[1] = 'x';
    EXPECT_EXIT(ValidateFile(&nowhere, "the caller"), ::testing::ExitedWithCode(1),
                "ValidateFile\\(\\) failed with the error -[0-9]+");
}

// --- Picture export --------------------------------------------------------

TEST_F(FileLayer, SavePictFileWritesAHeaderThenThePicture)
{
    MakeFolder("Pictures");
    FileClass folder;
    ASSERT_EQ(FindFile(&folder, P("Pictures"), kAnyType, kAnyType, 0, dirID, 2), mac::noErr);
    Handle pict = nullptr;
    const std::string bytes = "PICTURE-DATA";
    ASSERT_EQ(mac::PtrToHand(bytes.data(), &pict, mac::Size(bytes.size())), mac::noErr);
    ASSERT_EQ(SavePictFile(pict, P("Sheet"), &folder), mac::noErr);
    EXPECT_EQ(FileListCount(), 0);
    EXPECT_EQ(DataFork(dir / "Pictures", "Sheet.pct"), std::string(512, '\0') + bytes);
    FSSpec spec = SpecIn(dir / "Pictures", "Sheet.pct");
    FInfo info;
    ASSERT_EQ(mac::FSpGetFInfo(&spec, &info), mac::noErr);
    EXPECT_EQ(info.fdType, mac::FourCC("PICT"));
    EXPECT_EQ(info.fdCreator, mac::FourCC("ogle"));

    // An existing file of the name is reused whatever its type, and replaced.
    WritePosix(dir / "Pictures/Other.pct", std::string(2000, 'z'));
    ASSERT_EQ(SavePictFile(pict, P("Other"), &folder), mac::noErr);
    EXPECT_EQ(Read("Pictures/Other.pct"), std::string(512, '\0') + bytes);
    mac::DisposeHandle(pict);
    EXPECT_EXIT(SavePictFile(nullptr, P("x"), &folder), ::testing::ExitedWithCode(1), "The picHandle is nil");
}

TEST_F(FileLayer, AFailedPictureSaveIsReportedAndKeepsTheOldFile)
{
    FileClass folder = Folder();
    WritePosix(dir / "Sheet.pct", "old picture");
    Handle pict = mac::NewHandleClear(100);
    mac::SetSaveHookForTesting(FailEveryWrite);
    EXPECT_EQ(SavePictFile(pict, P("Sheet"), &folder), mac::dskFulErr);
    EXPECT_EQ(Read("Sheet.pct"), "old picture");
    // The unsaved file is closed: the list never points at the caller's stack.
    EXPECT_EQ(FileListCount(), 0);
    mac::SetSaveHookForTesting(nullptr);
    EXPECT_EQ(SavePictFile(pict, P("Sheet"), &folder), mac::noErr);
    EXPECT_EQ(DataFork(dir.path(), "Sheet.pct").size(), 612u);
    mac::DisposeHandle(pict);
}

// --- Folder walks and creator searches ------------------------------------

TEST_F(FileLayer, FolderIteratorWalksEveryItemOnce)
{
    MakeFile("b file");
    MakeFolder("A folder");
    WritePosix(dir / ".hidden", "x");
    FileClass folder = Folder();
    FolderIterator it(&folder);
    FileClass item;
    item.refNum = 42;
    std::vector<std::string> names;
    OSErr err;
    while ((err = it.Next(&item)) == mac::noErr) names.push_back(Name(item));
    EXPECT_EQ(err, mac::errFSNoMoreItems);
    EXPECT_EQ(names, (std::vector<std::string>{"A folder", "b file", "Gloamhold"}));
    EXPECT_EQ(item.refNum, 42);  // only the spec is filled

    FolderIterator closed;
    FSRef ref;
    EXPECT_NE(closed.Next(&ref), mac::noErr);
    FileClass missing = Named("Missing");
    EXPECT_NE(closed.Init(&missing), mac::noErr);
}

TEST_F(FileLayer, FindInFolderByCreator)
{
    MakeFolder("A Folder");
    MakeFile("Level", kLevl, kGame);
    MakeFile("Hero", kHero, kGame);
    FSSpec out{};
    ASSERT_EQ(FindInFolderByCreator(0, dirID, kGame, 0, &out), mac::noErr);
    EXPECT_EQ(Text(out.name), "Hero");
    ASSERT_EQ(FindInFolderByCreator(0, dirID, kGame, kLevl, &out), mac::noErr);
    EXPECT_EQ(Text(out.name), "Level");
    EXPECT_EQ(FindInFolderByCreator(0, dirID, kOther, 0, &out), mac::fnfErr);
}

// --- Home file, special folders, paths -------------------------------------

TEST(HomeFile, SetUpHomeFileNamesTheApplicationAndItsFolder)
{
    TempFolder dir;
    ASSERT_EQ(mkdir((dir / "bin").c_str(), 0755), 0);
    WritePosix(dir / "bin/gloamhold3", "app");
    mac::SetApplicationPathForTesting((dir / "bin/gloamhold3").c_str());
    SetUpHomeFile();
    mac::SetApplicationPathForTesting(nullptr);
    EXPECT_TRUE(homeFILE.found && homeFILE.open);
    EXPECT_EQ(Text(homeFILE.spec.name), "gloamhold3");
    EXPECT_EQ(homeFILE.spec.parID, DirIDOf(dir / "bin"));
    EXPECT_EQ(homeFILE.refNum, mac::CurResFile());
    EXPECT_EQ(GetCurFile(), &homeFILE);
    EXPECT_EQ(Text(hvelFILE.spec.name), "gloamhold3");
    EXPECT_EQ(Text(homeFOLD.spec.name), "bin");
    EXPECT_EQ(homeFOLD.spec.parID, DirIDOf(dir.path()));
    EXPECT_EQ(homeFOLD.dirID, DirIDOf(dir / "bin"));
    EXPECT_FALSE(CheckFileLockedVolume(&homeFOLD));

    homeFILE.spec.name[0] = 0;
    SetUpHomeFile();  // runs once
    EXPECT_EQ(homeFILE.spec.name[0], 0);

    FSSpec unnamed{}, parent;
    EXPECT_EXIT(GetFolderParent(&unnamed, &parent), ::testing::ExitedWithCode(1),
                "Input FSSPec must have a name or GetFolderParent\\(\\) returns unexpected results.");
}

TEST_F(FileLayer, SpecialFoldersAddressTheirContentsThroughTheParentField)
{
    ASSERT_EQ(mkdir((dir / "portable").c_str(), 0755), 0);
    ScopedEnv home("GH3_HOME", (dir / "portable").c_str());
    ScopedEnv temp("TMPDIR", dir.path().c_str());
    const SInt32 portable = DirIDOf(dir / "portable");

    FileClass prefs;
    FindPreferencesFolder(&prefs, 0);
    EXPECT_EQ(prefs.spec.parID, portable);
    EXPECT_EQ(prefs.dirID, portable);
    EXPECT_TRUE(prefs.open && prefs.folder && prefs.found);
    EXPECT_EQ(Name(prefs), "portable");
    FileClass shared;
    FindSharedFolder(&shared);
    EXPECT_EQ(shared.dirID, portable);
    EXPECT_FALSE(shared.found);
    FileClass temporary;
    FindTemporaryFolder(&temporary);
    EXPECT_EQ(temporary.dirID, dirID);
    EXPECT_FALSE(temporary.found);

    // The pair addresses the contents: searches and creations land inside.
    FileClass f;
    ASSERT_EQ(FindNewFile(&f, P("Prefs"), kGame, kHero, prefs.spec.vRefNum, prefs.spec.parID, 0, nullptr),
              mac::noErr);
    ASSERT_EQ(FindNewFile(&f, P("Other"), &prefs, kGame, kHero, 0, nullptr), mac::noErr);
    EXPECT_EQ(PosixNames(dir / "portable"), (std::vector<std::string>{"Other", "Prefs"}));

    FileClass support;
    ASSERT_TRUE(FindApplicationSupportFolder(&support));
    EXPECT_EQ(support.dirID, portable);
    EXPECT_EQ(Name(support), "portable");

    mac::SetGestaltValue(mac::FourCC("fold"), 0);
    EXPECT_EXIT(FindDesktopFolder(&f), ::testing::ExitedWithCode(1), "Unable to locate the Desktop folder.");
    mac::DeleteGestaltValue(mac::FourCC("fold"));
}

TEST_F(FileLayer, PathsAndDirectoryIDs)
{
    ASSERT_EQ(mkdir((dir / "a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "a/b").c_str(), 0755), 0);
    Str255 base;
    GetPathFromDirID(dirID, 0, base);
    const std::string macBase = Text(base);
    EXPECT_EQ(macBase.substr(0, 5), "Root:");
    EXPECT_EQ(macBase.back(), ':');

    FSSpec spec;
    EXPECT_EQ(PathToFSp((macBase + "a:b").c_str(), &spec), mac::noErr);
    EXPECT_EQ(Text(spec.name), "b");
    EXPECT_EQ(spec.parID, DirIDOf(dir / "a"));
    EXPECT_EQ(PathToFSp((macBase + "a:b:missing").c_str(), &spec), mac::fnfErr);
    EXPECT_EQ(Text(spec.name), "missing");
    EXPECT_EQ(spec.parID, DirIDOf(dir / "a/b"));
    EXPECT_EQ(PathToFSp((macBase + "a:" + std::string(33, 'x')).c_str(), &spec), mac::paramErr);
    EXPECT_EQ(PathToFSp((macBase + "gone:b").c_str(), &spec), mac::dirNFErr);

    Str255 path;
    GetPathFromDirID(DirIDOf(dir / "a/b"), 0, path);
    EXPECT_EQ(Text(path), macBase + "a:b:");
    GetPathFromDirID(mac::fsRtParID, 0, path);
    EXPECT_EQ(path[0], 0);
    GetPathFromDirID(mac::fsRtDirID, 0, path);
    EXPECT_EQ(Text(path), "Root:");

    EXPECT_EQ(GetDirIDFromPath(P(macBase + "a:b")), DirIDOf(dir / "a/b"));
    EXPECT_EQ(mac::ReporterCount(), 0);
    EXPECT_EQ(GetDirIDFromPath(P(macBase + "nothing")), 0);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "GetDirIDFromPath() failed.");

    FSSpec folder = SpecIn(dir.path(), "a");
    ASSERT_EQ(FSpPromoteDir(&folder), mac::noErr);
    EXPECT_EQ(folder.parID, DirIDOf(dir / "a"));
    EXPECT_EQ(folder.name[0], 0);

    FSSpec parent;
    FSSpec inner = SpecIn(dir / "a", "b");
    ASSERT_EQ(GetFolderParent(&inner, &parent), mac::noErr);
    EXPECT_EQ(Text(parent.name), "a");
    EXPECT_EQ(parent.parID, dirID);
}

// --- Opening by name -------------------------------------------------------

// Opens through SwitchFileName from a frame of its own, so that nothing of the
// caller's can keep the record alive.
OSErr SwitchInAFrame(const char* file, const char* folder)
{
    Str255 name, where;
    CopyString(P(file), name);
    CopyString(P(folder ? folder : ""), where);
    return SwitchFileName(name, folder ? where : nullptr, 1);
}

TEST_F(FileLayer, SwitchFileNameRecordsOutliveTheCall)
{
    MakeFile("GH3 Levels");
    MakeFolder("Data");
    ASSERT_EQ(mac::HCreate(0, DirIDOf(dir / "Data"), P("Audio"), kGame, kHero), mac::noErr);
    mac::HCreateResFile(0, DirIDOf(dir / "Data"), P("Audio"));

    ASSERT_EQ(SwitchInAFrame("GH3 Levels", nullptr), mac::noErr);
    char clobber[4096];
    std::memset(clobber, 0x5A, sizeof clobber);  // reuse the stack the call used
    ASSERT_NE(GetCurFile(), nullptr);
    EXPECT_EQ(Name(*GetCurFile()), "GH3 Levels");
    EXPECT_EQ(mac::CurResFile(), GetCurFile()->refNum);
    EXPECT_EQ(fileLIST.FirstItem(), GetCurFile());
    FileClass* levels = GetCurFile();

    ASSERT_EQ(SwitchInAFrame("Audio", "Data"), mac::noErr);
    EXPECT_EQ(Name(*GetCurFile()), "Audio");
    EXPECT_EQ(FileListCount(), 2);
    // The same file again is the same record, switched to.
    ASSERT_EQ(SwitchInAFrame("GH3 Levels", nullptr), mac::noErr);
    EXPECT_EQ(GetCurFile(), levels);
    EXPECT_EQ(FileListCount(), 2);
    EXPECT_EQ(CloseFile(levels), mac::noErr);
    ASSERT_EQ(SwitchInAFrame("GH3 Levels", nullptr), mac::noErr);
    EXPECT_EQ(GetCurFile(), levels);
    (void)clobber[1];
    while (FileClass* f = fileLIST.FirstItem()) ASSERT_EQ(CloseFile(f), mac::noErr);

    EXPECT_EQ(SwitchFileName(P("Missing"), nullptr, 0), -1);
    EXPECT_EQ(SwitchFileName(P("Audio"), P("Nowhere"), 0), -1);
    EXPECT_EXIT(SwitchFileName(P("Missing"), nullptr, 1), ::testing::ExitedWithCode(1),
                "The file \"Missing\" could not be found.");
    EXPECT_EXIT(SwitchFileName(P("Audio"), P("Nowhere"), 1), ::testing::ExitedWithCode(1),
                "The folder \"Nowhere\" could not be found.");
}

TEST_F(FileLayer, OpeningGameFilesBesideTheApplication)
{
    MakeFile("Gloam Graphics", kLevl, kGame);
    WritePosix(dir / "Plain", "no resource fork");
    CopyString(P("Gloam"), APPL.shortName);
    APPL.creator = kGame;
    FileClass graphics;
    ASSERT_EQ(OpenGameFile(&graphics, P("Graphics"), kLevl), mac::noErr);
    EXPECT_EQ(GetCurFile(), &graphics);
    EXPECT_EXIT(OpenGameFile(&graphics, P("Sounds"), kLevl), ::testing::ExitedWithCode(1),
                "The file \"Gloam Sounds\" could not be found.");

    SInt16 ref = OpenResFileName(P("Gloam Graphics"));
    EXPECT_EQ(ref, graphics.refNum);
    EXPECT_EQ(CloseFile(&graphics), mac::noErr);
    EXPECT_EXIT(OpenResFileName(P("Plain")), ::testing::ExitedWithCode(1), "The file \"Plain\" could not be opened.");
}

// --- The current-file stack -------------------------------------------------

TEST_F(FileLayer, PopFileRestoresWhatWasCurrentAtTheMatchingPush)
{
    MakeFile("One");
    MakeFile("Two");
    FileClass one = Named("One"), two = Named("Two");
    ASSERT_EQ(OpenFile(&one, 0, 1, 0), mac::noErr);
    ASSERT_EQ(OpenFile(&two, 0, 1, 0), mac::noErr);
    SwitchFile(&one);
    PushFile();
    SwitchFile(&two);
    PushFile();
    mac::UseResFile(homeFILE.refNum);
    curFile = &homeFILE;
    EXPECT_EQ(FileStackSize(), 2);
    EXPECT_EQ(PopFile(), &two);
    EXPECT_EQ(mac::CurResFile(), two.refNum);
    EXPECT_EQ(PopFile(), &one);
    EXPECT_EQ(GetCurFile(), &one);
    EXPECT_EQ(mac::CurResFile(), one.refNum);
    EXPECT_EQ(FileStackSize(), 0);
    EXPECT_EQ(CloseFile(&one), mac::noErr);
    EXPECT_EQ(CloseFile(&two), mac::noErr);
    EXPECT_EXIT(PopFile(), ::testing::ExitedWithCode(1), "File class stack is empty!");
}

TEST_F(FileLayer, TheFileStackHolds128Entries)
{
    for (int i = 0; i < 128; ++i) PushFile();
    EXPECT_EQ(FileStackSize(), 128);
    EXPECT_EQ(mac::ReporterCount(), 0);
    EXPECT_EXIT(PushFile(), ::testing::ExitedWithCode(1), "File class stack is full!");
}

// --- File dialogs -----------------------------------------------------------

TEST_F(FileLayer, TypeListsAndHeadlessFileDialogs)
{
    APPL.creator = kGame;
    const OSType types[] = {kHero, kLevl};
    Handle list = NewTypeList(types, 2);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(mac::GetHandleSize(list), 16);
    OSType creator, first, second;
    SInt16 reserved, count;
    std::memcpy(&creator, *list, 4);
    std::memcpy(&reserved, *list + 4, 2);
    std::memcpy(&count, *list + 6, 2);
    std::memcpy(&first, *list + 8, 4);
    std::memcpy(&second, *list + 12, 4);
    EXPECT_EQ(creator, kGame);
    EXPECT_EQ(reserved, 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first, kHero);
    EXPECT_EQ(second, kLevl);
    mac::DisposeHandle(list);
    list = NewTypeList(kHero);
    EXPECT_EQ(mac::GetHandleSize(list), 12);
    mac::DisposeHandle(list);

    FileClass f = Named("Gloamhold");
    EXPECT_EQ(GetNewFile(kHero, kGame, &f, P("Save the hero as:"), P("Hero"), 0, 1), 2);
    EXPECT_EQ(GetOpenFile(types, 2, &f, 0, 1, 0), 2);
    EXPECT_FALSE(f.open);
    EXPECT_EQ(Name(f), "Gloamhold");
    EXPECT_EQ(FileListCount(), 0);
}

}  // namespace
