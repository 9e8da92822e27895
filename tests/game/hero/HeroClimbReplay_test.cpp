// The hero's climbs, crawls, doors and pick-ups replay exactly: a room with a
// ladder, a ladder with rungs, stairs, a rope ending in a stopper, a bar, a
// crawl hole, a door and rocks on the floor is played scene by scene with
// keys from a scripted plan while the input recorder records. The demo is
// saved as a resource, and a fresh process of this test program loads it and
// plays it with no keys at all: every tick's hash of the hero and the final
// random seed must be the same in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/Demo.h"
#include "engine/core/Files.h"
#include "engine/core/ProgramUtils.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/hero/HeroStates.h"
#include "game/rooms/RoomEntry.h"
#include "game/rooms/RoomMechanics.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/ReplayHarness.h"
#include "tests/game/hero/HeroReplayFixture.h"
#include "tests/platform/FileTestSupport.h"

namespace {

using namespace heroreplay;

// The demo, its files, and the test that replays it in a process of its own
// (run only when the folder variable names the demo's folder).
const ReplayPlan kPlan{"GH3_HERO_CLIMB_REPLAY_FOLDER",
                       "HeroClimbReplayTest.DISABLED_ReplaysTheRecordedClimbsWhenAsked",
                       "hero-climb-hashes.txt",
                       "hero-climb-replay-output.txt",
                       "Hero climbs"_p,
                       "Scripted climbs"_p,
                       0x2468ACE1u,
                       0x0DDBA11u};

// ---- The room: 40 x 12 cells (1280 x 384), floor along rows 10 and 11.

constexpr SInt16 kColumns = 40, kRows = 12;
constexpr SInt16 kGround = 320;
// A ladder (3192) in column 3, rows 5 to 9, up to a platform in row 5
// (columns 2 to 4): its top at y 160.
constexpr SInt16 kLadderColumn = 3, kPlatformRow = 5;
// A ladder with rungs (3198) in column 7, rows 6 to 9, ending in the air.
constexpr SInt16 kRungColumn = 7;
// Stairs leading off to the left from column 11 of row 9 (the stair-top
// class in its left 20 pixels).
constexpr SInt16 kStairColumn = 11;
// A rope in column 15 (x 490 to 499) from row 3 down to row 9, whose last
// tile holds a stopper at y 300 to 303.
constexpr SInt16 kRopeColumn = 15, kRopeFirst = 3, kRopeLast = 9;
constexpr SInt16 kRopeLeft = 490, kRopeRight = 499;
// A second rope in column 24 (x 778 to 787), rows 3 to 9, with a stopper at
// y 250 to 255 (row 7): where a standing jump from the floor reaches it, the
// stopper meets him before he can take hold.
constexpr SInt16 kStopRopeColumn = 24, kStopRopeLeft = 778, kStopRopeRight = 787;
constexpr SInt16 kStopperTop = 250, kStopperBottom = 255;
// A bar in row 7, columns 19 to 22: the top of a standing jump reaches it.
constexpr SInt16 kBarRow = 7, kBarFirst = 19, kBarLast = 22;
// Rocks (item piece 1) in column 26 of row 9.
constexpr SInt16 kRocksColumn = 26;
// A door piece (4541, its door 1795 leading to room 6) in column 29 of row 9.
constexpr SInt16 kDoorColumn = 29;
constexpr UInt16 kDoorPiece = 4541, kDoorStamp = 1795;
constexpr SInt16 kDoorTo = 6;
// A crawl hole in layer 2 over columns 33 and 34 of row 9 (y 292 to 319),
// its door stamp 1794 (leading to room 9) in cell (33, 10).
constexpr SInt16 kHoleColumn = 33;
constexpr UInt16 kHoleStamp = 1794;
constexpr SInt16 kHoleTo = 9;

constexpr SInt16 kClimbReplayFloorMask = 200, kEmptyMask = 21, kRopeMask = 50, kStopperMask = 51, kMidStopperMask = 52,
                 kStairMask = 60, kHoleMask = 70;

// ---- The plan

std::vector<Scene> ClimbScenes()
{
    std::vector<Scene> scenes = {
        // Onto the ladder, up it (to the platform).
        {100, kGround, 1, {{0, 2}, {kUp, 30}, {0, 4}}, 0},
        // Onto the ladder with rungs, up it and down.
        {230, kGround, 1, {{0, 2}, {kUp, 16}, {0, 2}, {kDown, 16}, {0, 4}}, 0},
        // Up the stairs beside him.
        {370, kGround, 1, {{0, 2}, {kUp, 30}, {0, 10}}, 0},
        // A standing jump onto the rope, a press down, and a jump off it.
        {440, kGround, 1, {{0, 2}, {kJump, 3}, {0, 12}, {kDown, 16}, {0, 4}, {kJump, 3}, {0, 30}}, 0},
        // The same jump at the rope whose stopper knocks him off.
        {728, kGround, 1, {{0, 2}, {kJump, 3}, {0, 20}}, 0},
        // A standing jump onto the bar, along it and a drop.
        {650, kGround, 1, {{0, 2}, {kJump, 3}, {0, 20}, {kRight, 20}, {0, 4}, {kDown, 3}, {0, 30}}, 0},
        // The rocks taken with the action key.
        {835, kGround, 1, {{0, 2}, {kAction, 3}, {0, 30}}, 0},
        // Into the door, until he has faded out: the next tick would take him
        // through it.
        {942, kGround, 1, {{0, 2}, {kUp, 3}, {0, 17}}, 0},
        // Ducked, a crawl into the hole, until he has faded out there too.
        {1020, kGround, 1, {{0, 2}, {kDuck, 8}, {kDuck | kRight, 26}}, 0},
    };
    for (Scene& s : scenes)
        for (const Hold& h : s.plan) s.ticks += h.ticks;
    return scenes;
}

// ---- What the recording saw of each move.

struct Coverage {
    bool onLadder = false;         // climbing the plain ladder
    bool onRungs = false;          // climbing the ladder with rungs, its rung sounds on
    bool climbedLadder = false;    // moved up or down a ladder
    bool climbedRope = false;      // moved up or down a rope
    bool walkedStairs = false;     // moved on the stairs
    bool heldRope = false;         // holding the first rope
    bool stopperKnocked = false;   // a jump at the second rope's line falls off its stopper
    bool heldStopperRope = false;  // holding the second rope
    bool hungFromBar = false;      // hanging from the bar
    bool crawledIntoHole = false;  // crawled into the hole and faded out, its door recorded
    bool enteredDoor = false;      // walked into the door and faded out, where it leads recorded
    bool tookRocks = false;        // the rocks count raised
};

// ---- The fixture

class HeroClimbReplayTest : public HeroReplayFixture {
protected:
    HeroClimbReplayTest() : HeroReplayFixture(kColumns, kRows) {}

    void SetUp() override
    {
        HeroReplayFixture::SetUp();
        for (UInt32 i = 0; i < 8 && i < levelEXTRA.doorExit.Size(); ++i) savedDoorExit[i] = levelEXTRA.doorExit[i];
        for (UInt32 i = 0; i < 4 && i < levelEXTRA.sideExit.Size(); ++i) savedSideExit[i] = levelEXTRA.sideExit[i];
        if (levelEXTRA.doorExit.Size() < 8) levelEXTRA.doorExit.ManualInit(8);
        if (levelEXTRA.sideExit.Size() < 4) levelEXTRA.sideExit.ManualInit(4);
        for (UInt32 i = 0; i < 8; ++i) levelEXTRA.doorExit[i] = 0;
        for (UInt32 i = 0; i < 4; ++i) levelEXTRA.sideExit[i] = 0;
        levelEXTRA.doorExit[kDoorStamp - 1792] = kDoorTo;
        levelEXTRA.doorExit[kHoleStamp - 1792] = kHoleTo;
        savedBuiltIn = mainLEVEL.builtIn;
        savedLevelNum = levelNUM;
        mainLEVEL.builtIn = 1;
        levelNUM = 3;
        inMAZE = 0;
    }

    void TearDown() override
    {
        for (UInt32 i = 0; i < 8 && i < levelEXTRA.doorExit.Size(); ++i) levelEXTRA.doorExit[i] = savedDoorExit[i];
        for (UInt32 i = 0; i < 4 && i < levelEXTRA.sideExit.Size(); ++i) levelEXTRA.sideExit[i] = savedSideExit[i];
        mainLEVEL.builtIn = savedBuiltIn;
        levelNUM = savedLevelNum;
        HeroReplayFixture::TearDown();
    }

    // Piece `piece` with mask `mask` in a cell of a layer.
    static void Piece(SInt16 layer, SInt16 column, SInt16 row, UInt16 piece, SInt16 mask = kEmptyMask)
    {
        mainLEVEL.maskTable[piece] = mask;
        mainLEVEL.SetPiece(char(layer), SInt32(row) * mainLEVEL.sizeX + column, piece);
    }

    void BuildRoom() override
    {
        room.FillMask(kClimbReplayFloorMask, UInt8(kClimbReplayFloorMask));
        room.FillMask(kEmptyMask, 0);
        room.PaintMask(kRopeMask, [](int x, int) { return x >= 10 && x <= 19 ? kRopeClass : 0; });
        room.PaintMask(kStopperMask, [](int x, int y) {
            return x >= 10 && x <= 19 ? (y >= 12 && y <= 15 ? kRopeStopperClass : kRopeClass) : 0;
        });
        room.PaintMask(kStairMask, [](int x, int) { return x < 20 ? kStairTopClass : 0; });
        room.PaintMask(kHoleMask, [](int, int y) { return y >= 4 ? 8 : 0; });
        for (SInt16 c = 0; c < kColumns; ++c) {
            room.Put(3, c, 10, kClimbReplayFloorMask);
            room.Put(3, c, 11, kClimbReplayFloorMask);
        }
        for (SInt16 c = kLadderColumn - 1; c <= kLadderColumn + 1; ++c)
            room.Put(3, c, kPlatformRow, kClimbReplayFloorMask);
        for (SInt16 r = kPlatformRow; r <= 9; ++r) Piece(4, kLadderColumn, r, 3192);
        for (SInt16 r = 6; r <= 9; ++r) Piece(4, kRungColumn, r, 3198);
        room.Put(4, kStairColumn, 9, kStairMask);
        for (SInt16 r = kRopeFirst; r < kRopeLast; ++r) room.Put(4, kRopeColumn, r, kRopeMask);
        room.Put(4, kRopeColumn, kRopeLast, kStopperMask);
        room.PaintMask(kMidStopperMask, [](int x, int y) {
            return x >= 10 && x <= 19 ? (y >= 26 ? kRopeStopperClass : kRopeClass) : 0;
        });
        for (SInt16 r = kRopeFirst; r <= kRopeLast; ++r) room.Put(4, kStopRopeColumn, r, kRopeMask);
        room.Put(4, kStopRopeColumn, 7, kMidStopperMask);
        Piece(4, kBarFirst, kBarRow, 2068);
        for (SInt16 c = kBarFirst + 1; c < kBarLast; ++c) Piece(4, c, kBarRow, 2069);
        Piece(4, kBarLast, kBarRow, 2070);
        Piece(4, kRocksColumn, 9, 1);
        Piece(3, kDoorColumn, 9, kDoorPiece);
        room.Put(2, kHoleColumn, 9, kHoleMask);
        room.Put(2, kHoleColumn + 1, 9, kHoleMask);
        Piece(8, kHoleColumn, 10, kHoleStamp);
    }

    // Each scene starts with no exit armed.
    static void BeginScene(const Scene&)
    {
        heroFILE.info.exitToLevel = 0;
        heroFILE.info.exitCode = 0;
    }

    std::vector<UInt64> Run(bool live, Coverage* seen)
    {
        if (!seen) return RunScenes(ClimbScenes(), live, BeginScene);
        SInt8 rocks = heroFILE.info.rocks;
        Rect last = HERO.rect;
        return RunScenes(ClimbScenes(), live, BeginScene, [&, seen](SInt16 before, SInt8) {
            Observe(*seen, before, last, rocks);
            last = HERO.rect;
            rocks = heroFILE.info.rocks;
        });
    }

    static void Observe(Coverage& c, SInt16 before, const Rect& last, SInt8 rocks)
    {
        const Hero& h = HERO;
        const SInt16 a = h.action;
        const bool moved = h.rect.top != last.top || h.rect.left != last.left;
        if (a == climbFRAME_ID && h.cell == 3192 && h.actionFlags[kActStepSound] == 0) c.onLadder = true;
        if (a == climbFRAME_ID && h.cell == 3198 && h.actionFlags[kActStepSound] == 1) c.onRungs = true;
        if (a == climbFRAME_ID && before == climbFRAME_ID && h.rect.top != last.top) c.climbedLadder = true;
        if (a == ropeclimbFRAME_ID && before == ropeclimbFRAME_ID && h.rect.top != last.top) c.climbedRope = true;
        if ((a == upstairFRAME_ID || a == downstairFRAME_ID) && a == before && moved) c.walkedStairs = true;
        if (a == ropeclimbFRAME_ID) {
            if (h.ropeSegment >= kRopeLeft && h.ropeSegment <= kRopeRight) c.heldRope = true;
            if (h.ropeSegment >= kStopRopeLeft && h.ropeSegment <= kStopRopeRight) c.heldStopperRope = true;
        }
        if (before == jumpFRAME_ID && a == fallFRAME_ID && h.ropeSegment >= kStopRopeLeft &&
            h.ropeSegment <= kStopRopeRight && h.rect.top <= kStopperBottom && h.rect.bottom > kStopperTop)
            c.stopperKnocked = true;
        if (a == hangbarFRAME_ID) c.hungFromBar = true;
        if (a == crawlenterFRAME_ID && h.fadeLevel == 0 && heroFILE.info.exitCode == kHoleStamp)
            c.crawledIntoHole = true;
        if (a == enterdoorFRAME_ID && h.fadeLevel == 0 && heroFILE.info.exitCode == kDoorStamp &&
            heroFILE.info.exitToLevel == kDoorTo)
            c.enteredDoor = true;
        if (heroFILE.info.rocks > rocks) c.tookRocks = true;
    }

    std::array<SInt16, 8> savedDoorExit{};
    std::array<SInt16, 4> savedSideExit{};
    UInt8 savedBuiltIn = 0;
    SInt16 savedLevelNum = 0;
};

TEST_F(HeroClimbReplayTest, RecordedClimbsReplayTickForTickInAFreshProcess)
{
    if (replay::RerunInAFreshProcess()) return;
    Coverage seen;
    RecordAndReplayInChild(
        kPlan, [&] { return Run(true, &seen); },
        [&] {
            // Each move was met while recording.
            EXPECT_TRUE(seen.onLadder) << "never on the ladder";
            EXPECT_TRUE(seen.onRungs) << "never on the ladder with rungs";
            EXPECT_TRUE(seen.climbedLadder) << "never moved on a ladder";
            EXPECT_TRUE(seen.climbedRope) << "never moved on a rope";
            EXPECT_TRUE(seen.walkedStairs) << "never walked the stairs";
            EXPECT_TRUE(seen.heldRope) << "never held the rope";
            EXPECT_TRUE(seen.stopperKnocked) << "the stopper never knocked him off";
            EXPECT_FALSE(seen.heldStopperRope) << "took hold of a rope at its stopper";
            EXPECT_TRUE(seen.hungFromBar) << "never hung from the bar";
            EXPECT_TRUE(seen.tookRocks) << "never took the rocks";
            EXPECT_TRUE(seen.enteredDoor) << "never walked into the door";
            EXPECT_TRUE(seen.crawledIntoHole) << "never crawled into the hole";
        });
}

// The replaying half, run in a process of its own by the test above: the
// same room and scenes, the saved demo, no keys pressed and another seed in
// mainSEED.
TEST_F(HeroClimbReplayTest, DISABLED_ReplaysTheRecordedClimbsWhenAsked)
{
    const char* folder = ReplayFolder(kPlan);
    ASSERT_NE(folder, nullptr) << "run by RecordedClimbsReplayTickForTickInAFreshProcess";
    ReplayRecorded(kPlan, folder, [&] { return Run(false, nullptr); });
}

}  // namespace
