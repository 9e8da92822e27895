// Rolling objects over the effects room: landing and bouncing, stairs, the
// pool, walls and barriers, the room's edges, lifts; the conveyor belts and
// the water line of a floating sprite.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Appl.h"
#include "game/creatures/Boulders.h"
#include "game/creatures/HitEnemies.h"
#include "game/hero/HeroControl.h"
#include "game/hero/HeroShared.h"
#include "game/render/GameView.h"
#include "game/rooms/Gates.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "tests/game/HeroFrames.h"
#include "tests/game/TestVoices.h"
#include "tests/game/creatures/EffectRoom.h"
#include "tests/game/hero/HeroTestSupport.h"

namespace {

constexpr SInt16 kRollingSize = 32;  // every frame: 32 x 32
// A rolling object resting on the floor has its bottom 1 px into it (its
// probes, 2 px above the bottom, are just clear).
constexpr SInt16 kRestBottom = EffectRoom::kFloorTop + 1;
constexpr SInt16 kRestCentre = kRestBottom - kRollingSize / 2;
constexpr UInt16 kBeltLeft = 2424, kRollingBeltRight = 2680;
constexpr UInt16 kPassWalls = 3599;
constexpr SInt16 kBarrierColumn = 13;
// Mask tiles the effects room leaves free.
constexpr SInt16 kBarrierMask = 5, kStairColumnMask = 6;

class RollingObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizeEveryFrame(kRollingSize, kRollingSize);
        room = std::make_unique<EffectRoom>();
        APPL.level = &mainLEVEL;
        mainLEVEL.viewRect = mainLEVEL.actionRect = mainLEVEL.bounds;
        mainLEVEL.destRect = Rect{0, 0, 480, 640};
        mainLEVEL.SetXY(0, 0);
        savedView = viewRECT;
        viewRECT = Rect{0, 0, 384, 640};
        warpRectLEFT = warpRectRIGHT = Rect{};
        sounds = std::make_unique<TestVoices>(std::vector<SndCommand2*>{
            &bouldSND, &logrollSND, &drumSND, &steelBallSND, &barrierSND[0], &barrierSND[1]});
        Off();
    }
    void TearDown() override
    {
        Off();
        sounds.reset();
        viewRECT = savedView;
        room.reset();
    }
    static void Off()
    {
        herotest::AllOff(_BOULD);
        herotest::AllOff(_LIFT);
        herotest::AllOff(_EXTRA);
        herotest::AllOff(_ITEM);
        BARRIER.on = 0;
    }

    // A rolling object of `kind` centred on (h, v), thrown at (dh, dv) with
    // the boulder generator's gravity and bounce unless told otherwise.
    static SpriteGH& Throw(SInt16 kind, SInt16 h, SInt16 v, SInt32 dh, SInt32 dv, float bounce = 0.65f)
    {
        SpriteGH* b = NewBoulder(h, v);
        EXPECT_NE(b, nullptr);
        if (kind != boulderFRAME_ID) StartAction(*b, kind);
        b->facing = dh < 0 ? -1 : 1;
        b->velH = dh;
        b->velV = dv;
        b->gravity = 200.0f;
        b->floatFactor = bounce;
        return *b;
    }
    static void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) MoveBoulders();
    }
    // A layer-6 piece with an empty mask, as belts are.
    static void Belt(SInt16 column, SInt16 row, UInt16 piece)
    {
        mainLEVEL.maskTable[piece] = 0;
        mainLEVEL.SetPiece(6, SInt32(row) * mainLEVEL.sizeX + column, piece);
    }
    // A stamp of layer 8.
    static void Stamp(SInt16 column, SInt16 row, UInt16 stamp)
    {
        mainLEVEL.SetPiece(8, SInt32(row) * mainLEVEL.sizeX + column, stamp);
    }
    // The three pieces of a barrier standing on the floor in `column`: a
    // solid bar 8 px wide down the middle of the cells.
    void Barrier(SInt16 column)
    {
        room->PaintMask(kBarrierMask, [](int x, int) { return UInt8(x >= 12 && x < 20 ? 255 : 0); });
        const UInt16 pieces[] = {285, 541, 797};
        for (int i = 0; i < 3; ++i) {
            mainLEVEL.maskTable[pieces[i]] = kBarrierMask;
            mainLEVEL.SetPiece(4, SInt32(7 + i) * mainLEVEL.sizeX + column, pieces[i]);
        }
    }

    std::unique_ptr<EffectRoom> room;
    std::unique_ptr<TestVoices> sounds;
    Rect savedView{};
};

// Landing on the floor at a given speed: the rebound is the speed times the
// bounce, reversed, capped at 9.5 px per tick for bounces up to 0.65 and
// dropped below 2.5 px per tick; only landings faster than 767 are heard; the
// sideways move left in that tick is not made. Sub-steps of 8 px find a floor
// even at 20 px per tick.
TEST_F(RollingObjects, ALandingReboundsByTheBounceWithinItsLimits)
{
    const struct {
        SInt32 landing;  // vertical speed as it lands (200 of gravity added to dv)
        float bounce;
        SInt32 rebound;
        bool heard;
    } cases[] = {
        {4096, 0.65f, -2432, true},  // 16 px per tick: 10.4 capped to 9.5
        {3072, 0.65f, -1996, true},  // 12 px per tick: 7.8
        {5120, 0.65f, -2432, true},  // 20 px per tick, in steps of 8
        {4096, 0.74f, -3031, true},  // a lob's bounce is not capped
        {1000, 0.65f, -650, true},
        {900, 0.65f, 0, true},       // 585 is slower than 2.5 px per tick
        {767, 0.65f, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.landing);
        Off();
        sounds->Hush();
        SpriteGH& b = Throw(boulderFRAME_ID, 200, kRestCentre, 3000, c.landing - 200, c.bounce);
        MoveBoulders();
        EXPECT_EQ(b.velV, c.rebound);
        EXPECT_EQ(b.rect.bottom, kRestBottom);
        EXPECT_EQ(b.posV, SInt32(kRestCentre) * 256);
        EXPECT_EQ(CentreX(b.rect), 200 + 8);  // one sub-step of the 11.7 px
        EXPECT_EQ(sounds->Playing(bouldSND), c.heard);
        EXPECT_EQ(b.frameIndex, 1);
        EXPECT_TRUE(b.on);
    }
}

// Rolling along the floor into the stairs, a boulder rolls on through them at
// floor level while a barrel (and every other kind) lands on them and rides
// up their slopes.
TEST_F(RollingObjects, ABoulderRollsThroughStairsThatABarrelLandsOn)
{
    for (SInt16 kind : {SInt16(boulderFRAME_ID), SInt16(barrelFRAME_ID), SInt16(drumFRAME_ID)}) {
        SCOPED_TRACE(kind);
        Off();
        SpriteGH& b = Throw(kind, 200, kRestCentre, 1536, 0);
        SInt16 highest = kRestBottom;
        for (int t = 0; t < 30 && CentreX(b.rect) < EffectRoom::kStairsRight; ++t) {
            MoveBoulders();
            if (CentreX(b.rect) >= EffectRoom::kStairsLeft) highest = std::min(highest, b.rect.bottom);
        }
        ASSERT_TRUE(b.on);
        EXPECT_GE(CentreX(b.rect), EffectRoom::kStairsRight);
        if (kind == boulderFRAME_ID)
            EXPECT_GE(highest, EffectRoom::kFloorTop);
        else
            EXPECT_LT(highest, EffectRoom::kFloorTop - 8);
    }
}

// Rolling off the floor's edge into the pool, the object sinks: lifted to the
// surface and switched off.
TEST_F(RollingObjects, AnObjectRollingIntoThePoolSinks)
{
    SpriteGH& b = Throw(boulderFRAME_ID, 200, kRestCentre, -1536, 0);
    int ticks = 0;
    while (b.on && ticks < 20) {
        MoveBoulders();
        ++ticks;
    }
    EXPECT_FALSE(b.on);
    EXPECT_LT(CentreX(b.rect), EffectRoom::kPoolRight);
    EXPECT_EQ(b.rect.bottom, EffectRoom::kWaterTop - 1);
}

// At a wall an object is pushed out of it and turns with its sound; a barrier
// piece there is struck and flickers. An object that passes floors takes its
// centre as its landing height there and drops through the floor it rolled
// on. A blow turns it with its sound and leaves the barrier alone.
TEST_F(RollingObjects, AWallTurnsAnObjectAndStrikesABarrier)
{
    Barrier(kBarrierColumn);
    const SInt16 wall = kBarrierColumn * kRollingSize + 12;  // the bar's left side
    SpriteGH& b = Throw(barrelFRAME_ID, SInt16(wall - 40), kRestCentre, 1536, 0);
    b.mode = 1;
    int ticks = 0;
    while (b.facing == 1 && ticks < 10) {
        MoveBoulders();
        ++ticks;
    }
    EXPECT_EQ(b.facing, -1);
    EXPECT_EQ(b.velH, -1536);
    EXPECT_EQ(b.rect.right - 2, wall - 1);
    EXPECT_EQ(b.posH, SInt32(CentreX(b.rect)) * 256);
    EXPECT_EQ(b.fallTop, CentreY(b.rect));
    EXPECT_TRUE(BARRIER.on);
    EXPECT_EQ(BARRIER.action, 0);
    EXPECT_TRUE(sounds->Playing(barrierSND[0]));
    EXPECT_TRUE(sounds->Playing(bouldSND));

    // Passing floors now, it falls through the floor and out of the room.
    for (int t = 0; t < 20 && b.on; ++t) MoveBoulders();
    EXPECT_FALSE(b.on);

    // A blow beside the barrier: it turns with its sound, the barrier stays.
    Off();
    sounds->Hush();
    SpriteGH& struck = Throw(boulderFRAME_ID, SInt16(wall - 16), kRestCentre, 1536, 0);
    BoulderHitWall(SInt16(wall + 1), 0);
    EXPECT_EQ(struck.facing, -1);
    EXPECT_EQ(struck.velH, -1536);
    EXPECT_FALSE(BARRIER.on);
    EXPECT_FALSE(sounds->Playing(barrierSND[0]));
    EXPECT_TRUE(sounds->Playing(bouldSND));
}

// The hero's blow sends an object rolling at him back the other way; one
// rolling away from him, like a carried one, is left to go on.
TEST_F(RollingObjects, ABlowSendsAnObjectRollingAtTheHeroBack)
{
    constexpr SInt8 kSwordBlow = 7;
    const struct {
        SInt32 dh;
        SInt32 after;
    } cases[] = {{-1536, 1536}, {1536, 1536}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dh);
        Off();
        HERO.facing = 1;
        SpriteGH& b = Throw(drumFRAME_ID, 300, kRestCentre, c.dh, 0);
        Rect blow = b.rect;
        HitEnemies(&HERO, &blow, kSwordBlow, 1);
        EXPECT_EQ(b.velH, c.after);
        EXPECT_EQ(b.action, drumFRAME_ID);
    }
    HERO.Reset();
}

// A 3599 stamp in the cell of the object's centre or the cell above it lets
// it roll through a wall (one below does not), and out through the room's
// side, where it goes off; without one the room's side turns it.
TEST_F(RollingObjects, APassWallsStampLetsAnObjectThroughWallsAndOut)
{
    for (SInt16 r = 7; r <= 9; ++r) room->Put(2, 12, r, EffectRoom::kSolidMask);  // a wall on the floor
    const SInt16 wall = 12 * kRollingSize;
    const struct {
        SInt16 row;  // of the stamps beside and in the wall
        bool passes;
    } cases[] = {{9, true}, {8, true}, {10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Off();
        for (SInt16 col = 11; col <= 12; ++col) Stamp(col, c.row, kPassWalls);
        SpriteGH& b = Throw(boulderFRAME_ID, wall - 40, kRestCentre, 1536, 0);
        Ticks(12);
        EXPECT_TRUE(b.on);
        EXPECT_EQ(b.facing, c.passes ? 1 : -1);
        EXPECT_EQ(b.rect.left > wall, c.passes);
        for (SInt16 col = 11; col <= 12; ++col) Stamp(col, c.row, 0);
    }
    for (bool stamped : {true, false}) {
        SCOPED_TRACE(stamped);
        Off();
        for (SInt16 col = 18; col <= 19; ++col) Stamp(col, 9, stamped ? kPassWalls : 0);
        SpriteGH& b = Throw(boulderFRAME_ID, 600, kRestCentre, 1536, 0);
        Ticks(10);
        EXPECT_EQ(b.on, stamped ? 0 : 1);
        if (stamped) {
            EXPECT_GE(b.rect.left, 640);
        } else {
            EXPECT_EQ(b.facing, -1);
            EXPECT_LE(b.rect.right, 640);
        }
    }
}

// Started touching a side of the room from outside, as a generator beyond it
// places it, an object rolls in.
TEST_F(RollingObjects, AnObjectStartedJustOutsideASideRollsIn)
{
    for (SInt8 side : {SInt8(-1), SInt8(1)}) {
        SCOPED_TRACE(side);
        Off();
        const SInt16 h = side < 0 ? SInt16(-kRollingSize / 2) : SInt16(640 + kRollingSize / 2);
        SpriteGH& b = Throw(boulderFRAME_ID, h, kRestCentre, -side * 1536, 0);
        Ticks(5);
        EXPECT_TRUE(b.on);
        EXPECT_EQ(b.facing, -side);
        EXPECT_EQ(CentreX(b.rect), h - side * 30);
    }
}

// A solid lift stops a falling object on its top; a floating log dips.
TEST_F(RollingObjects, AnObjectLandsOnASolidLiftAndDipsALog)
{
    for (SInt16 action : {SInt16(0), SInt16(logfloatFRAME_ID)}) {
        SCOPED_TRACE(action);
        Off();
        SpriteGH& lift = _LIFT[15];
        lift.on = lift.solid = 1;
        lift.action = action;
        lift.velV = 0;
        lift.rect = Rect{200, 180, 216, 260};
        SpriteGH& b = Throw(drumFRAME_ID, 220, 180, 256, 1800);
        MoveBoulders();
        EXPECT_EQ(b.rect.bottom, 201);
        EXPECT_LT(b.velV, 0);
        EXPECT_EQ(lift.velV, action == logfloatFRAME_ID ? 4 : 0);
    }
}

// Mask reads clamp into the room, so a column of stairs or solid wall that
// reaches the room's top never frees a probe. Whatever starts in the solid
// column, or lands in a stair column up to the top, ends its tick, and ends
// up inside the room's bounds or switched off.
TEST_F(RollingObjects, AnObjectStartedInAColumnEndsWithinTheRoom)
{
    // Column 6: stairs from the room's top down to the floor.
    room->FillMask(kStairColumnMask, UInt8(kStairClass));
    for (SInt16 r = 0; r <= 9; ++r) room->Put(7, 6, r, kStairColumnMask);
    const SInt16 column = EffectRoom::kColumnLeft + kRollingSize / 2;
    const struct {
        SInt16 kind, h, v;
        SInt32 dh, dv;
    } cases[] = {
        {boulderFRAME_ID, column, 16, 1536, 0},
        {barrelFRAME_ID, column, 16, -1536, 0},
        {barrelFRAME_ID, column, -40, 1536, -2048},
        {drumFRAME_ID, column - 20, 100, -1536, 512},
        {drumFRAME_ID, column + 20, 200, 1536, 512},
        {barrelFRAME_ID, 6 * kRollingSize + 16, 40, 256, 2048},
        {steelballFRAME_ID, 6 * kRollingSize + 16, -20, -256, 4096},
    };
    // Within a walk's reach of the room: a walk up out of the stairs stops
    // once the object has left the room.
    const Rect& bounds = mainLEVEL.bounds;
    const SInt32 reach = RoomWalkBudget(mainLEVEL);
    auto withinReach = [&](const Rect& r) {
        return r.top >= bounds.top - reach && r.bottom <= bounds.bottom + reach && r.left >= bounds.left - reach &&
               r.right <= bounds.right + reach && r.top < r.bottom;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.h << ", " << c.v);
        Off();
        SpriteGH& b = Throw(c.kind, c.h, c.v, c.dh, c.dv);
        for (int t = 0; t < 40 && b.on; ++t) {
            MoveBoulders();
            EXPECT_TRUE(withinReach(b.rect));
            if (b.on) {
                EXPECT_TRUE(RectsOverlap(b.rect, bounds));
            }
        }
    }
}

// CheckWaterClipping clips a sprite in the pool at the surface, leaves one
// out of the water alone, and stops at the room's top in a water column that
// reaches it.
TEST_F(RollingObjects, ASpriteInWaterIsClippedAtTheSurface)
{
    for (SInt16 r = 0; r <= 10; ++r) room->Put(6, 17, r, EffectRoom::kWaterMask);  // water to the top
    const Rect kept{1, 2, 3, 4};
    const struct {
        SInt16 h, bottom;
        SInt16 clipBottom;  // -1: the clip rect is kept
    } cases[] = {
        {100, 310, EffectRoom::kWaterTop - 1},
        {100, EffectRoom::kWaterTop + 3, -1},  // bottom - 4 is above the surface
        {200, 310, -1},                        // beside the pool
        {17 * kRollingSize + 16, 300, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << ", " << c.bottom);
        SpriteGH& s = _EXTRA[0];
        s.Reset();
        s.rect = Rect{SInt16(c.bottom - 20), SInt16(c.h - 10), c.bottom, SInt16(c.h + 10)};
        s.clipRect = kept;
        CheckWaterClipping(&s);
        Rect expected = kept;
        if (c.clipBottom >= 0) {
            expected = viewRECT;
            expected.bottom = c.clipBottom;
        }
        EXPECT_EQ(s.clipRect, expected);
    }
    CheckWaterClipping(nullptr);
}

// A belt carries what stands on it 3 px its way, the hero and an item alike;
// CheckBelts answers for the nearest edge cell beyond the room.
TEST_F(RollingObjects, BeltsCarryTheHeroAndItems3Px)
{
    for (UInt16 piece : {kBeltLeft, kRollingBeltRight}) {
        const SInt8 dir = piece == kBeltLeft ? -1 : 1;
        SCOPED_TRACE(dir);
        for (SInt16 c = 5; c <= 7; ++c) Belt(c, EffectRoom::kFloorRow, piece);
        Belt(19, EffectRoom::kFloorRow, piece);

        ItemGH& item = _ITEM[0];
        item.Reset();
        item.rect = Rect{304, 190, EffectRoom::kFloorTop, 206};
        EXPECT_EQ(CheckBeltRoll(item, 0), dir);
        EXPECT_EQ(item.rect.left, 190);
        EXPECT_EQ(CheckBeltRoll(item, 1), dir);
        EXPECT_EQ(item.rect.left, 190 + 3 * dir);

        HERO.Reset();
        HERO.SetFrame(standFRAME);
        HERO.action = standFRAME_ID;
        HERO.on = HERO.alive = 1;
        HERO.facing = 1;
        HERO.rect = Rect{280, 190, EffectRoom::kFloorTop, 210};
        AdjustHero();
        EXPECT_EQ(HERO.rect.left, 190 + 3 * dir);

        EXPECT_EQ(CheckBelts(700, EffectRoom::kFloorTop + 4), dir);
        EXPECT_EQ(CheckBelts(100, EffectRoom::kFloorTop), 0);
    }
    HERO.Reset();
}

}  // namespace
