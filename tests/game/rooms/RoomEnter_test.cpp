// Room entry: the search of the custom levels folder and what happens when a
// room is found nowhere; the save on leaving the villain's story.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/core/Crypt.h"
#include "engine/core/Files.h"
#include "engine/core/TextUtils.h"
#include "engine/app/Engine.h"
#include "engine/core/Alerts.h"
#include "engine/rooms/PieceSets.h"
#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "platform/AppleEvents.h"
#include "platform/Reporter.h"
#include "platform/Resources.h"
#include "tests/game/RoomFiles.h"
#include "tests/game/RoomFixture.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::Text;

// The latest reports' messages, newest first (for a failure's message).
std::string Reports()
{
    std::string all;
    for (int i = 0; i < mac::ReporterCount() && mac::ReporterRecent(i); ++i)
        all += Text(mac::ReporterRecent(i)->message) + "\n";
    return all;
}
using Bytes = std::vector<unsigned char>;

struct RoomSpec {
    SInt16 id;
    const char* name;
    SInt16 mark;  // the room is 3 + mark cells across: tells the copies apart
};

// A custom levels folder of the test's own; the current room a small code-
// built one named "Old Room".
class CustomLevels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(saved.Use(folder.path()));
        dirID = filetest::DirIDOf(folder.path());
    }
    void TearDown() override { mainDEMO.Reset(); }

    // A file of the folder with the given type and creator, an "Options"
    // record (scrambled as the editor stores it) and rooms scrambled under
    // `key`.
    void MakeFile(const std::string& name, const Bytes& options, const std::string& key,
                  const std::vector<RoomSpec>& rooms, OSType type = mac::FourCC("CUST"))
    {
        FileClass f;
        Str255 pname;
        CToPStr(name.c_str(), pname);
        ASSERT_EQ(CreateFile(&f, pname, mac::FourCC("GH3E"), type, 0, dirID, 0), mac::noErr);
        ASSERT_EQ(OpenFile(&f, 0, 1, 0), mac::noErr);
        if (!options.empty()) {
            Bytes plain = options;
            CryptData(reinterpret_cast<char*>(plain.data()), SInt32(plain.size()), OptionsCryptKey());
            mac::Handle h = nullptr;
            ASSERT_EQ(mac::PtrToHand(plain.data(), &h, mac::Size(plain.size())), mac::noErr);
            mac::AddResource(h, mac::FourCC("data"), 128, "Options"_p);
        }
        Str255 pkey;
        CToPStr(key.c_str(), pkey);
        for (const RoomSpec& r : rooms) ASSERT_EQ(AddCodeRoom(r.id, r.name, SInt16(3 + r.mark), 3, pkey), 0);
        ASSERT_EQ(CloseFile(&f), mac::noErr);
    }
    // An options record: a byte, the key and a first room.
    static Bytes Options(const std::string& key, size_t size = 65)
    {
        Bytes b(size, 0);
        if (size > 1) b[1] = UInt8(key.size());
        for (size_t i = 0; i < key.size() && 2 + i < size; ++i) b[2 + i] = UInt8(key[i]);
        return b;
    }

    RoomFixture room{5, 4};
    filetest::TempFolder folder;
    SInt32 dirID = 0;
    SavedRoomEntry saved;
};

// Items the search must pass over come first in the folder's sorted order:
// one that cannot be read, a file of another type, a custom file whose
// options are too short to give a key. Of the two real custom files with the
// room the first wins, with its key.
TEST_F(CustomLevels, TheFirstValidFileInSortedOrderWinsWithItsKey)
{
    ASSERT_EQ(symlink((folder.path() + "/nowhere").c_str(), (folder.path() + "/A unreadable").c_str()), 0);
    MakeFile("B text", Options("keyB"), "keyB", {{200, "Hall", 1}}, mac::FourCC("TEXT"));
    MakeFile("C short", Options("keyC", 20), "keyC", {{200, "Hall", 2}});
    MakeFile("D first", Options("keyD"), "keyD", {{201, "Hall", 3}});
    MakeFile("E second", Options("keyE"), "keyE", {{202, "Hall", 4}});

    ASSERT_TRUE(FindCustomRoom("Hall"_p));
    EXPECT_EQ(Text(levelsFILE.spec.name), "D first");
    EXPECT_EQ(Text(filePREFS.levelKey), "keyD");
    EXPECT_FALSE(FindCustomRoom("Attic"_p));
    EXPECT_FALSE(levelsFILE.open);

    // Entered from the built-in file's name: found in the folder, read with
    // that file's key.
    EXPECT_EQ(GoToLevel("Hall"_p, 0, 0), 1);
    EXPECT_EQ(Text(levelNAME), "Hall");
    EXPECT_EQ(levelNUM, 201);
    EXPECT_EQ(mainLEVEL.sizeX, 3 + 3);
    EXPECT_EQ(mainLEVEL.builtIn, 0);
    EXPECT_EQ(heroFILE.info.exitFromLevel, 5);  // the room left
    // The one report: the room has no start for a hero no exit brought.
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
              "The level \"Hall\" has no start: the hero starts in the middle of the room.");
}

// A custom file whose key is empty keeps its rooms unscrambled: it is
// searched like any other.
TEST_F(CustomLevels, AnEmptyKeyIsAKeyToo)
{
    MakeFile("Plain", Options(""), "", {{210, "Hall", 2}});
    ASSERT_TRUE(FindCustomRoom("Hall"_p));
    EXPECT_EQ(Text(levelsFILE.spec.name), "Plain");
    EXPECT_EQ(filePREFS.levelKey[0], 0);
}

// A room asked for by number 139 is looked for by its name.
TEST_F(CustomLevels, RoomNumber139ReadsTrouble2)
{
    MakeFile("Mine", Options("key"), "key", {{300, "Trouble 2", 9}, {139, "Other", 8}});
    EXPECT_EQ(GoToLevel(""_p, 139, 0), 1);
    EXPECT_EQ(Text(levelNAME), "Trouble 2");
    EXPECT_EQ(levelNUM, 300);
    EXPECT_EQ(mainLEVEL.sizeX, 3 + 9);
    Str255 name;
    for (SInt16 id : {136, 137, 144, 166, 167, 138}) {
        DemoLevelName(id, name);
        EXPECT_EQ(Text(name), id == 136   ? "East Labyrinth"
                              : id == 137 ? "West Labyrinth"
                              : id == 144 ? "Shield 2"
                              : id == 166 ? "Clock Tower"
                              : id == 167 ? "Fireball 2"
                                          : "");
    }
}

// During demo playback a missing room stops the demo with its alert and
// leaves the room as it was.
TEST_F(CustomLevels, AMissingRoomInPlaybackStopsTheDemo)
{
    mainDEMO.Record();
    mainDEMO.Stop();
    mainDEMO.Reset();
    mainDEMO.Play();
    ASSERT_EQ(mainDEMO.GetState(), Demo::kPlaying);
    EXPECT_EQ(GoToLevel("Nowhere"_p, 0, 0), 0);
    EXPECT_NE(mainDEMO.GetState(), Demo::kPlaying);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
              "The demo can't be played because the level \"Nowhere\" is missing.");
    EXPECT_EQ(Text(mainLEVEL.name), "Old Room");
    EXPECT_EQ(mainLEVEL.GetPiece(3, 1), 4321);
    EXPECT_EQ(Text(levelNAME), "Old Room");
    EXPECT_EQ(levelNUM, 5);
}

// While playing, a missing room is reported; the custom file in use is open
// again and the hero restarts where he entered this room, the exit dropped.
TEST_F(CustomLevels, AMissingRoomWhilePlayingRestartsTheHero)
{
    MakeFile("In Use", Options("key"), "key", {{200, "Hall", 1}});
    ASSERT_TRUE(FindCustomRoom("Hall"_p));
    HERO.Reset();
    heroSTART.Reset();
    heroSTART.rect = Rect{100, 200, 148, 224};
    heroSTART.on = 1;
    HERO.rect = Rect{10, 20, 58, 44};
    heroFILE.info.exitToLevel = 9;
    heroFILE.info.exitCode = 2049;

    EXPECT_EQ(GoToLevel(""_p, 9, 1), 0);
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "The level \"\" is missing.");
    EXPECT_EQ(GoToLevel("Nowhere"_p, 0, 1), 0);
    ASSERT_EQ(mac::ReporterCount(), 2);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message), "The level \"Nowhere\" is missing.");
    EXPECT_TRUE(levelsFILE.open);
    EXPECT_EQ(Text(levelsFILE.spec.name), "In Use");
    EXPECT_EQ(Text(filePREFS.levelKey), "key");
    EXPECT_EQ(HERO.rect, heroSTART.rect);
    EXPECT_EQ(heroFILE.info.exitToLevel, 0);
    EXPECT_EQ(heroFILE.info.exitCode, 0);
    EXPECT_EQ(Text(mainLEVEL.name), "Old Room");
    EXPECT_EQ(mainLEVEL.GetPiece(3, 1), 4321);
    EXPECT_EQ(Text(levelNAME), "Old Room");
    HERO.Reset();
    heroSTART.Reset();
}

// Leaving a room in the villain's story reloads the hero a skill up and saves
// him; in play, a save the disk refuses is told to the player.
TEST_F(CustomLevels, AFailedSaveOnLeavingTheStoryIsTold)
{
    MakeFile("In Use", Options("key"), "key", {{200, "Hall", 1}});
    filetest::TempFolder home;
    filetest::ScopedEnv env{"GH3_HOME", home.path().c_str()};
    heroFILE.New(kSkillNovice);
    NewHeroFile(&heroFILE, "Teller"_p, 0, nullptr);
    ASSERT_TRUE(heroFILE.open);
    ASSERT_EQ(SaveHeroReported(heroFILE), mac::noErr);
    mac::ReporterReset();
    gamePLAY = 1;
    storyMODE = 1;
    morvaskDEFEAT = 0;
    mac::SetSaveHookForTesting([](mac::SaveStep step, const char*) -> OSErr {
        return step == mac::kSaveWriting ? mac::dskFulErr : mac::noErr;
    });
    EXPECT_EQ(GoToLevel("Hall"_p, 0, 1), 1);
    mac::SetSaveHookForTesting(nullptr);
    EXPECT_EQ(storyMODE, 0);
    EXPECT_EQ(heroFILE.SkillLevel(), kSkillNovice + 1);
    bool told = false;
    for (int i = 0; const mac::ReportRecord* r = mac::ReporterRecent(i); ++i)
        told = told || Text(r->message).rfind("Your progress could not be saved.", 0) == 0;
    EXPECT_TRUE(told) << Reports();
    EXPECT_EQ(SaveHeroReported(heroFILE), mac::noErr);
    gamePLAY = 0;
    CloseFile(&heroFILE);
    heroFILE.New(kSkillNovice);
}

// The first room of a game, missing, gives way to "Ante Room ll".
TEST_F(CustomLevels, AMissingFirstRoomFallsBackToTheAnteRoom)
{
    MakeFile("Mine", Options("key"), "key", {{129, "Ante Room ll", 6}});
    levelNUM = 0;
    EXPECT_EQ(GoToLevel("Nowhere"_p, 0, 0), 1);
    // The missing room, then the code-built Ante Room's want of a start.
    ASSERT_EQ(mac::ReporterCount(), 2);
    EXPECT_EQ(Text(mac::ReporterRecent(1)->message), "The level \"Nowhere\" is missing.");
    EXPECT_EQ(Text(levelNAME), "Ante Room ll");
    EXPECT_EQ(mainLEVEL.sizeX, 3 + 6);
}

// A game's first room asked for in the custom file in use, missing there or
// unreadable (a file without "Options" has no key for its rooms), gives way,
// after its one report, to "Ante Room ll" from the levels files (here the
// folder's "Mine"): only that room's own absence ends the program.
TEST_F(CustomLevels, AFirstCustomRoomThatCannotBeReadFallsBackToTheAnteRoom)
{
    MakeFile("Mine", Options("key"), "key", {{129, "Ante Room ll", 6}});
    const struct {
        const char* what;
        std::vector<RoomSpec> rooms;
        const char* room;
        int reports;
        const char* first;
    } cases[] = {
        {"missing from the file", {}, "Cellar", 2, "The level \"Cellar\" is missing."},
        {"the file's own Ante Room, unreadable", {{300, "Ante Room ll", 2}}, "Ante Room ll", 2,
         "The level \"Ante Room ll\" is damaged and cannot be loaded."},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = "No Options " + std::to_string(n++);
        MakeFile(file, {}, "secret", c.rooms);
        CloseFile(&levelsFILE);
        levelsFILE = FileClass{};
        Str255 pname;
        CToPStr(file.c_str(), pname);
        ASSERT_EQ(mac::FSMakeFSSpec(0, dirID, pname, &levelsFILE.spec), mac::noErr);
        ASSERT_EQ(OpenFile(&levelsFILE, 0, 0, 0), mac::noErr);
        filePREFS = FilePrefs{};
        levelNUM = 0;
        mac::ReporterReset();
        Str255 room;
        CToPStr(c.room, room);
        EXPECT_EQ(GoToLevel(room, 0, 1), 1);
        // The room's one report, then the code-built Ante Room's want of a
        // start.
        ASSERT_EQ(mac::ReporterCount(), c.reports) << Reports();
        EXPECT_EQ(Text(mac::ReporterRecent(c.reports - 1)->message), c.first) << Reports();
        EXPECT_EQ(Text(levelNAME), "Ante Room ll");
        EXPECT_EQ(levelNUM, 129);
        EXPECT_EQ(mainLEVEL.sizeX, 3 + 6);
    }
}

// A room whose piece set cannot be loaded is refused before anything of the
// room being left goes, like a damaged record: one report, and play stays
// in the old room. The set is missing, its record damaged, or its sheet
// picture missing.
TEST_F(CustomLevels, ARoomWhosePieceSetFailsIsRefusedBeforeTheOldRoomGoes)
{
    enum class Set { kMissing, kDamaged, kNoPicture };
    const struct {
        Set set;
        const char* report;
    } cases[] = {
        {Set::kMissing, "Error:  Failed to load piece set \"Bricks.\""},
        {Set::kDamaged, ""},  // the set reader's own words
        {Set::kNoPicture, "Error:  Unable to load the 'PICT' resource."},
    };
    SetShutdownExitForTesting([](int) {});  // a fatal stop shows as errorShutdown
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.set));
        const std::string file = "Sets " + std::to_string(n++);
        MakeFile(file, Options("key"), "key", {});
        FileClass f;
        Str255 pname;
        CToPStr(file.c_str(), pname);
        ASSERT_EQ(FindFile(&f, pname, kAnyType, kAnyType, 0, dirID, 1), mac::noErr);
        ASSERT_EQ(OpenFile(&f, 0, 1, 0), mac::noErr);
        Level maker;
        maker.Init(4, 3, 9, 0);
        CToPStr("Hall", maker.name);
        maker.AddPieceSet("Bricks"_p);
        maker.SetCryptKey("key"_p);
        ASSERT_EQ(maker.Save_Resource(SInt16(200 + n)), 0);
        maker.Dispose();
        if (c.set == Set::kDamaged) {
            const Bytes junk{0, 3, 1, 2, 3};
            mac::Handle h = nullptr;
            ASSERT_EQ(mac::PtrToHand(junk.data(), &h, mac::Size(junk.size())), mac::noErr);
            mac::AddResource(h, kPieceSetRecordType, 128, "Bricks"_p);
        } else if (c.set == Set::kNoPicture) {
            PieceSet bricks;
            CToPStr("Bricks", bricks.name);
            CToPStr("key", bricks.cryptKey);
            bricks.resID = 128;
            bricks.pieceW = mainLEVEL.pieceW;
            bricks.pieceH = mainLEVEL.pieceH;
            bricks.basePiece = 256;
            bricks.piecesH = 2;
            bricks.piecesV = 1;
            bricks.SetPieceRects();
            bricks.propTable.ManualInit(2);
            bricks.maskTable.ManualInit(2);
            ASSERT_EQ(bricks.Save_Resource(), 0);
            bricks.Dispose(nullptr);
        }
        ASSERT_EQ(CloseFile(&f), mac::noErr);

        mac::ReporterReset();
        EXPECT_EQ(GoToLevel("Hall"_p, 0, 0), 0);
        EXPECT_EQ(errorShutdown, 0);
        ASSERT_EQ(mac::ReporterCount(), 1);
        if (c.report[0]) {
            EXPECT_EQ(Text(mac::ReporterRecent(0)->message), c.report);
        }
        EXPECT_EQ(Text(mainLEVEL.name), "Old Room");
        EXPECT_EQ(mainLEVEL.GetPiece(3, 1), 4321);
        EXPECT_EQ(Text(levelNAME), "Old Room");
        EXPECT_EQ(levelNUM, 5);
        std::remove((folder.path() + "/" + file).c_str());
        errorShutdown = 0;
    }
    SetShutdownExitForTesting(nullptr);
    ResetStartupForTesting();
}

}  // namespace
