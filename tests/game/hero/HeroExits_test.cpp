// The hero leaving the room: side exits armed by his moves and carried out at
// the next animation tick, the fall out of the bottom, the crawl holes, the
// exit marker; and the stair starts, the tumble off the stairs and the walk
// into a door.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "game/frontend/FrontEnd.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/hero/RoomsToEnter.h"

namespace {

std::string ExitName(const unsigned char* p)
{
    return std::string(reinterpret_cast<const char*>(p) + 1, p[0]);
}

// A 20 x 14 cell room (640 x 448), room 3 of the built-in file, whose row 12
// (y 384 up) is floor. Every frame is 30 x 60. The right exit's stamp 2049
// is in cell (19, 11) and its rect is that column's rows 10 and 11 widened 16
// px outward; the hero runs right with his bottom on the exit's.
class HeroExitsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(30, 60);
        room.FillMask(1, 200);
        for (SInt16 c = 0; c < 20; ++c) room.Put(3, c, 12, 1);
        mainLEVEL.builtIn = 1;
        levelNUM = 3;
        helpSYST.canExit = helpSYST.canDoors = 1;
        helpSYST.active = 0;
        heroFILE.showExitMarker = 0;
        heroFILE.noSave = 0;
        heroFILE.info.exitCode = heroFILE.info.exitFromLevel = 0;
        heroFILE.info.exitToLevel = 0;
        heroFILE.info.currentLives = 3;
        ClearExtra();
        rightEXIT.rect = Rect{320, 608, 384, 656};
        mainLEVEL.SetPiece(8, 11 * 20 + 19, 2049);
        gameOVER = 0;
        DOOR.on = 0;
        exitMARK.on = 0;
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.animDir = 1;
        SetHeroAction(runFRAME_ID, 0, 0, -1);
        HERO.rect = Rect{324, 622, 384, 652};
    }
    void TearDown() override
    {
        ClearExtra();
        mainLEVEL.builtIn = 0;
        levelNUM = 0;
        levelNAME[0] = 0;
        gameOVER = 0;
        for (ExitZone* e : {&leftEXIT, &left2EXIT, &rightEXIT, &right2EXIT, &chopLeftEXIT, &chopRightEXIT})
            *e = ExitZone{};
        heroFILE.info.exitCode = heroFILE.info.exitFromLevel = 0;
        heroFILE.info.exitToLevel = 0;
    }
    static void ClearExtra()
    {
        for (int i = 0; i < 4; ++i) levelEXTRA.sideExit[i] = levelEXTRA.sideExit2[i] = 0;
        for (int i = 0; i < 8; ++i) levelEXTRA.doorExit[i] = 0;
        levelEXTRA.fallRoom[0] = 0;
        levelEXTRA.noMarkers = 0;
    }

    RoomFixture room{20, 14};
};

TEST_F(HeroExitsTest, AnExitIsArmedByMovingIntoItAndCarriedOutAtTheNextAnimationTick)
{
    const struct {
        const char* what;
        SInt16 action;
        SInt8 facing;
        SInt16 dy;  // moved down from the exit's floor
        SInt16 destination;
        bool armed;
    } cases[] = {
        {"running out", runFRAME_ID, 1, 0, 7, true},
        {"2 px below its floor", runFRAME_ID, 1, 2, 7, true},
        {"3 px below its floor", runFRAME_ID, 1, 3, 7, false},
        {"standing still", standFRAME_ID, 1, 0, 7, false},
        {"running away", runFRAME_ID, -1, 0, 7, false},
        {"sidestepping out backward", sidestepFRAME_ID, -1, 0, 7, true},
        {"crawling out", crawlFRAME_ID, 1, 0, 7, true},
        {"an exit to nowhere", runFRAME_ID, 1, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        levelEXTRA.sideExit[1] = c.destination;
        SetHeroAction(c.action, 0, 0, -1);
        HERO.rect = Rect{SInt16(324 + c.dy), 622, SInt16(384 + c.dy), 652};
        HERO.facing = c.facing;
        CheckSideExit();
        EXPECT_EQ(heroFILE.info.exitToLevel, c.armed ? 7 : 0);
        EXPECT_EQ(heroFILE.info.exitFromLevel, c.armed ? 3 : 0);
        if (c.action != standFRAME_ID && c.dy == 0) {
            EXPECT_EQ(heroFILE.info.exitCode, 2049);
        }
        if (c.armed && c.action == crawlFRAME_ID) {
            EXPECT_EQ(HERO.frameIndex, 1);  // crawls on through it
        }

        for (UInt8 builtIn : {1, 0}) {
            RoomsToEnter rooms({{7, "Seven"}}, {{7, "Custom Seven"}});
            const SInt16 to = heroFILE.info.exitToLevel;
            const UInt16 code = heroFILE.info.exitCode;
            mainLEVEL.builtIn = builtIn;
            levelNUM = 3;
            std::memcpy(levelNAME, "\x05Three", 6);
            DoSideExit();
            if (!c.armed) {
                EXPECT_EQ(ExitName(levelNAME), "Three");
                break;
            }
            EXPECT_EQ(ExitName(levelNAME), builtIn ? "Seven" : "Custom Seven");
            EXPECT_EQ(levelNUM, 7);
            EXPECT_EQ(mainLEVEL.builtIn, builtIn);
            EXPECT_EQ(heroFILE.info.exitToLevel, 0);
            EXPECT_EQ(heroFILE.info.exitCode, 0);
            EXPECT_NE(HERO.action, runFRAME_ID);
            heroFILE.info.exitToLevel = to;  // again, from a custom room
            heroFILE.info.exitCode = code;
        }
    }
}

TEST_F(HeroExitsTest, TheLastRoomsExitsEndTheGameOrAreNotLookedAt)
{
    levelEXTRA.sideExit[1] = 7;
    // The right exit of room 128 ends the game with the hero running on.
    levelNUM = 128;
    CheckSideExit();
    EXPECT_EQ(gameOVER, 1);
    EXPECT_EQ(HERO.action, runFRAME_ID);
    EXPECT_EQ(heroFILE.info.exitToLevel, 0);
    // The same room of a custom file is left like any other.
    SetUp();
    levelEXTRA.sideExit[1] = 7;
    levelNUM = 128;
    mainLEVEL.builtIn = 0;
    CheckSideExit();
    EXPECT_EQ(gameOVER, 0);
    EXPECT_EQ(heroFILE.info.exitToLevel, 7);

    // In "The End 2", after its right exit, nothing is looked at while his
    // left edge is below 1280.
    SetUp();
    levelEXTRA.sideExit[1] = 7;
    std::memcpy(levelNAME, "\x09The End 2", 10);
    heroFILE.info.exitCode = 2049;
    CheckSideExit();
    EXPECT_EQ(heroFILE.info.exitToLevel, 0);
    levelNAME[0] = 0;
    CheckSideExit();
    EXPECT_EQ(heroFILE.info.exitToLevel, 7);
}

TEST_F(HeroExitsTest, TheHeroArrivesAtTheFarSideOfTheNextRoom)
{
    const struct {
        UInt16 code;
        SInt16 action;
        SInt16 cx, cy;  // his centre afterwards
    } cases[] = {
        {2048, standFRAME_ID, 620, 354}, {2052, standFRAME_ID, 620, 354}, {2049, standFRAME_ID, 20, 354},
        {2053, standFRAME_ID, 20, 354},  {2050, standFRAME_ID, 637, 408}, {2054, climbFRAME_ID, 637, 419},
        {2051, standFRAME_ID, 637, 32},  {2055, climbFRAME_ID, 637, 21},  {1793, standFRAME_ID, 637, 354},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        RoomsToEnter rooms({{5, "Five"}});
        SetHeroAction(c.action, 0, 0, -1);
        HERO.rect = Rect{324, 622, 384, 652};
        heroFILE.info.exitCode = c.code;
        heroFILE.info.exitToLevel = 5;
        DoSideExit();
        EXPECT_EQ(HERO.rect.left + 15, c.cx);
        EXPECT_EQ(HERO.rect.top + 30, c.cy);
        EXPECT_EQ(ExitName(levelNAME), "Five");
    }
    // Not while he goes through a door: the door walk changes the room.
    RoomsToEnter rooms({{5, "Five"}});
    std::memcpy(levelNAME, "\x05Three", 6);
    heroFILE.info.exitCode = 2049;
    heroFILE.info.exitToLevel = 5;
    HERO.actionFlags[kActDoorTransit] = 1;
    DoSideExit();
    EXPECT_EQ(ExitName(levelNAME), "Three");
    EXPECT_EQ(heroFILE.info.exitToLevel, 5);
}

TEST_F(HeroExitsTest, AFallOutOfTheRoomLeadsToItsFallRoomOrKills)
{
    const struct {
        const char* what;
        const char* fallRoom;  // "" none
        UInt8 builtIn;
        UInt8 questOver;  // the life taken was his last
        UInt8 sank;
        SInt16 top;
        const char* entered;  // nullptr: no room change
        UInt8 fromCustom;
        bool dies;
    } cases[] = {
        {"no fall room", "", 1, 0, 0, 449, nullptr, 0, true},
        {"a built-in room", "Cellar", 1, 0, 0, 449, "Cellar", 0, false},
        {"a custom room", "Cellar", 0, 0, 0, 449, "Cellar", 1, false},
        {"the last life", "Cellar", 0, 1, 0, 449, "Ante Room ll", 0, false},
        {"sunk", "", 1, 0, 1, 449, nullptr, 0, false},
        {"not yet below", "", 1, 0, 0, 448, nullptr, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        RoomsToEnter rooms({{131, "Ante Room ll"}, {20, "Cellar"}}, {{20, "Cellar"}});
        std::memcpy(levelNAME, "\x05Three", 6);
        std::memcpy(levelEXTRA.fallRoom + 1, c.fallRoom, std::strlen(c.fallRoom));
        levelEXTRA.fallRoom[0] = UInt8(std::strlen(c.fallRoom));
        mainLEVEL.builtIn = c.builtIn;
        gameOVER = c.questOver;  // as the life lost would set it
        HERO.conditionFlags[kCondDrowned] = c.sank;
        HERO.rect = Rect{c.top, 100, SInt16(c.top + 60), 130};
        DoSideExit();
        EXPECT_EQ(ExitName(levelNAME), c.entered ? c.entered : "Three");
        if (c.entered) {
            EXPECT_EQ(mainLEVEL.builtIn, c.fromCustom ? 0 : 1);
            EXPECT_EQ(gameOVER, 0);
        }
        EXPECT_EQ(HERO.conditionFlags[kCondDeathTimer] != 0, c.dies);
    }
}

TEST_F(HeroExitsTest, NearAnExitThatLeadsSomewhereTheRoomsEdgeDoesNotStopHim)
{
    levelEXTRA.sideExit[1] = 7;
    const struct {
        SInt16 left;
        UInt8 in;
    } cases[] = {{622, 1}, {600, 1}, {690, 1}, {706, 0}, {570, 0}};
    for (const auto& c : cases) {
        HERO.rect = Rect{324, c.left, 384, SInt16(c.left + 30)};  // centre c.left + 15
        EXPECT_EQ(HeroCheckExitPiece(), c.in) << c.left;
    }
    HERO.rect = Rect{324, 622, 384, 652};
    levelEXTRA.noMarkers = 1;
    EXPECT_EQ(HeroCheckExitPiece(), 0);
    levelEXTRA.noMarkers = 0;
    levelEXTRA.sideExit[1] = 0;
    EXPECT_EQ(HeroCheckExitPiece(), 0);
}

// A crawl hole in layer 2 over cells (5, 10) and (6, 10): x 160 to 223, y
// 324 to 351, above the floor of row 11; its door stamp 1794, which leads to
// room 9, sits in cell (5, 11). The hero is ducked on the floor with his
// centre at x 190.
class CrawlHoleTest : public HeroExitsTest {
protected:
    void SetUp() override
    {
        HeroExitsTest::SetUp();
        Hole(8);
        for (SInt16 c = 0; c < 20; ++c) room.Put(3, c, 11, 1);
        mainLEVEL.SetPiece(8, 11 * 20 + 5, 1794);
        levelEXTRA.doorExit[2] = 9;
        // What a case of the test before may have left.
        for (SInt16 c : {5, 6}) room.Put(2, c, 9, -1);
        for (SInt16 c : {0, 1}) room.Put(2, c, 10, -1);
        room.Put(3, 5, 10, -1);
        mainLEVEL.SetPiece(8, 11 * 20 + 0, 0);
        SetHeroAction(duckFRAME_ID, 2, 0, -1);
        HERO.rect = Rect{292, 175, 352, 205};
    }
    void Hole(UInt8 exitClass, SInt16 from = 4)
    {
        room.PaintMask(40, [=](int, int y) { return UInt8(y >= from ? exitClass : 0); });
        room.Put(2, 5, 10, 40);
        room.Put(2, 6, 10, 40);
    }
};

TEST_F(CrawlHoleTest, ADuckedHeroCrawlsIntoALowDoor)
{
    CheckSideExit();
    EXPECT_EQ(HERO.action, dturnbackFRAME_ID);
    EXPECT_EQ(HERO.nextAction, crawlenterFRAME_ID);
    // Centred 17 px right of the first pixel left of the hole (the door scan
    // moved only its copy of that point), 4 px back.
    EXPECT_EQ(HERO.rect.left + 15, 159 + 17 - 4);
    EXPECT_EQ(heroFILE.info.exitCode, 1794);
    EXPECT_EQ(HERO.counter, 9);
    EXPECT_EQ(HERO.actionFlags[kActDoorTransit], 1);
    EXPECT_EQ(HERO.alive, 0);
    EXPECT_EQ(HERO.actionCode, 0);
    EXPECT_EQ(HERO.clipRect.top, 352 - 32);
    EXPECT_EQ(HERO.clipRect.left, HERO.rect.left - 16);
    // He is gone through the hole, not through a side exit.
    RoomsToEnter rooms({{9, "Nine"}});
    std::memcpy(levelNAME, "\x05Three", 6);
    DoSideExit();
    EXPECT_EQ(ExitName(levelNAME), "Three");
}

TEST_F(CrawlHoleTest, AHoleIntoAStairDoorSetsTheStairWalk)
{
    for (const auto& [cls, code, dv] : {std::tuple{UInt8(7), UInt16(upstairFRAME_ID), SInt32(-4)},
                                        std::tuple{UInt8(9), UInt16(downstairFRAME_ID), SInt32(4)}}) {
        SetUp();
        Hole(cls);
        CheckSideExit();
        EXPECT_EQ(HERO.action, dturnbackFRAME_ID) << int(cls);
        EXPECT_EQ(HERO.actionCode, code);
        EXPECT_EQ(HERO.startDV, dv);
    }
}

TEST_F(CrawlHoleTest, NoCrawlWhereTheOpeningIsNoLowDoor)
{
    const struct {
        const char* what;
        void (*change)(RoomFixture&);
    } cases[] = {
        {"standing", [](RoomFixture&) { SetHeroAction(standFRAME_ID, 0, 0, -1); }},
        {"high enough to walk in",
         [](RoomFixture& room) {
             room.FillMask(41, 8);
             room.Put(2, 5, 9, 41);
             room.Put(2, 6, 9, 41);
         }},
        {"no door stamp", [](RoomFixture&) { mainLEVEL.SetPiece(8, 11 * 20 + 5, 0); }},
        {"a door that leads nowhere", [](RoomFixture&) { levelEXTRA.doorExit[2] = 0; }},
        {"a door opening",
         [](RoomFixture& room) {
             room.FillMask(42, kDoorClass);
             room.Put(3, 5, 10, 42);
         }},
        {"doors closed in training", [](RoomFixture&) { helpSYST.canDoors = 0; }},
        // The hole runs on through the room's left edge, which the mask
        // repeats: the search for its edge runs out of steps.
        {"a hole through the room's edge",
         [](RoomFixture& room) {
             room.Put(2, 5, 10, -1);
             room.Put(2, 6, 10, -1);
             room.Put(2, 0, 10, 40);
             room.Put(2, 1, 10, 40);
             mainLEVEL.SetPiece(8, 11 * 20 + 0, 1794);
             HERO.rect = Rect{292, 5, 352, 35};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.change(room);
        const Rect before = HERO.rect;
        const SInt16 action = HERO.action;
        CheckSideExit();
        EXPECT_EQ(HERO.action, action);
        EXPECT_EQ(HERO.rect, before);
        EXPECT_EQ(HERO.actionFlags[kActDoorTransit], 0);
        EXPECT_EQ(heroFILE.info.exitCode == 1794, false);
    }
    helpSYST.canDoors = 1;
}

TEST_F(HeroExitsTest, TheMarkerFloatsOverAnExitTheHeroLooksToward)
{
    heroFILE.showExitMarker = 1;
    SetHeroAction(standFRAME_ID, 0, 0, -1);
    HERO.rect = Rect{324, 560, 384, 590};
    CheckSideExit();
    ASSERT_EQ(exitMARK.on, 1);
    EXPECT_EQ(exitMARK.action, exitmarkFRAME_ID);
    // Over cell (19, 11), its bottom 8 px above the floor at 384.
    EXPECT_EQ(exitMARK.rect, (Rect{316, 609, 376, 639}));
    EXPECT_EQ(exitMARK.facing, 1);
    EXPECT_EQ(SInt8(exitMARK.extraFlags[0]), -2);
    EXPECT_EQ(exitMARK.animDir, 1);
    EXPECT_EQ(exitMARK.spriteColor.alpha, 0);

    // Looking away, it fades out; a secret exit gets none.
    HERO.facing = -1;
    CheckSideExit();
    EXPECT_EQ(exitMARK.animDir, -1);
    exitMARK.on = 0;
    HERO.facing = 1;
    rightEXIT.secret = 1;
    CheckSideExit();
    EXPECT_EQ(exitMARK.on, 0);
    rightEXIT.secret = 0;

    // With no floor under the exit the float finds no end: the marker stays
    // where it was put, centred on the cell.
    room.Put(3, 19, 12, -1);
    CheckSideExit();
    ASSERT_EQ(exitMARK.on, 1);
    EXPECT_EQ(exitMARK.rect, (Rect{338, 609, 398, 639}));
}

// The state changers of the stairs and doors.
TEST_F(HeroExitsTest, StairWalksStartFromTheirEntryPixel)
{
    const struct {
        bool up;
        SInt8 facing;
        SInt16 cx, cy;
    } cases[] = {
        {true, -1, 208, 362},
        {true, 1, 193, 362},
        {false, -1, 204, 360},
        {false, 1, 197, 360},
    };
    for (const auto& c : cases) {
        SetHeroAction(standFRAME_ID, 0, 0, -1);
        HERO.rect = Rect{324, 100, 384, 130};
        HERO.velH = 5;
        if (c.up)
            HeroUpStairs2(c.facing, 200);
        else
            HeroDownStairs2(c.facing, 200);
        EXPECT_EQ(HERO.action, c.up ? upstairFRAME_ID : downstairFRAME_ID);
        EXPECT_EQ(HERO.rect, (Rect{SInt16(c.cy - 30), SInt16(c.cx - 15), SInt16(c.cy + 30), SInt16(c.cx + 15)}))
            << c.up << int(c.facing);
        EXPECT_EQ(HERO.flipH, c.facing == -1 ? 1 : 0);
        EXPECT_EQ(HERO.actionFlags[kActStepSound], 1);
        EXPECT_EQ(HERO.velH, 0);
    }
}

TEST_F(HeroExitsTest, StruckOnTheStairsHeTumbles)
{
    const struct {
        SInt16 action;
        SInt16 tumble;
        SInt16 dh, dv;
    } cases[] = {
        {downstairFRAME_ID, fallforwFRAME_ID, 8, -6},
        {upstairFRAME_ID, fallbackFRAME_ID, 0, -10},
        {standFRAME_ID, standFRAME_ID, 0, 0},
    };
    for (const auto& c : cases) {
        SetHeroAction(c.action, 0, 0, -1);
        HERO.rect = Rect{324, 100, 384, 130};
        HERO.nextAction = 0;
        HERO.facing = 1;
        HeroRollStairs();
        EXPECT_EQ(HERO.action, c.tumble);
        EXPECT_EQ(HERO.rect, (Rect{SInt16(324 + c.dv), SInt16(100 + c.dh), SInt16(384 + c.dv), SInt16(130 + c.dh)}));
        EXPECT_EQ(HERO.nextAction, c.action == standFRAME_ID ? 0 : rollFRAME_ID);
    }
}

TEST_F(HeroExitsTest, WalkingIntoADoorRecordsWhereItLeads)
{
    levelEXTRA.doorExit[3] = 12;
    const struct {
        SInt32 door;
        UInt8 maze;
        bool turns;
        UInt16 code;
        SInt16 to;
    } cases[] = {
        {1795, 0, true, 1795, 12},
        {1800, 0, false, 0, 0},
        {-1, 0, false, 0, 0},
        {-1, 1, true, 65535, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.door);
        SetHeroAction(standFRAME_ID, 0, 0, -1);
        HERO.rect = Rect{324, 100, 384, 130};
        HERO.alive = 1;
        HERO.actionFlags[kActDoorTransit] = 0;
        heroFILE.info.exitCode = 0;
        heroFILE.info.exitToLevel = 0;
        inMAZE = c.maze;
        HeroEnterDoor(150, c.door);
        inMAZE = 0;
        EXPECT_EQ(HERO.action, c.turns ? turnbackFRAME_ID : standFRAME_ID);
        EXPECT_EQ(heroFILE.info.exitCode, c.code);
        EXPECT_EQ(heroFILE.info.exitToLevel, c.to);
        if (!c.turns) continue;
        EXPECT_EQ(HERO.rect.left + 15, 152);
        EXPECT_EQ(HERO.nextAction, enterdoorFRAME_ID);
        EXPECT_EQ(HERO.actionFlags[kActDoorTransit], 1);
        EXPECT_EQ(HERO.alive, 0);
        EXPECT_EQ(HERO.timer, 1);
    }
}

}  // namespace
