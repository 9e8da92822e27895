// Thrown rocks, fireballs and stone balls: the flight in four sub-steps, the
// glance off walls, the burst into a splat, loose bricks, barriers, the
// fireplace, the rock in the hand, water and the room's edge, the animation
// and the bounce off a creature.
#include "game/creatures/Rocks.h"

#include <gtest/gtest.h>

#include "tests/game/creatures/HitTargets.h"
#include "tests/game/creatures/ProjectileRoom.h"

namespace {

using namespace projtest;

// The colour tables the projectiles take, each a block of its own.
class Rocks : public ProjectileRoom {
protected:
    void SetUp() override
    {
        ProjectileRoom::SetUp();
        saved = {glowTABLE, eggTable, fireTABLE, medusaTABLE};
        glowTABLE = Ptr(&blocks[0]);
        eggTable = Ptr(&blocks[1]);
        fireTABLE = Ptr(&blocks[2]);
        medusaTABLE = Ptr(&blocks[3]);
    }
    void TearDown() override
    {
        glowTABLE = saved[0];
        eggTable = saved[1];
        fireTABLE = saved[2];
        medusaTABLE = saved[3];
        ProjectileRoom::TearDown();
    }
    static void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) MoveRocks();
    }

    std::array<char, 4> blocks{};
    std::array<Ptr, 4> saved{};
    hittest::Targets targets;
};

// Each tick a projectile moves four times its speed along its angle; any
// angle is read as its remainder in 0..359.
TEST_F(Rocks, ItFliesFourSubStepsAlongItsAngleReducedIntoOneTurn)
{
    const struct {
        SInt32 angle;
        SInt16 dh, dv;
    } cases[] = {{0, 32, 0}, {90, 0, 32}, {180, -32, 0}, {270, 0, -32}, {450, 0, 32}, {-90, 0, -32}, {900, -32, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        const SpriteGH& s = Launch(rockFRAME_ID, 320, 192, c.angle);
        MoveRocks();
        ASSERT_TRUE(s.on);
        EXPECT_EQ(s.posH, (320 + c.dh) * 256);
        EXPECT_EQ(s.posV, (192 + c.dv) * 256);
        EXPECT_EQ(CentreX(s.rect), 320 + c.dh);
        EXPECT_EQ(CentreY(s.rect), 192 + c.dv);
    }
}

// The hero's motion at the release is spread over the sub-steps, and the
// fall grows by 30/256 px a sub-step each tick.
TEST_F(Rocks, ItCarriesTheHerosMotionAndFallsFasterEachTick)
{
    SpriteGH& s = Launch(rockFRAME_ID, 320, 192, 0, 0);
    s.velH = 3;
    s.velV = -2;
    MoveRocks();
    EXPECT_EQ(s.posH, 323 * 256);
    EXPECT_EQ(s.posV, 190 * 256);
    EXPECT_EQ(s.gravity, 30.0f);
    MoveRocks();
    EXPECT_EQ(s.posH, 326 * 256);
    EXPECT_EQ(s.posV, 188 * 256 + 4 * 30);
    EXPECT_EQ(s.gravity, 60.0f);
}

// Every sub-step tests the creatures with the projectile's hit kind: a rat
// that only the fourth sub-step reaches is struck as that kind strikes it
// (a rock or fireball kills it, a stone ball turns it to stone). A fireball
// leaves one spark a sub-step, a stone ball five.
TEST_F(Rocks, EachSubStepTestsTheCreaturesAndFireLeavesSparks)
{
    const Rect fourthSubStepOnly{184, 352, 200, 368};  // the third ends at x 352
    const struct {
        SInt16 action;
        bool stoned;
        std::vector<int> sparks;
    } cases[] = {{rockFRAME_ID, false, {}}, {fireballFRAME_ID, false, {1, 1, 1, 1}}, {stoneballFRAME_ID, true, {5, 5, 5, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        ClearEffects();
        Launch(c.action, 320, 192, 0);
        MoveRocks();
        EXPECT_EQ(Sparks(), c.sparks);

        const SpriteGH& rat = hittest::Targets::Rat(fourthSubStepOnly);
        const SpriteGH& s = Launch(c.action, 320, 192, 0);
        MoveRocks();
        EXPECT_TRUE(hittest::Targets::Struck(rat));
        EXPECT_EQ(hittest::Targets::Stone(rat), c.stoned);
        EXPECT_EQ(rat.on, c.stoned);
        EXPECT_NE(s.action == c.action && s.on, true) << "spent on the rat";
        hittest::Targets::Clear();
    }
}

// A rock at a wall comes back level at speed 1 with the wall's sound (to
// the right when it flew above 90 and below 270 degrees, else to the left)
// and falls ever faster, never testing a creature again.
TEST_F(Rocks, ARockAtAWallComesBackLevelAtSpeedOneAndHitsNothingAfter)
{
    struct At {
        SInt16 column, row;
    };
    const struct {
        std::vector<At> wall;
        SInt16 mask, h, v;
        SInt32 angle, back;
        const SndCommand2* sound;
    } cases[] = {
        {{{15, 5}, {15, 6}}, projtest::kSolid, 440, 192, 0, 180, &rockSND[0]},  // x 480, tick 2
        {{{4, 5}, {4, 6}}, projtest::kWood, 200, 192, 180, 0, &rockSND[1]},     // x 152, tick 2
        {{{10, 5}}, projtest::kSolid, 336, 100, 90, 180, &rockSND[0]},          // a floor below
        {{{10, 5}}, projtest::kSolid, 336, 250, 270, 180, &rockSND[0]},         // a ceiling above
        {{{15, 5}, {15, 6}}, projtest::kSolid, 440, 176, 1, 180, &rockSND[0]},
        {{{4, 5}, {4, 6}}, projtest::kSolid, 200, 192, 179, 0, &rockSND[0]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        for (const At& a : c.wall) room.Put(3, a.column, a.row, c.mask);
        Hush();
        SpriteGH& s = Launch(rockFRAME_ID, c.h, c.v, c.angle);
        Ticks(2);
        ASSERT_EQ(s.dropping, 1);
        EXPECT_EQ(s.speed, 1);
        EXPECT_EQ(s.angle, c.back);
        EXPECT_EQ(Heard(), std::vector<const SndCommand2*>{c.sound});
        EXPECT_EQ(s.action, rockFRAME_ID);

        // A rat over all of its way down is never struck.
        Rect below = s.rect;
        mac::InsetRect(&below, -64, -64);
        const SpriteGH& rat = hittest::Targets::Rat(below);
        SInt32 lastV = s.posV, lastFall = -1;
        for (int t = 0; t < 3; ++t) {
            const SInt32 h = s.posH;
            MoveRocks();
            ASSERT_TRUE(s.on);
            EXPECT_EQ(s.posH - h, (c.back == 0 ? 4 : -4) * 256);
            EXPECT_GT(s.posV - lastV, lastFall);
            lastFall = s.posV - lastV;
            lastV = s.posV;
        }
        EXPECT_FALSE(hittest::Targets::Struck(rat));
        hittest::Targets::Clear();
        for (const At& a : c.wall) room.Put(3, a.column, a.row, -1);
    }
}

// A stone ball bursts into a splat on a wall, and in Halloween week a rock
// too (an egg); a fireball never does.
TEST_F(Rocks, OnAWallAStoneBallAndAnEggBurstAFireballGlances)
{
    const struct {
        SInt16 action;
        UInt8 halloween;
        bool burst;
        const SndCommand2* sound;
    } cases[] = {
        {stoneballFRAME_ID, 0, true, &splatSND},
        {rockFRAME_ID, 1, true, &splatSND},
        {fireballFRAME_ID, 1, false, nullptr},
    };
    room.Put(3, 15, 5, projtest::kSolid);
    room.Put(3, 15, 6, projtest::kSolid);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        halloweenMODE = c.halloween;
        Hush();
        const SpriteGH& s = Launch(c.action, 440, 192, 0);
        Ticks(2);
        ASSERT_TRUE(s.on);
        EXPECT_EQ(s.action, c.burst ? SInt16(splatFRAME_ID) : c.action);
        EXPECT_EQ(s.dropping, c.burst ? 0 : 1);
        EXPECT_EQ(Played(splatSND), c.burst);
        EXPECT_TRUE(Played(rockSND[0]));
    }
}

// What DoSplat makes of a sprite: a stone ball or anything in the medusa
// colours glows as a splat; in Halloween week anything but a fireball is an
// egg's splat; the rest is left as it is.
TEST_F(Rocks, DoSplatBurstsStoneBallsMedusaColoursAndEggsOnly)
{
    const struct {
        SInt16 action;
        bool medusa;
        UInt8 halloween;
        UInt8 result;
        int table;  // index into the fixture's tables: 0 glow, 1 egg, 3 medusa; -1 unchanged
        UInt16 alpha;
    } cases[] = {
        {stoneballFRAME_ID, false, 0, 1, 0, 10}, {rockFRAME_ID, true, 0, 1, 3, 10},
        {fireballFRAME_ID, true, 0, 1, 3, 10},   {rockFRAME_ID, false, 1, 1, 1, 32},
        {rockFRAME_ID, false, 0, 0, -1, 32},     {fireballFRAME_ID, false, 1, 0, -1, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " medusa " << c.medusa << " halloween " << int(c.halloween));
        halloweenMODE = c.halloween;
        Hush();
        SpriteGH& s = Launch(c.action, 320, 192, 0);
        s.rect = Rect{180, 300, 200, 340};  // 40 x 20 about (320, 190)
        if (c.medusa) s.lookup = medusaTABLE;
        EXPECT_EQ(DoSplat(&s), c.result);
        EXPECT_EQ(s.spriteColor.alpha, c.alpha);
        EXPECT_EQ(Played(splatSND), c.result == 1);
        if (c.result) {
            EXPECT_EQ(s.action, splatFRAME_ID);
            EXPECT_EQ(s.prevAction, c.action);
            EXPECT_EQ(s.speed, 0);
            EXPECT_EQ(s.lookup, Ptr(&blocks[size_t(c.table)]));
            EXPECT_EQ(s.rect, (Rect{182, 312, 198, 328}));  // the splat's 16 x 16, same centre
        } else {
            EXPECT_EQ(s.action, c.action);
            EXPECT_EQ(s.speed, 8);
        }
    }
}

TEST_F(Rocks, SplatFireballBurstsOnlyAFireballIntoFlame)
{
    SpriteGH& rock = Launch(rockFRAME_ID, 320, 192, 0, 8, 6);
    EXPECT_EQ(SplatFireball(&rock), 0);
    EXPECT_EQ(rock.action, rockFRAME_ID);
    EXPECT_TRUE(Heard().empty());

    SpriteGH& ball = Launch(fireballFRAME_ID, 320, 192, 0);
    EXPECT_EQ(SplatFireball(&ball), 1);
    EXPECT_EQ(ball.action, splatFRAME_ID);
    EXPECT_EQ(ball.lookup, fireTABLE);
    EXPECT_EQ(ball.spriteColor.alpha, 10);
    EXPECT_EQ(ball.speed, 0);
    EXPECT_EQ(Heard(), std::vector<const SndCommand2*>{&flameSND});
}

// A creature sends the current projectile away from its rect's centre,
// level at speed 1; a stone ball bursts instead.
TEST_F(Rocks, BounceRockSendsTheCurrentProjectileAwayFromTheRect)
{
    const struct {
        SInt16 action;
        SInt16 rectLeft;  // a 20-px-wide creature rect
        SInt32 angle;
        UInt8 dropping;
    } cases[] = {
        {rockFRAME_ID, 290, 0, 1},    // centre 300: the rock's 320 lies right of it
        {rockFRAME_ID, 330, 180, 1},  // centre 340
        {rockFRAME_ID, 310, 180, 1},  // centre 320: not right of it
        {stoneballFRAME_ID, 290, 90, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rectLeft);
        const SpriteGH& s = Launch(c.action, 320, 192, 90, 8, 3);
        rockNum = 3;
        Rect creature{180, c.rectLeft, 220, SInt16(c.rectLeft + 20)};
        EXPECT_NE(BounceRock(&creature), 0);
        EXPECT_EQ(s.angle, c.angle);
        EXPECT_EQ(s.dropping, c.dropping);
        EXPECT_EQ(s.speed, c.dropping ? 1 : 0);
        EXPECT_EQ(s.action == splatFRAME_ID, c.action == stoneballFRAME_ID);
    }
}

// A projectile on a loose brick knocks it out into a fading brick of the
// extras and is spent; the last brick of the room plays "Secret" and runs
// switch action 0. With no extra free the brick stays and the rock glances.
TEST_F(Rocks, TheLastLooseBrickPlaysTheSecretAndRunsSwitchActionZero)
{
    Piece(15, 5, 149);
    Piece(15, 9, 149);
    BarrierFor(1, 1, 0);
    const SpriteGH& first = Launch(rockFRAME_ID, 440, 176, 0);
    Ticks(2);
    EXPECT_FALSE(first.on);
    EXPECT_EQ(At(4, 15, 5), 0);
    EXPECT_EQ(At(4, 15, 9), 149);
    const SpriteGH& brick = _EXTRA[31];
    ASSERT_TRUE(brick.on);
    EXPECT_EQ(brick.action, breakbrickFRAME_ID);
    EXPECT_EQ(brick.rect, (Rect{160, 480, 192, 512}));
    EXPECT_EQ(brick.cell, projtest::Cell(15, 5));
    EXPECT_EQ(brick.spriteColor.red, 48);
    EXPECT_EQ(brick.spriteColor.alpha, 32);
    EXPECT_TRUE(Played(hiteyeSND));
    EXPECT_FALSE(Played(secretSND));
    EXPECT_FALSE(BARRIER.on) << "switch action 0 waits for the last brick";

    const SpriteGH& last = Launch(rockFRAME_ID, 440, 304, 0);
    Ticks(2);
    EXPECT_FALSE(last.on);
    EXPECT_EQ(At(4, 15, 9), 0);
    EXPECT_TRUE(_EXTRA[30].on);
    EXPECT_TRUE(Played(secretSND));
    EXPECT_TRUE(BARRIER.on) << "switch action 0 broke its barrier";
    EXPECT_EQ(BARRIER.cell, projtest::Cell(1, 1));
}

TEST_F(Rocks, WithNoExtraFreeTheBrickStaysAndTheRockGlancesOff)
{
    Piece(15, 5, 149);
    for (UInt32 i = 0; i < _EXTRA.Size(); ++i) _EXTRA[i].on = 1;
    const SpriteGH& s = Launch(rockFRAME_ID, 440, 176, 0);
    EXPECT_EQ(BreakBrick(projtest::Cell(15, 5)), 0);
    Ticks(2);
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.dropping, 1);
    EXPECT_EQ(At(4, 15, 5), 149);
    EXPECT_EQ(Heard(), std::vector<const SndCommand2*>{&rockSND[0]});
}

// A barrier piece starts the barrier with its own sound; the rock makes
// none and glances off.
TEST_F(Rocks, ABarrierPieceStartsTheBarrierWithoutTheRocksSound)
{
    Piece(15, 5, 541);
    const SpriteGH& s = Launch(rockFRAME_ID, 440, 176, 0);
    Ticks(2);
    EXPECT_TRUE(BARRIER.on);
    EXPECT_EQ(BARRIER.cell, projtest::Cell(15, 4));
    EXPECT_FALSE(Played(rockSND[0]));
    EXPECT_EQ(s.dropping, 1);
}

// Fireballs heat a cold fireplace to 10 (flames and smoke only), then to 20
// with the flame sound and the fireplace's loop; a third changes nothing. A
// rock only glances off it.
TEST_F(Rocks, FireballsHeatAColdFireplaceTenThenTwentyWithItsLoop)
{
    Piece(15, 5, 7782);
    const SpriteGH& rock = Launch(rockFRAME_ID, 440, 176, 0);
    Ticks(2);
    EXPECT_EQ(levelEXTRA.fireHeat, 0);
    EXPECT_EQ(rock.dropping, 1);

    const struct {
        SInt8 heat;
        bool flame;
    } balls[] = {{10, false}, {20, true}, {20, false}};
    for (const auto& b : balls) {
        Hush();
        loopVoice.Stop();
        herotest::AllOff(_EXTRA);
        herotest::AllOff(_BOSSPOW);
        const SpriteGH& ball = Launch(fireballFRAME_ID, 440, 176, 0);
        Ticks(2);
        EXPECT_FALSE(ball.on);
        EXPECT_EQ(levelEXTRA.fireHeat, b.heat);
        // Four smoke puffs and four small flames rise from the ball's
        // bottom, 8 px up, somewhere along its width.
        const Rect& r = ball.realRect;
        for (const Array<SpriteGH>* pool : {&_EXTRA, &_BOSSPOW}) {
            int made = 0;
            for (UInt32 i = 0; i < pool->Size(); ++i) {
                const SpriteGH& e = (*pool)[i];
                if (!e.on) continue;
                ++made;
                EXPECT_EQ(e.action, pool == &_EXTRA ? puffFRAME_ID : smallfireFRAME_ID);
                EXPECT_EQ(e.posV >> 8, r.bottom - 8);
                EXPECT_GE(e.posH >> 8, r.left);
                EXPECT_LT(e.posH >> 8, r.right);
            }
            EXPECT_EQ(made, 4);
        }
        EXPECT_EQ(Played(flameSND), b.flame);
        EXPECT_EQ(loopVoice.CurrentSound() == &fireplaceSND, b.flame);
    }
}

// The fireplace's cell and rect for the heat: the lower piece reaches 32 px
// down (its cell one row down), the upper 32 px up; inset by 8, 16 px wider.
TEST_F(Rocks, TheFireplacePieceGivesTheFiresCellAndRect)
{
    const struct {
        UInt16 piece;
        SInt32 cell;
        Rect rect;
    } cases[] = {
        {7782, projtest::Cell(15, 6), Rect{168, 488, 216, 520}},
        {8038, projtest::Cell(15, 5), Rect{136, 488, 184, 520}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        Piece(15, 5, c.piece);
        levelEXTRA.fireHeat = 0;
        Launch(fireballFRAME_ID, 440, 176, 0);
        Ticks(2);
        EXPECT_EQ(levelEXTRA.fireCell, c.cell);
        EXPECT_EQ(levelEXTRA.fireRect, c.rect);
    }
}

// A projectile in the hero's hand stays while he stands or flies the
// flying machine; in any other step it is gone, and so is his hold on it.
TEST_F(Rocks, TheRockInTheHandGoesWhenTheHeroLeavesTheStandingStep)
{
    const struct {
        SInt16 step;
        bool kept;
    } cases[] = {{standFRAME_ID, true},
                 {chopflyFRAME_ID, true},
                 {choplandFRAME_ID, true},
                 {runFRAME_ID, false},
                 {duckFRAME_ID, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        SpriteGH& s = Launch(fireballFRAME_ID, 320, 192, 0);
        s.held = 1;
        HERO.heldSprite = &s;
        HERO.action = c.step;
        ClearEffects();
        const SpriteGH& rat = hittest::Targets::Rat(s.rect);
        MoveRocks();
        EXPECT_EQ(s.on, c.kept);
        EXPECT_EQ(s.held, c.kept);
        EXPECT_EQ(HERO.heldSprite, c.kept ? &s : nullptr);
        EXPECT_EQ(s.posH, 320 * 256);
        EXPECT_TRUE(Sparks().empty());
        EXPECT_FALSE(hittest::Targets::Struck(rat)) << "a projectile in the hand hits nothing";
        hittest::Targets::Clear();
    }
}

// A flight ends in water (behind a splash) or out of the active rect.
TEST_F(Rocks, WaterAndTheEdgeOfTheActiveRectEndTheFlight)
{
    room.Put(2, 10, 8, projtest::kWater);
    const SpriteGH& sinking = Launch(rockFRAME_ID, 336, 240, 90);
    Ticks(2);
    EXPECT_FALSE(sinking.on);
    EXPECT_EQ(Splashes(), 1);

    mainLEVEL.actionRect = Rect{0, 0, 384, 400};
    const SpriteGH& leaving = Launch(rockFRAME_ID, 360, 100, 0);
    MoveRocks();
    EXPECT_TRUE(leaving.on);  // its rect 384 .. 400 still overlaps
    MoveRocks();
    EXPECT_FALSE(leaving.on);
}

// The animation: a delay is counted down first; fireballs and stone balls
// cycle four frames and flicker; a splat shows frames to 4, fading its
// alpha by 2, and goes the tick after; an egg wobbles in Halloween week.
TEST_F(Rocks, AnimationCyclesBallsFadesSplatsAndWobblesEggs)
{
    SpriteGH& ball = Launch(stoneballFRAME_ID, 100, 100, 0, 8, 7);
    ball.stepCount = 1;
    SpriteGH& splat = Launch(splatFRAME_ID, 200, 100, 0, 8, 6);
    splat.spriteColor.alpha = 10;
    SpriteGH& egg = Launch(rockFRAME_ID, 300, 100, 0, 8, 5);
    halloweenMODE = 1;

    std::vector<int> ballFrames, flicker, splatFrames, alpha, turns;
    for (int t = 0; t < 6; ++t) {
        AnimateRocks();
        ballFrames.push_back(ball.frameIndex);
        flicker.push_back(ball.wasHit);
        splatFrames.push_back(splat.on ? splat.frameIndex : -1);
        alpha.push_back(splat.spriteColor.alpha);
        turns.push_back(egg.quarterTurns);
    }
    EXPECT_EQ(ballFrames, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(flicker, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(splatFrames, (std::vector<int>{1, 2, 3, 4, -1, -1}));
    EXPECT_EQ(alpha, (std::vector<int>{8, 6, 4, 2, 0, 0}));
    EXPECT_EQ(turns, (std::vector<int>{1, 2, 3, 0, 1, 2}));

    halloweenMODE = 0;
    AnimateRocks();
    EXPECT_EQ(egg.quarterTurns, 2);
}

}  // namespace
