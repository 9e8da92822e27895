// The guards: how one is made and where he stands, the guard doors' cycle,
// the patrol and its turns, noticing the hero, the crossbow, shooting and the
// random draws it takes, the guards' bolts, and being knocked down, burnt or
// stoned.
#include "game/creatures/Guards.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/game/RandomDraws.h"
#include "tests/game/creatures/GuardRoom.h"

namespace {

using namespace guardtest;

constexpr SInt8 kRock = 0, kFireball = 1;

class Guards : public GuardRoom {
protected:
    static void Animate(int ticks = 1)
    {
        for (int t = 0; t < ticks; ++t) AnimateGuards();
    }
    static void Move(int ticks = 1)
    {
        for (int t = 0; t < ticks; ++t) MoveGuards();
    }
    // A placeholder taking guard slot `slot`: on, doing nothing.
    static void Occupy(UInt32 slot)
    {
        _GUARD[slot].Reset();
        _GUARD[slot].on = 1;
    }
    // How many numbers were drawn since mainSEED was `seed` (up to 10).
    static int DrawsSince(UInt32 seed)
    {
        for (int n = 0; n <= 10; ++n)
            if (drawtest::After(seed, n) == mainSEED) return n;
        return -1;
    }
    static int SmokeClouds() { return blasttest::CountOn(_SPEC, smokecloudFRAME_ID); }
    // A bolt in the guards' slot 7 as a guard shoots it: 24 x 4 with its
    // top-left at (left, top), 20 px a tick toward `facing`, level for now.
    static SpriteGH& Bolt(SInt16 left, SInt16 top, SInt8 facing)
    {
        SpriteGH& b = _ARROW[7];
        b.Reset();
        StartAction(b, arrowFRAME_ID);
        b.rect = Rect{top, left, SInt16(top + 4), SInt16(left + 24)};
        b.Activate();
        b.facing = facing;
        b.flipH = facing < 0 ? 1 : 0;
        b.velH = 20 * facing;
        b.timer = 10;
        return b;
    }
};

// A guard stands on the floor centred on his point, facing into the room,
// or away from a hero whose centre is within 63 px of his own height (as
// placed, before his drop); his crossbow lowered and his arm beside his
// chest.
TEST_F(Guards, ANewGuardStandsOnTheFloorFacingIntoTheRoomOrAwayFromTheHero)
{
    constexpr SInt16 kFar = -1000;
    const struct {
        const char* what;
        SInt16 h;
        SInt16 heroH, heroCentreV;  // his centre as placed is 176
        SInt8 facing;
    } cases[] = {
        {"left of the middle", 100, kFar, kFar, 1},
        {"right of the middle", 500, kFar, kFar, -1},
        {"on the middle", 320, kFar, kFar, 1},
        {"hero 63 px below, left of him", 500, 400, 239, 1},
        {"hero 63 px above, right of him", 100, 200, 113, -1},
        {"hero 64 px below", 500, 400, 240, -1},
        {"hero 64 px above", 100, 200, 112, 1},
        {"hero on his centre", 100, 100, 176, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pools();
        HeroAt(c.heroH, SInt16(c.heroCentreV + 24));
        ASSERT_EQ(NewGuard(c.h, 200, -1, 0), 1);
        ASSERT_EQ(guardNum, 7);
        const SpriteGH& g = _GUARD[7];
        EXPECT_TRUE(g.on);
        EXPECT_EQ(g.action, guardwalkFRAME_ID);
        EXPECT_EQ(g.frameIndex, 0);
        EXPECT_EQ(g.rect, (Rect{208, SInt16(c.h - 16), guardtest::kFloorTop, SInt16(c.h + 16)}));
        EXPECT_EQ(g.realRect, g.rect);
        EXPECT_EQ(g.facing, c.facing);
        EXPECT_EQ(g.flipH, c.facing < 0 ? 1 : 0);
        EXPECT_EQ(SInt8(g.subFrame), 1);
        EXPECT_EQ(g.marked, 0);
        EXPECT_EQ(g.alive, 1);
        EXPECT_EQ(g.generator, -1);
        EXPECT_EQ(g.lookup, nullptr);
        EXPECT_TRUE(g.parts[0].on);
        const SInt16 armLeft = SInt16(c.h + 10 * c.facing - 16);
        EXPECT_EQ(g.parts[0].rect, (Rect{219, armLeft, 251, SInt16(armLeft + 32)}));
    }
}

// The villain's guards wear his colours, a generator counts its guards, and
// a full guard pool makes neither a guard nor a door.
TEST_F(Guards, VillainsColoursGeneratorsCountAndAFullPool)
{
    _GENER[3].enabled = 1;
    ASSERT_EQ(NewGuard(100, 200, 3, 1), 1);
    const SpriteGH& g = _GUARD[7];
    EXPECT_EQ(g.lookup, mvguardTABLE);
    EXPECT_EQ(g.altLookup, mvguardTABLE);
    EXPECT_EQ(g.generator, 3);
    EXPECT_EQ(_GENER[3].count, 1);

    for (SInt8 slot = 6; slot >= 0; --slot) {
        ASSERT_EQ(NewGuard(100, 200, -1, 0), 1);
        EXPECT_EQ(guardNum, slot);
    }
    EXPECT_EQ(NewGuard(100, 200, 3, 0), 0);
    EXPECT_EQ(guardNum, -1);
    EXPECT_EQ(_GENER[3].count, 1);
    EXPECT_EQ(NewGuardDoor(100, 240, 3), 0);
    EXPECT_EQ(guardNum, -1);
    EXPECT_EQ(blasttest::CountOn(_GDOOR), 0);
}

// Over a column with no floor the mask probe reads the room's bottom row
// for ever: a guard's drop and a door's stop at the room's bottom; over a
// floor, one placed high above it lands on it.
TEST_F(Guards, TheDropStopsAtTheRoomsBottomOverAColumnWithNoFloor)
{
    room->Put(2, 3, guardtest::kFloorRow, -1);  // x 96 .. 127
    ASSERT_EQ(NewGuard(112, 200, -1, 0), 1);
    EXPECT_EQ(_GUARD[7].rect.bottom, 384);
    ASSERT_EQ(NewGuardDoor(112, 240, -1), 1);
    EXPECT_EQ(_GDOOR[UInt32(guardNum)].rect.bottom, 384);

    ASSERT_EQ(NewGuard(500, -40, -1, 0), 1);
    EXPECT_EQ(_GUARD[UInt32(guardNum)].rect.bottom, guardtest::kFloorTop);
}

// A door opens in 7 animation ticks, lets a guard out on the 5th (16 px
// left of its spawn point facing right, or 15 px right of it facing left),
// waits 5, closes in 7 with the closing sound on the 6th and is off on the
// 20th. The guard is its generator's; a door that finds every guard slot
// taken lets nobody out and still runs its cycle.
TEST_F(Guards, AGuardDoorOpensReleasesAGuardWaitsClosesAndGoes)
{
    const struct {
        const char* what;
        SInt16 h;
        UInt8 villain, full;
        Rect made;  // beside the spawn point, away from the room's middle
        SInt8 facing;
        SInt16 guardCentre;
    } cases[] = {
        {"left of the middle", 100, 0, 0, {208, 52, 256, 84}, 1, 84},
        {"right of the middle, the villain's", 540, 1, 0, {208, 556, 256, 588}, -1, 555},
        {"every guard slot taken", 100, 0, 1, {208, 52, 256, 84}, 1, 0},
    };
    const std::vector<int> frames = {1, 2, 3, 4, 5, 6, 7, 7, 7, 7, 7, 7, 6, 5, 4, 3, 2, 1, 0, -1};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pools();
        _GENER[2].enabled = 1;
        ASSERT_EQ(NewGuardDoor(c.h, 240, 2), 1);
        ASSERT_EQ(guardNum, 7);
        SpriteGH& door = _GDOOR[7];
        door.lookup = c.villain ? mvguardTABLE : nullptr;
        if (c.full)
            for (UInt32 i = 0; i < _GUARD.Size(); ++i) Occupy(i);
        EXPECT_EQ(door.rect, c.made);
        EXPECT_EQ(door.facing, c.facing);
        EXPECT_EQ(door.flipH, c.facing < 0 ? 1 : 0);
        EXPECT_EQ(door.genPointH, c.h);
        EXPECT_EQ(door.genPointV, 240);

        std::vector<int> seen;
        int soundAt = 0;
        for (int tick = 1; tick <= 20; ++tick) {
            Hush();
            Animate();
            EXPECT_EQ(guardNum, -1);
            seen.push_back(door.on ? door.frameIndex : -1);
            if (Played(doorSND[1]) && soundAt == 0) soundAt = tick;
            if (tick == 4) {
                EXPECT_EQ(blasttest::CountOn(_GUARD), c.full ? 8 : 0);
            }
            if (tick == 5 && !c.full) {
                ASSERT_TRUE(_GUARD[7].on);
                const SpriteGH& g = _GUARD[7];
                EXPECT_EQ(CentreX(g.rect), c.guardCentre);
                EXPECT_EQ(g.rect.bottom, guardtest::kFloorTop);
                EXPECT_EQ(g.facing, c.facing);
                EXPECT_EQ(g.generator, 2);
                EXPECT_EQ(g.genPointH, c.h);
                EXPECT_EQ(g.genPointV, 240);
                EXPECT_EQ(g.lookup, c.villain ? mvguardTABLE : nullptr);
            }
            if (tick == 7) {
                Rect open = c.made;
                mac::OffsetRect(&open, SInt16(8 * c.facing), 0);
                EXPECT_EQ(door.rect, open) << "4 px toward the room at frames 1 and 2";
            }
        }
        EXPECT_EQ(seen, frames);
        EXPECT_EQ(soundAt, 18);
        EXPECT_EQ(door.rect, c.made);
        EXPECT_EQ(_GENER[2].count, c.full ? 0 : 1);
        EXPECT_EQ(blasttest::CountOn(_GUARD), c.full ? 8 : 1);
    }
}

// Doors on one floor line open one at a time: the second stays at frame 0
// until the first is back at frame 0; a door on another floor line opens at
// once.
TEST_F(Guards, ASecondDoorOnItsFloorLineStaysShut)
{
    Row(4, 0, 5, movertest::kFloor);  // a second floor, its top at y 128
    Occupy(7);
    ASSERT_EQ(NewGuardDoor(100, 240, -1), 1);
    const SpriteGH& first = _GDOOR[UInt32(guardNum)];
    Occupy(6);
    ASSERT_EQ(NewGuardDoor(200, 240, -1), 1);
    const SpriteGH& second = _GDOOR[UInt32(guardNum)];
    Occupy(5);
    ASSERT_EQ(NewGuardDoor(100, 112, -1), 1);
    const SpriteGH& upper = _GDOOR[UInt32(guardNum)];
    Occupy(4);
    ASSERT_EQ(first.rect.bottom, second.rect.bottom);
    ASSERT_NE(upper.rect.bottom, first.rect.bottom);

    Animate();
    EXPECT_EQ(first.frameIndex, 1);
    EXPECT_EQ(upper.frameIndex, 1);
    for (int tick = 2; tick <= 18; ++tick) {
        Animate();
        ASSERT_EQ(second.frameIndex, 0) << "tick " << tick;
    }
    Animate();
    EXPECT_EQ(first.frameIndex, 0);
    EXPECT_EQ(second.frameIndex, 1);
}

// The walk cycle sways him back and forth about his place (his arm with
// him); his progress is the logic tick's.
TEST_F(Guards, TheWalkCycleSwaysAboutHisPlace)
{
    const SpriteGH& g = Walker(200, -1);
    const SInt16 left = g.rect.left;
    const SInt16 armFromBody = SInt16(g.parts[0].rect.left - g.rect.left);
    std::vector<int> sway;
    for (int tick = 1; tick <= 8; ++tick) {
        Animate();
        sway.push_back(g.rect.left - left);
        EXPECT_EQ(g.frameIndex, tick % 8);
        EXPECT_EQ(g.parts[0].rect.left - g.rect.left, armFromBody);
    }
    EXPECT_EQ(sway, (std::vector<int>{2, 0, -2, 0, 2, 0, -2, 0}));
}

// He steps 3 px a tick, and turns instead at a wall at chest height (12 px
// ahead, 32 with his crossbow up), a step at his feet, a ledge, the room's
// edges (20 px further with his crossbow up), and, aware of the hero and
// facing away from him, on the 1-in-200 draw.
TEST_F(Guards, HePatrolsAndTurnsAtWallsLedgesEdgesAndNowAndThen)
{
    const UInt32 turnSeed = drawtest::SeedWhere(1, [](const auto& d) { return d[0] % 200 == 0; });
    const auto chestWall = [this] { room->Put(3, 10, 7, kChestWall); };  // x 320.., y 224 .. 239
    const auto step = [this] { room->Put(3, 10, 7, movertest::kFloor); };
    const auto ledge = [this] { room->Put(2, 10, guardtest::kFloorRow, -1); };
    const auto heroLeft = [] { HeroAt(100, 100); };
    const auto inHay = [] {
        HeroAt(100, 100);
        Cond(kCondInHay) = 1;
    };
    const auto none = [] {};
    const struct {
        const char* what;
        SInt16 centre;
        SInt8 facing, arm;
        UInt8 aware;
        std::function<void()> setUp;
        bool turns;
    } cases[] = {
        {"open floor", 200, 1, 1, 0, none, false},
        {"wall 12 px ahead", 308, 1, 1, 0, chestWall, true},
        {"wall 13 px ahead", 307, 1, 1, 0, chestWall, false},
        {"wall 32 px ahead, crossbow up", 288, 1, 2, 0, chestWall, true},
        {"wall 33 px ahead, crossbow up", 287, 1, 2, 0, chestWall, false},
        {"wall 32 px ahead, crossbow down", 288, 1, 1, 0, chestWall, false},
        {"step 12 px ahead", 308, 1, 1, 0, step, true},
        {"ledge 12 px ahead", 308, 1, 1, 0, ledge, true},
        {"ledge 13 px ahead", 307, 1, 1, 0, ledge, false},
        {"left edge 1 px behind", 15, -1, 1, 0, none, true},
        {"on the left edge", 16, -1, 1, 0, none, false},
        {"right edge", 624, 1, 1, 0, none, true},
        {"1 px short of the right edge", 623, 1, 1, 0, none, false},
        {"20 px short of the right edge, crossbow up", 604, 1, 2, 0, none, true},
        {"aware, facing away from the hero", 200, 1, 1, 1, heroLeft, true},
        {"aware, facing away from the hero in hay", 200, 1, 1, 1, inHay, false},
        {"aware, facing the hero", 200, -1, 1, 1, heroLeft, false},
        {"unaware, facing away from the hero", 200, 1, 1, 0, heroLeft, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pools();
        Row(guardtest::kFloorRow, 0, 19, movertest::kFloor);
        for (SInt16 col = 0; col < 20; ++col) room->Put(3, col, 7, -1);
        HERO.rect = HERO.realRect = Rect{-500, -500, -440, -470};
        Cond(kCondInHay) = 0;
        c.setUp();
        SpriteGH& g = Walker(c.centre, c.facing);
        g.subFrame = UInt8(c.arm);
        g.marked = c.aware;
        const SInt16 left = g.rect.left;
        mainSEED = turnSeed;
        Move();
        EXPECT_EQ(g.facing, c.turns ? -c.facing : c.facing);
        EXPECT_EQ(g.flipH, g.facing < 0 ? 1 : 0);
        EXPECT_EQ(g.rect.left, c.turns ? left : left + 3 * c.facing);
    }

    // Each guard's reach follows his own arm: after one with his crossbow
    // up turned 32 px from the wall, one with it down walks on 13 px from it.
    Pools();
    Cond(kCondInHay) = 0;
    chestWall();
    SpriteGH& up = Walker(288, 1);
    up.subFrame = 2;
    SpriteGH& down = Walker(307, 1);
    ASSERT_EQ(&up, &_GUARD[7]);
    Move();
    EXPECT_EQ(up.facing, -1);
    EXPECT_EQ(down.facing, 1);
    EXPECT_EQ(CentreX(down.rect), 310);
}

// The villain's guard turns away from the hero's raised shield (an ordinary
// guard does not, nor from a lowered one); each pounder zone he stands in
// turns him once, so two turn him back.
TEST_F(Guards, TheShieldAndEachPounderZoneTurnHim)
{
    const auto pounder = [](UInt32 slot) {
        SpriteGH& p = _TRAP[slot];
        p.Reset();
        StartAction(p, pounderFRAME_ID);
        p.on = 1;
        p.homeRect = Rect{100, 180, 300, 212};
    };
    const struct {
        const char* what;
        UInt8 villain;
        SInt16 heroAction;
        int pounders;
        SInt8 facing;
    } cases[] = {
        {"the villain's guard, shield up", 1, shielduseFRAME_ID, 0, -1},
        {"an ordinary guard, shield up", 0, shielduseFRAME_ID, 0, 1},
        {"the villain's guard, no shield", 1, standFRAME_ID, 0, 1},
        {"one pounder zone", 0, standFRAME_ID, 1, -1},
        {"two pounder zones", 0, standFRAME_ID, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pools();
        for (int i = 0; i < c.pounders; ++i) pounder(UInt32(31 - i));
        SpriteGH& g = Walker(200, 1);
        if (c.villain) g.lookup = mvguardTABLE;
        HeroAt(200, guardtest::kFloorTop);
        HERO.action = c.heroAction;
        Move();
        EXPECT_EQ(g.facing, c.facing);
        EXPECT_EQ(CentreX(g.rect), 200 + 3 * c.facing);
    }
    HERO.action = standFRAME_ID;
}

// He notices a hero whose bottom is less than 40 px from his own (and may
// shoot 30 ticks later: the wait has already counted down once); a jumping
// or sliding hero leaves his awareness as it was.
TEST_F(Guards, HeNoticesTheHeroOnHisFloor)
{
    const struct {
        const char* what;
        SInt16 apart;
        SInt16 heroAction;
        UInt8 before;
        UInt16 waitBefore;
        UInt8 aware;
        UInt16 wait;
    } cases[] = {
        {"39 px below", 39, standFRAME_ID, 0, 0, 1, 29},
        {"39 px above", -39, standFRAME_ID, 0, 0, 1, 29},
        {"40 px below", 40, standFRAME_ID, 0, 0, 0, 0},
        {"40 px above", -40, standFRAME_ID, 1, 0, 0, 0},
        {"already aware", 0, standFRAME_ID, 1, 7, 1, 6},
        {"jumping on his floor", 0, jumpFRAME_ID, 0, 0, 0, 0},
        {"running jump far above", -200, runjumpFRAME_ID, 1, 7, 1, 6},
        {"sliding far below", 200, slideFRAME_ID, 1, 7, 1, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pools();
        SpriteGH& g = Walker(200, 1);
        g.marked = c.before;
        g.cooldown = c.waitBefore;
        HeroAt(500, SInt16(guardtest::kFloorTop + c.apart));
        HERO.action = c.heroAction;
        Move();
        EXPECT_EQ(g.marked, c.aware);
        EXPECT_EQ(g.cooldown, c.wait);
    }
    HERO.action = standFRAME_ID;
}

// Aware, he raises his crossbow over 3 ticks; raised, his collision rect
// reaches 8 px further on the side he faces; unaware, he lowers it over 3.
TEST_F(Guards, HeRaisesAndLowersHisCrossbow)
{
    for (SInt8 facing : {1, -1}) {
        SCOPED_TRACE(facing);
        Pools();
        SpriteGH& g = Walker(320, facing);
        HeroAt(SInt16(320 + 200 * facing), guardtest::kFloorTop);
        std::vector<int> stages;
        for (int t = 0; t < 4; ++t) {
            Move();
            stages.push_back(SInt8(g.subFrame));
        }
        Rect reach = g.rect;
        (facing > 0 ? reach.right : reach.left) += SInt16(8 * facing);
        EXPECT_EQ(g.realRect, reach);
        HeroAt(SInt16(320 + 200 * facing), 100);
        for (int t = 0; t < 4; ++t) {
            Move();
            stages.push_back(SInt8(g.subFrame));
        }
        EXPECT_EQ(stages, (std::vector<int>{2, 3, 4, 4, 3, 2, 1, 1}));
        EXPECT_EQ(g.realRect, g.rect);
    }
}

// With his crossbow up, facing the hero and his wait over, he shoots on his
// chance: a bolt from his arm, 20 px a tick, flown on the same tick, with
// the arrow sound, and a wait of 60 ticks. A sheltered hero, his bolt still
// on, a dead hero, a crossbow not yet up, facing away or a lost second draw
// at skill 0 keep the bolt in and the wait at 0.
TEST_F(Guards, HeShootsOnHisChanceUnlessSomethingStopsHim)
{
    // Draws: the turn (never 0 mod 200), the chance, the second draw.
    const UInt32 shoots =
        drawtest::SeedWhere(3, [](const auto& d) { return d[0] % 200 != 0 && d[1] % 50 == 0 && d[2] % 100 >= 50; });
    const UInt32 lost =
        drawtest::SeedWhere(3, [](const auto& d) { return d[0] % 200 != 0 && d[1] % 50 == 0 && d[2] % 100 < 50; });
    const auto shelter = [] { mainLEVEL.SetPiece(8, blasttest::Cell(11, 7), 3084); };  // under (372, 248)
    const auto boltOn = [] {
        _ARROW[7].Reset();
        StartAction(_ARROW[7], arrowstickFRAME_ID);
        _ARROW[7].on = 1;
        _ARROW[7].timer = 15;
    };
    const auto dead = [] { HERO.alive = 0; };
    const auto armHalfUp = [] { _GUARD[7].subFrame = 2; };
    const auto away = [] { _GUARD[7].facing = -1; };
    const auto none = [] {};
    const struct {
        const char* what;
        SInt8 skill;
        UInt32 seed;
        std::function<void()> setUp;
        bool shot;
    } cases[] = {
        {"skill 1", 1, shoots, none, true},
        {"skill 0, second draw 50 or more", 0, shoots, none, true},
        {"skill 0, second draw below 50", 0, lost, none, false},
        {"the hero's feet in a shelter", 1, shoots, shelter, false},
        {"his bolt still on", 1, shoots, boltOn, false},
        {"the hero dead", 1, shoots, dead, false},
        {"his crossbow half up", 1, shoots, armHalfUp, false},
        {"facing away", 1, shoots, away, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pools();
        mainLEVEL.SetPiece(8, blasttest::Cell(11, 7), 0);
        HERO.alive = 1;
        heroFILE.skill = c.skill;
        Hush();
        SpriteGH& g = Walker(200, 1);
        g.marked = 1;
        g.subFrame = 4;
        HeroAt(372, guardtest::kFloorTop);
        c.setUp();
        mainSEED = c.seed;
        Move();
        const SpriteGH& b = _ARROW[7];
        EXPECT_EQ(b.on && b.action == arrowFRAME_ID, c.shot);
        EXPECT_EQ(Played(arrowSND), c.shot);
        EXPECT_EQ(g.cooldown, c.shot ? 60 : 0);
        if (!c.shot) continue;
        // His arm after his step: centre 213, top 219.
        EXPECT_EQ(g.parts[0].rect, (Rect{219, 197, 251, 229}));
        EXPECT_EQ(b.rect, (Rect{217, 221, 221, 245}));
        EXPECT_EQ(b.facing, 1);
        EXPECT_EQ(b.flipH, 0);
        EXPECT_EQ(b.velH, 20);
        EXPECT_EQ(b.velV, 0);
        EXPECT_EQ(b.timer, 9);
    }
    HERO.alive = 1;
}

// The numbers a guard draws in a tick: the turn draw when he is aware and
// nothing else turned him, then his chance (two draws at skill 0) once his
// wait is over, whether or not he can shoot.
TEST_F(Guards, AnAwareGuardAtSkill0WithHisWaitOverDrawsThreeNumbersATick)
{
    const auto wall = [this] { room->Put(3, 7, 7, kChestWall); };  // 12 px ahead of 212
    const auto none = [] {};
    const struct {
        const char* what;
        SInt8 skill;
        UInt8 aware;
        UInt16 wait;
        std::function<void()> setUp;
        bool down;
        int draws;
    } cases[] = {
        {"aware, skill 0, wait over", 0, 1, 0, none, false, 3},
        {"aware, skill 2, wait over", 2, 1, 0, none, false, 2},
        {"unaware, skill 0, wait over", 0, 0, 0, none, false, 2},
        {"aware, skill 0, waiting", 0, 1, 5, none, false, 1},
        {"aware, skill 0, turned by a wall", 0, 1, 0, wall, false, 2},
        {"knocked down", 0, 1, 0, none, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pools();
        for (SInt16 col = 0; col < 20; ++col) room->Put(3, col, 7, -1);
        c.setUp();
        heroFILE.skill = c.skill;
        SpriteGH& g = Walker(212, 1);
        g.marked = c.aware;
        g.cooldown = c.wait;
        if (c.down) StartAction(g, guardfallFRAME_ID);
        HeroAt(500, SInt16(c.aware ? guardtest::kFloorTop : 100));
        const UInt32 seed = mainSEED;
        Move();
        EXPECT_EQ(DrawsSince(seed), c.draws);
    }
}

// A bolt flies level for 11 ticks, then sags; it sticks with its tip just
// outside the wall (its front probe on the last open pixel), quivers for 8
// ticks, rests for 11 and goes.
TEST_F(Guards, ABoltFliesLevelSticksQuiversRestsAndGoes)
{
    for (SInt16 row = 0; row < 12; ++row) room->Put(3, 15, row, movertest::kSolid);  // x 480 ..
    const SpriteGH& b = Bolt(20, 200, 1);
    std::vector<int> tops;
    for (int tick = 1; tick <= 22; ++tick) {
        ASSERT_EQ(b.action, arrowFRAME_ID) << "tick " << tick;
        Move();
        tops.push_back(b.rect.top);
    }
    const std::vector<int> expected = {200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200,
                                       201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 210};
    EXPECT_EQ(tops, expected);
    ASSERT_EQ(b.action, arrowstickFRAME_ID);
    EXPECT_EQ(b.rect, (Rect{210, 456, 214, 480}));
    EXPECT_LT(WallPixel(mainLEVEL, SInt16(CentreX(b.rect) + 11), 212), 252);
    EXPECT_TRUE(Played(vibrateSND));

    std::vector<int> frames;
    for (int t = 0; t < 20; ++t) {
        Move();
        frames.push_back(b.on ? b.frameIndex : -1);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1}));
}

// At barrier 285 a bolt calls DoBarrier(cell, 285, 0, 1): "Barrier Fail",
// the barrier flickers and stays; the bolt flies back.
TEST_F(Guards, AtABarrierTheBarrierFlickersAndTheBoltFliesBack)
{
    const UInt16 pieces[3] = {285, 541, 797};
    for (SInt16 i = 0; i < 3; ++i) {
        mainLEVEL.maskTable[pieces[i]] = movertest::kSolid;
        mainLEVEL.SetPiece(4, blasttest::Cell(15, SInt16(6 + i)), pieces[i]);
    }
    const SpriteGH& b = Bolt(380, 200, 1);
    Move(4);
    EXPECT_TRUE(BARRIER.on);
    EXPECT_EQ(BARRIER.cell, blasttest::Cell(15, 6));
    EXPECT_EQ(BARRIER.action, 0) << "the flicker, not the break";
    EXPECT_TRUE(Played(barrierSND[0]));
    EXPECT_EQ(mainLEVEL.GetPiece(4, blasttest::Cell(15, 6)), 285);
    EXPECT_EQ(b.action, arrowFRAME_ID);
    EXPECT_EQ(b.rect.left, 456);
    EXPECT_EQ(b.velH, -20);
    EXPECT_EQ(b.facing, -1);
    EXPECT_EQ(b.flipH, 1);
    Move();
    EXPECT_EQ(b.rect.left, 436);
}

// A guard's bolt flies on out of the view (only the room's bounds end it)
// and does not work target switches.
TEST_F(Guards, ABoltFliesOnOutOfTheViewAndEndsAtTheRoomsEdge)
{
    mainLEVEL.viewRect = Rect{0, 0, 100, 100};
    mainLEVEL.maskTable[3365] = 0;
    mainLEVEL.SetPiece(4, blasttest::Cell(12, 5), 3365);  // where a hero's bolt would stick in it
    const SpriteGH& b = Bolt(360, 200, 1);
    Move(3);
    EXPECT_TRUE(b.on);
    EXPECT_EQ(b.action, arrowFRAME_ID);
    EXPECT_EQ(b.rect.left, 420);
    Move(11);
    EXPECT_FALSE(b.on);
}

// Knocked down by a rock he falls to frame 3 in 3 ticks (frame 1, 32 px
// wide, widened to 56; his fall sound at frame 3), lies 150 ticks at skill 0
// (75 at skill 3), shows frames 2, 1, 0 and walks again with his crossbow
// lowered and his awareness cleared. Lying, he does not move.
TEST_F(Guards, KnockedDownHeFallsLiesAndGetsUp)
{
    for (const auto& [skill, lies] : {std::pair<SInt8, int>{0, 150}, {3, 75}}) {
        SCOPED_TRACE(int(skill));
        Pools();
        heroFILE.skill = skill;
        SpriteGH& g = Walker(200, 1);
        g.marked = 1;
        g.subFrame = 4;
        ASSERT_EQ(HitGuard(nullptr, kRock, nullptr), 1);
        std::vector<int> frames, widths;
        int soundAt = 0;
        for (int tick = 1; tick <= lies + 6; ++tick) {
            Hush();
            Animate();
            if (tick == 50) {
                const Rect at = g.rect;
                Move();
                EXPECT_EQ(g.rect, at);
            }
            frames.push_back(g.frameIndex);
            if (tick <= 3) widths.push_back(g.rect.right - g.rect.left);
            if (Played(guardfallSND) && soundAt == 0) soundAt = tick;
            EXPECT_EQ(g.action, guardfallFRAME_ID);
            EXPECT_EQ(g.rect.bottom, guardtest::kFloorTop);
        }
        std::vector<int> expected = {1, 2, 3};
        expected.insert(expected.end(), size_t(lies), 3);
        expected.insert(expected.end(), {2, 1, 0});
        EXPECT_EQ(frames, expected);
        EXPECT_EQ(widths, (std::vector<int>{56, 48, 56}));
        EXPECT_EQ(soundAt, 3);

        Animate();
        EXPECT_EQ(g.action, guardwalkFRAME_ID);
        EXPECT_EQ(g.frameIndex, 0);
        EXPECT_EQ(SInt8(g.subFrame), 1);
        EXPECT_EQ(g.marked, 0);
        EXPECT_TRUE(g.parts[0].on);
        EXPECT_EQ(g.rect, (Rect{208, 184, guardtest::kFloorTop, 216}));
    }
}

// A timer of 65535 is -1: the guard lies for good, burning or not.
TEST_F(Guards, AGuardDownForGoodNeverGetsUpNorBurnsAway)
{
    for (UInt8 burning : {0, 1}) {
        SCOPED_TRACE(int(burning));
        Pools();
        Walker(200, 1);
        ASSERT_EQ(HitGuard(nullptr, kRock, nullptr), 1);
        SpriteGH& g = _GUARD[7];
        g.timer = 65535;
        g.burning = burning;
        const int clouds = SmokeClouds();
        Animate(2000);
        EXPECT_TRUE(g.on);
        EXPECT_EQ(g.action, guardfallFRAME_ID);
        EXPECT_EQ(g.frameIndex, 3);
        EXPECT_EQ(g.animDir, 1);
        EXPECT_EQ(g.timer, 65535);
        EXPECT_EQ(g.blastFlag, 0);
        EXPECT_EQ(SmokeClouds(), clouds);
    }
}

// Set on fire he falls, lies 30 ticks with the fire colouring set again on
// the first 9, goes up in 8 smoke clouds on the next tick and is flagged for
// the fade-away, which fades him and removes him on its 8th step: he does
// not get up.
TEST_F(Guards, ABurningGuardGoesUpInSmokeAndFadesAwayOnTheEighthTick)
{
    SpriteGH& g = Walker(200, 1);
    ASSERT_EQ(HitGuard(nullptr, kFireball, nullptr), 1);
    ASSERT_EQ(g.lookup, fireTABLE);
    ASSERT_EQ(g.timer, 30);
    Animate(33);
    EXPECT_EQ(g.frameIndex, 3);
    EXPECT_EQ(g.timer, 0);
    EXPECT_EQ(g.timer3, 9);
    EXPECT_EQ(g.blastFlag, 0);
    const int clouds = SmokeClouds();
    Animate();
    EXPECT_EQ(g.blastFlag, 1);
    EXPECT_EQ(g.spriteColor.alpha, 32) << "fully opaque: the fade takes him on its 8th step";
    EXPECT_EQ(SmokeClouds(), clouds + 8);
    Animate(7);
    EXPECT_TRUE(g.on);
    EXPECT_EQ(g.spriteColor.alpha, 4);
    EXPECT_EQ(g.action, guardfallFRAME_ID);
    EXPECT_EQ(g.animDir, 1);
    EXPECT_EQ(SmokeClouds(), clouds + 8) << "one burst";
    Animate();
    EXPECT_FALSE(g.on);
}

// A guard who is no longer in the activity rect goes, his marker written
// back; his bolt flies on.
TEST_F(Guards, AGuardOutOfTheActivityRectGoesAndHisMarkerComesBack)
{
    SpriteGH& g = Walker(200, 1);
    g.markerCell = blasttest::Cell(6, 7);
    g.markerPiece = 268;
    const SpriteGH& b = Bolt(300, 100, 1);
    mainLEVEL.liveRect = Rect{0, 240, 384, 640};
    Move();
    EXPECT_FALSE(g.on);
    EXPECT_EQ(mainLEVEL.GetPiece(8, blasttest::Cell(6, 7)), 268);
    EXPECT_EQ(b.rect.left, 320);
}

// A stone guard is not animated; his logic tick is the stone body's fall.
TEST_F(Guards, AStoneGuardIsNotAnimatedAndFalls)
{
    SpriteGH& g = Walker(200, 1);
    g.lookup = stoneTABLE;
    g.frameIndex = 2;
    OffsetSprite(g, 0, -100);
    const Rect at = g.rect;
    Animate();
    EXPECT_EQ(g.frameIndex, 2);
    EXPECT_EQ(g.rect, at);
    Move();
    EXPECT_GT(g.rect.top, at.top);
    EXPECT_EQ(g.rect.left, at.left);
}

}  // namespace
