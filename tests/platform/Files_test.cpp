#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tests/platform/FileTestSupport.h"
#include "platform/AppleSingle.h"
#include "platform/Resources.h"
#include "platform/OSUtils.h"

using namespace filetest;

namespace {

constexpr OSType kType = mac::FourCC("HERO");

class Files : public ::testing::Test {
protected:
    TempFolder dir;
    SInt32 dirID = DirIDOf(dir.path());

    FSSpec Spec(const std::string& name) { return SpecIn(dir.path(), name); }

    // Writes `text` through the data fork of an existing file.
    void WriteDataFork(const FSSpec& spec, const std::string& text)
    {
        SInt16 ref = 0;
        ASSERT_EQ(mac::FSpOpenDF(&spec, mac::fsRdWrPerm, &ref), mac::noErr);
        ASSERT_EQ(mac::SetEOF(ref, 0), mac::noErr);
        SInt32 count = SInt32(text.size());
        ASSERT_EQ(mac::FSWrite(ref, &count, text.data()), mac::noErr);
        ASSERT_EQ(mac::FSClose(ref), mac::noErr);
    }

    std::string ReadDataFork(const FSSpec& spec)
    {
        SInt16 ref = 0;
        EXPECT_EQ(mac::FSpOpenDF(&spec, mac::fsRdPerm, &ref), mac::noErr);
        SInt32 size = 0;
        mac::GetEOF(ref, &size);
        std::string text(std::size_t(size), '\0');
        SInt32 count = size;
        EXPECT_EQ(mac::FSRead(ref, &count, text.data()), mac::noErr);
        EXPECT_EQ(mac::FSClose(ref), mac::noErr);
        return text;
    }

    std::vector<std::string> Walk(const std::string& folder)
    {
        FSRef ref;
        mac::FSIterator it = nullptr;
        EXPECT_EQ(mac::FSPathMakeRef(reinterpret_cast<const UInt8*>(folder.c_str()), &ref, nullptr), mac::noErr);
        EXPECT_EQ(mac::FSOpenIterator(&ref, mac::kFSIterateFlat, &it), mac::noErr);
        std::vector<std::string> names;
        FSSpec spec;
        mac::ItemCount n = 0;
        while (mac::FSGetCatalogInfoBulk(it, 1, &n, nullptr, mac::kFSCatInfoNone, nullptr, nullptr, &spec, nullptr) ==
               mac::noErr) {
            EXPECT_EQ(n, 1u);
            names.push_back(Text(spec.name));
        }
        EXPECT_EQ(mac::FSCloseIterator(it), mac::noErr);
        return names;
    }
};

// --- Names -----------------------------------------------------------------

TEST_F(Files, BadNamesAreRefused)
{
    const std::string tooLong(128, char(0x8E));  // 128 x 'é': 256 bytes of UTF-8
    for (const std::string& name : {std::string(""), std::string("a:b"), std::string("a\0b", 3), std::string("."),
                                    std::string(".."), tooLong}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(mac::CheckMacName(P(name)), mac::bdNamErr);
        EXPECT_EQ(mac::HCreate(0, dirID, P(name), kCreator, kType), mac::bdNamErr);
        EXPECT_EQ(mac::DirCreate(0, dirID, P(name), nullptr), mac::bdNamErr);
    }
    EXPECT_TRUE(PosixNames(dir.path()).empty());
    EXPECT_EQ(mac::CheckMacName(P(std::string(127, char(0x8E)))), mac::noErr);
    EXPECT_EQ(mac::CheckMacName(P(".hidden")), mac::noErr);
}

TEST_F(Files, MacNamesAreMacRomanInsideAndUTF8OnDisk)
{
    // "Ÿ/ëlla™" in Mac Roman: the slash is part of the name.
    const std::string mac = "\xD9/\x91lla\xAA";
    ASSERT_EQ(mac::HCreate(0, dirID, P(mac), kCreator, kType), mac::noErr);
    EXPECT_EQ(PosixNames(dir.path()), std::vector<std::string>{"\xC5\xB8:\xC3\xABlla\xE2\x84\xA2"});

    // A file made outside with ':' in its name shows a '/'.
    WritePosix(dir / "a:b", "x");
    FSSpec spec;
    EXPECT_EQ(mac::FSMakeFSSpec(0, dirID, P("a/b"), &spec), mac::noErr);
    EXPECT_EQ(Text(spec.name), "a/b");
    EXPECT_EQ(ReadDataFork(spec), "x");
}

TEST_F(Files, LookUpsIgnoreCaseAndPreferAnExactMatch)
{
    WritePosix(dir / "GH3 Levels", "levels");
    WritePosix(dir / "\xC3\x89t\xC3\xA9", "accents");  // "Été"
    FSSpec spec;
    EXPECT_EQ(mac::FSMakeFSSpec(0, dirID, P("gh3 LEVELS"), &spec), mac::noErr);
    EXPECT_EQ(Text(spec.name), "GH3 Levels");  // the name as the disk spells it
    EXPECT_EQ(ReadDataFork(spec), "levels");
    EXPECT_EQ(mac::FSMakeFSSpec(0, dirID, P("\x8E\x54\x83"), &spec), mac::noErr);  // "éTÉ"
    EXPECT_EQ(Text(spec.name), "\x83t\x8E");
    // Case counts, diacritical marks do not fold away.
    EXPECT_EQ(mac::FSMakeFSSpec(0, dirID, P("Ete"), &spec), mac::fnfErr);

    WritePosix(dir / "gh3 levels", "other");
    EXPECT_EQ(mac::FSMakeFSSpec(0, dirID, P("gh3 levels"), &spec), mac::noErr);
    EXPECT_EQ(ReadDataFork(spec), "other");
    // Creating a name that differs only in case from an existing one fails.
    EXPECT_EQ(mac::HCreate(0, dirID, P("GH3 LEVELS"), kCreator, kType), mac::dupFNErr);
}

TEST_F(Files, MakeFSSpecTellsMissingItemsFromMissingFolders)
{
    mkdir((dir / "Sub").c_str(), 0777);
    WritePosix(dir / "Sub/file", "x");
    FSSpec spec;
    EXPECT_EQ(mac::FSMakeFSSpec(0, dirID, P("missing"), &spec), mac::fnfErr);
    EXPECT_EQ(spec.parID, dirID);
    EXPECT_EQ(Text(spec.name), "missing");
    EXPECT_EQ(mac::FSMakeFSSpec(0, 999999, P("file"), &spec), mac::dirNFErr);
    EXPECT_EQ(mac::FSMakeFSSpec(-7, dirID, P("file"), &spec), mac::nsvErr);
    EXPECT_EQ(mac::FSMakeFSSpec(0, dirID, P(std::string(64, 'a')), &spec), mac::bdNamErr);

    // Mac paths: relative, up a level, and from the volume.
    EXPECT_EQ(mac::FSMakeFSSpec(0, dirID, P(":Sub:file"), &spec), mac::noErr);
    EXPECT_EQ(spec.parID, DirIDOf(dir / "Sub"));
    EXPECT_EQ(mac::FSMakeFSSpec(0, DirIDOf(dir / "Sub"), P("::Sub:file"), &spec), mac::noErr);
    EXPECT_EQ(Text(spec.name), "file");
    EXPECT_EQ(mac::FSMakeFSSpec(0, dirID, P(":nope:file"), &spec), mac::dirNFErr);
    std::string full = "Root" + dir.path() + "/Sub/file";
    std::replace(full.begin(), full.end(), '/', ':');
    EXPECT_EQ(mac::FSMakeFSSpec(0, 0, P(full), &spec), mac::noErr);
    EXPECT_EQ(spec.parID, DirIDOf(dir / "Sub"));
    EXPECT_EQ(mac::FSMakeFSSpec(0, 0, P("Elsewhere:x"), &spec), mac::nsvErr);

    // An empty name, or a path ending in ':', names the folder itself.
    EXPECT_EQ(mac::FSMakeFSSpec(0, DirIDOf(dir / "Sub"), nullptr, &spec), mac::noErr);
    EXPECT_EQ(spec.parID, dirID);
    EXPECT_EQ(Text(spec.name), "Sub");
    EXPECT_EQ(mac::FSMakeFSSpec(0, 0, P("Root:"), &spec), mac::noErr);
    EXPECT_EQ(spec.parID, mac::fsRtParID);
    EXPECT_EQ(Text(spec.name), "Root");
    FSRef root;
    EXPECT_EQ(mac::FSpMakeFSRef(&spec, &root), mac::noErr);
    EXPECT_STREQ(root.path, "/");

    char path[1024];
    FSSpec missing = Spec("not yet");
    EXPECT_EQ(mac::FSpMakePath(&missing, path, sizeof path), mac::noErr);
    EXPECT_EQ(std::string(path), dir / "not yet");
    EXPECT_EQ(mac::FSpMakePath(&missing, path, 4), mac::bdNamErr);
}

TEST_F(Files, FindPathInFolderLooksNamesUpAsSpecsDo)
{
    for (const char* name : {"boom.OGG", "Boom.ogg", "BOOM.ogg", "bOOm.ogg"}) WritePosix(dir / name, name);
    WritePosix(dir / "\xC3\x89t\xC3\xA9", "accents");  // "Été"
    WritePosix(dir / "a:b", "slash");
    const std::string missingFolder = dir / "Gone";
    const struct {
        std::string name;
        std::string folder;
        OSErr err;
        std::string path;
    } cases[] = {
        {"Boom.ogg", dir.path(), mac::noErr, dir / "Boom.ogg"},      // the exact name wins
        {"boom.ogg", dir.path(), mac::noErr, dir / "BOOM.ogg"},      // else the smallest match
        {"boom.ogg", dir.path() + "//", mac::noErr, dir / "BOOM.ogg"},
        {"\x8Et\x8E", dir.path(), mac::noErr, dir / "\xC3\x89t\xC3\xA9"},  // "été"
        {"a/b", dir.path(), mac::noErr, dir / "a:b"},
        {"New one", dir.path(), mac::fnfErr, dir / "New one"},
        {"x", missingFolder, mac::dirNFErr, ""},
        {"x", dir / "Boom.ogg", mac::dirNFErr, ""},
        {"a:b", dir.path(), mac::bdNamErr, ""},
        {"..", dir.path(), mac::bdNamErr, ""},
        {"", dir.path(), mac::bdNamErr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " in " + c.folder);
        std::string path;
        ASSERT_EQ(mac::FindPathInFolder(c.folder.c_str(), P(c.name), &path), c.err);
        if (c.err != mac::noErr && c.err != mac::fnfErr) continue;
        EXPECT_EQ(path, c.path);
        // The same item a spec of that name resolves to.
        FSSpec spec = SpecIn(dir.path(), c.name);
        char specPath[1024];
        ASSERT_EQ(mac::FSpMakePath(&spec, specPath, sizeof specPath), mac::noErr);
        EXPECT_EQ(path, specPath);
    }
}

TEST_F(Files, AnFSRefWithoutItsTerminatorIsRefused)
{
    FSRef ref;
    std::memset(ref.path, '/', sizeof ref.path);
    mac::FSCatalogInfo info;
    EXPECT_EQ(mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr), mac::paramErr);
    std::strcpy(ref.path, "relative/path");
    EXPECT_EQ(mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr), mac::paramErr);
}

// --- Data forks --------------------------------------------------------------

TEST_F(Files, ADataForkReadsWritesAndMovesItsMark)
{
    WritePosix(dir / "f", "0123456789");
    FSSpec spec = Spec("f");
    SInt16 ref = 0;
    ASSERT_EQ(mac::FSpOpenDF(&spec, mac::fsRdWrPerm, &ref), mac::noErr);
    char buffer[16] = {};
    SInt32 count = 4;
    EXPECT_EQ(mac::FSRead(ref, &count, buffer), mac::noErr);
    EXPECT_EQ(std::string(buffer, 4), "0123");

    struct Move {
        SInt16 mode;
        SInt32 offset;
        OSErr result;
        SInt32 mark;
    };
    for (const Move& m : {Move{mac::fsFromStart, 2, mac::noErr, 2}, Move{mac::fsFromMark, 3, mac::noErr, 5},
                          Move{mac::fsFromLEOF, -1, mac::noErr, 9}, Move{mac::fsAtMark, 77, mac::noErr, 9},
                          Move{mac::fsFromStart, -1, mac::posErr, 9}, Move{mac::fsFromMark, -10, mac::posErr, 9},
                          Move{mac::fsFromStart, 11, mac::eofErr, 10}, Move{mac::fsFromLEOF, 0, mac::noErr, 10}}) {
        EXPECT_EQ(mac::SetFPos(ref, m.mode, m.offset), m.result) << m.mode << " " << m.offset;
        SInt32 mark = -1;
        EXPECT_EQ(mac::GetFPos(ref, &mark), mac::noErr);
        EXPECT_EQ(mark, m.mark) << m.mode << " " << m.offset;
    }

    // A short read returns what there is, with eofErr.
    mac::SetFPos(ref, mac::fsFromStart, 8);
    count = 5;
    EXPECT_EQ(mac::FSRead(ref, &count, buffer), mac::eofErr);
    EXPECT_EQ(count, 2);

    // Writing past the end grows the fork; SetEOF grows with zeros or cuts.
    mac::SetFPos(ref, mac::fsFromLEOF, 0);
    count = 3;
    EXPECT_EQ(mac::FSWrite(ref, &count, "abc"), mac::noErr);
    SInt32 eof = 0;
    mac::GetEOF(ref, &eof);
    EXPECT_EQ(eof, 13);
    EXPECT_EQ(mac::SetEOF(ref, 15), mac::noErr);
    EXPECT_EQ(mac::SetEOF(ref, -1), mac::paramErr);
    EXPECT_EQ(ReadPosix(dir / "f").size(), 10u);  // nothing on disk before the close
    EXPECT_EQ(mac::FSClose(ref), mac::noErr);
    EXPECT_EQ(ReadPosix(dir / "f"), (std::vector<unsigned char>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a',
                                                                 'b', 'c', 0, 0}));
    EXPECT_EQ(mac::FSClose(ref), mac::rfNumErr);
    EXPECT_EQ(PosixNames(dir.path()), std::vector<std::string>{"f"});  // no temporary file left
}

TEST_F(Files, TheForkCallsWorkOnTheSameFork)
{
    WritePosix(dir / "f", "hello");
    FSRef ref;
    ASSERT_EQ(mac::FSPathMakeRef(reinterpret_cast<const UInt8*>((dir / "f").c_str()), &ref, nullptr), mac::noErr);
    mac::FSIORefNum fork = 0;
    ASSERT_EQ(mac::FSOpenFork(&ref, 0, nullptr, mac::fsRdWrPerm, &fork), mac::noErr);
    mac::ByteCount actual = 0;
    EXPECT_EQ(mac::FSWriteFork(fork, mac::fsFromStart, 5, 6, " world", &actual), mac::noErr);
    EXPECT_EQ(actual, 6u);
    SInt64 size = 0;
    EXPECT_EQ(mac::FSGetForkSize(fork, &size), mac::noErr);
    EXPECT_EQ(size, 11);
    char text[12] = {};
    EXPECT_EQ(mac::FSReadFork(fork, mac::fsFromStart, 0, 11, text, &actual), mac::noErr);
    EXPECT_STREQ(text, "hello world");
    EXPECT_EQ(mac::FSSetForkSize(fork, mac::fsFromStart, 5), mac::noErr);
    EXPECT_EQ(mac::FSFlushFork(fork), mac::noErr);  // saved, still open
    EXPECT_EQ(ReadPosix(dir / "f").size(), 5u);
    EXPECT_EQ(mac::FSReadFork(fork, mac::fsFromStart, 2, 10, text, &actual), mac::eofErr);
    EXPECT_EQ(actual, 3u);
    EXPECT_EQ(mac::FSCloseFork(fork), mac::noErr);

    mac::HFSUniStr255 name;
    mac::FSGetResourceForkName(&name);
    EXPECT_EQ(mac::FSOpenFork(&ref, 3, name.unicode, mac::fsRdPerm, &fork), mac::paramErr);
}

TEST_F(Files, OpeningChecksPermissionAndSharing)
{
    WritePosix(dir / "f", "data");
    FSSpec spec = Spec("f");
    SInt16 writer = 0, reader = 0, second = 0;
    ASSERT_EQ(mac::FSpOpenDF(&spec, mac::fsRdWrPerm, &writer), mac::noErr);
    EXPECT_EQ(mac::FSpOpenDF(&spec, mac::fsWrPerm, &second), mac::opWrErr);
    EXPECT_EQ(mac::FSpOpenDF(&spec, mac::fsCurPerm, &reader), mac::noErr);  // falls back to reading
    SInt32 count = 1;
    EXPECT_EQ(mac::FSWrite(reader, &count, "x"), mac::wrPermErr);
    EXPECT_EQ(mac::FSpDelete(&spec), mac::fBsyErr);
    EXPECT_EQ(mac::FSClose(reader), mac::noErr);
    EXPECT_EQ(mac::FSClose(writer), mac::noErr);
    EXPECT_EQ(mac::FSpDelete(&spec), mac::noErr);
    EXPECT_EQ(mac::FSpOpenDF(&spec, mac::fsRdPerm, &reader), mac::fnfErr);

    // A file nobody may write counts as locked.
    WritePosix(dir / "locked", "x");
    chmod((dir / "locked").c_str(), 0444);
    FSSpec locked = Spec("locked");
    EXPECT_EQ(mac::FSpOpenDF(&locked, mac::fsRdWrPerm, &writer), mac::fLckdErr);
    EXPECT_EQ(mac::FSpOpenDF(&locked, mac::fsCurPerm, &reader), mac::noErr);
    EXPECT_EQ(mac::FSClose(reader), mac::noErr);
    FSRef ref;
    mac::FSCatalogInfo info;
    mac::FSpMakeFSRef(&locked, &ref);
    mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoNodeFlags, &info, nullptr, nullptr, nullptr);
    EXPECT_TRUE(info.nodeFlags & mac::kFSNodeLockedMask);

    mkdir((dir / "folder").c_str(), 0777);
    FSSpec folder = Spec("folder");
    EXPECT_EQ(mac::FSpOpenDF(&folder, mac::fsRdPerm, &reader), mac::notAFileErr);
}

namespace {
OSErr failWrites(mac::SaveStep step, const char*) { return step == mac::kSaveWriting ? mac::dskFulErr : mac::noErr; }
OSErr failRename(mac::SaveStep step, const char*) { return step == mac::kSaveBeforeRename ? mac::ioErr : mac::noErr; }
}  // namespace

TEST_F(Files, AFailedSaveKeepsTheOldFileAndTheOpenFork)
{
    WritePosix(dir / "prefs", "old contents");
    FSSpec spec = Spec("prefs");
    for (mac::SaveHook hook : {failWrites, failRename}) {
        SInt16 ref = 0;
        ASSERT_EQ(mac::FSpOpenDF(&spec, mac::fsRdWrPerm, &ref), mac::noErr);
        SInt32 count = 3;
        mac::SetEOF(ref, 0);
        EXPECT_EQ(mac::FSWrite(ref, &count, "new"), mac::noErr);
        mac::SetSaveHookForTesting(hook);
        EXPECT_EQ(mac::FSClose(ref), hook == failWrites ? mac::dskFulErr : mac::ioErr);
        mac::SetSaveHookForTesting(nullptr);
        EXPECT_EQ(ReadPosix(dir / "prefs"), (std::vector<unsigned char>{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e',
                                                                         'n', 't', 's'}));
        EXPECT_EQ(PosixNames(dir.path()), std::vector<std::string>{"prefs"});
        EXPECT_EQ(mac::FSClose(ref), mac::noErr);  // still open: the next close saves
        EXPECT_EQ(ReadDataFork(spec), "new");
        WritePosix(dir / "prefs", "old contents");
    }
}

// A save killed between writing its temporary file and renaming it leaves
// the temporary behind. The next save into that folder removes such files
// of processes that are gone, and leaves those of running processes (a save
// may be under way there), its own and anything else.
TEST_F(Files, ASaveRemovesTheTemporariesOfProcessesThatAreGone)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child);
    const std::string running = std::to_string(getppid());
    const std::string self = std::to_string(getpid());

    const std::vector<std::string> stale = {".gh3save-" + gone + "-0", ".gh3save-" + gone + "-17"};
    std::vector<std::string> kept = {
        ".gh3save-" + running + "-3",  ".gh3save-" + self + "-4", ".gh3save-x-1",
        ".gh3save-" + gone + "-1.old", ".gh3save-" + gone,        "gh3save-" + gone + "-2"};
    for (const std::string& name : stale) WritePosix(dir / name, std::string(64, 'x'));
    for (const std::string& name : kept) WritePosix(dir / name, "x");
    const std::string folderName = ".gh3save-" + gone + "-5";
    ASSERT_EQ(mkdir((dir / folderName).c_str(), 0777), 0);
    kept.push_back(folderName);

    WritePosix(dir / "f", "x");
    WriteDataFork(Spec("f"), "y");
    kept.push_back("f");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(PosixNames(dir.path()), kept);
    EXPECT_EQ(ReadDataFork(Spec("f")), "y");
}

TEST_F(Files, SavingKeepsTheFilesPermissions)
{
    WritePosix(dir / "f", "x");
    chmod((dir / "f").c_str(), 0640);
    WriteDataFork(Spec("f"), "y");
    struct stat st;
    ASSERT_EQ(stat((dir / "f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// --- Finder info and the AppleSingle form ------------------------------------

// A file that cannot be read as a Mac file shows no Finder info; the check
// tells a damaged or cut-short container from a plain file.
TEST_F(Files, CheckingAFileTellsADamagedContainerFromAPlainFile)
{
    FSSpec hero = Spec("hero");
    mac::FSpCreateResFile(&hero, kCreator, kType, 0);
    ASSERT_EQ(mac::ResError(), mac::noErr);
    const std::vector<unsigned char> whole = ReadPosix(dir / "hero");
    ASSERT_TRUE(mac::LooksLikeAppleSingle(whole.data(), whole.size()));
    auto cut = [&](std::size_t n) { return std::vector<unsigned char>(whole.begin(), whole.begin() + long(n)); };
    std::vector<unsigned char> longEntry = whole;
    for (int i = 0; i < 4; ++i) longEntry[26 + 8 + i] = 0xFF;  // the first entry's length
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        OSErr expected;
    };
    const Case cases[] = {
        {"whole container", whole, mac::noErr},
        {"plain text", {'n', 'o', 't', 'e', 's', ' ', 'o', 'n', ' ', 'i', 't'}, mac::noErr},
        {"short plain file", {'h', 'i'}, mac::noErr},
        {"empty", {}, mac::ioErr},
        {"cut after 3 bytes", cut(3), mac::ioErr},
        {"cut after 7 bytes", cut(7), mac::ioErr},
        {"cut in the header", cut(20), mac::ioErr},
        {"cut in the entries", cut(whole.size() - 1), mac::ioErr},
        {"an entry past the end", longEntry, mac::ioErr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WritePosix(dir / "f", c.bytes);
        FSSpec spec = Spec("f");
        EXPECT_EQ(mac::FSpCheckMacFile(&spec), c.expected);
        mac::FInfo info{};
        EXPECT_EQ(mac::FSpGetFInfo(&spec, &info), mac::noErr);
        EXPECT_EQ(info.fdType, c.what == std::string("whole container") ? kType : 0u);
    }
    mkdir((dir / "folder").c_str(), 0777);
    FSSpec folder = Spec("folder");
    EXPECT_EQ(mac::FSpCheckMacFile(&folder), mac::notAFileErr);
    FSSpec missing = Spec("missing");
    EXPECT_EQ(mac::FSpCheckMacFile(&missing), mac::fnfErr);
}

TEST_F(Files, FinderInfoOfAPlainFileLeavesItsBytesAlone)
{
    WritePosix(dir / "demo", "recorded input");
    FSSpec spec = Spec("demo");
    mac::FInfo info{};
    EXPECT_EQ(mac::FSpGetFInfo(&spec, &info), mac::noErr);
    EXPECT_EQ(info.fdType, 0u);

    info.fdType = kType;
    info.fdCreator = kCreator;
    info.fdFlags = 0x0100;
    ASSERT_EQ(mac::FSpSetFInfo(&spec, &info), mac::noErr);
    // Without a resource fork the file stays its data alone (other programs
    // open it as it is); the info travels in an extended attribute.
    EXPECT_EQ(ReadPosix(dir / "demo"), (std::vector<unsigned char>{'r', 'e', 'c', 'o', 'r', 'd', 'e', 'd', ' ', 'i',
                                                                    'n', 'p', 'u', 't'}));
    mac::FInfo back{};
    EXPECT_EQ(mac::FSpGetFInfo(&spec, &back), mac::noErr);
    EXPECT_EQ(back.fdType, kType);
    EXPECT_EQ(back.fdCreator, kCreator);
    EXPECT_EQ(back.fdFlags, 0x0100);

    // Rewriting the data fork keeps the info.
    EXPECT_EQ(ReadDataFork(spec), "recorded input");
    WriteDataFork(spec, "another take");
    EXPECT_EQ(ReadDataFork(spec), "another take");
    EXPECT_EQ(mac::FSpGetFInfo(&spec, &back), mac::noErr);
    EXPECT_EQ(back.fdCreator, kCreator);

    FSRef ref;
    mac::FSCatalogInfo cat;
    mac::FSpMakeFSRef(&spec, &ref);
    ASSERT_EQ(mac::FSGetCatalogInfo(&ref, mac::kFSCatInfoFinderInfo | mac::kFSCatInfoDataSizes, &cat, nullptr,
                                    nullptr, nullptr),
              mac::noErr);
    mac::FInfo fromCatalog;
    std::memcpy(&fromCatalog, cat.finderInfo, sizeof fromCatalog);
    EXPECT_EQ(fromCatalog.fdType, kType);
    EXPECT_EQ(cat.dataLogicalSize, 12u);

    // Cleared info reads back as none, and the bytes stay the data.
    mac::FInfo none{};
    ASSERT_EQ(mac::FSpSetFInfo(&spec, &none), mac::noErr);
    EXPECT_EQ(mac::FSpGetFInfo(&spec, &back), mac::noErr);
    EXPECT_EQ(back.fdType, 0u);
    EXPECT_EQ(ReadPosix(dir / "demo"), (std::vector<unsigned char>{'a', 'n', 'o', 't', 'h', 'e', 'r', ' ', 't', 'a',
                                                                    'k', 'e'}));
}

TEST_F(Files, AResourceForkMakesAContainerThatKeepsTheInfo)
{
    ASSERT_EQ(mac::HCreate(0, dirID, P("hero"), kCreator, kType), mac::noErr);
    mac::HCreateResFile(0, dirID, P("hero"));
    ASSERT_EQ(mac::ResError(), mac::noErr);
    std::vector<unsigned char> stored = ReadPosix(dir / "hero");
    EXPECT_TRUE(mac::LooksLikeAppleSingle(stored.data(), stored.size()));
    mac::FInfo back{};
    FSSpec spec = Spec("hero");
    EXPECT_EQ(mac::FSpGetFInfo(&spec, &back), mac::noErr);
    EXPECT_EQ(back.fdType, kType);
    EXPECT_EQ(back.fdCreator, kCreator);
}

TEST_F(Files, DataThatLooksLikeAContainerIsStoredAsOne)
{
    ASSERT_EQ(mac::HCreate(0, dirID, P("tricky"), 0, 0), mac::noErr);
    EXPECT_TRUE(ReadPosix(dir / "tricky").empty());  // no type or creator: a plain file
    std::string data("\x00\x05\x16\x00\x00\x02\x00\x00 and more", 17);
    WriteDataFork(Spec("tricky"), data);
    EXPECT_EQ(ReadDataFork(Spec("tricky")), data);
    EXPECT_GT(ReadPosix(dir / "tricky").size(), data.size());
}

TEST_F(Files, ADamagedContainerIsRefusedNotRead)
{
    std::vector<unsigned char> bytes = {0x00, 0x05, 0x16, 0x00, 0x00, 0x02, 0x00, 0x00};
    bytes.resize(26, 0);
    bytes[25] = 1;  // one entry, but no room for its record
    WritePosix(dir / "broken", bytes);
    FSSpec spec = Spec("broken");
    SInt16 ref = 0;
    EXPECT_EQ(mac::FSpOpenDF(&spec, mac::fsRdPerm, &ref), mac::ioErr);
    EXPECT_EQ(mac::FSpOpenDF(&spec, mac::fsRdWrPerm, &ref), mac::ioErr);
    mac::FInfo info{kType, kCreator, 0, {0, 0}, 0};
    EXPECT_EQ(mac::FSpSetFInfo(&spec, &info), mac::ioErr);  // never saved over
    EXPECT_EQ(ReadPosix(dir / "broken"), bytes);
}

// --- Catalog information and folder walks -----------------------------------

TEST_F(Files, CatalogInformation)
{
    mkdir((dir / "Heroes").c_str(), 0777);
    ASSERT_EQ(mac::HCreate(0, DirIDOf(dir / "Heroes"), P("Ann"), kCreator, kType), mac::noErr);
    FSRef folder, file, parent;
    mac::FSCatalogInfo info;
    mac::HFSUniStr255 name;
    FSSpec spec;
    ASSERT_EQ(mac::FSPathMakeRef(reinterpret_cast<const UInt8*>((dir / "Heroes").c_str()), &folder, nullptr),
              mac::noErr);
    ASSERT_EQ(mac::FSGetCatalogInfo(&folder, mac::kFSCatInfoGettableInfo, &info, &name, &spec, &parent), mac::noErr);
    EXPECT_TRUE(info.nodeFlags & mac::kFSNodeIsDirectoryMask);
    EXPECT_EQ(info.parentDirID, UInt32(dirID));
    EXPECT_EQ(info.nodeID, UInt32(DirIDOf(dir / "Heroes")));
    EXPECT_EQ(info.valence, 1u);
    EXPECT_EQ(spec.parID, dirID);
    EXPECT_EQ(Text(spec.name), "Heroes");
    EXPECT_EQ(name.length, 6);
    EXPECT_EQ(std::string(parent.path), dir.path());

    FSSpec ann = SpecIn(dir / "Heroes", "ann");
    ASSERT_EQ(mac::FSpMakeFSRef(&ann, &file), mac::noErr);
    ASSERT_EQ(mac::FSGetCatalogInfo(&file, mac::kFSCatInfoGettableInfo, &info, &name, nullptr, nullptr), mac::noErr);
    EXPECT_EQ(info.nodeFlags, 0);
    EXPECT_EQ(info.nodeID, 0u);
    EXPECT_EQ(info.dataLogicalSize, 0u);
    EXPECT_EQ(info.rsrcLogicalSize, 0u);
    EXPECT_EQ(name.length, 3);
    EXPECT_EQ(name.unicode[0], UInt16('A'));
    EXPECT_GT(info.contentModDate, 3600u * 24 * 365 * 100);  // after 2004

    FSRef found;
    const mac::UniChar lower[] = {'a', 'N', 'N'};
    EXPECT_EQ(mac::FSMakeFSRefUnicode(&folder, 3, lower, mac::kTextEncodingUnknown, &found), mac::noErr);
    EXPECT_STREQ(found.path, file.path);
    const mac::UniChar none[] = {'B', 'o', 'b'};
    EXPECT_EQ(mac::FSMakeFSRefUnicode(&folder, 3, none, mac::kTextEncodingUnknown, &found), mac::fnfErr);
    const mac::UniChar kanji[] = {0x65E5};
    EXPECT_EQ(mac::FSMakeFSRefUnicode(&folder, 1, kanji, mac::kTextEncodingUnknown, &found), mac::bdNamErr);
}

TEST_F(Files, FolderWalksAreSortedAndShowOnlyMacNames)
{
    for (const char* name : {"beta", "Alpha", "gamma", "alpha", ".hidden", ".gh3save-1-2", "\xE6\x97\xA5", "bad\xFF",
                             "\xC3\x89t\xC3\xA9"})
        WritePosix(dir / name, "x");
    mkdir((dir / "Delta").c_str(), 0777);
    EXPECT_EQ(Walk(dir.path()),
              (std::vector<std::string>{"Alpha", "alpha", "beta", "Delta", "gamma", "\x83t\x8E"}));

    FSRef ref;
    mac::FSIterator it = nullptr;
    mac::FSPathMakeRef(reinterpret_cast<const UInt8*>(dir.path().c_str()), &ref, nullptr);
    ASSERT_EQ(mac::FSOpenIterator(&ref, mac::kFSIterateFlat, &it), mac::noErr);
    mac::FSCatalogInfo infos[10];
    FSRef refs[10];
    mac::ItemCount n = 0;
    EXPECT_EQ(mac::FSGetCatalogInfoBulk(it, 10, &n, nullptr, mac::kFSCatInfoNodeFlags, infos, refs, nullptr, nullptr),
              mac::noErr);
    EXPECT_EQ(n, 6u);
    EXPECT_TRUE(infos[3].nodeFlags & mac::kFSNodeIsDirectoryMask);
    EXPECT_EQ(std::string(refs[3].path), dir / "Delta");
    EXPECT_EQ(mac::FSGetCatalogInfoBulk(it, 10, &n, nullptr, 0, nullptr, nullptr, nullptr, nullptr),
              mac::errFSNoMoreItems);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(mac::FSCloseIterator(it), mac::noErr);
    EXPECT_EQ(mac::FSCloseIterator(it), mac::paramErr);
    FSRef file;
    mac::FSPathMakeRef(reinterpret_cast<const UInt8*>((dir / "beta").c_str()), &file, nullptr);
    EXPECT_EQ(mac::FSOpenIterator(&file, mac::kFSIterateFlat, &it), mac::dirNFErr);
}

// --- Creating, renaming, moving ----------------------------------------------

TEST_F(Files, CreateRenameMoveAndDelete)
{
    SInt32 sub = 0;
    ASSERT_EQ(mac::DirCreate(0, dirID, P("Demos"), &sub), mac::noErr);
    EXPECT_EQ(sub, DirIDOf(dir / "Demos"));
    EXPECT_EQ(mac::DirCreate(0, dirID, P("demos"), nullptr), mac::dupFNErr);
    FSSpec spec = SpecIn(dir / "Demos", "Classic Demo");
    ASSERT_EQ(mac::FSpCreate(&spec, kCreator, kType, 0), mac::noErr);
    EXPECT_EQ(mac::FSpCreate(&spec, kCreator, kType, 0), mac::dupFNErr);
    ASSERT_EQ(mac::HCreate(0, sub, P("Other"), kCreator, kType), mac::noErr);

    EXPECT_EQ(mac::FSpRename(&spec, P("other")), mac::dupFNErr);
    EXPECT_EQ(mac::FSpRename(&spec, P("a:b")), mac::bdNamErr);
    EXPECT_EQ(mac::FSpRename(&spec, P("CLASSIC demo")), mac::noErr);  // only the case changes
    EXPECT_EQ(PosixNames(dir / "Demos"), (std::vector<std::string>{"CLASSIC demo", "Other"}));

    // An open fork follows its file through a rename and a move.
    FSSpec renamed = SpecIn(dir / "Demos", "CLASSIC demo");
    SInt16 ref = 0;
    ASSERT_EQ(mac::FSpOpenDF(&renamed, mac::fsRdWrPerm, &ref), mac::noErr);
    SInt32 count = 4;
    mac::FSWrite(ref, &count, "tape");
    ASSERT_EQ(mac::HRename(0, sub, P("classic DEMO"), P("Saved")), mac::noErr);
    FSSpec folder = SpecIn(dir.path(), "");
    folder = Spec("Demos");
    FSSpec top;
    mac::FSMakeFSSpec(0, dirID, nullptr, &top);
    FSSpec saved = SpecIn(dir / "Demos", "Saved");
    ASSERT_EQ(mac::FSpCatMove(&saved, &top), mac::noErr);
    EXPECT_EQ(mac::FSClose(ref), mac::noErr);
    EXPECT_EQ(ReadDataFork(Spec("Saved")), "tape");
    EXPECT_FALSE(PosixExists(dir / "Demos/Saved"));

    FSSpec other = SpecIn(dir / "Demos", "Other");
    ASSERT_EQ(mac::HCreate(0, dirID, P("OTHER"), 0, 0), mac::noErr);
    EXPECT_EQ(mac::FSpCatMove(&other, &top), mac::dupFNErr);
    EXPECT_EQ(mac::CatMove(0, dirID, P("Demos"), sub, nullptr), mac::badMovErr);  // into itself
    EXPECT_EQ(mac::FSpDelete(&folder), mac::fBsyErr);                              // not empty
    EXPECT_EQ(mac::FSpDelete(&other), mac::noErr);
    EXPECT_EQ(mac::FSpDelete(&folder), mac::noErr);
    EXPECT_EQ(mac::HDelete(0, dirID, P("nothing")), mac::fnfErr);
    EXPECT_EQ(mac::FSMakeFSSpec(0, sub, P("x"), &spec), mac::dirNFErr);  // the folder is gone
}

// --- Aliases -------------------------------------------------------------------

TEST_F(Files, SymbolicLinksStandInForAliases)
{
    mkdir((dir / "Levels").c_str(), 0777);
    WritePosix(dir / "Levels/Castle", "castle");
    FSSpec target = SpecIn(dir / "Levels", "Castle");
    FSSpec alias = Spec("Castle alias");
    ASSERT_EQ(mac::FSpMakeAliasFile(&target, &alias), mac::noErr);
    EXPECT_EQ(mac::FSpMakeAliasFile(&target, &alias), mac::dupFNErr);
    FSSpec chained = Spec("alias of alias");
    ASSERT_EQ(mac::FSpMakeAliasFile(&alias, &chained), mac::noErr);

    FSRef ref;
    Boolean isAlias = 0, isFolder = 1;
    mac::FSpMakeFSRef(&alias, &ref);
    EXPECT_EQ(mac::FSIsAliasFile(&ref, &isAlias, &isFolder), mac::noErr);
    EXPECT_TRUE(isAlias);
    EXPECT_FALSE(isFolder);
    mac::FInfo info;
    EXPECT_EQ(mac::FSpGetFInfo(&alias, &info), mac::noErr);
    EXPECT_TRUE(info.fdFlags & mac::kIsAlias);

    FSSpec spec = chained;
    Boolean targetIsFolder = 1, wasAliased = 0;
    EXPECT_EQ(mac::ResolveAliasFile(&spec, 0, &targetIsFolder, &wasAliased), mac::noErr);  // one step
    EXPECT_TRUE(wasAliased);
    EXPECT_EQ(Text(spec.name), "Castle alias");
    spec = chained;
    EXPECT_EQ(mac::ResolveAliasFile(&spec, 1, &targetIsFolder, &wasAliased), mac::noErr);  // the whole chain
    EXPECT_EQ(Text(spec.name), "Castle");
    EXPECT_EQ(spec.parID, DirIDOf(dir / "Levels"));
    EXPECT_FALSE(targetIsFolder);
    spec = target;
    EXPECT_EQ(mac::ResolveAliasFile(&spec, 1, &targetIsFolder, &wasAliased), mac::noErr);
    EXPECT_FALSE(wasAliased);

    // Saving through an alias writes the target and keeps the link.
    WriteDataFork(alias, "rebuilt");
    EXPECT_EQ(ReadPosix(dir / "Levels/Castle").size(), 7u);
    struct stat st;
    ASSERT_EQ(lstat((dir / "Castle alias").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));

    FSSpec folderAlias = Spec("Levels alias");
    FSSpec levels = Spec("Levels");
    ASSERT_EQ(mac::FSpMakeAliasFile(&levels, &folderAlias), mac::noErr);
    spec = folderAlias;
    EXPECT_EQ(mac::ResolveAliasFile(&spec, 1, &targetIsFolder, &wasAliased), mac::noErr);
    EXPECT_TRUE(targetIsFolder);

    // Deleting an alias removes the link; a dangling alias does not resolve.
    EXPECT_EQ(mac::FSpDelete(&target), mac::noErr);
    spec = alias;
    EXPECT_EQ(mac::ResolveAliasFile(&spec, 1, &targetIsFolder, &wasAliased), mac::fnfErr);
    EXPECT_EQ(mac::FSpDelete(&alias), mac::noErr);
    EXPECT_FALSE(PosixExists(dir / "Castle alias"));
}

// --- Special folders ---------------------------------------------------------

TEST_F(Files, GameFoldersFollowTheEnvironment)
{
    auto folderOf = [](OSType type) {
        FSRef ref;
        OSErr err = mac::FSFindFolder(mac::kUserDomain, type, mac::kCreateFolder, &ref);
        return err == mac::noErr ? std::string(ref.path) : "error " + std::to_string(err);
    };
    ScopedEnv home("HOME", dir.path().c_str());
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv config("XDG_CONFIG_HOME", "relative/ignored");
    {
        ScopedEnv portable("GH3_HOME", nullptr);
        EXPECT_EQ(folderOf(mac::kApplicationSupportFolderType), dir / ".local/share/gloamhold3");
        EXPECT_EQ(folderOf(mac::kPreferencesFolderType), dir / ".config/gloamhold3");
        EXPECT_EQ(folderOf(mac::kSharedUserDataFolderType), dir / ".local/share/gloamhold3");
        mkdir((dir / "xdg").c_str(), 0777);
        ScopedEnv data2("XDG_DATA_HOME", (dir / "xdg").c_str());
        EXPECT_EQ(folderOf(mac::kApplicationSupportFolderType), dir / "xdg/gloamhold3");
        EXPECT_EQ(folderOf(mac::kDesktopFolderType), dir.path());  // no Desktop folder: the home folder
        mkdir((dir / "Desktop").c_str(), 0777);
        EXPECT_EQ(folderOf(mac::kDesktopFolderType), dir / "Desktop");
    }
    {
        ScopedEnv portable("GH3_HOME", (dir / "portable/gh3").c_str());
        EXPECT_EQ(folderOf(mac::kPreferencesFolderType), dir / "portable/gh3");
        EXPECT_EQ(folderOf(mac::kApplicationSupportFolderType), dir / "portable/gh3");
        struct stat st;
        ASSERT_EQ(stat((dir / "portable/gh3").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    SInt16 vRefNum = 0;
    SInt32 found = 0;
    EXPECT_EQ(mac::FindFolder(mac::kOnSystemDisk, mac::kPreferencesFolderType, mac::kDontCreateFolder, &vRefNum,
                              &found),
              mac::noErr);
    EXPECT_EQ(vRefNum, mac::kPosixVolume);
    EXPECT_EQ(found, DirIDOf(dir / ".config/gloamhold3"));
    EXPECT_EQ(mac::FindFolder(mac::kOnSystemDisk, mac::FourCC("what"), 1, &vRefNum, &found), mac::fnfErr);
    ScopedEnv temp("TMPDIR", (dir / "tmp").c_str());  // the temporary folder is made only on request
    EXPECT_EQ(folderOf(mac::kTemporaryFolderType), dir / "tmp");
    EXPECT_EQ(mac::FindFolder(mac::kOnSystemDisk, mac::kTemporaryFolderType, mac::kDontCreateFolder, &vRefNum, &found),
              mac::noErr);
    rmdir((dir / "tmp").c_str());
    EXPECT_EQ(mac::FindFolder(mac::kOnSystemDisk, mac::kTemporaryFolderType, mac::kDontCreateFolder, &vRefNum, &found),
              mac::fnfErr);
    SInt32 response = 0;
    EXPECT_EQ(mac::Gestalt(mac::FourCC("fold"), &response), mac::noErr);
    EXPECT_TRUE(response & (1 << mac::gestaltFindFolderPresent));
}

TEST_F(Files, TheApplicationsFolders)
{
    mkdir((dir / "bin").c_str(), 0777);
    WritePosix(dir / "bin/gloamhold3", "");
    mac::SetApplicationPathForTesting((dir / "bin/gloamhold3").c_str());
    FSSpec app;
    ASSERT_EQ(mac::GetApplicationFSSpec(&app), mac::noErr);
    EXPECT_EQ(Text(app.name), "gloamhold3");
    EXPECT_EQ(app.parID, DirIDOf(dir / "bin"));
    FSRef ref;
    EXPECT_EQ(mac::FSFindFolder(mac::kOnAppropriateDisk, mac::kThisApplicationFolderType, 0, &ref), mac::noErr);
    EXPECT_EQ(std::string(ref.path), dir / "bin");
    EXPECT_EQ(mac::FSFindFolder(mac::kOnAppropriateDisk, mac::kThisApplicationResourcesFolderType, 0, &ref),
              mac::fnfErr);
    mkdir((dir / "share").c_str(), 0777);
    mkdir((dir / "share/gloamhold3").c_str(), 0777);
    EXPECT_EQ(mac::FSFindFolder(mac::kOnAppropriateDisk, mac::kThisApplicationResourcesFolderType, 0, &ref),
              mac::noErr);
    EXPECT_EQ(std::string(ref.path), dir / "share/gloamhold3");
    mkdir((dir / "bin/Resources").c_str(), 0777);  // beside the executable comes first
    EXPECT_EQ(mac::FSFindFolder(mac::kOnAppropriateDisk, mac::kThisApplicationResourcesFolderType, 0, &ref),
              mac::noErr);
    EXPECT_EQ(std::string(ref.path), dir / "bin/Resources");
    mac::SetApplicationPathForTesting(nullptr);
    EXPECT_EQ(mac::GetApplicationFSSpec(&app), mac::noErr);
    EXPECT_EQ(Text(app.name), "test_platform");
}

TEST_F(Files, TheTrashIsTheFreedesktopTrash)
{
    ScopedEnv portable("GH3_HOME", nullptr);
    ScopedEnv data("XDG_DATA_HOME", (dir / "data").c_str());
    SInt16 vRefNum = 0;
    SInt32 trash = 0;
    ASSERT_EQ(mac::FindFolder(mac::kOnSystemDisk, mac::kTrashFolderType, mac::kDontCreateFolder, &vRefNum, &trash),
              mac::noErr);
    EXPECT_EQ(trash, DirIDOf(dir / "data/Trash/files"));
    EXPECT_TRUE(PosixExists(dir / "data/Trash/info"));

    WritePosix(dir / "Old Hero", "hero");
    ASSERT_EQ(mac::CatMove(0, dirID, P("Old Hero"), trash, nullptr), mac::noErr);
    EXPECT_TRUE(PosixExists(dir / "data/Trash/files/Old Hero"));
    std::vector<unsigned char> info = ReadPosix(dir / "data/Trash/info/Old Hero.trashinfo");
    std::string text(info.begin(), info.end());
    EXPECT_EQ(text.rfind("[Trash Info]\nPath=" + dir.path() + "/Old%20Hero\nDeletionDate=", 0), 0u) << text;
    EXPECT_EQ(text.size(), text.find("DeletionDate=") + 13 + 19 + 1);  // YYYY-MM-DDThh:mm:ss and a newline

    // A second item of that name clashes; renaming the first in the trash
    // carries its record along.
    WritePosix(dir / "old hero", "again");
    EXPECT_EQ(mac::CatMove(0, dirID, P("old hero"), trash, nullptr), mac::dupFNErr);
    ASSERT_EQ(mac::HRename(0, trash, P("OLD HERO"), P("Old Hero copy")), mac::noErr);
    EXPECT_TRUE(PosixExists(dir / "data/Trash/info/Old Hero copy.trashinfo"));
    EXPECT_FALSE(PosixExists(dir / "data/Trash/info/Old Hero.trashinfo"));
    ASSERT_EQ(mac::CatMove(0, dirID, P("old hero"), trash, nullptr), mac::noErr);
    EXPECT_TRUE(PosixExists(dir / "data/Trash/info/old hero.trashinfo"));

    // Deleting from the trash, or taking out of it, removes the record.
    EXPECT_EQ(mac::HDelete(0, trash, P("old hero")), mac::noErr);
    EXPECT_FALSE(PosixExists(dir / "data/Trash/info/old hero.trashinfo"));
    ASSERT_EQ(mac::CatMove(0, trash, P("Old Hero copy"), dirID, nullptr), mac::noErr);
    EXPECT_EQ(PosixNames(dir / "data/Trash/info"), std::vector<std::string>{});
}

// A game kept in a folder of its own keeps its trash there: what it deletes
// stays out of the user's trash.
TEST_F(Files, TheTrashOfAGameKeptInAFolderOfItsOwnIsInThatFolder)
{
    ScopedEnv data("XDG_DATA_HOME", (dir / "data").c_str());
    mkdir((dir / "gh3").c_str(), 0700);
    ScopedEnv portable("GH3_HOME", (dir / "gh3").c_str());
    SInt16 vRefNum = 0;
    SInt32 trash = 0;
    ASSERT_EQ(mac::FindFolder(mac::kOnSystemDisk, mac::kTrashFolderType, mac::kDontCreateFolder, &vRefNum, &trash),
              mac::noErr);
    EXPECT_EQ(trash, DirIDOf(dir / "gh3/Trash/files"));
    WritePosix(dir / "Old Hero", "hero");
    ASSERT_EQ(mac::CatMove(0, dirID, P("Old Hero"), trash, nullptr), mac::noErr);
    EXPECT_TRUE(PosixExists(dir / "gh3/Trash/files/Old Hero"));
    EXPECT_TRUE(PosixExists(dir / "gh3/Trash/info/Old Hero.trashinfo"));
    EXPECT_FALSE(PosixExists(dir / "data/Trash"));
}

TEST_F(Files, TheDefaultFolder)
{
    SInt16 vRefNum = 0;
    SInt32 saved = 0;
    ASSERT_EQ(mac::HGetVol(nullptr, &vRefNum, &saved), mac::noErr);
    ASSERT_EQ(mac::HSetVol(nullptr, vRefNum, dirID), mac::noErr);
    WritePosix(dir / "here", "x");
    FSSpec spec;
    EXPECT_EQ(mac::FSMakeFSSpec(0, 0, P("here"), &spec), mac::noErr);
    EXPECT_EQ(spec.parID, dirID);
    EXPECT_EQ(mac::HSetVol(nullptr, vRefNum, 424242), mac::dirNFErr);
    EXPECT_EQ(mac::HSetVol(nullptr, vRefNum, saved), mac::noErr);
    mac::FSVolumeInfo info;
    EXPECT_EQ(mac::FSGetVolumeInfo(vRefNum, 0, nullptr, 0, &info, nullptr, nullptr), mac::noErr);
    EXPECT_EQ(info.flags & (mac::kFSVolFlagHardwareLockedMask | mac::kFSVolFlagSoftwareLockedMask), 0);
}

// --- System queries, dates and text --------------------------------------------

TEST(OSUtils, GestaltAnswersAsTheSystemTheEngineExpects)
{
    SInt32 response = 0;
    EXPECT_EQ(mac::Gestalt(mac::FourCC("sysv"), &response), mac::noErr);
    EXPECT_EQ(response, 0x1066);
    EXPECT_EQ(mac::Gestalt(mac::FourCC("evnt"), &response), mac::noErr);
    EXPECT_EQ(response & 1, 1);
    EXPECT_EQ(mac::Gestalt(mac::FourCC("snd "), &response), mac::noErr);
    EXPECT_TRUE(response & (1 << 3));
    EXPECT_EQ(mac::Gestalt(mac::FourCC("SAVR"), &response), mac::noErr);
    EXPECT_EQ(response, 0);
    EXPECT_EQ(mac::Gestalt(mac::FourCC("powr"), &response), mac::gestaltUndefSelectorErr);
    EXPECT_EQ(mac::Gestalt(mac::FourCC("sysv"), nullptr), mac::paramErr);

    EXPECT_EQ(mac::SetGestaltValue(mac::FourCC("sysv"), 0x0922), mac::noErr);
    EXPECT_EQ(mac::Gestalt(mac::FourCC("sysv"), &response), mac::noErr);
    EXPECT_EQ(response, 0x0922);
    EXPECT_EQ(mac::DeleteGestaltValue(mac::FourCC("sysv")), mac::noErr);
    EXPECT_EQ(mac::Gestalt(mac::FourCC("sysv"), &response), mac::noErr);
    EXPECT_EQ(response, 0x1066);
}

TEST(OSUtils, SystemSettingsAreReadByDottedName)
{
    char text[64];
    std::size_t length = 0;
    ASSERT_EQ(mac::ReadSystemSetting("kernel.ostype", text, sizeof text, &length), 0);
    EXPECT_EQ(std::string(text, length), "Linux\n");
    EXPECT_EQ(text[length], 0);
    ASSERT_EQ(mac::ReadSystemSetting("kernel.ostype", text, 3, &length), 0);  // cut to the room given
    EXPECT_EQ(length, 2u);
    EXPECT_STREQ(text, "Li");
    EXPECT_EQ(mac::ReadSystemSetting("kernel.ostype", text, 0, &length), EINVAL);

    // Names that are not plain dotted words are never looked up.
    for (const char* bad : {"", "kernel..ostype", ".kernel", "kernel.", "../../etc/passwd", "kernel/ostype",
                            "kernel.no_such_setting"}) {
        EXPECT_EQ(mac::ReadSystemSetting(bad, text, sizeof text, &length), ENOENT) << bad;
    }
}

TEST(OSUtils, OpenFilesAreCounted)
{
    const SInt32 before = mac::OpenFileDescriptorCount();
    EXPECT_GE(before, 3);  // standard input, output and error
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(mac::OpenFileDescriptorCount(), before + 1);
    std::fclose(f);
    EXPECT_EQ(mac::OpenFileDescriptorCount(), before);
}

TEST(OSUtils, SecondsAndDates)
{
    struct Case {
        UInt32 secs;
        mac::DateTimeRec date;
    };
    for (const Case& c : {
             Case{0, {1904, 1, 1, 0, 0, 0, 6}},                    // a Friday
             Case{2082844800u, {1970, 1, 1, 0, 0, 0, 5}},          // a Thursday
             Case{3034713599u, {2000, 2, 29, 23, 59, 59, 3}},      // leap day, a Tuesday
             Case{0xFFFFFFFFu, {2040, 2, 6, 6, 28, 15, 2}},        // the counter's last second
         }) {
        mac::DateTimeRec d;
        mac::SecondsToDate(c.secs, &d);
        EXPECT_EQ(d.year, c.date.year);
        EXPECT_EQ(d.month, c.date.month);
        EXPECT_EQ(d.day, c.date.day);
        EXPECT_EQ(d.hour, c.date.hour);
        EXPECT_EQ(d.minute, c.date.minute);
        EXPECT_EQ(d.second, c.date.second);
        EXPECT_EQ(d.dayOfWeek, c.date.dayOfWeek) << c.secs;
        UInt32 back = 1;
        mac::DateToSeconds(&c.date, &back);
        EXPECT_EQ(back, c.secs);
    }
    mac::DateTimeRec carry{1999, 14, 1, 0, 0, 60, 0};  // month 14 of 1999 is February 2000
    UInt32 secs = 0;
    mac::DateToSeconds(&carry, &secs);
    mac::DateTimeRec d;
    mac::SecondsToDate(secs, &d);
    EXPECT_EQ(d.year, 2000);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.minute, 1);

    UInt32 fixed = 3034713599u;
    mac::SetDateTimeForTesting(&fixed);
    mac::GetDateTime(&secs);
    EXPECT_EQ(secs, fixed);
    mac::SetDateTimeForTesting(nullptr);
    mac::GetDateTime(&secs);
    EXPECT_GT(secs, 3600u * 24 * 365 * 118);  // after 2022
}

TEST(OSUtils, MacRomanTextRoundTripsThroughUnicode)
{
    std::string all;
    for (int c = 1; c < 256; ++c) all.push_back(char(c));
    std::string utf8 = mac::MacRomanToUTF8(reinterpret_cast<const UInt8*>(all.data()), all.size());
    std::string back;
    ASSERT_TRUE(mac::UTF8ToMacRoman(utf8.data(), utf8.size(), &back));
    EXPECT_EQ(back, all);
    UInt16 units[255];
    std::size_t n = 0;
    ASSERT_TRUE(mac::MacRomanToUTF16(reinterpret_cast<const UInt8*>(all.data()), all.size(), units, 255, &n));
    ASSERT_TRUE(mac::UTF16ToMacRoman(units, n, &back));
    EXPECT_EQ(back, all);
    EXPECT_EQ(mac::MacRomanToUTF8(reinterpret_cast<const UInt8*>("\xDB\xF0"), 2), "\xE2\x82\xAC\xEF\xA3\xBF");

    for (const std::string& bad : {std::string("\xC0\xAF"), std::string("\xED\xA0\x80"), std::string("\xE2\x82"),
                                   std::string("\xF4\x90\x80\x80"), std::string("\xE6\x97\xA5"), std::string("\x80")}) {
        EXPECT_FALSE(mac::UTF8ToMacRoman(bad.data(), bad.size(), &back)) << bad;
    }
    const UInt16 surrogate = 0xD83D;
    EXPECT_FALSE(mac::UTF16ToMacRoman(&surrogate, 1, &back));

    EXPECT_EQ(mac::MacRomanUpper('q'), 'Q');
    EXPECT_EQ(mac::MacRomanUpper(0x8E), 0x83);  // é, É
    EXPECT_EQ(mac::MacRomanUpper(0xF5), 0xF5);  // dotless i stays itself
    EXPECT_TRUE(mac::EqualMacRomanIgnoringCase(reinterpret_cast<const UInt8*>("\x9A\x62"), 2,
                                               reinterpret_cast<const UInt8*>("\x85\x42"), 2));
    EXPECT_FALSE(mac::EqualMacRomanIgnoringCase(reinterpret_cast<const UInt8*>("o"), 1,
                                                reinterpret_cast<const UInt8*>("\x9A"), 1));
}

// The tests' temporary files and folders go under $TMPDIR when it names an
// absolute path, else under /tmp.
TEST(TempRoot, FollowsAnAbsoluteTmpdirElseTmp)
{
    TempFolder mine;
    {
        ScopedEnv tmp("TMPDIR", mine.path().c_str());
        EXPECT_EQ(TempRoot(), mine.path());
        TempFolder inner;
        EXPECT_EQ(inner.path().rfind(mine.path() + "/", 0), 0u) << inner.path();
        const TempFile file = MakeTempFile("gh3_root");
        ASSERT_GE(file.fd, 0);
        close(file.fd);
        EXPECT_EQ(file.path.rfind(mine.path() + "/gh3_root-", 0), 0u) << file.path;
        EXPECT_TRUE(PosixExists(file.path));
    }
    for (const char* dir : {"relative/dir", "", static_cast<const char*>(nullptr)}) {
        ScopedEnv tmp("TMPDIR", dir);
        EXPECT_EQ(TempRoot(), "/tmp") << (dir ? dir : "unset");
    }
}

}  // namespace
