// The projectiles of _FIRE: fireballs straight, dropping onto the hero and
// along their angle, in water and swamp; acid drops falling, landing on
// floors and lifts as puddles that slide onto the ground, sparkle and fade;
// the mutants' rocks; stone balls; and everything leaving the action rect.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/creatures/Fireballs.h"
#include "game/shell/DataFiles.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/TestVoices.h"
#include "tests/game/creatures/MoverRoom.h"
#include "tests/game/creatures/SparkBursts.h"

namespace {

using namespace movertest;

// More mask tiles: swamp water; a ledge 8 px wide (x 8 to 15 of its cell);
// a floor 1 px thick (its top row).
constexpr SInt16 kFireballSwamp = 6, kNarrowLedge = 7, kThinFloor = 8;
constexpr SInt16 kFireballFloorRow = 8, kFireballFloorTop = kFireballFloorRow * 32;

class FireballsTest : public MoverRoom {
protected:
    void SetUp() override
    {
        MoverRoom::SetUp();
        room->FillMask(kFireballSwamp, 40);
        room->PaintMask(kNarrowLedge, [](int x, int) { return x >= 8 && x < 16 ? 140 : 0; });
        room->PaintMask(kThinFloor, [](int, int y) { return y == 0 ? 140 : 0; });
        ResetFire();
        herotest::AllOff(_LIFT);
    }
    void TearDown() override
    {
        ResetFire();
        herotest::AllOff(_LIFT);
        MoverRoom::TearDown();
    }
    static void ResetFire()
    {
        for (UInt32 i = 0; i < _FIRE.Size(); ++i) _FIRE[i].Reset();
    }

    // A projectile in `action` in fire slot 15, 16 x 16 centred on (h, v),
    // thrown by a mutant (its link), its frame steps due every second tick.
    static SpriteGH& Shot(SInt16 action, SInt16 h, SInt16 v)
    {
        SpriteGH& p = _FIRE[15];
        p.Reset();
        StartAction(p, action);
        p.rect = p.oldRect = Rect{SInt16(v - 8), SInt16(h - 8), SInt16(v + 8), SInt16(h + 8)};
        p.Activate();
        p.fireLink = &_MUTANT[0];
        p.timer = 1;
        return p;
    }
    // An acid drop centred on (h, v) falling from vertical speed `speed`
    // (one more on the first tick) until it has become a puddle (at most 100
    // ticks).
    static SpriteGH& DropUntilPuddle(SInt16 h, SInt16 v, SInt32 speed = 2)
    {
        SpriteGH& drop = Shot(aciddropFRAME_ID, h, v);
        drop.velV = speed;
        for (int t = 0; t < 100 && drop.action != acidpuddleFRAME_ID; ++t) MoveFireballs();
        EXPECT_EQ(drop.action, acidpuddleFRAME_ID);
        return drop;
    }
    // A solid lift in _LIFT slot 3.
    static void Lift(const Rect& r)
    {
        SpriteGH& lift = _LIFT[3];
        lift.Reset();
        lift.rect = lift.realRect = r;
        lift.on = lift.solid = 1;
    }
};

TEST_F(FireballsTest, AnAcidDropFallsOnePixelATickFasterUpToSixteenAndTurnsEveryTick)
{
    SpriteGH& drop = Shot(aciddropFRAME_ID, 100, 20);
    drop.velV = 2;
    std::vector<SInt16> falls;
    std::vector<int> frames;
    for (int t = 0; t < 16; ++t) {
        const SInt16 top = drop.rect.top;
        MoveFireballs();
        falls.push_back(SInt16(drop.rect.top - top));
        frames.push_back(drop.frameIndex);
    }
    EXPECT_EQ(falls, (std::vector<SInt16>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16, 16}));
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0}));
    EXPECT_EQ(fireNum, -1);
}

TEST_F(FireballsTest, ALandedDropIsAPuddleThatFadesFromItsFourteenthTickAndIsGoneOnItsFortyFifth)
{
    Row(kFireballFloorRow, 0, 19, movertest::kFloor);
    SpriteGH& puddle = DropUntilPuddle(100, 200);
    // Raised out of the floor, then laid 8 px into it; the landing tick is
    // its first.
    EXPECT_EQ(puddle.rect.bottom, kFireballFloorTop - 1 + 8);
    EXPECT_EQ(puddle.timer3, 44);
    const UInt16 landingAlpha = puddle.spriteColor.alpha;
    for (int tick = 2; tick <= 45; ++tick) {
        MoveFireballs();
        if (tick == 13) {
            EXPECT_EQ(puddle.spriteColor.alpha, landingAlpha) << "not yet fading";
        }
        if (tick == 14) {
            EXPECT_EQ(puddle.spriteColor.alpha, 31);
        }
        if (tick == 44) {
            EXPECT_EQ(puddle.spriteColor.alpha, 1);
            EXPECT_EQ(puddle.on, 1) << "its last visible tick";
        }
    }
    EXPECT_EQ(puddle.on, 0);
    EXPECT_EQ(puddle.fireLink, nullptr) << "the slot is free for a throw";
    EXPECT_NE(landingAlpha, 31);
}

TEST_F(FireballsTest, APuddleSlidesItsEndsOverTheGroundItLandedOn)
{
    // On row 8 (its top at 256) a ledge from x 64 to 191 and a narrow one
    // from 328 to 335; on row 4 (its top at 128) a floor from 448 to 575,
    // too thin for the probe 2 px into the ground.
    Row(kFireballFloorRow, 2, 5, movertest::kFloor);
    Row(kFireballFloorRow, 10, 10, kNarrowLedge);
    Row(4, 14, 17, kThinFloor);
    const struct {
        SInt16 h, top, left;
        const char* what;
    } cases[] = {
        {100, kFireballFloorTop, 92, "over the ground: stays"},
        {70, kFireballFloorTop, 64, "its left end overhanging: slid right onto the ledge"},
        {186, kFireballFloorTop, 176, "its right end overhanging: slid left onto the ledge"},
        {331, kFireballFloorTop, 320,
         "a ledge narrower than it: its right end on the last column, its left end over the gap"},
        {500, 128, 492, "no ground under the probe anywhere: the slides find no end and it stays"},
    };
    for (const auto& c : cases) {
        ResetFire();
        // Its bottom 1 px above the floor's top: it lands on the next tick.
        SpriteGH& puddle = DropUntilPuddle(c.h, SInt16(c.top - 9), 0);
        EXPECT_EQ(puddle.rect.bottom, c.top - 1 + 8) << c.what;
        EXPECT_EQ(puddle.rect.left, c.left) << c.what;
    }
}

TEST_F(FireballsTest, ADropInsideAColumnSolidToTheRoomsTopRisesNoFurtherThanTheRoom)
{
    Column(6, 0, kFireballFloorRow, movertest::kSolid);  // x 192 to 223
    SpriteGH& drop = Shot(aciddropFRAME_ID, 208, 100);
    MoveFireballs();
    EXPECT_EQ(drop.action, acidpuddleFRAME_ID) << "it landed";
    EXPECT_LE(drop.rect.top, 0) << "its rise ended at the room's top";
    EXPECT_EQ(fireNum, -1);
}

TEST_F(FireballsTest, ADropLandingOnALiftSlidesOntoItWithinABound)
{
    // Puddles 32 wide; the lift 64 wide from x 100, its top at 240.
    for (Frame& f : acidpuddleFRAME) f.setFrame(0, 0, 32, 16);
    const struct {
        SInt16 h;
        SInt16 liftBottom;
        SInt16 left;
        const char* what;
    } cases[] = {
        {110, 256, 100, "its left end off the lift: slid right onto it"},
        {170, 256, 132, "its right end off the lift: slid left onto it"},
        {130, 256, 114, "on the lift: stays"},
        {110, 244, 94, "a lift thinner than the puddle lies deep: the slides are bounded and it stays"},
    };
    for (const auto& c : cases) {
        ResetFire();
        Lift(Rect{240, 100, c.liftBottom, 164});
        SpriteGH& puddle = DropUntilPuddle(c.h, 200);
        EXPECT_EQ(puddle.rect.left, c.left) << c.what;
        EXPECT_EQ(liftNum, 3) << c.what;
    }
}

TEST_F(FireballsTest, APuddleSparklesOnlyWhileItHasMoreThanEightTicksOfLifeAndDrawsEveryTick)
{
    // A seed whose first draw sparkles (divisible by 3) and whose second
    // puts the spark 16 px left of the centre.
    const UInt32 seed =
        drawtest::SeedWhere(2, [](const std::vector<SInt32>& d) { return d[0] % 3 == 0 && (d[1] & 31) == 0; });
    for (const UInt16 life : {UInt16(9), UInt16(8)}) {
        ResetFire();
        sparktest::AllOff();
        SpriteGH& puddle = Shot(acidpuddleFRAME_ID, 200, 100);
        puddle.timer3 = life;
        mainSEED = seed;
        MoveFireballs();
        if (life == 9) {
            EXPECT_EQ(sparktest::Bursts(), (std::vector<sparktest::Burst>{{184, 91, 1}}));
        } else {
            EXPECT_EQ(sparktest::CountOn(), 0);
            EXPECT_EQ(mainSEED, drawtest::After(seed, 1)) << "the chance is drawn anyway";
        }
    }
}

TEST_F(FireballsTest, FireballsFlyStraightDropOntoTheHerosColumnOrFollowTheirAngle)
{
    HERO.rect = HERO.realRect = Rect{300, 190, 340, 210};  // centre column 200
    const struct {
        SInt16 action;
        UInt8 kind;
        SInt16 h, v;
        SInt32 velH, velV, angle, step;
        std::vector<Point> centres;  // after each tick (h, v)
        const char* what;
    } cases[] = {
        {fireballFRAME_ID, 0, 100, 100, -3, 1, 0, 0, {{101, 97}, {102, 94}, {103, 91}}, "straight"},
        {fireballFRAME_ID,
         1,
         210,
         100,
         -4,
         1,
         0,
         0,
         {{101, 206}, {102, 202}, {103, 200}, {104, 200}},
         "sub-kind 1: snaps onto his column once past his centre, then only falls"},
        {eyefireFRAME_ID, 1, 190, 100, 3, 2, 0, 0, {{102, 200}, {104, 200}}, "starting left of him: snaps at once"},
        {fireballFRAME_ID,
         255,
         100,
         100,
         4,
         0,
         90,
         6,
         {{106, 101}, {112, 102}},
         "down its angle, a quarter of its speed added"},
        {fireballFRAME_ID, 255, 100, 100, 0, 0, 180, 6, {{100, 94}, {100, 88}}, "left along its angle"},
    };
    for (const auto& c : cases) {
        ResetFire();
        SpriteGH& ball = Shot(c.action, c.h, c.v);
        ball.kind = c.kind;
        ball.velH = c.velH;
        ball.velV = c.velV;
        ball.angle = c.angle;
        ball.speed = c.step;
        ball.posH = SInt32(c.h) * 256;
        ball.posV = SInt32(c.v) * 256;
        std::vector<Point> centres;
        for (size_t t = 0; t < c.centres.size(); ++t) {
            MoveFireballs();
            centres.push_back(Point{CentreY(ball.rect), CentreX(ball.rect)});
        }
        EXPECT_EQ(centres, c.centres) << c.what;
        EXPECT_EQ(ball.on, 1) << c.what;
        if (c.kind == 1) {
            EXPECT_EQ(ball.velH, 0) << c.what;
        }
    }
}

TEST_F(FireballsTest, AFireballStepsItsFrameEverySecondTickAndOnlyA307Flickers)
{
    for (const SInt16 action : {fireballFRAME_ID, eyefireFRAME_ID}) {
        ResetFire();
        SpriteGH& ball = Shot(action, 100, 100);
        std::vector<int> frames, flicker;
        for (int t = 0; t < 6; ++t) {
            MoveFireballs();
            frames.push_back(ball.frameIndex);
            flicker.push_back(ball.wasHit);
        }
        EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 2, 3})) << action;
        const std::vector<int> flickers = {0, 1, 1, 0, 0, 1}, none(6, 0);
        EXPECT_EQ(flicker, action == fireballFRAME_ID ? flickers : none) << action;
    }
}

TEST_F(FireballsTest, AnAngleFlierLeavingTheViewGoesAtOnceAStraightOneLeavesWithTheActionRect)
{
    mainLEVEL.viewRect = Rect{0, 0, 120, 640};
    SpriteGH& flier = Shot(fireballFRAME_ID, 100, 116);
    flier.kind = 255;
    flier.angle = 90;
    flier.speed = 6;
    flier.posH = 100 * 256;
    flier.posV = 116 * 256;
    SpriteGH& straight = _FIRE[14];
    straight = flier;
    straight.kind = 0;
    straight.velV = 6;
    straight.fireLink = &_MUTANT[1];
    MoveFireballs();
    EXPECT_EQ(flier.on, 1) << "its top at 114: still in view";
    MoveFireballs();
    EXPECT_EQ(flier.on, 0) << "its top at 120: out of view, inside the action rect";
    EXPECT_EQ(flier.fireLink, nullptr);
    EXPECT_EQ(straight.on, 1);
    straight.rect = Rect{380, 100, 396, 116};
    MoveFireballs();
    EXPECT_EQ(straight.on, 0) << "below the action rect";
    EXPECT_EQ(straight.fireLink, nullptr);
}

// A ball that falls onto a floor goes out there, even through a surface 1 px
// thick within its step; one flying level over the floor, or rising out of
// the wall it was shot from, flies on.
TEST_F(FireballsTest, AFireballFallingOntoAFloorGoesOutThere)
{
    const struct {
        SInt16 tile, bottom, velH, velV;
        UInt8 on;
    } cases[] = {
        {movertest::kFloor, SInt16(kFireballFloorTop - 3), 0, 6, 0},
        {kThinFloor, SInt16(kFireballFloorTop - 3), -4, 6, 0},
        {movertest::kFloor, SInt16(kFireballFloorTop - 1), -6, 0, 1},
        {movertest::kSolid, SInt16(kFireballFloorTop + 6), -6, 2, 1},
    };
    for (const auto& c : cases) {
        ResetFire();
        Row(kFireballFloorRow, 0, 19, c.tile);
        SpriteGH& ball = Shot(fireballFRAME_ID, 100, SInt16(c.bottom - 8));
        ball.kind = 0;
        ball.velH = c.velH;
        ball.velV = c.velV;
        MoveFireballs();
        EXPECT_EQ(ball.on, c.on) << c.tile << " " << c.velV;
        if (!c.on) {
            EXPECT_EQ(ball.fireLink, nullptr);
        }
    }
}

TEST_F(FireballsTest, AFireballFallingIntoWaterOrSwampGoesOutBehindASilentSplashOfItsColour)
{
    TestVoices voices({&bloopSND, &splashSND[0], &splashSND[1]});
    for (const SInt16 liquid : {movertest::kWater, kFireballSwamp}) {
        ResetFire();
        herotest::AllOff(_EXTRA);
        Row(kFireballFloorRow, 0, 19, liquid);
        SpriteGH& ball = Shot(fireballFRAME_ID, 100, kFireballFloorTop - 12);
        ball.kind = 0;
        ball.velV = 6;
        MoveFireballs();
        EXPECT_EQ(ball.on, 0) << liquid;
        ASSERT_EQ(blasttest::CountOn(_EXTRA, splashFRAME_ID), 1) << liquid;
        const SpriteGH& splash = _EXTRA[UInt32(extraNum)];
        EXPECT_EQ(splash.kind, liquid == kFireballSwamp ? 1 : 0);
        EXPECT_EQ(splash.scale, 21845);
        EXPECT_FALSE(voices.Playing(bloopSND) || voices.Playing(splashSND[0]) || voices.Playing(splashSND[1]));
    }
}

TEST_F(FireballsTest, ARockWaitsOneTickThenArcsInFourSubStepsItsLobWeakeningEachTick)
{
    for (const UInt8 variant : {UInt8(0), UInt8(1)}) {
        ResetFire();
        SpriteGH& rock = Shot(rockFRAME_ID, 100, 200);
        rock.variant = variant;
        rock.angle = 0;
        rock.speed = 6;
        rock.posH = 100 * 256;
        rock.posV = 200 * 256;
        rock.floatSpeed = -175.0f;
        MoveFireballs();
        EXPECT_EQ(rock.posH, 100 * 256) << "the wait";
        EXPECT_EQ(rock.timer, 0);
        MoveFireballs();
        EXPECT_EQ(rock.posH, 100 * 256 + 4 * 6 * 256);
        EXPECT_EQ(rock.posV, 200 * 256 - 4 * 175);
        EXPECT_EQ(CentreX(rock.rect), 124);
        EXPECT_EQ(CentreY(rock.rect), (200 * 256 - 700) >> 8);
        EXPECT_EQ(rock.floatSpeed, variant ? -75.0f : -165.0f);
        MoveFireballs();
        EXPECT_EQ(rock.posV, 200 * 256 - 700 - 4 * (variant ? 75 : 165));
        EXPECT_EQ(rock.frameIndex, 0) << "a rock is not animated here";
    }
}

TEST_F(FireballsTest, AStoneBallFallsFasterWithoutLimitAndTurnsEveryTick)
{
    SpriteGH& ball = Shot(stoneballFRAME_ID, 100, 40);
    ball.velH = 2;
    ball.velV = 30;
    MoveFireballs();
    EXPECT_EQ(ball.rect.left, 94);
    EXPECT_EQ(ball.rect.top, 62);
    EXPECT_EQ(ball.velV, 31);
    EXPECT_EQ(ball.frameIndex, 1);
}

TEST_F(FireballsTest, WhateverLeavesTheActionRectIsSwitchedOffAndLetsGoOfItsThrower)
{
    mainLEVEL.actionRect = Rect{0, 0, 300, 300};
    for (const SInt16 action : {eyefireFRAME_ID, aciddropFRAME_ID, acidpuddleFRAME_ID, rockFRAME_ID, splashFRAME_ID,
                                fireballFRAME_ID, stoneballFRAME_ID}) {
        ResetFire();
        SpriteGH& p = Shot(action, 320, 100);
        p.timer3 = 40;
        MoveFireballs();
        EXPECT_EQ(p.on, 0) << action;
        EXPECT_EQ(p.fireLink, nullptr) << action;
    }
    // One still touching it stays.
    ResetFire();
    SpriteGH& p = Shot(splashFRAME_ID, 299, 100);
    MoveFireballs();
    EXPECT_EQ(p.on, 1);
}

}  // namespace
