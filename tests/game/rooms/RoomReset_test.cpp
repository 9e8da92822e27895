// Room reset: the switch combination, closing the doors, the self-acting
// switches, the animated pieces, what a restart does and does not do, and a
// room refused on entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/core/Appl.h"
#include "engine/core/Crypt.h"
#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "engine/core/TextUtils.h"
#include "engine/rooms/Levels.h"
#include "engine/rooms/PieceSets.h"
#include "engine/sound/AudioPrefs.h"
#include "engine/sound/SoundAndMusic.h"
#include "game/bosses/Bosses.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/MazeVars.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/HeroFile.h"
#include "game/shell/HeroFiles.h"
#include "platform/AppleEvents.h"
#include "platform/Memory.h"
#include "platform/Reporter.h"
#include "platform/Sound.h"
#include "platform/Resources.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFiles.h"
#include "tests/game/RoomFixture.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using filetest::Text;

// Every combination is a permutation of 0, 1, 2, each of the six comes up,
// and exactly two numbers are drawn whatever the seed.
TEST(SwitchCombo, IsAPermutationDrawnFromTwoNumbers)
{
    const UInt32 saved = mainSEED;
    std::set<std::string> seen;
    for (UInt32 seed = 1; seed <= 64; ++seed) {
        mainSEED = seed * 2654435761u;
        UInt32 expected = mainSEED;
        SubRandom_Seed(&expected);
        SubRandom_Seed(&expected);
        levelEXTRA.switchProgress = levelEXTRA.comboDone = 1;
        NewSwitchCombo();
        EXPECT_EQ(mainSEED, expected) << seed;
        std::string combo;
        for (UInt32 i = 0; i < 3; ++i) combo += char('0' + levelEXTRA.comboMatch[i]);
        std::string sorted = combo;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, "012") << combo;
        seen.insert(combo);
        EXPECT_EQ(levelEXTRA.switchProgress, 0);
        EXPECT_EQ(levelEXTRA.comboDone, 0);
    }
    EXPECT_EQ(seen.size(), 6u);
    mainSEED = saved;
}

// A 6 x 5 room: an open door at (1, 0) closes whole; one whose top-left
// piece lies in the last row writes only what falls inside the room.
TEST(CloseDoors, WritesTheClosedDoorAndItsLockInsideTheRoomOnly)
{
    RoomFixture room(6, 5);
    const SInt32 R = 6, top = 1, low = 4 * R + 4;
    for (SInt32 c : {top, low}) mainLEVEL.SetPiece(4, c, 2949);
    for (SInt32 c : {top + R, top + 2 * R, top + 3 * R + 1, low + 1}) mainLEVEL.SetPiece(4, c, 5);
    CloseDoors();

    const struct {
        char layer;
        SInt32 cell;
        UInt16 piece;
    } door[] = {
        {3, top + R + 1, 3142},
        {3, top + R + 2, 3143},
        {3, top + 2 * R + 1, 3398},
        {3, top + 2 * R + 2, 3399},
        {3, top + 3 * R + 1, 3654},
        {3, top + 3 * R + 2, 3655},
        {4, top, 0},
        {4, top + R, 0},
        {4, top + 2 * R, 0},
        {4, top + 3 * R + 1, 0},
        {8, top + R + 1, 2886},
        {4, low, 0},
        {4, low + 1, 0},
    };
    for (const auto& d : door) EXPECT_EQ(mainLEVEL.GetPiece(d.layer, d.cell), d.piece) << int(d.layer) << " " << d.cell;
    // Nothing else of the room changed: the lower door put no piece in
    // layers 3 or 8 (all its cells lie below the room).
    SInt32 written3 = 0, written8 = 0;
    for (SInt32 c = 0; c < mainLEVEL.NumPieces(); ++c) {
        written3 += mainLEVEL.GetPiece(3, c) != 0;
        written8 += mainLEVEL.GetPiece(8, c) != 0;
    }
    EXPECT_EQ(written3, 6);
    EXPECT_EQ(written8, 1);
}

// A self-acting switch fires its own stamp, else the one above it; a switch
// in the top row has no cell above. The room's start actions follow. The
// fired switches work nothing, so each enters its action into the switch
// combination; the start actions 2 and 7 slide the platforms marked for them.
TEST(AutoSwitchActions, FireTheStampOfTheSwitchOrAboveItThenTheStartActions)
{
    RoomFixture room(5, 3);
    const SInt32 R = 5;
    mainLEVEL.SetPiece(4, R + 0, 8352);  // own stamp and one above: its own
    mainLEVEL.SetPiece(8, R + 0, 1803);
    mainLEVEL.SetPiece(8, 0, 1804);
    mainLEVEL.SetPiece(4, R + 1, 8357);  // stamp above only
    mainLEVEL.SetPiece(8, 1, 1809);
    mainLEVEL.SetPiece(4, R + 2, 8355);  // the stamp above is not a switch's
    mainLEVEL.SetPiece(8, 2, 1810);
    mainLEVEL.SetPiece(4, 3, 8353);          // top row, no stamp
    mainLEVEL.SetPiece(4, 2 * R + 4, 8351);  // not self-acting
    mainLEVEL.SetPiece(8, 2 * R + 4, 1802);
    mainLEVEL.SetPiece(4, 0, 2839);  // sliding platforms of actions 2 and 7
    mainLEVEL.SetPiece(4, 1, 2839);
    for (UInt32 n = 0; n < 8; ++n) levelEXTRA.startSwitch[n] = n == 2 || n == 7;
    for (UInt32 n = 0; n < levelEXTRA.switchReady.Size(); ++n) levelEXTRA.switchReady[n] = 1;
    levelEXTRA.switchProgress = levelEXTRA.comboDone = 0;
    for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].on = 0;

    AutoSwitchActions();
    EXPECT_EQ(levelEXTRA.switchProgress, 2);
    EXPECT_EQ(levelEXTRA.comboSwitch[0], 1) << "the switch's own stamp";
    EXPECT_EQ(levelEXTRA.comboSwitch[1], 7) << "the stamp above the switch";
    std::vector<SInt32> slid;  // in the order the pool gave slots, from its last
    for (SInt32 i = SInt32(_LIFT.Size()) - 1; i >= 0; --i)
        if (_LIFT[UInt32(i)].on && _LIFT[UInt32(i)].action == slideplatFRAME_ID) slid.push_back(_LIFT[UInt32(i)].cell);
    EXPECT_EQ(slid, (std::vector<SInt32>{0, 1}));
    for (UInt32 n = 0; n < 8; ++n) levelEXTRA.startSwitch[n] = 0;
    for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].on = 0;
    levelEXTRA.switchProgress = 0;
}

// One set of 4 x 1 pieces from base 0x0100: 0x0100 -> 0x0101 -> 0x0102 ->
// 0x0100 with delays 2, 0, 1; 0x0103 has no successor.
class AnimatedPieces : public ::testing::Test {
protected:
    void SetUp() override
    {
        set = new PieceSet;
        set->basePiece = kBase;
        set->piecesH = 4;
        set->piecesV = 1;
        set->numPieces = 4;
        set->animTable.ManualInit(4);
        set->animDelay.ManualInit(4);
        set->curAnimDelay.ManualInit(4);
        const UInt16 next[4] = {kBase + 1, kBase + 2, kBase, 0};
        const char delay[4] = {2, 0, 1, 0};
        for (UInt32 i = 0; i < 4; ++i) {
            set->animTable[i] = next[i];
            set->animDelay[i] = set->curAnimDelay[i] = delay[i];
        }
        mainLEVEL.pset[0] = set;
        mainLEVEL.numPsets = 1;
    }
    void TearDown() override
    {
        mainLEVEL.pset[0] = nullptr;
        mainLEVEL.numPsets = 0;
        set->Release();
        for (UInt16 p = kBase; p < kBase + 4; ++p) mainLEVEL.animTable[p] = p;
    }
    static constexpr UInt16 kBase = 0x0100;
    RoomFixture room{4, 2};
    PieceSet* set = nullptr;
};

// Each link is shown for its own delay + 1 ticks; the chain comes round.
TEST_F(AnimatedPieces, WalkTheChainWithEachLinksDelay)
{
    std::vector<UInt16> shown;
    for (int tick = 0; tick < 9; ++tick) {
        AnimateLevelPieces();
        shown.push_back(UInt16(mainLEVEL.animTable[kBase] - kBase));
    }
    // 2 ticks of the base's countdown, then link 1 (delay 0), link 2 (delay
    // 1), the base again (delay 2) ...
    EXPECT_EQ(shown, (std::vector<UInt16>{0, 0, 1, 2, 2, 0, 0, 0, 1}));
    // Piece 0x0101 heads a chain of its own, from its own countdown.
    EXPECT_NE(mainLEVEL.animTable[kBase + 1], kBase + 1);
    // A piece without a successor is never animated.
    EXPECT_EQ(mainLEVEL.animTable[kBase + 3], kBase + 3);
}

// A chain whose link has no successor stays on that link.
TEST_F(AnimatedPieces, AChainThatEndsStaysOnItsLastLink)
{
    set->animTable[1] = kBase + 3;  // 0x0100 -> 0x0101 -> 0x0103, which ends
    set->curAnimDelay[0] = 0;
    for (int tick = 0; tick < 12; ++tick) AnimateLevelPieces();
    EXPECT_EQ(mainLEVEL.animTable[kBase], kBase + 3);
}

// A room in a levels file of the test's own, entered as the custom file in
// use; the hero stands in it from heroSTART.
class Restart : public ::testing::Test {
protected:
    void SetUp() override
    {
        mac::ReporterReset();
        mac::ReporterSetEcho(false);
        // The prince and the villain's armour are placed by their frames.
        SizeEveryFrame(32, 32);
        savedFile = levelsFILE;
        std::memcpy(savedName, levelNAME, sizeof savedName);
        FileClass f;
        const SInt32 dirID = filetest::DirIDOf(folder.path());
        ASSERT_EQ(CreateFile(&f, "Rooms"_p, mac::FourCC("GH3E"), mac::FourCC("CUST"), 0, dirID, 0), mac::noErr);
        levelsFILE = f;
        ASSERT_EQ(OpenFile(&levelsFILE, 0, 1, 0), mac::noErr);
        ASSERT_EQ(AddCodeRoom(200, "Hall", 8, 6, ""_p), 0);
        mainLEVEL.SetCryptKey(""_p);
        ASSERT_EQ(mainLEVEL.Load_Resource(200, 0, 1, nullptr), 0);
        std::memcpy(levelNAME, "\x04Hall", 5);
        HERO.Reset();
        heroSTART.Reset();
        heroSTART.rect = Rect{100, 200, 148, 224};
        heroSTART.on = 1;
        ALDOUS.Reset();
    }
    void TearDown() override
    {
        inMAZE = inLABY = 0;
        maze.stampData.Dispose();
        maze.sliceWidth = maze.sliceHeight = 0;
        mainLEVEL.builtIn = 0;
        if (levelsFILE.open) CloseFile(&levelsFILE);
        levelsFILE = savedFile;
        std::memcpy(levelNAME, savedName, sizeof savedName);
        HERO.Reset();
        heroSTART.Reset();
        for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].on = 0;
        ALDOUS.Reset();
        ALDOUS.on = 0;
        aldousINPUT = InputData{};
        mac::ReporterSetEcho(true);
    }

    RoomFixture room{2, 2};
    filetest::TempFolder folder;
    FileClass savedFile;
    Str255 savedName{};
};

// A start at room entry changes neither the grid nor the sprites and builds
// nothing; a restart after a death clears the sprites, builds the room's
// objects again and reads the grid again, except in the generated rooms.
TEST_F(Restart, OnlyARestartClearsRebuildsAndRereadsOutsideTheGeneratedRooms)
{
    const struct {
        UInt8 restart, labyrinth, maze;
        bool reread;
    } cases[] = {
        {0, 0, 0, false},
        {1, 0, 0, true},
        {1, 1, 0, false},
        {1, 0, 1, false},
    };
    maze.sliceWidth = maze.sliceHeight = 2;
    maze.stampData.ManualInit(4);
    maze.stampData[1] = 9999;
    // Boards the profile has broken, stored with the room and in its grid:
    // every reset shows them broken.
    constexpr SInt32 kBoards = 2 * 8 + 3;
    mainLEVEL.SetPiece(3, kBoards, 1867);
    ASSERT_EQ(mainLEVEL.Save_Resource(200), 0);
    heroFILE.shieldRoomOpen = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.restart) * 100 + c.labyrinth * 10 + c.maze);
        mainLEVEL.SetPiece(3, 9, 77);
        mainLEVEL.SetPiece(8, 1, 0);
        mainLEVEL.SetPiece(3, kBoards, 1867);
        _PEST[3].on = 1;
        inLABY = c.labyrinth;
        inMAZE = c.maze;
        // A build empties the exit zones (and widens the side exits).
        leftEXIT.rect = Rect{1, 2, 3, 4};
        ResetLevel(c.restart, c.restart);
        EXPECT_EQ(mainLEVEL.GetPiece(3, 9), c.reread ? 0 : 77);
        EXPECT_EQ(_PEST[3].on, c.restart ? 0 : 1);
        EXPECT_EQ(leftEXIT.rect, (c.restart ? Rect{-1000, -1016, -1000, -1000} : Rect{1, 2, 3, 4}));
        EXPECT_EQ(mainLEVEL.GetPiece(3, kBoards), 1355);
        // The maze row's stamps as built come back (9999 stands for one).
        EXPECT_EQ(mainLEVEL.GetPiece(8, 1), c.maze ? 9999 : 0);
        EXPECT_TRUE(HERO.on);
        EXPECT_EQ(HERO.rect, heroSTART.rect);
    }
    heroFILE.shieldRoomOpen = 0;
    EXPECT_EQ(mac::ReporterCount(), 0);
}

// A short 8-bit mono sound made in memory, enough for a voice to take it.
void MakeLoopSound(SndCommand2& snd)
{
    constexpr UInt32 kFrames = 64;
    Handle h = mac::NewHandleClear(mac::kStandardSoundHeaderSize + kFrames);
    mac::SoundHeader header{};
    header.length = kFrames;
    header.sampleRate = 22050u << 16;
    header.encode = mac::stdSH;
    header.baseFrequency = 60;
    std::memcpy(*h, &header, sizeof header);
    snd.sampleHandle = h;
}

// Reset in flight: the room's own loop stays the first loop sound and plays
// on the room's loop channel; the flying machine's engine is the second and
// plays once, on the hero's loop channel.
TEST_F(Restart, InFlightTheRoomsLoopAndTheEngineKeepTheirOwnSlotsAndChannels)
{
    SndCommand2 roomLoop;
    MakeLoopSound(roomLoop);
    const Handle savedEngine = chopperSND[0].sampleHandle;
    MakeLoopSound(chopperSND[0]);
    MixerChannel roomVoice, heroVoice;
    MixerChannel* const savedLoopChannel = loopCHAN[0];
    MixerChannel* const savedHeroChannel = heroLoopCHAN;
    const UInt8 savedSoundOn = audioPREFS.soundOn;
    const Rect savedMain = mainRECT;
    audioPREFS.soundOn = 1;
    mainRECT = Rect{0, 0, 480, 640};
    loopCHAN[0] = &roomVoice;
    heroLoopCHAN = &heroVoice;
    loopSND[0] = &roomLoop;
    loopSND[1] = nullptr;
    const SInt8 savedGas = heroFILE.info.gas;
    heroSTART.action = chopflyFRAME_ID;
    heroFILE.info.gas = 5;

    ResetLevel(0, 0);

    EXPECT_EQ(HERO.conditionFlags[kCondFlyingMachine], 1);
    EXPECT_EQ(loopSND[0], &roomLoop);
    EXPECT_EQ(roomVoice.CurrentSound(), &roomLoop);
    EXPECT_EQ(loopSND[1], &chopperSND[0]);
    EXPECT_EQ(heroVoice.CurrentSound(), &chopperSND[0]);
    EXPECT_EQ(chopperSND[0].useCount, 1) << "the engine plays on one voice";
    EXPECT_EQ(roomLoop.useCount, 1);

    roomVoice.Stop();
    heroVoice.Stop();
    loopSND[0] = loopSND[1] = nullptr;
    loopCHAN[0] = savedLoopChannel;
    heroLoopCHAN = savedHeroChannel;
    DisposeSound(&chopperSND[0]);
    DisposeSound(&roomLoop);
    chopperSND[0].sampleHandle = savedEngine;
    audioPREFS.soundOn = savedSoundOn;
    mainRECT = savedMain;
    HERO.conditionFlags[kCondFlyingMachine] = 0;
    CHOP = ChopInfo{};
    heroFILE.info.gas = savedGas;
}

// In "The End" the prince stands 32 px left of the hero's centre, facing
// him; in "The End 2" 32 px right of it, with the villain's twelve armour
// pieces; nowhere else. He stands there afresh, his input released, even
// when he was running the other way before.
TEST_F(Restart, ThePrinceStandsBesideTheHeroInTheEndingRooms)
{
    mainLEVEL.builtIn = 1;  // the ending rooms are built-in rooms
    const struct {
        const char* room;
        bool placed;
        SInt16 h;
        SInt8 facing;
        int armor;
    } cases[] = {
        {"The End", true, 212 - 32, 1, 0},
        {"The End 2", true, 212 + 32, -1, 12},
        {"Hall", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        CToPStr(c.room, levelNAME);
        ALDOUS.Reset();
        ALDOUS.action = runFRAME_ID;
        ALDOUS.velH = 9;
        aldousINPUT.left = 1;
        ResetLevel(0, 0);
        EXPECT_EQ(ALDOUS.on != 0, c.placed);
        if (c.placed) {
            EXPECT_EQ(CentreX(ALDOUS.rect), c.h);
            EXPECT_EQ(ALDOUS.facing, c.facing);
            EXPECT_EQ(ALDOUS.flipH, c.facing < 0 ? 1 : 0);
            EXPECT_EQ(ALDOUS.action, standFRAME_ID);
            EXPECT_EQ(ALDOUS.velH, 0);
            EXPECT_EQ(aldousINPUT.left, 0);
        }
        int armor = 0;
        for (UInt32 i = 0; i < _BOSSPOW.Size(); ++i) armor += _BOSSPOW[i].on && _BOSSPOW[i].action == mvarmorFRAME_ID;
        EXPECT_EQ(armor, c.armor);
        for (UInt32 i = 0; i < _BOSSPOW.Size(); ++i) _BOSSPOW[i].on = 0;
    }
}

// Entry refuses a record that cannot be played before anything of the room
// being left goes: the reader's alert, result 0, the old room, its name and
// number and the hero profile's room-left word as they were. A sound room is
// entered with its extra data and the hero's transient conditions cleared,
// and reset.
class Entry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(saved.Use(folder.path()));
        heroFILE.info.exitFromLevel = 0;
        HERO.Reset();
        heroSTART.Reset();

        FileClass f;
        ASSERT_EQ(CreateFile(&f, "Custom"_p, mac::FourCC("GH3E"), mac::FourCC("CUST"), 0,
                             filetest::DirIDOf(folder.path()), 0),
                  mac::noErr);
        ASSERT_EQ(OpenFile(&f, 0, 1, 0), mac::noErr);
        AddLevelsOptions("key");
        AddRoom(300, "Short", 4, 3, 8, "");
        AddRoom(301, "Empty", 0, 0, 9, "");
        const std::string exits =
            "<dict>\r\t<key>Exits</key>\r\t<dict>\r\t\t<key>Left</key>\r"
            "\t\t<integer>77</integer>\r\t</dict>\r</dict>\r";
        AddRoom(302, "Hall", 4, 3, 9, exits);
        ASSERT_EQ(CloseFile(&f), mac::noErr);
    }
    void TearDown() override
    {
        HERO.Reset();
        heroSTART.Reset();
    }

    static void AddRoom(SInt16 id, const char* name, SInt16 columns, SInt16 rows, SInt16 layers,
                        const std::string& extra)
    {
        Level maker;
        maker.Init(columns, rows, layers, 0);
        CToPStr(name, maker.name);
        maker.SetCryptKey("key"_p);
        if (!extra.empty()) {
            ASSERT_EQ(mac::PtrToHand(extra.data(), &maker.extraData, mac::Size(extra.size())), 0);
        }
        ASSERT_EQ(maker.Save_Resource(id), 0);
        maker.Dispose();
    }

    RoomFixture room{5, 4};
    filetest::TempFolder folder;
    SavedRoomEntry saved;
};

TEST_F(Entry, ARecordThatCannotBePlayedIsRefusedBeforeTheOldRoomGoes)
{
    const struct {
        const char* room;
        const char* why;
    } cases[] = {
        {"Short", "It has fewer than 9 layers."},
        {"Empty", "The room has no cells."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        mac::ReporterReset();
        Str255 name;
        CToPStr(c.room, name);
        EXPECT_EQ(GoToLevel(name, 0, 0), 0);
        ASSERT_EQ(mac::ReporterCount(), 1);
        EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
                  std::string("The level \"") + c.room + "\" is damaged and cannot be loaded.");
        EXPECT_EQ(Text(mac::ReporterRecent(0)->detail), c.why);
        EXPECT_EQ(Text(mainLEVEL.name), "Old Room");
        EXPECT_EQ(mainLEVEL.GetPiece(3, 1), 4321);
        EXPECT_EQ(Text(levelNAME), "Old Room");
        EXPECT_EQ(levelNUM, 5);
        EXPECT_EQ(heroFILE.info.exitFromLevel, 0);
        EXPECT_FALSE(levelsFILE.open);
    }
}

TEST_F(Entry, ASoundRoomIsEnteredWithItsExtraDataAndReset)
{
    Cond(kCondConveyorPush) = 3;
    Cond(kCondUntouchable) = 1;
    heroSTART.conditionFlags[kCondShieldStruck] = 1;
    leftEXIT.rect = Rect{1, 2, 3, 4};
    EXPECT_EQ(GoToLevel("Hall"_p, 0, 0), 1);
    // A room made in code has no start: the only report.
    ASSERT_EQ(mac::ReporterCount(), 1);
    EXPECT_EQ(Text(mac::ReporterRecent(0)->message),
              "The level \"Hall\" has no start: the hero starts in the middle of the room.");
    EXPECT_EQ(levelNUM, 302);
    EXPECT_EQ(levelEXTRA.sideExit[0], 77);
    EXPECT_EQ(Cond(kCondConveyorPush), 0);
    EXPECT_EQ(Cond(kCondUntouchable), 0);
    EXPECT_EQ(heroSTART.conditionFlags[kCondShieldStruck], 0);
    // Entry builds the room's objects (its reset, not a restart, builds
    // nothing: see Restart).
    EXPECT_EQ(leftEXIT.rect, (Rect{-1000, -1016, -1000, -1000}));
}

}  // namespace
