// The villain's behaviour: his logic tick and the actions it starts.
#include <algorithm>

#include "game/creatures/HitEnemies.h"
#include "game/creatures/Stone.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/bosses/MorvaskRoom.h"

namespace throne {
namespace {

constexpr SInt8 kFireball = 1;

using MorvaskMoves = MorvaskRoom;

TEST_F(MorvaskMoves, RangesAreMeasuredBetweenTheRealRects)
{
    const struct {
        SInt16 dh, dv;
        UInt8 h, v;
    } cases[] = {
        {96, 40, 1, 1}, {-96, -40, 1, 1}, {97, 0, 0, 1}, {-97, 0, 0, 1}, {0, 41, 1, 0}, {0, -41, 1, 0},
    };
    Fight(mvwalkFRAME_ID, 320);
    for (const auto& c : cases) {
        HeroAt(SInt16(320 + c.dh), SInt16(kFeet + c.dv));
        EXPECT_EQ(MV_CheckRangeH(), c.h) << c.dh << "," << c.dv;
        EXPECT_EQ(MV_CheckRangeV(), c.v) << c.dh << "," << c.dv;
    }
}

TEST_F(MorvaskMoves, FacingTheHeroKeepsTheSizeOfHisSpeed)
{
    const struct {
        SInt16 heroCentre;
        SInt8 facing;
        UInt16 flip;
    } cases[] = {{100, -1, 1}, {320, 1, 0}, {500, 1, 0}};
    for (const auto& c : cases) {
        SpriteGH& mv = Fight(mvwalkFRAME_ID, 320, -1, 6);
        HeroAt(c.heroCentre, kFeet);
        MV_FaceHero();
        EXPECT_EQ(mv.facing, c.facing) << c.heroCentre;
        EXPECT_EQ(mv.flipH, c.flip) << c.heroCentre;
        EXPECT_EQ(mv.velH, 6 * c.facing) << c.heroCentre;
    }
}

TEST_F(MorvaskMoves, HeIsDrawnInFrontWhenTheHeroIsWellAboveHimUnlessTheHeroJumps)
{
    const struct {
        SInt16 heroFeet, heroAction;
        UInt8 before, front;
    } cases[] = {
        {kFeet - 32, standFRAME_ID, 0, 1},
        {kFeet - 31, standFRAME_ID, 1, 0},
        {kFeet - 100, jumpFRAME_ID, 0, 0},
        {kFeet, runjumpFRAME_ID, 1, 1},
    };
    for (const auto& c : cases) {
        SpriteGH& mv = Fight(mvhitFRAME_ID, 320);
        mv.frontFlag = c.before;
        HeroAt(100, c.heroFeet);
        HERO.action = c.heroAction;
        MoveMorvask();
        EXPECT_EQ(mv.frontFlag, c.front) << c.heroFeet << " " << c.heroAction;
    }
}

// Out of the hero's vertical range he patrols between x 191 and 448; each
// walking tick draws twice (the face-the-hero and the defend chances).
TEST_F(MorvaskMoves, OutOfRangeHePatrolsBetween191And448)
{
    SpriteGH& mv = Fight(mvwalkFRAME_ID, 400);
    HeroAt(100, SInt16(kFeet - 100));
    Act(kActStunned) = 1;  // no shake test draws
    const UInt32 seed = 99;
    mainSEED = seed;
    SInt16 lo = 400, hi = 400;
    int turns = 0;
    const int ticks = 200;
    for (int t = 0; t < ticks; ++t) {
        const SInt8 facing = mv.facing;
        MoveMorvask();
        turns += mv.facing != facing;
        lo = std::min(lo, CentreX(mv.rect));
        hi = std::max(hi, CentreX(mv.rect));
        ASSERT_EQ(mv.action, mvwalkFRAME_ID) << t;
        ASSERT_EQ(mv.velH, 4 * mv.facing) << t;
        ASSERT_EQ(mv.flipH, mv.facing == 1 ? 0 : 1) << t;
    }
    EXPECT_EQ(hi, 452);
    EXPECT_EQ(lo, 188);
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(mainSEED, drawtest::After(seed, 2 * ticks));
}

TEST_F(MorvaskMoves, InRangeHeWalksOnToTheWallAndTurnsThere)
{
    SpriteGH& mv = Fight(mvwalkFRAME_ID, 440);
    HeroAt(100, kFeet);
    Act(kActStunned) = 1;
    // No face-the-hero and no defence for the whole walk.
    mainSEED = drawtest::SeedWhere(80, [](const std::vector<SInt32>& d) {
        for (size_t i = 0; i < d.size(); i += 2)
            if (UInt32(d[i]) % 30 == 0 || UInt32(d[i + 1]) % 50 == 0) return false;
        return true;
    });
    int t = 0;
    SInt16 hi = 0;
    while (mv.facing == 1 && t < 40) {
        MoveMorvask();
        hi = std::max(hi, CentreX(mv.rect));
        ++t;
    }
    EXPECT_EQ(t, 37) << "from x 440 by 4 a tick, past 448, to the wall at 608";
    EXPECT_EQ(hi, 584);
    EXPECT_EQ(mv.rect.right, 608) << "pushed back out of the wall";
    EXPECT_EQ(mv.flipH, 1);
    EXPECT_EQ(mv.velH, -4);
    EXPECT_TRUE(sparktest::Bursts().empty()) << "a walk strikes no sparks";
}

TEST_F(MorvaskMoves, ALungeIntoAWallStrikesSparksAndClangsButKeepsHisFacing)
{
    SpriteGH& mv = Fight(mvlungeFRAME_ID, 570, 1, 16);
    MoveMorvask();
    EXPECT_EQ(mv.rect.right, 608);
    EXPECT_EQ(mv.facing, 1);
    EXPECT_EQ(mv.flipH, 0);
    EXPECT_EQ(sparktest::Bursts(), (std::vector<sparktest::Burst>{{607, kFeet - 32, 16}}));
    EXPECT_TRUE(sounds.Playing(weapdropSND[1]));
    const SpriteGH& dust = _EXTRA[_EXTRA.Size() - 1];
    EXPECT_TRUE(dust.on);
    EXPECT_EQ(dust.action, puffFRAME_ID);
    EXPECT_EQ(dust.spriteColor.red, 16) << "a dark puff";

    std::vector<SInt32> speeds{mv.velH};
    for (int t = 0; t < 12; ++t) {
        MoveMorvask();
        speeds.push_back(mv.velH);
    }
    EXPECT_EQ(speeds, (std::vector<SInt32>{14, 12, 10, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(mv.action, mvlungeFRAME_ID) << "the animation ends the lunge";
}

TEST_F(MorvaskMoves, TheShakeTestShakesAtOnceAfterThreeHitsUnlessTheHeroIsDown)
{
    const UInt32 seed = drawtest::SeedWhere(1, [](const std::vector<SInt32>& d) { return UInt32(d[0]) % 100 != 0; });
    const struct {
        const char* name;
        SInt16 hits, cooldown;
        bool near, stunned, dead;
        UInt8 shakes;
        int draws;
        SInt16 cooldownAfter;  // -2: redrawn
    } cases[] = {
        {"three hits clear the cool-down", 3, 40, false, false, false, 1, 2, -2},
        {"two hits wait", 2, 40, false, false, false, 0, 0, 39},
        {"a stunned hero is left alone", 3, 40, false, true, false, 0, 0, 0},
        {"a dead hero is left alone", 0, 0, true, false, true, 0, 0, 0},
        {"the hero close by", 0, 0, true, false, false, 1, 2, -2},
        {"the hero far away", 0, 0, false, false, false, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SpriteGH& mv = Fight(mvdefendFRAME_ID, 320);
        mv.timer3 = UInt16(c.hits);
        mv.cooldown = UInt16(c.cooldown);
        HeroAt(c.near ? 360 : 40, kFeet);
        HERO.alive = c.dead ? 0 : 1;
        Act(kActStunned) = c.stunned ? 1 : 0;
        mainSEED = seed;
        EXPECT_EQ(MV_CheckShake(), c.shakes) << c.name;
        EXPECT_EQ(mainSEED, drawtest::After(seed, c.draws)) << c.name;
        EXPECT_EQ(mv.action, c.shakes ? mvshakeFRAME_ID : mvdefendFRAME_ID) << c.name;
        if (c.shakes) {
            EXPECT_EQ(mv.timer, 7) << c.name;
            EXPECT_EQ(mv.timer3, 0) << c.name;
        }
        const SInt16 after = SInt16(mv.cooldown);
        if (c.cooldownAfter == -2) {
            EXPECT_GE(after, 30) << c.name;
            EXPECT_LT(after, 60) << c.name;
        } else {
            EXPECT_EQ(after, c.cooldownAfter) << c.name;
        }
    }
}

// Three fireballs in his face through the combat code, each followed by his
// animation back to the defence; the next logic tick shakes.
TEST_F(MorvaskMoves, ThreeFireballsInHisFaceMakeHimShakeAtOnce)
{
    SpriteGH& mv = Fight(mvdefendFRAME_ID, 320);
    mv.cooldown = 45;
    mv.timer2 = 50;
    HeroAt(40, kFeet);
    for (int hit = 0; hit < 3; ++hit) {
        SpriteGH& ball = _ROCK[0];
        ball.Reset();
        StartAction(ball, fireballFRAME_ID);
        ball.rect = ball.realRect = Rect{SInt16(mv.realRect.top + 2), 316, SInt16(mv.realRect.top + 10), 324};
        ball.on = ball.alive = 1;
        rockNum = 0;
        Rect at = ball.rect;
        ASSERT_EQ(HitEnemies(&ball, &at, kFireball, 0), 1) << hit;
        ASSERT_EQ(mv.action, mvhitFRAME_ID) << hit;
        for (int t = 0; t < 10 && mv.action != mvdefendFRAME_ID; ++t) AnimateMorvask();
        ASSERT_EQ(mv.action, mvdefendFRAME_ID) << hit;
        EXPECT_EQ(mv.frameIndex, 3) << hit;
    }
    EXPECT_EQ(mv.timer3, 3);
    ASSERT_NE(mv.heldSprite, nullptr);
    EXPECT_EQ(mv.heldSprite->action, firefaceFRAME_ID);
    MoveMorvask();
    EXPECT_EQ(mv.action, mvshakeFRAME_ID);
    EXPECT_EQ(mv.timer3, 0);
}

// The stone ball's work, as the combat code leaves him: 90 ticks in stone
// in which nothing decides, turns or animates, then straight into a lunge.
TEST_F(MorvaskMoves, StonedHeStandsNinetyTicksAndThenLunges)
{
    SpriteGH& mv = Fight(mvwalkFRAME_ID, 320, -1);
    HeroAt(500, kFeet);
    ASSERT_TRUE(HitEnemy_Stone(&mv, 0, nullptr));
    mv.velV = 0;
    mv.timer2 = 90;
    mv.stepCount = 0;
    mv.frameIndex = 3;
    const UInt32 seed = 7;
    mainSEED = seed;
    std::vector<int> blink;
    for (int t = 1; t < 90; ++t) {
        AnimateMorvask();
        MoveMorvask();
        if (t <= 8) blink.push_back(mvhealthBlink);
        ASSERT_EQ(mv.lookup, stoneTABLE) << t;
        ASSERT_EQ(mv.action, mvwalkFRAME_ID) << t;
        ASSERT_EQ(mv.frameIndex, 3) << t;
        ASSERT_EQ(mv.facing, -1) << t;
    }
    EXPECT_EQ(mainSEED, seed) << "no draw while stone";
    EXPECT_EQ(blink, (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 1})) << "the health bar's blink goes on";
    EXPECT_EQ(mv.rect.bottom, kFeet);
    AnimateMorvask();
    MoveMorvask();
    EXPECT_EQ(mv.lookup, nullptr);
    EXPECT_EQ(mv.alive, 1);
    EXPECT_EQ(mv.action, mvlungeFRAME_ID);
    EXPECT_EQ(mv.velH, -16) << "a lunge at once";
}

// From his throne: centred on the room's middle, up and down again while
// drifting 2 px left a tick, fighting from the top of the jump, landing only
// at the height he jumped from (a floor higher up does not catch him), then
// a second of standing before he walks.
TEST_F(MorvaskMoves, HeJumpsFromTheThroneDriftsLeftAndLandsWhereHeJumpedFrom)
{
    room.Put(3, 9, 12, kFloor);  // a floor under his path, above his feet
    SpriteGH& mv = Seat();
    mvStartStory = 1;
    HeroAt(100, kFeet);
    mv.counter = 5;
    SpriteGH& alert = _EXTRA[0];
    alert.Reset();
    StartAction(alert, mvalertFRAME_ID);
    alert.Activate();
    mv.heldSprite = &alert;
    MV_Jump();
    EXPECT_EQ(mv.action, mvjumpFRAME_ID);
    EXPECT_EQ(CentreX(mv.rect), 320);
    EXPECT_EQ(mv.fallTop, kFeet);
    EXPECT_EQ(mv.velV, -8);
    EXPECT_EQ(mv.counter, 0);
    EXPECT_EQ(batDelay, 150);

    int top = 0, landed = 0;
    for (int t = 1; t <= 30 && !landed; ++t) {
        AnimateMorvask();
        MoveMorvask();
        ASSERT_EQ(CentreX(mv.rect), 320 - 2 * t) << t;
        ASSERT_EQ(mv.counter, 0) << "no aiming once he has jumped";
        if (!top && mv.marked) {
            top = t;
            EXPECT_EQ(mv.frontFlag, 1);
        }
        if (mv.action == mvstandFRAME_ID) landed = t;
        EXPECT_EQ(alert.rect.left, mv.rect.left + 24) << "the alert mark rides on his head";
        EXPECT_EQ(alert.rect.top, mv.rect.top);
    }
    EXPECT_EQ(top, 8);
    EXPECT_EQ(landed, 17);
    EXPECT_EQ(mv.rect.bottom, kFeet);
    EXPECT_EQ(mv.timer, 15);
    EXPECT_TRUE(sounds.Playing(mvfootstepSND[0]));
    int puffs = 0;
    for (UInt32 i = 0; i < _EXTRA.Size(); ++i) puffs += _EXTRA[i].on && _EXTRA[i].action == puffFRAME_ID;
    EXPECT_EQ(puffs, 2);

    mv.health = 40;
    for (int t = 1; t <= 15; ++t) {
        ASSERT_EQ(mv.action, mvstandFRAME_ID) << t;
        MoveMorvask();
    }
    EXPECT_EQ(mv.action, mvwalkFRAME_ID);
    EXPECT_EQ(mv.facing, 1);
    EXPECT_EQ(mv.velH, 4);
    EXPECT_EQ(mv.health, 100);
    EXPECT_EQ(mv.marked, 1);
    EXPECT_EQ(mv.alive, 1);
}

TEST_F(MorvaskMoves, BatsWakeWhileTheHeroIsFarAboveAndNoGargoyleFliesOrIsReadyTo)
{
    const struct {
        const char* name;
        SInt16 heroFeet, heroAction;
        SInt16 gargoyle;  // its action, 0 none
        UInt16 gargoyleWait;
        SInt16 delay;
        bool full, bat;
        SInt16 delayAfter;
    } cases[] = {
        {"far above him", kFeet - 128, standFRAME_ID, 0, 0, 1, false, true, 15},
        {"the delay runs", kFeet - 128, standFRAME_ID, 0, 0, 3, false, false, 2},
        {"127 px is near", kFeet - 127, standFRAME_ID, 0, 0, 1, false, false, 1},
        {"on a rope", kFeet - 200, ropeclimbFRAME_ID, 0, 0, 1, false, false, 1},
        {"turning on a rope", kFeet - 200, ropeturnFRAME_ID, 0, 0, 1, false, false, 1},
        {"grabbing a rope", kFeet - 200, ropegrabFRAME_ID, 0, 0, 1, false, false, 1},
        {"a gargoyle 20 ticks from flying", kFeet - 200, standFRAME_ID, -1, 20, 1, false, false, 1},
        {"a gargoyle 21 ticks from flying", kFeet - 200, standFRAME_ID, -1, 21, 1, false, true, 15},
        {"a gargoyle in flight", kFeet - 200, standFRAME_ID, gargflapFRAME_ID, 0, 1, false, false, 1},
        {"a gargoyle burning", kFeet - 200, standFRAME_ID, gargflameFRAME_ID, 0, 1, false, false, 1},
        {"no room for a bat", kFeet - 200, standFRAME_ID, 0, 0, 1, true, false, 15},
    };
    const UInt32 seed = 1234;
    const std::vector<SInt32> d = drawtest::Draws(seed, 3);
    const SInt32 cell = SInt32(UInt32(d[1]) % 3) + SInt32(1 + 5 * (UInt32(d[0]) & 3));
    for (const auto& c : cases) {
        herotest::AllOff(_PEST);
        herotest::AllOff(_BOSS);
        Fight(mvwalkFRAME_ID, 320);
        HeroAt(100, c.heroFeet);
        HERO.action = c.heroAction;
        if (c.gargoyle) {
            _BOSS[1].Reset();
            _BOSS[1].on = 1;
            _BOSS[1].action = c.gargoyle;
            _BOSS[1].timer2 = c.gargoyleWait;
        }
        if (c.full)
            for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].on = 1;
        batDelay = c.delay;
        mainSEED = seed;
        MV_CheckBats();
        EXPECT_EQ(batDelay, c.delayAfter) << c.name;
        const SpriteGH& bat = _PEST[_PEST.Size() - 1];
        const bool made = !c.full && bat.on;
        EXPECT_EQ(made, c.bat) << c.name;
        if (made) {
            EXPECT_EQ(bat.action, bathangFRAME_ID) << c.name;
            EXPECT_EQ(CentreX(bat.rect), cell * 32 + 16) << c.name;
            EXPECT_EQ(bat.timer, 15 + UInt32(d[2]) % 30) << c.name;
        }
        const int draws = c.delayAfter == 15 ? (c.full ? 2 : 3) : 0;
        EXPECT_EQ(mainSEED, drawtest::After(seed, draws)) << c.name;
    }
}

TEST_F(MorvaskMoves, TheDefenceThrowsKnivesAndGivesWayToTheWalk)
{
    HeroAt(100, kFeet);
    const UInt32 seed = drawtest::SeedWhere(1, [](const std::vector<SInt32>& d) { return UInt32(d[0]) % 100 != 0; });

    // The knife timer at 0: a throw starts with a shine in his hand.
    SpriteGH& mv = Fight(mvdefendFRAME_ID, 320, -1);
    mv.cooldown = 45;
    mv.timer2 = 0;
    mainSEED = seed;
    MoveMorvask();
    EXPECT_EQ(mv.action, mvthrowknifeFRAME_ID);
    EXPECT_EQ(mv.frameIndex, 0);
    const SpriteGH& shine = _SPEC[_SPEC.Size() - 1];
    ASSERT_EQ(mv.heldSprite, &shine);
    EXPECT_TRUE(shine.on);
    EXPECT_EQ(shine.action, orbshineFRAME_ID);
    EXPECT_EQ(shine.kind, 3);
    EXPECT_EQ(shine.glow, 0);
    EXPECT_GE(SInt16(mv.timer2), 30);
    EXPECT_LT(SInt16(mv.timer2), 60);
    EXPECT_EQ(mainSEED, drawtest::After(seed, 2));
    OffsetSprite(mv, -10, 0);
    MoveMorvask();
    EXPECT_EQ(shine.rect.left, mv.rect.right - 44) << "the shine stays in his hand";
    EXPECT_EQ(shine.rect.top, mv.rect.top + 24);

    // The hero out of his vertical range: he walks again.
    Fight(mvdefendFRAME_ID, 320, -1);
    mv.cooldown = 45;
    mv.timer2 = 20;
    HeroAt(100, SInt16(kFeet - 41));
    mainSEED = seed;
    MoveMorvask();
    EXPECT_EQ(mv.action, mvwalkFRAME_ID);
    EXPECT_EQ(mv.velH, -4);
    EXPECT_EQ(mainSEED, drawtest::After(seed, 1));

    // Walking within range, the second draw's 1 in 50 turns him to defend,
    // the first knife at once.
    Fight(mvwalkFRAME_ID, 320, -1);
    mv.cooldown = 45;
    HeroAt(100, kFeet);
    mainSEED = drawtest::SeedWhere(
        2, [](const std::vector<SInt32>& d) { return UInt32(d[0]) % 30 != 0 && UInt32(d[1]) % 50 == 0; });
    MoveMorvask();
    EXPECT_EQ(mv.action, mvdefendFRAME_ID);
    EXPECT_EQ(mv.frameIndex, 2);
    EXPECT_EQ(mv.timer2, 0);
}

}  // namespace
}  // namespace throne
