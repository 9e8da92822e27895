// The slave heads: following the hero in their zone, shaking only while he
// stands at the key holder on the room's trap side, idle for a dead or
// absent hero, frozen by a lash, and gone with the room.
#include "game/creatures/Slaves.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/render/GameView.h"
#include "game/rooms/Activators.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "tests/game/RoomFixture.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

constexpr SInt16 kSlaveColumns = 20, kSlaveRows = 10;
constexpr SInt16 kSlaveRow = 4;  // the holders' row: y 128 .. 160

SInt32 SlaveCell(SInt16 column, SInt16 row = kSlaveRow)
{
    return SInt32(row) * kSlaveColumns + column;
}

// The hero's rect (32 x 48, top at y 136) where his head is on each holder
// and his whole rect within 32 px of the point 5 px inside its inner edge.
const Rect kAtLeftHolder{136, 196, 184, 228};   // holder x 192 .. 224, point 219
const Rect kAtRightHolder{136, 360, 184, 392};  // holder x 384 .. 416, point 389

// A room of 20 x 10 cells, the left key holder (1304) in column 6 and the
// right one (1305) in column 12 of row 4, the slaves set up by their
// activator at the cell (8, 4): heads centred on x 280, 320 and 360, the
// zone x 168 .. 472, y 120 .. 220. The hero alive and standing out of it.
class SlaveHeads : public ::testing::Test {
protected:
    void SetUp() override
    {
        APPL.level = &mainLEVEL;
        savedSide = levelEXTRA.trapKeySide;
        savedSlaves = SLAVES;
        mainLEVEL.SetPiece(4, SlaveCell(6), 1304);
        mainLEVEL.SetPiece(4, SlaveCell(12), 1305);
        ActivateSlaves(mainLEVEL.GetPieceRect(SlaveCell(8)), SlaveCell(8), 4040);
        SLAVES.countdown = SLAVES.swing = 0;
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.action = standFRAME_ID;
        HERO.actionCode = 0;
        Put(Rect{300, 20, 348, 52});
    }
    void TearDown() override
    {
        SLAVES = savedSlaves;
        levelEXTRA.trapKeySide = savedSide;
        HERO.Reset();
        HERO.on = HERO.alive = 0;
    }
    static void Put(const Rect& r) { HERO.rect = HERO.realRect = r; }
    // The heads' frame after each of n ticks.
    static std::vector<int> Poses(int n)
    {
        std::vector<int> poses;
        for (int i = 0; i < n; ++i) {
            MoveSlaves();
            poses.push_back(SLAVES.pose);
        }
        return poses;
    }

    RoomFixture room{kSlaveColumns, kSlaveRows};
    herotest::SavedApplRoom savedAppl;
    Slaves savedSlaves{};
    UInt8 savedSide = 0;
};

// From the tick after he comes to the trap-side holder (the first tick only
// turns the heads to him) they shake 2, 3, 4, 3, 2, ... while he stands,
// runs or reaches for the key; at the other holder, in another action, or
// not wholly near the holder they only follow him.
TEST_F(SlaveHeads, HeadsShakeOnlyWhileTheHeroIsAtTheTrapSideHolder)
{
    const struct {
        const char* what;
        UInt8 side;
        Rect at;
        SInt16 action;
        UInt16 code;
        std::vector<int> poses;
    } cases[] = {
        {"left holder, trapped, standing", 0, kAtLeftHolder, standFRAME_ID, 0, {2, 3, 4, 3, 2, 3, 4}},
        {"left holder, trapped, running", 0, kAtLeftHolder, runFRAME_ID, 0, {2, 3, 4, 3, 2, 3, 4}},
        {"left holder, trapped, reaching", 0, kAtLeftHolder, reachFRAME_ID, 1, {2, 3, 4, 3, 2, 3, 4}},
        {"left holder, trapped, jumping", 0, kAtLeftHolder, jumpFRAME_ID, 0, {2, 2, 2, 2, 2, 2, 2}},
        {"left holder, safe", 1, kAtLeftHolder, standFRAME_ID, 0, {2, 2, 2, 2, 2, 2, 2}},
        {"right holder, trapped", 1, kAtRightHolder, standFRAME_ID, 0, {4, 3, 2, 3, 4, 3, 2}},
        {"right holder, safe", 0, kAtRightHolder, standFRAME_ID, 0, {4, 4, 4, 4, 4, 4, 4}},
        // The head still on the holder, the rect's right edge 32 px past
        // the point.
        {"left holder, trapped, too far right", 0, Rect{136, 200, 184, 251}, standFRAME_ID, 0, {2, 2, 2, 2, 2, 2, 2}},
        {"left holder, trapped, just near enough",
         0,
         Rect{136, 200, 184, 250},
         standFRAME_ID,
         0,
         {2, 3, 4, 3, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ActivateSlaves(mainLEVEL.GetPieceRect(SlaveCell(8)), SlaveCell(8), 4040);
        SLAVES.swing = 0;
        levelEXTRA.trapKeySide = c.side;
        HERO.action = c.action;
        HERO.actionCode = c.code;
        Put(c.at);
        EXPECT_EQ(Poses(7), c.poses);
        EXPECT_EQ(SLAVES.state, 1);
    }
}

// Out of the zone, or dead in it, the heads look at nothing; the zone is
// tested with his rect, the following with the centre of his collision
// rect.
TEST_F(SlaveHeads, HeadsWatchTheLivingHeroInTheZoneByHisCollisionRect)
{
    EXPECT_EQ(Poses(2), (std::vector<int>{0, 0}));
    EXPECT_EQ(SLAVES.state, 0);

    const struct {
        SInt16 realCentre;
        int pose;
    } follow[] = {{279, 2}, {280, 3}, {360, 3}, {361, 4}};
    for (const auto& f : follow) {
        HERO.rect = Rect{136, 300, 184, 332};  // in the zone
        HERO.realRect = Rect{136, SInt16(f.realCentre - 8), 184, SInt16(f.realCentre + 8)};
        EXPECT_EQ(Poses(1), std::vector<int>{f.pose}) << f.realCentre;
        EXPECT_EQ(SLAVES.state, 1);
    }
    // His collision rect in the zone, his rect not.
    HERO.rect = Rect{300, 300, 348, 332};
    HERO.realRect = Rect{136, 300, 184, 332};
    EXPECT_EQ(Poses(1), std::vector<int>{0});
    // Dead in the zone.
    Put(Rect{136, 300, 184, 332});
    HERO.alive = 0;
    EXPECT_EQ(Poses(1), std::vector<int>{0});
    EXPECT_EQ(SLAVES.state, 0);
}

// A lash (frame 1, 2 ticks) freezes them; then the watching starts over:
// the heads turn to the hero, or stay idle with him away. A room
// left behind keeps them off, the hero in their old zone at the trapped
// holder or not.
TEST_F(SlaveHeads, ALashFreezesThemAndTheNextRoomHasNone)
{
    for (const bool near : {true, false}) {
        SCOPED_TRACE(near);
        Put(near ? Rect{136, 300, 184, 332} : Rect{300, 20, 348, 52});
        SLAVES.state = 0;
        SLAVES.pose = 1;
        SLAVES.countdown = 2;
        EXPECT_EQ(Poses(4), near ? (std::vector<int>{1, 1, 3, 3}) : (std::vector<int>{1, 1, 0, 0}));
    }

    levelEXTRA.trapKeySide = 0;
    Put(kAtLeftHolder);
    Poses(3);
    ASSERT_EQ(SLAVES.swing, 1);
    ClearSprites(0);
    const int pose = SLAVES.pose;
    EXPECT_EQ(Poses(3), (std::vector<int>{pose, pose, pose}));
    EXPECT_EQ(SLAVES.present, 0);
}

}  // namespace
