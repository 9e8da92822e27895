// Falling weights: where a weight hangs by its cell, how it falls and
// lands, and what it does to the hero, guards and henchmen on the way.
#include "game/creatures/Weights.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ProgramUtils.h"
#include "game/creatures/Traps.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/RoomProbes.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/TestVoices.h"
#include "tests/game/creatures/EffectRoom.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

constexpr SInt16 kWeightsFloor = EffectRoom::kFloorTop;  // 320

// Weights 32 x 32 in the effect room (its floor's top at y = 320, column 15
// solid from the room's top down); the hero, guards and henchmen away.
class Weights : public ::testing::Test {
protected:
    void SetUp() override
    {
        APPL.level = &mainLEVEL;
        SizeEveryFrame(16, 16);
        weightFRAME[0].setFrame(0, 0, 32, 32);
        savedShake = shakeCOUNT;
        savedShakeDir = shakeDIR;
        savedSeed = mainSEED;
        Clear();
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.rect = HERO.realRect = Rect{-500, -500, -440, -470};
    }
    void TearDown() override
    {
        Clear();
        trapNum = guardNum = henchNum = -1;
        HERO.Reset();
        shakeCOUNT = savedShake;
        shakeDIR = savedShakeDir;
        mainSEED = savedSeed;
        SizeEveryFrame(16, 16);
    }
    static void Clear()
    {
        herotest::AllOff(_TRAP);
        herotest::AllOff(_BOULD);
        // No guard or henchman keeps a colour table or a carried boulder of
        // a test's.
        for (UInt32 i = 0; i < _GUARD.Size(); ++i) _GUARD[i].Reset(), _GUARD[i].on = 0;
        for (UInt32 i = 0; i < _HENCH.Size(); ++i) _HENCH[i].Reset(), _HENCH[i].on = 0;
    }
    static SInt32 Cell(SInt16 column, SInt16 row) { return SInt32(row) * mainLEVEL.sizeX + column; }
    // The logic ticks of the trap pool: the weight's bottom after each.
    static std::vector<int> Fall(const SpriteGH& weight, int ticks)
    {
        std::vector<int> bottoms;
        for (int i = 0; i < ticks; ++i) {
            MoveTraps();
            bottoms.push_back(weight.rect.bottom);
        }
        return bottoms;
    }

    EffectRoom room;
    herotest::SavedApplRoom savedAppl;
    TestVoices sounds{{&weightSND, &tripSND, &hkillSND, &guardhitSND}};
    UInt8 savedShake = 0;
    Point savedShakeDir{};
    UInt32 savedSeed = 0;
};

// A weight hangs 52 px above its cell's centre (208, 176), at a key holder
// 12 px toward the holder's inside whatever the piece, at an off-centre
// hanger 84 px up and 32 px toward it; it takes the pool's top free slot,
// falling at 16. A full pool drops nothing.
TEST_F(Weights, AWeightHangsAboveItsCellByHolderAndPiece)
{
    const SInt32 cell = Cell(6, 5);
    const struct {
        UInt16 holder, piece;
        SInt16 h, v;
    } cases[] = {
        {1304, 4305, 220, 124}, {1560, 0, 220, 124}, {1305, 4303, 196, 124}, {1561, 0, 196, 124},
        {0, 4303, 240, 92},     {0, 4305, 176, 92},  {0, 4048, 208, 124},    {0, 0, 208, 124},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holder << " " << c.piece);
        Clear();
        mainLEVEL.SetPiece(4, cell, c.holder);
        _TRAP[31].on = 1;
        DropWeight(cell, c.piece);
        ASSERT_EQ(trapNum, 30);
        const SpriteGH& w = _TRAP[30];
        EXPECT_TRUE(w.on);
        EXPECT_EQ(w.action, weightFRAME_ID);
        EXPECT_EQ(w.kind, 1);
        EXPECT_EQ(w.rect, (Rect{SInt16(c.v - 16), SInt16(c.h - 16), SInt16(c.v + 16), SInt16(c.h + 16)}));
        EXPECT_EQ(w.velV, 16);
        EXPECT_EQ(w.velH, 0);
        EXPECT_EQ(w.marked, 0) << "not landed";
    }

    for (UInt32 i = 0; i < _TRAP.Size(); ++i) _TRAP[i].on = 1, _TRAP[i].action = 7;
    DropWeight(cell, 4048);
    EXPECT_EQ(trapNum, -1);
    for (UInt32 i = 0; i < _TRAP.Size(); ++i) EXPECT_EQ(_TRAP[i].action, 7) << i;
}

// It falls 16, 24, then 32 px a tick and rests on the floor's surface,
// slamming and shaking the screen vertically for 7 frames on that tick
// only; landed it stays put.
TEST_F(Weights, AWeightFallsFasterAndLandsOnTheFloor)
{
    DropWeight(Cell(6, 0), 0);
    const SpriteGH& w = _TRAP[31];
    ASSERT_EQ(w.rect.bottom, -20);
    shakeCOUNT = 0;
    std::vector<int> bottoms, slams;
    for (int tick = 0; tick < 14; ++tick) {
        MoveTraps();
        bottoms.push_back(w.rect.bottom);
        slams.push_back(sounds.Playing(weightSND));
        sounds.Hush();
    }
    EXPECT_EQ(bottoms, (std::vector<int>{-4, 20, 52, 84, 116, 148, 180, 212, 244, 276, 308, 319, 319, 319}));
    EXPECT_EQ(slams, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
    EXPECT_LT(WallPixel(mainLEVEL, CentreX(w.rect), w.rect.bottom), kFloorClass);
    EXPECT_EQ(w.marked, 1);
    EXPECT_EQ(w.velV, 0);
    EXPECT_EQ(shakeCOUNT, 7);
    EXPECT_EQ(shakeDIR.h, 0);
    EXPECT_EQ(shakeDIR.v, 1);
    EXPECT_FALSE(sounds.Playing(tripSND)) << "no one lay squashed";
}

// The weight of a trapped key holder squashes the living hero under it:
// it slows to 16 and ends that tick's fall, then lands below him with a
// groan. A dead hero is passed by; he groans on the landing only when he
// lies squashed.
TEST_F(Weights, AWeightSquashesTheLivingHero)
{
    const struct {
        const char* what;
        UInt8 alive;
        UInt16 code;
        std::vector<int> bottoms;
        bool groan;
    } cases[] = {
        {"alive", 1, 0, {276, 300, 316, 319}, true},
        {"dead, lying squashed", 0, 2, {276, 308, 319, 319}, true},
        {"dead otherwise", 0, 0, {276, 308, 319, 319}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        sounds.Hush();
        const SInt32 hook = Cell(5, 1);
        mainLEVEL.SetPiece(4, hook, 1304);
        DropWeight(hook, 0);  // centred on (188, -4)
        const SpriteGH& w = _TRAP[31];
        ASSERT_EQ(CentreX(w.rect), 188);
        HERO.Reset();
        HERO.on = 1;
        HERO.alive = c.alive;
        HERO.health = 100;
        HERO.actionCode = c.code;
        HERO.rect = HERO.realRect = Rect{288, 176, kWeightsFloor, 200};
        Fall(w, 8);
        bool groaned = false;
        std::vector<int> bottoms;
        for (int tick = 0; tick < 4; ++tick) {
            MoveTraps();
            bottoms.push_back(w.rect.bottom);
            if (tick == 1 && c.alive) {
                EXPECT_EQ(HERO.actionCode, 2);
                EXPECT_FALSE(HERO.alive);
                EXPECT_EQ(w.velV, 16);
            }
            groaned = groaned || sounds.Playing(tripSND);
        }
        EXPECT_EQ(bottoms, c.bottoms);
        EXPECT_EQ(groaned, c.groan);
        EXPECT_EQ(w.marked, 1);
    }
}

// Each guard it meets takes a knock-down blow from its rect narrowed by 8 px
// on the right; a dead guard and one only under that strip are left alone.
TEST_F(Weights, AWeightKnocksDownTheGuardsUnderIt)
{
    const struct {
        UInt32 slot;
        SInt16 action, left;
        bool knocked;
    } guards[] = {
        {7, guardwalkFRAME_ID, 196, true},
        {5, deadFRAME_ID, 196, false},
        {2, guardwalkFRAME_ID, 216, false},
        {0, guardwalkFRAME_ID, 180, true},
    };
    char plainGuard = 0;
    for (const auto& g : guards) {
        SpriteGH& guard = _GUARD[g.slot];
        guard.Reset();
        StartAction(guard, g.action);
        guard.rect = guard.realRect = Rect{288, g.left, kWeightsFloor, SInt16(g.left + 16)};
        guard.on = guard.alive = 1;
        guard.lookup = &plainGuard;  // neither the villain's nor stone
    }
    DropWeight(Cell(6, 5), 0);  // columns 192 .. 224
    Fall(_TRAP[31], 6);
    for (const auto& g : guards) {
        SCOPED_TRACE(g.slot);
        EXPECT_EQ(_GUARD[g.slot].action, g.knocked ? int(guardfallFRAME_ID) : int(g.action));
    }
    EXPECT_TRUE(sounds.Playing(guardhitSND));
    EXPECT_EQ(guardNum, -1);
}

// A henchman under it is crushed: "Hench Kill", he lets his boulder roll
// off his way and falls (282, down for good) on his own bottom, centred on
// the column he was placed on; the weight slows to 16 but falls on. A
// henchman already falling is not crushed again.
TEST_F(Weights, AWeightCrushesAHenchman)
{
    Henchman& h = _HENCH[1];
    h.Reset();
    StartAction(h, henchstandFRAME_ID);
    h.rect = h.realRect = Rect{280, 200, kWeightsFloor, 216};
    h.extraRect = Rect{288, 224, kWeightsFloor, 256};
    h.on = h.alive = 1;
    h.timer = 9;
    h.facing = -1;
    SpriteGH& boulder = _BOULD[3];
    boulder.Reset();
    StartAction(boulder, boulderFRAME_ID);
    boulder.on = 1;
    h.heldSprite = &boulder;
    Henchman& fallen = _HENCH[0];
    fallen.Reset();
    StartAction(fallen, henchfallFRAME_ID);
    fallen.rect = fallen.realRect = Rect{288, 140, kWeightsFloor, 236};
    fallen.on = 1;
    fallen.frameIndex = 2;

    DropWeight(Cell(6, 5), 0);  // its bottom at 140; at 300 it reaches his body
    const SpriteGH& w = _TRAP[31];
    EXPECT_EQ(Fall(w, 6), (std::vector<int>{156, 180, 212, 244, 276, 308}));
    EXPECT_EQ(w.velV, 16) << "slowed by the crush";
    EXPECT_TRUE(sounds.Playing(hkillSND));
    EXPECT_EQ(h.action, henchfallFRAME_ID);
    EXPECT_EQ(h.frameIndex, 0);
    EXPECT_EQ(h.alive, 0);
    EXPECT_EQ(h.timer, 0);
    EXPECT_EQ(h.rect, (Rect{304, 232, kWeightsFloor, 248}));
    EXPECT_EQ(boulder.velH, -1024);
    EXPECT_EQ(fallen.frameIndex, 2) << "already falling";
    EXPECT_EQ(henchNum, -1);
}

// A weight dropped into a solid column lands at once and its walk up gives
// up within the room's budget; one over a column with no floor down to the
// room's bottom goes once it has fallen out of the room.
TEST_F(Weights, AWeightInsideAWallOrWithoutAFloorEnds)
{
    DropWeight(Cell(15, 4), 0);
    const SpriteGH& walled = _TRAP[31];
    const SInt16 start = walled.rect.bottom;
    MoveTraps();
    EXPECT_EQ(walled.marked, 1);
    EXPECT_GE(walled.rect.bottom, start + 8 - RoomWalkBudget(mainLEVEL));

    room.Put(3, 6, EffectRoom::kFloorRow, -1);
    DropWeight(Cell(6, 2), 0);
    const SpriteGH& lost = _TRAP[30];
    for (int tick = 0; tick < 40 && lost.on; ++tick) MoveTraps();
    EXPECT_FALSE(lost.on);
    EXPECT_EQ(lost.marked, 0) << "it never landed";
}

}  // namespace
