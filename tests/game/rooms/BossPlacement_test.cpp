// The bosses' placers: the two boss pictures, each boss's slot, action,
// rects and facing from its stamp, what a full pool or a missing picture
// leaves, and the number and order of their random draws.
#include "game/rooms/BossPlacement.h"

#include <gtest/gtest.h>

#include "game/render/GameView.h"
#include "game/shell/FrameList.h"
#include "tests/game/rooms/PlacementRoom.h"

namespace {

using namespace placementtest;

class BossPlacement : public PlacementRoom {
protected:
    void SetUp() override
    {
        PlacementRoom::SetUp();
        MakeBossPixmaps();
        SizeFrame(dragonFRAME_ID, 0, 64, 40);
        SizeFrame(tentacleFRAME_ID, 0, 48, 96);
        SizeFrame(vultdiveFRAME_ID, 0, 40, 24);
        for (SInt16 f = 0; f < 6; ++f) SizeFrame(vultflapFRAME_ID, f, 30, 20);
    }
    static Boss& Slot(int i) { return _BOSS[UInt32(i)]; }
};

TEST_F(BossPlacement, EachPictureTakesAPixmapOfItsOwnUntilBothAreInUse)
{
    bossRECT = Rect{0, 0, 240, 320};
    EXPECT_EQ(BossPixmap("Dragon"_p, nullptr), bossPMAP[0]);
    EXPECT_EQ(bossRECT, (Rect{0, 0, 4, 6}));  // the picture's bounds
    Rect mine{1, 2, 3, 4};
    // The same picture again is not shared: it goes to the second pixmap.
    EXPECT_EQ(BossPixmap("Dragon"_p, &mine), bossPMAP[1]);
    EXPECT_EQ(mine, (Rect{0, 0, 4, 6}));
    EXPECT_EQ(BossPixmap("Wizard"_p, nullptr), nullptr);

    // Pixmaps that were never made take nothing.
    for (mac::PixMapHandle& pm : bossPMAP) DestroyPixMap(&pm);
    EXPECT_EQ(BossPixmap("Dragon"_p, nullptr), nullptr);
}

// A dragon stands out of its lair's wall beside its stamp cell, the way it
// faces; its spare rect reaches 64 px above the cell.
TEST_F(BossPlacement, ADragonStandsBesideItsStampTheWayItFaces)
{
    const struct {
        UInt16 stamp;
        SInt8 facing;
        SInt16 left;
    } cases[] = {{1289, 1, 96}, {1290, -1, 192}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        herotest::AllOff(_BOSS);
        for (mac::PixMapHandle pm : bossPMAP) SetPixMapInUse(pm, 0);
        PlaceDragon(placementtest::CellRect(5, 5), c.stamp);
        ASSERT_EQ(bossNum, 2);
        const Boss& d = Slot(2);
        EXPECT_TRUE(d.on);
        EXPECT_EQ(d.action, dragonFRAME_ID);
        EXPECT_EQ(d.pixMap, bossPMAP[0]);
        EXPECT_EQ(d.facing, c.facing);
        EXPECT_EQ(d.flipH, c.facing == -1 ? 1 : 0);
        const Rect placed{144, c.left, 184, SInt16(c.left + 64)};
        EXPECT_EQ(d.rect, placed);
        EXPECT_EQ(d.homeRect, placed);
        EXPECT_EQ(d.auxRect, (Rect{96, c.left, 192, SInt16(c.left + 64)}));
        EXPECT_EQ(d.velH, 12 * c.facing);
        EXPECT_EQ(d.targetSpeed, 2 * c.facing);
        EXPECT_EQ(d.timer, 25);
        EXPECT_EQ(d.timer2, 5);
        EXPECT_EQ(d.animDir, 1);
        EXPECT_EQ(d.alive, 1);
    }
}

// Two dragons hold both boss pixmaps; a tentacle after them finds none and
// its slot stays reset and off.
TEST_F(BossPlacement, ABossWithoutAFreePixmapStaysOff)
{
    PlaceDragon(placementtest::CellRect(3, 5), 1289);
    PlaceDragon(placementtest::CellRect(9, 5), 1290);
    EXPECT_EQ(Slot(2).pixMap, bossPMAP[0]);
    EXPECT_EQ(Slot(1).pixMap, bossPMAP[1]);
    const UInt32 seed = mainSEED;
    PlaceTentacle(placementtest::CellRect(5, 5), 1295);
    EXPECT_EQ(bossNum, 0);
    EXPECT_FALSE(Slot(0).on);
    EXPECT_EQ(Slot(0).action, 0);
    EXPECT_EQ(mainSEED, seed);  // nothing drawn
}

TEST_F(BossPlacement, ATentacleStartsSubmergedSomewhereOnItsWay)
{
    const UInt32 column = placementtest::NextDraws(1)[0];
    PlaceTentacle(placementtest::CellRect(5, 4), 1295);
    const Boss& t = Slot(2);
    ASSERT_TRUE(t.on);
    EXPECT_EQ(t.action, tentacleFRAME_ID);
    EXPECT_EQ(t.pixMap, bossPMAP[0]);
    EXPECT_EQ(t.alphaPixMap, GetPixMapAlpha(bossPMAP[0]));
    EXPECT_EQ(UInt8(mac::GetPixBaseAddr(t.alphaPixMap)[0]), 0x80);  // "Tentacle (alpha)" drawn into it
    // Risen it would stand 16 px above the cell's bottom; its way runs 96 px
    // beyond the cell either side.
    EXPECT_EQ(t.auxRect, (Rect{48, 64, 144, 288}));
    EXPECT_EQ(t.clipRect, (Rect{0, 0, 132, 960}));
    const SInt16 h = SInt16(64 + column % 224);
    EXPECT_EQ(t.rect, (Rect{144, SInt16(h - 24), 240, SInt16(h + 24)}));  // under the clip line
    EXPECT_EQ(t.timer, 45);
    EXPECT_EQ(t.health, 100);
    EXPECT_EQ(t.glow, 32);
    EXPECT_EQ(t.alive, 1);
    EXPECT_EQ(t.held, 0);
}

TEST_F(BossPlacement, TheGargoyleWaitsBySkill)
{
    const struct {
        SInt8 skill;
        SInt32 low, high;  // seconds, [low, high)
    } cases[] = {{0, 32, 37}, {1, 27, 30}, {2, 15, 19}, {3, 12, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.skill));
        herotest::AllOff(_BOSS);
        heroFILE.skill = c.skill;
        const UInt32 draw = placementtest::NextDraws(1)[0];
        PlaceGargoyle();
        const Boss& g = Slot(2);
        EXPECT_TRUE(g.on);
        EXPECT_EQ(g.action, -1);
        EXPECT_EQ(g.period, UInt16(GameSecs(float(c.low + SInt32(draw % UInt32(c.high - c.low))))));
        EXPECT_EQ(g.timer2, g.period);
        EXPECT_EQ(g.timer, 4);
    }
}

TEST_F(BossPlacement, TheBansheeIsPlacedUnseen)
{
    PlaceBanshee();
    const Boss& b = Slot(2);
    EXPECT_TRUE(b.on);
    EXPECT_EQ(b.action, bansheeFRAME_ID);
    EXPECT_EQ(b.frame, nullptr);
    EXPECT_EQ(b.queuedStep, -1);
    EXPECT_EQ(b.timer, 4);
    EXPECT_EQ(b.timer2, 65535);
    EXPECT_EQ(b.timer3, 65535);
}

// The big bird comes from the far side; its countdown is set once per room
// entry and a restart gives a fresh one only when 20 ticks or less are left.
TEST_F(BossPlacement, TheBigBirdsCountdownOutlivesARestart)
{
    const SInt16 period[4] = {525, 450, 375, 225};
    for (SInt8 skill = 0; skill < 4; ++skill) {
        herotest::AllOff(_BOSS);
        levelEXTRA.bigBirdPlaced = 0;
        heroFILE.skill = skill;
        PlaceBigBird(placementtest::CellRect(2, 3));
        EXPECT_EQ(levelEXTRA.bigBirdPeriod, period[skill]);
        EXPECT_EQ(levelEXTRA.bigBirdTimer, period[skill] + 75);
        EXPECT_EQ(Slot(2).facing, 1);
    }
    EXPECT_EQ(Slot(2).action, -2);
    EXPECT_EQ(Slot(2).timer, 3);

    const struct {
        UInt16 left, after;
    } restarts[] = {{20, 225}, {21, 21}, {0, 225}, {65535, 225}};
    for (const auto& c : restarts) {
        herotest::AllOff(_BOSS);
        levelEXTRA.bigBirdTimer = c.left;
        PlaceBigBird(placementtest::CellRect(20, 3));
        EXPECT_EQ(levelEXTRA.bigBirdTimer, c.after) << c.left;
        EXPECT_EQ(Slot(2).facing, -1);
    }
}

TEST_F(BossPlacement, AVultureFliesInFromTheSideItsStampNames)
{
    heroFILE.skill = 1;
    const struct {
        UInt16 stamp;
        SInt8 facing;
    } cases[] = {{263, 1}, {264, -1}, {519, 1}, {520, -1}, {775, 1}, {776, -1}};
    UInt8 placed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        herotest::AllOff(_PEST);
        PlaceVulture(placementtest::CellRect(4, 2), placementtest::Cell(4, 2), c.stamp);
        ASSERT_EQ(pestNum, 35);
        const SpriteGH& v = _PEST[35];
        EXPECT_TRUE(v.on);
        EXPECT_EQ(v.action, vultdiveFRAME_ID);
        EXPECT_EQ(v.rect, (Rect{68, 124, 92, 164}));  // centred on the cell
        EXPECT_EQ(v.anchorH, 144);
        EXPECT_EQ(v.anchorV, 80);
        EXPECT_EQ(v.facing, c.facing);
        EXPECT_EQ(v.targetSpeed, c.facing);
        EXPECT_EQ(v.flipH, c.facing == -1 ? 1 : 0);
        // Moving both ways: the back-off out of the view always ends.
        EXPECT_EQ(v.velH, 40 * c.facing);
        EXPECT_EQ(v.velV, 40);
        EXPECT_EQ(v.kind, 5);
        EXPECT_EQ(v.alive, 1);
        EXPECT_EQ(vultCount, ++placed);
    }
}

// The attack flag: one draw (1 in 3, never in a space room), a second at
// skill 0 only (kept 1 in 4), a third in the hedge maze for the perched
// frame; none at all for a vulture training forbids.
TEST_F(BossPlacement, AVulturesDrawsDependOnSkillMazeAndTraining)
{
    const struct {
        const char* what;
        SInt8 skill;
        UInt8 maze, space, training, stage;
        int draws;
    } cases[] = {
        {"skill 0", 0, 0, 0, 0, 0, 2},           {"skill 1", 1, 0, 0, 0, 0, 1},    {"skill 3", 3, 0, 0, 0, 0, 1},
        {"space room", 1, 0, 1, 0, 0, 1},        {"hedge maze", 1, 1, 0, 0, 0, 2}, {"training", 1, 0, 0, 1, 17, 1},
        {"training past 17", 1, 0, 0, 1, 18, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (UInt32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u}) {
            herotest::AllOff(_PEST);
            vultCount = 0;
            heroFILE.skill = c.skill;
            inMAZE = c.maze;
            spaceLevel = c.space;
            helpSYST.active = c.training;
            helpSYST.stage = c.stage;
            mainSEED = seed * 7919u;
            const std::vector<UInt32> d = placementtest::NextDraws(3);
            PlaceVulture(placementtest::CellRect(4, 2), placementtest::Cell(4, 2), 263);
            UInt32 after = seed * 7919u;
            for (int i = 0; i < c.draws; ++i) SubRandom_Seed(&after);
            EXPECT_EQ(mainSEED, after);
            if (!c.draws) {
                EXPECT_FALSE(_PEST[35].on);
                EXPECT_EQ(vultCount, 0);
                continue;
            }
            const SpriteGH& v = _PEST[35];
            bool attack = d[0] % 3 == 0 && !c.space && !c.training;
            if (c.skill == 0 && d[1] % 100 < 75) attack = false;
            EXPECT_EQ(v.diveState, attack ? 1 : 0);
            EXPECT_EQ(vultCount, 1);
            if (c.maze) {
                EXPECT_EQ(v.action, vultflapFRAME_ID);
                EXPECT_EQ(v.frameIndex, SInt8(d[1] % 6));
                EXPECT_EQ(v.rect, (Rect{70, 129, 90, 159}));
                EXPECT_EQ(v.velH, 0);
                EXPECT_EQ(v.velV, 0);
                EXPECT_EQ(v.flipH, 0);
            }
        }
    }
}

// A room with a tentacle, a gargoyle and two vultures at skill 0 draws
// seven numbers, each placer its own in turn.
TEST_F(BossPlacement, PlacersDrawInTheirOrder)
{
    heroFILE.skill = 0;
    mainSEED = 424242;
    const std::vector<UInt32> d = placementtest::NextDraws(7);
    PlaceTentacle(placementtest::CellRect(5, 4), 1295);
    PlaceGargoyle();
    PlaceVulture(placementtest::CellRect(4, 2), placementtest::Cell(4, 2), 263);
    PlaceVulture(placementtest::CellRect(8, 2), placementtest::Cell(8, 2), 264);

    UInt32 after = 424242;
    for (int i = 0; i < 7; ++i) SubRandom_Seed(&after);
    EXPECT_EQ(mainSEED, after);
    EXPECT_EQ(Slot(2).rect.left + 24, SInt16(64 + d[0] % 224));  // d[1]: its timer's draw
    EXPECT_EQ(Slot(1).period, UInt16(GameSecs(float(32 + d[2] % 5))));
    const auto attack = [&](UInt32 first, UInt32 second) { return first % 3 == 0 && second % 100 >= 75 ? 1 : 0; };
    EXPECT_EQ(_PEST[35].diveState, attack(d[3], d[4]));
    EXPECT_EQ(_PEST[34].diveState, attack(d[5], d[6]));
}

TEST_F(BossPlacement, FullPoolsPlaceNothing)
{
    for (UInt32 i = 0; i < _BOSS.Size(); ++i) {
        _BOSS[i].on = 1;
        _BOSS[i].action = 7;
    }
    for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].on = 1;
    const UInt32 seed = mainSEED;
    PlaceDragon(placementtest::CellRect(5, 5), 1289);
    PlaceTentacle(placementtest::CellRect(5, 5), 1295);
    PlaceGargoyle();
    PlaceBanshee();
    PlaceBigBird(placementtest::CellRect(5, 5));
    PlaceVulture(placementtest::CellRect(5, 5), placementtest::Cell(5, 5), 263);
    EXPECT_EQ(bossNum, -1);
    EXPECT_EQ(pestNum, -1);
    EXPECT_EQ(mainSEED, seed);
    EXPECT_EQ(vultCount, 0);
    EXPECT_EQ(levelEXTRA.bigBirdPlaced, 0);
    for (mac::PixMapHandle pm : bossPMAP) EXPECT_EQ(GetPixMapInUse(pm), 0);
    for (UInt32 i = 0; i < _BOSS.Size(); ++i) EXPECT_EQ(_BOSS[i].action, 7);  // untouched
}

}  // namespace
