// The mutants: how each kind is made, walks, turns, climbs down ropes,
// slides in, falls and lands, throws rocks, animates, and how the
// paratroopers' wave ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/creatures/Bombs.h"
#include "game/creatures/HitHandlers.h"
#include "tests/game/creatures/MutantRoom.h"

namespace {

using namespace mutanttest;

class Mutants : public MutantRoom {};

constexpr SInt16 kMutantGround = 256;  // the top of a floor in row 8

// ---------------------------------------------------------------------------
// Making mutants

// Each kind about its point: the paratrooper faces right carrying the bomb,
// dropping 8 px a tick for 8 to 22 ticks; walkers and sliders face in from
// their generator's side of the room's left edge; walkers on a floor stand on
// it; without a floor a generator's mutants come in from above.
TEST_F(Mutants, NewMutantMakesEachKindAboutItsPoint)
{
    Floor(8);
    struct Case {
        const char* what;
        SInt16 type, genH;  // genH: the generator's point; 0 none
        UInt8 onFloor;
        SInt16 action, centreX, centreY, bottom;  // bottom 0: not checked
        SInt8 facing;                             // 0: the random draw's
        SInt32 speedH, velV;                      // speedH: toward its facing
    } cases[] = {
        {"paratrooper", 125, 300, 0, 125, 300, 40, 0, 1, 0, 8},
        {"walker from the left", 81, -16, 1, 81, 300, 0, kMutantGround, 1, 2, 0},
        {"walker from inside", 81, 300, 1, 81, 300, 0, kMutantGround, -1, 2, 0},
        {"slider from above", 85, 300, 0, 85, 292, 24, 0, -1, 12, 12},
        {"faller from above", 81, 300, 0, 88, 292, 24, 0, -1, 0, 0},
        {"walker from a marker, no floor", 81, 0, 0, 81, 300, 32, 0, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Empty();
        SInt8 gen = -1;
        if (c.genH) {
            gen = 3;
            _GENER[3].enabled = 1;
            _GENER[3].pointH = c.genH;
            _GENER[3].pointV = 35;
            _GENER[3].count = 2;
        }
        UInt32 s = mainSEED;
        const UInt32 first = UInt32(SubRandom_Seed(&s));
        const UInt32 second = UInt32(SubRandom_Seed(&s));
        ASSERT_EQ(NewMutant(300, 40, gen, c.type, c.onFloor), 1);
        ASSERT_EQ(mutantNum, 7);
        const SpriteGH& m = _MUTANT[7];
        EXPECT_TRUE(m.on);
        EXPECT_TRUE(m.alive);
        EXPECT_EQ(m.action, c.action);
        EXPECT_EQ(CentreX(m.rect), c.centreX);
        if (c.bottom)
            EXPECT_EQ(m.rect.bottom, c.bottom);
        else
            EXPECT_EQ(CentreY(m.rect), c.centreY);
        const SInt8 facing = c.facing ? c.facing : ((first & 1) == 0 ? 1 : -1);
        EXPECT_EQ(m.facing, facing);
        EXPECT_EQ(m.flipH, facing < 0 ? 1 : 0);
        EXPECT_EQ(m.velH, c.speedH * facing);
        EXPECT_EQ(m.velV, c.velV);
        EXPECT_EQ(m.kind, 1);
        EXPECT_EQ(m.timer3, 1);
        EXPECT_EQ(m.generator, gen);
        if (c.type == 125) {
            EXPECT_EQ(m.lookup, bombMutantTABLE);
            EXPECT_EQ(m.stepCount, SInt16(7 + first % 15 + 1));
        } else {
            EXPECT_EQ(m.lookup, nullptr);
        }
        if (c.action == 81) {
            EXPECT_EQ(m.frameIndex, SInt8(second & 7));
        }
        if (c.action == 85) {
            EXPECT_EQ(m.timer2, 4);
        }
        if (gen >= 0) {
            EXPECT_EQ(_GENER[3].count, 3);
            EXPECT_EQ(m.genPointH, c.genH);
            EXPECT_EQ(m.genPointV, 35);
        }
    }
}

// A walker entering from beyond the room's edge is lowered until the floor
// 32 px ahead of it is level with its feet; with no floor down to the bottom
// of the activity rect it is not made, and neither is anything in a full
// pool.
TEST_F(Mutants, NewMutantFailsWithoutAFloorOrAFreeSlot)
{
    Generator& g = _GENER[2];
    g.enabled = 1;
    g.pointH = 656;
    Floor(8);
    ASSERT_EQ(NewMutant(656, 200, 2, 81, 1), 1);
    EXPECT_EQ(_MUTANT[7].rect.bottom, kMutantGround);
    EXPECT_EQ(_MUTANT[7].facing, -1);
    EXPECT_EQ(_MUTANT[7].inBounds, 0);
    EXPECT_EQ(g.count, 1);

    for (SInt16 c = 0; c < 20; ++c) mutanttest::Set(2, c, 8, 0);
    EXPECT_EQ(NewMutant(656, 200, 2, 81, 1), 0);
    EXPECT_EQ(mutantNum, -1);
    EXPECT_FALSE(_MUTANT[6].on);
    EXPECT_EQ(g.count, 1);

    for (UInt32 i = 0; i < _MUTANT.Size(); ++i) _MUTANT[i].on = 1;
    EXPECT_EQ(NewMutant(300, 40, 2, 125, 0), 0);
    EXPECT_EQ(mutantNum, -1);
}

// ---------------------------------------------------------------------------
// The paratroopers' generators and the wave

// Each explosion counts its mutant off its generator once and speeds the
// generator up by 8 up to 256; an explosion scrolled out of the activity
// rect later is removed without counting off again.
TEST_F(Mutants, AnExplosionCountsOffItsGeneratorOnce)
{
    Generator& g = _GENER[2];
    g.enabled = 1;
    g.spawnType = 125;
    for (int k = 1; k <= 34; ++k) {
        g.count = 1;
        SpriteGH& m = Mutant(5, bombexplFRAME_ID, 100, 100);
        m.generator = 2;
        UpdateGenerator_MutantParachute();
        EXPECT_EQ(g.rate, std::min(8 * k, 256)) << k;
        EXPECT_EQ(g.count, 0);
        EXPECT_EQ(m.generator, -1);
    }

    // A dead bomb carrier lands and explodes; its explosion is scrolled out.
    Floor(8);
    g.count = 2;
    SpriteGH& m = Mutant(5, mutfallFRAME_ID, 100, kMutantGround - 2);
    m.lookup = bombMutantTABLE;
    m.alive = 0;
    m.generator = 2;
    MoveMutants();
    ASSERT_EQ(m.action, bombexplFRAME_ID);
    EXPECT_EQ(g.count, 1);
    OffsetSprite(m, 0, 600);
    MoveMutants();
    EXPECT_FALSE(m.on);
    EXPECT_EQ(g.count, 1);
}

// "Airborne" at skill 2: two parachute zones fire 35 times in all, every
// paratrooper blown up as it comes but the last two. The first of those
// exploding ends nothing; the last one's explosion, while the other still
// shows its own, plays the secret sound, works switch action 0 and switches
// every generator off. The zones' stamps stay out of the room, so none comes
// back.
TEST_F(Mutants, TheAirborneWaveEndsWithTheLastExplosion)
{
    heroFILE.skill = 2;
    levelEXTRA.noMarkers = 1;
    levelEXTRA.parachuteCount = 35;
    for (UInt32 i = 0; i < levelEXTRA.switchReady.Size(); ++i) levelEXTRA.switchReady[i] = 1;
    const SInt32 weight = mutanttest::Cell(10, 10);
    mutanttest::Set(7, 10, 10, 4048);  // a hanging weight the combination marker drops
    mutanttest::Set(8, 10, 10, 1810);
    const SInt16 zones[] = {3, 15};
    for (SInt16 c : zones) {
        mutanttest::Set(8, SInt16(c - 1), 1, 2310);
        mutanttest::Set(8, SInt16(c + 1), 1, 2310);
        mutanttest::Set(8, c, 1, 1034);
        ActivateMutantParachute(mutanttest::CellRect(c, 1), mutanttest::Cell(c, 1), 1034);
    }
    Generator& other = _GENER[0];
    other.enabled = 1;
    other.spawnType = 139;
    other.countdown = 60000;
    ASSERT_EQ(mutanttest::CountOn(_MUTANT), 0);

    int firings = 0, made = 0;
    std::vector<UInt32> kept;
    for (int tick = 0; tick < 5000 && levelEXTRA.parachuteCount > 0; ++tick) {
        const UInt8 quota = levelEXTRA.parachuteCount;
        CheckGenerators();
        firings += quota - levelEXTRA.parachuteCount;
        for (UInt32 i = 0; i < _MUTANT.Size(); ++i) {
            SpriteGH& m = _MUTANT[i];
            if (!m.on || m.action == bombexplFRAME_ID ||
                std::find(kept.begin(), kept.end(), i) != kept.end())
                continue;
            ++made;
            if (levelEXTRA.parachuteCount <= 1) {
                kept.push_back(i);
                continue;
            }
            mutantNum = SInt8(i);
            ASSERT_EQ(HitMutant(3), 1);
        }
        AnimateMutants();
    }
    EXPECT_EQ(firings, 35);
    EXPECT_EQ(made, 35);
    ASSERT_EQ(kept.size(), 2u);
    for (SInt16 c : zones) EXPECT_EQ(blasttest::At(8, c, 1), 0) << "a zone off by its quota keeps its stamp out";
    EXPECT_TRUE(levelEXTRA.noMarkers);

    SpriteGH& second = _MUTANT[kept[0]];
    SpriteGH& last = _MUTANT[kept[1]];
    CentreOn(second, 100, 100);
    CentreOn(last, 500, 100);
    mutantNum = SInt8(kept[0]);
    ASSERT_EQ(HitMutant(3), 1);
    EXPECT_TRUE(levelEXTRA.noMarkers);
    EXPECT_FALSE(Played(secretSND));
    EXPECT_TRUE(WeightsDropped().empty());
    EXPECT_TRUE(other.enabled);

    mutantNum = SInt8(kept[1]);
    ASSERT_EQ(HitMutant(3), 1);
    EXPECT_EQ(second.action, bombexplFRAME_ID) << "still exploding";
    EXPECT_TRUE(Played(secretSND));
    EXPECT_EQ(WeightsDropped(), std::vector<SInt32>{weight});
    EXPECT_FALSE(levelEXTRA.noMarkers);
    for (UInt32 i = 0; i < _GENER.Size(); ++i) EXPECT_FALSE(_GENER[i].enabled) << i;

    for (int tick = 0; tick < 300; ++tick) {
        CheckGenerators();
        Tick();
    }
    EXPECT_EQ(mutanttest::CountOn(_MUTANT), 0);
    for (SInt16 c : zones) EXPECT_EQ(blasttest::At(8, c, 1), 0);
}

// ---------------------------------------------------------------------------
// Walking

// One logic tick of a walker on a floor (bomb carriers: they never wave, so
// no draw is made): it walks on 2 px, or turns without stepping at a wall,
// a ledge or the room's edge (pushed back inside first); walking off, or
// coming in from outside the room, it never turns.
TEST_F(Mutants, AWalkerWalksOnOrTurnsBack)
{
    struct Case {
        const char* what;
        SInt16 x;
        UInt8 leaving;
        bool wall, ledge;
        int ticks;
        SInt16 action, endX;
        SInt8 facing;
    } cases[] = {
        {"open floor", 300, 0, false, false, 1, 81, 302, 1},
        {"a wall ahead", 314, 0, true, false, 1, 81, 314, -1},
        {"a ledge ahead", 314, 0, false, true, 1, 81, 314, -1},
        {"the room's edge", 632, 0, false, false, 1, 81, 632, -1},
        {"half out at the edge", 636, 0, false, false, 1, 81, 632, -1},
        {"walking off a ledge", 318, 1, false, true, 2, 88, 320, 1},
        {"coming in from outside", -20, 0, false, false, 1, 81, -18, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyRoom();
        Empty();
        Floor(8, 0, c.ledge ? 9 : 19);
        if (c.wall) Column(10, 0, 7, mutanttest::kSolid);
        SpriteGH& m = Mutant(7, mutwalkFRAME_ID, c.x, kMutantGround);
        m.lookup = bombMutantTABLE;
        m.leaving = c.leaving;
        for (int i = 0; i < c.ticks; ++i) MoveMutants();
        EXPECT_EQ(m.action, c.action);
        EXPECT_EQ(CentreX(m.rect), c.endX);
        EXPECT_EQ(m.facing, c.facing);
        EXPECT_EQ(m.velH, c.action == 81 ? 2 * c.facing : 0);
    }
}

// Over a mutant exit's centre (within 8 px) a walker takes the way out: it
// walks past the room's edge and is removed there, counted off its
// generator.
TEST_F(Mutants, AWalkerLeavesThroughAnExit)
{
    Floor(8);
    mutanttest::Set(8, 19, 7, 3601);
    for (SInt16 dx : {-8, 8}) {
        SpriteGH& m = Mutant(7, mutwalkFRAME_ID, SInt16(624 + dx), kMutantGround);
        EXPECT_EQ(CheckMutantExit(&m), 0) << dx;
    }
    _GENER[1].enabled = 1;
    _GENER[1].spawnType = 81;
    _GENER[1].count = 1;
    SpriteGH& m = Mutant(7, mutwalkFRAME_ID, 612, kMutantGround);
    m.lookup = bombMutantTABLE;
    m.generator = 1;
    int ticks = 0;
    while (m.on && ticks < 40) {
        MoveMutants();
        ++ticks;
    }
    EXPECT_TRUE(m.leaving);
    EXPECT_FALSE(m.on);
    EXPECT_EQ(m.rect.left, 640) << "gone once wholly out of the room";
    EXPECT_EQ(_GENER[1].count, 0);
}

// The throw lock: held at 30 while the walker is out of view, counting down
// in view.
TEST_F(Mutants, AWalkerOutOfViewWaitsToThrow)
{
    Floor(8);
    mainLEVEL.viewRect = Rect{0, 0, 384, 320};
    SpriteGH& m = Mutant(7, mutwalkFRAME_ID, 400, kMutantGround, -1);
    m.lookup = bombMutantTABLE;
    MoveMutants();
    EXPECT_EQ(m.timer, 30);
    CentreOn(m, 200, CentreY(m.rect));
    for (int i = 0; i < 3; ++i) MoveMutants();
    EXPECT_EQ(m.timer, 27);
}

// ---------------------------------------------------------------------------
// Ropes

// A rope top 24 px under the feet is rolled for once per cell (1 in 3);
// taken, the mutant gets onto it over four held frames, slides down at 10 px
// a tick and falls where the rope ends.
TEST_F(Mutants, AWalkerClimbsDownARope)
{
    Floor(8);
    Rope(10, 8, 9);
    // Declined: one roll on the rope's cell, none on the next step over it.
    mainSEED = SeedFor({[](UInt32 r) { return r % 3 != 0; }, [](UInt32 r) { return r % 150 != 0; },
                        [](UInt32 r) { return r % 150 != 0; }});
    SpriteGH& m = Mutant(7, mutwalkFRAME_ID, 330, kMutantGround);
    UInt32 seed = mainSEED;
    MoveMutants();
    EXPECT_EQ(DrawsSince(seed), 2);
    seed = mainSEED;
    MoveMutants();
    EXPECT_EQ(DrawsSince(seed), 1);
    EXPECT_EQ(m.action, mutwalkFRAME_ID);

    mainSEED = SeedFor({[](UInt32 r) { return r % 3 == 0; }, [](UInt32 r) { return r % 150 != 0; }});
    Mutant(7, mutwalkFRAME_ID, 330, kMutantGround);
    MoveMutants();
    ASSERT_EQ(m.action, mutclimbFRAME_ID);
    EXPECT_EQ(CentreX(m.rect), 338);
    EXPECT_EQ(m.ropeIndex, 1);
    Tick(8);
    EXPECT_EQ(m.frameIndex, 4);
    EXPECT_EQ(CentreX(m.rect), 335);
    EXPECT_EQ(m.rect.bottom, kMutantGround + 26);
    int ticks = 0;
    while (m.action == mutclimbFRAME_ID && ticks++ < 40) Tick();
    ASSERT_EQ(m.action, mutfallFRAME_ID);
    EXPECT_EQ(m.velV, 2);
    EXPECT_GE(m.rect.bottom - 8, 320) << "the rope's end";
    EXPECT_LT(m.rect.bottom - 8, 328);
}

// On a rope route a mutant passes the ropes it was told to skip and takes
// the next, drawing nothing; when that rope's cell is stamped 2310 it takes
// none at all.
TEST_F(Mutants, ARopeRouteTakesItsChosenRope)
{
    for (bool stamped : {false, true}) {
        SCOPED_TRACE(stamped);
        EmptyRoom();
        Empty();
        Floor(8, 0, 17);
        for (SInt16 c : {4, 8, 12, 16}) Rope(c, 8, 9);
        if (stamped) mutanttest::Set(8, 12, 8, 2310);
        SpriteGH& m = Mutant(7, mutwalkFRAME_ID, 100, kMutantGround);
        m.mutantState = 1;
        m.mutantState2 = 2;
        m.cell = -1;
        const UInt32 seed = mainSEED;
        int ticks = 0;
        while (m.action == mutwalkFRAME_ID && ticks++ < 400) MoveMutants();
        EXPECT_EQ(DrawsSince(seed), 0);
        if (stamped) {
            EXPECT_EQ(m.action, mutfallFRAME_ID) << "walked off the floor's end without turning";
            EXPECT_EQ(m.ropeIndex, 4);
        } else {
            EXPECT_EQ(m.action, mutclimbFRAME_ID);
            EXPECT_EQ(CentreX(m.rect), 12 * 32 + 16 + 2);
        }
    }
}

// ---------------------------------------------------------------------------
// Sliding in and falling

// A slider keeps 12 px a tick down for 4 ticks, then speeds up by 4, going
// 12 px sideways each tick; on the floor it lands 8 px on and walks the next
// tick. Sliding over stamp 3341 it starts a rope route.
TEST_F(Mutants, ASliderLandsAndWalks)
{
    Floor(8);
    mutanttest::Set(8, 4, 4, 3341);
    SpriteGH& m = Mutant(7, mutslideFRAME_ID, 100, 100);
    m.velH = 12;
    m.velV = 12;
    m.timer2 = 4;
    std::vector<SInt32> speeds;
    SInt16 x = CentreX(m.rect);
    while (m.action == mutslideFRAME_ID && speeds.size() < 20) {
        MoveMutants();
        speeds.push_back(m.velV);
        if (m.action == mutslideFRAME_ID) {
            EXPECT_EQ(CentreX(m.rect), x + 12);
        }
        x = CentreX(m.rect);
    }
    speeds.pop_back();
    EXPECT_EQ(speeds, (std::vector<SInt32>{12, 12, 12, 12, 16, 20, 24, 28}));
    ASSERT_EQ(m.action, mutlandFRAME_ID);
    EXPECT_EQ(m.rect.bottom, kMutantGround);
    EXPECT_TRUE(m.mutantState) << "over the route stamp";
    EXPECT_LT(m.mutantState2, 3);
    MoveMutants();
    EXPECT_EQ(m.action, mutwalkFRAME_ID);
    EXPECT_EQ(m.rect.bottom, kMutantGround);
}

// A paratrooper drifts down under its chute and lands on the floor walking,
// turned to face left when the hero's centre is left of its own; a hero to
// its right or straight below leaves it facing right, as it came.
TEST_F(Mutants, AParatrooperLandsTurnedTowardAHeroOnItsLeft)
{
    Floor(8);
    for (const auto& [heroX, facing] : {std::pair{SInt16(100), SInt8(-1)}, std::pair{SInt16(299), SInt8(-1)},
                                        std::pair{SInt16(300), SInt8(1)}, std::pair{SInt16(500), SInt8(1)}}) {
        SCOPED_TRACE(testing::Message() << "hero at " << heroX);
        Empty();
        SpriteGH& m = Mutant(0, mutchuteFRAME_ID, 300, 200, 1);
        m.velH = 0;
        m.velV = 8;
        HeroAt(heroX, kMutantGround);
        for (int tick = 0; tick < 20 && m.action == mutchuteFRAME_ID; ++tick) MoveMutants();
        ASSERT_EQ(m.action, mutwalkFRAME_ID);
        EXPECT_EQ(m.rect.bottom, kMutantGround);
        EXPECT_EQ(m.facing, facing);
        EXPECT_EQ(m.flipH, facing < 0 ? 1 : 0);
    }
}

// What a fall ends in: alive, on its feet (no hops, then a walk); dead, a
// splat 4 px back; a dead bomb carrier, an explosion; water, nothing. Bomb
// carriers fall at up to 12 px a tick, others at up to 24.
TEST_F(Mutants, AFallEndsByWhatFalls)
{
    struct Case {
        const char* what;
        bool alive, bomb, water;
        SInt32 topSpeed;
        SInt16 action;
        SInt16 dx;
    } cases[] = {
        {"alive", true, false, false, 24, mutwaveFRAME_ID, 0},
        {"dead", false, false, false, 24, mutdieFRAME_ID, -4},
        {"dead bomb carrier", false, true, false, 12, bombexplFRAME_ID, 0},
        {"into water", true, false, true, 24, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyRoom();
        Empty();
        Row(8, 0, 19, c.water ? mutanttest::kWater : mutanttest::kFloor);
        _GENER[4].enabled = 1;
        _GENER[4].spawnType = 125;
        _GENER[4].count = 1;
        SpriteGH& m = Mutant(7, mutfallFRAME_ID, 200, 20);
        m.velH = 0;
        m.alive = c.alive;
        m.generator = 4;
        if (c.bomb) m.lookup = bombMutantTABLE;
        SInt32 fastest = 0;
        int ticks = 0;
        while (m.on && m.action == mutfallFRAME_ID && ticks++ < 40) {
            MoveMutants();
            fastest = std::max(fastest, m.velV);
        }
        EXPECT_EQ(fastest, c.topSpeed);
        if (c.water) {
            EXPECT_FALSE(m.on);
            continue;
        }
        EXPECT_EQ(m.action, c.action);
        EXPECT_EQ(CentreX(m.rect), 200 + c.dx);
        if (c.action != bombexplFRAME_ID) {
            EXPECT_EQ(m.velV, 0);
            EXPECT_EQ(m.rect.bottom, kMutantGround);
        }
        EXPECT_EQ(_GENER[4].count, c.bomb ? 0 : 1);
        if (c.action == mutdieFRAME_ID) {
            EXPECT_TRUE(Played(splatSND));
        }
        if (c.alive) {
            EXPECT_EQ(m.kind, 255);
            Tick(2);
            EXPECT_EQ(m.action, mutwalkFRAME_ID) << "no hops after a fall";
        }
    }
}

// A falling mutant through foliage bursts the leaves once; one landing in a
// column solid up to the room's top (the probes read the edge above it)
// still ends its tick, resting where it met the floor.
TEST_F(Mutants, AFallThroughLeavesAndIntoSolidEnds)
{
    for (SInt16 r = 2; r <= 5; ++r) room->Put(2, 6, r, mutanttest::kTree);
    Floor(8);
    SpriteGH& m = Mutant(7, mutfallFRAME_ID, 200, 40);
    m.velH = 0;
    m.alive = 0;
    int ticks = 0;
    while (m.action == mutfallFRAME_ID && ticks++ < 40) MoveMutants();
    EXPECT_EQ(m.action, mutdieFRAME_ID);
    EXPECT_TRUE(m.marked);

    Column(12, 0, 11, mutanttest::kSolid);
    SpriteGH& buried = Mutant(6, mutfallFRAME_ID, 400, -20);
    buried.velH = 0;
    MoveMutants();
    EXPECT_EQ(buried.action, mutwaveFRAME_ID);
    EXPECT_EQ(buried.rect.bottom, -20 + 8) << "put back where it touched";
}

// A hovering body bobs in place: its speed runs 16, 32 ... 128, back down to
// -128 and up again, keeping it between its starting height and 4 px below.
TEST_F(Mutants, AHoveringBodyBobsInPlace)
{
    SpriteGH& m = Mutant(7, mutfallFRAME_ID, 300, 200, 1, 1);
    m.alive = 0;
    m.velH = 0;
    m.queuedStep = 10;
    m.vDirection = 1;
    m.posH = 300 * 256;
    m.posV = CentreY(m.rect) * 256;
    const SInt16 start = CentreY(m.rect);
    std::vector<SInt32> speeds;
    SInt16 low = start, high = start;
    for (int tick = 0; tick < 64; ++tick) {
        Tick();
        speeds.push_back(m.velV);
        low = std::min(low, CentreY(m.rect));
        high = std::max(high, CentreY(m.rect));
    }
    EXPECT_EQ(std::vector<SInt32>(speeds.begin(), speeds.begin() + 10),
              (std::vector<SInt32>{16, 32, 48, 64, 80, 96, 112, 128, 112, 96}));
    EXPECT_EQ(*std::min_element(speeds.begin(), speeds.end()), -128);
    EXPECT_EQ(low, start);
    EXPECT_EQ(high, start + 4);
    EXPECT_EQ(m.frameIndex, 1);
    EXPECT_TRUE(m.on);
}

// ---------------------------------------------------------------------------
// Throwing

// A bomb carrier throws at a hero standing up to 95 px above its feet and
// less than 64 px to either side (as it stands after its step away from
// him), turning to face him.
TEST_F(Mutants, ABombCarrierThrowsAtAHeroJustAboveIt)
{
    Floor(8);
    struct Case {
        SInt16 above, apart;
        bool throws;
    } cases[] = {{95, 63, true}, {95, -63, true}, {96, 0, false}, {40, 64, false}, {0, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.above << " above, " << c.apart << " apart");
        Empty();
        const SInt8 away = c.apart < 0 ? 1 : -1;
        SpriteGH& m = Mutant(7, mutwalkFRAME_ID, 300, kMutantGround, away);
        m.lookup = bombMutantTABLE;
        HeroAt(SInt16(300 + 2 * away + c.apart), SInt16(kMutantGround - c.above));
        MoveMutants();
        EXPECT_EQ(m.action, c.throws ? mutthrowFRAME_ID : mutwalkFRAME_ID);
        if (!c.throws) continue;
        EXPECT_EQ(m.facing, c.apart < 0 ? -1 : 1);
        EXPECT_EQ(m.timer, 45);
        EXPECT_EQ(m.fireLink, &_FIRE[15]);
        EXPECT_EQ(_FIRE[15].fireLink, &m);
        EXPECT_FALSE(_FIRE[15].on);
    }
}

// Only in the flying machine does a plain mutant throw: 1 in 35 at skill 2,
// the number drawn after the wave's; with every projectile record in use no
// throw starts and the lock stays.
TEST_F(Mutants, APlainMutantThrowsOnlyAtTheFlyingMachine)
{
    Floor(8);
    heroFILE.skill = 2;
    HeroAt(420, 100);
    const UInt32 lucky = SeedFor({[](UInt32 r) { return r % 150 != 0; }, [](UInt32 r) { return r % 35 == 0; }});
    struct Case {
        const char* what;
        UInt8 machine;
        bool full;
        bool throws;
    } cases[] = {{"on foot", 0, false, false}, {"in the machine", 1, false, true}, {"no free record", 1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Empty();
        HERO.conditionFlags[kCondFlyingMachine] = c.machine;
        if (c.full)
            for (UInt32 i = 0; i < _FIRE.Size(); ++i) _FIRE[i].on = 1;
        SpriteGH& m = Mutant(7, mutwalkFRAME_ID, 300, kMutantGround, -1);
        mainSEED = lucky;
        MoveMutants();
        EXPECT_EQ(DrawsSince(lucky), c.machine ? 2 : 1);
        EXPECT_EQ(m.action, c.throws ? mutthrowFRAME_ID : mutwalkFRAME_ID);
        EXPECT_EQ(m.timer, c.throws ? 45 : 0);
    }
    HERO.conditionFlags[kCondFlyingMachine] = 0;
}

// The throw: frames held two ticks; at tick 4 the rock leaves into the
// reserved record, overhead (frame 2, 12 px ahead) at a hero straight above,
// forward (frame 3, 16 px ahead) at one level with it; at tick 8 the thrower
// walks on the way it threw.
TEST_F(Mutants, AThrowReleasesTheRockAtTheHero)
{
    Floor(8);
    struct Case {
        const char* what;
        SInt16 heroX, heroBottom;
        SInt8 frame;
        SInt16 ahead;
    } cases[] = {{"straight above", 301, kMutantGround - 60, 2, 12}, {"level", 340, kMutantGround - 1, 3, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Empty();
        SpriteGH& m = Mutant(7, mutwalkFRAME_ID, 300, kMutantGround, -1);
        m.lookup = bombMutantTABLE;
        HeroAt(c.heroX, c.heroBottom);
        MoveMutants();
        ASSERT_EQ(m.action, mutthrowFRAME_ID);
        SpriteGH& rock = _FIRE[15];
        Tick(3);
        EXPECT_EQ(m.frameIndex, 1);
        EXPECT_FALSE(rock.on);
        Tick();
        EXPECT_EQ(m.frameIndex, c.frame);
        ASSERT_TRUE(rock.on);
        EXPECT_EQ(rock.action, rockFRAME_ID);
        EXPECT_EQ(CentreX(rock.rect), CentreX(m.rect) + c.ahead);
        EXPECT_EQ(CentreY(rock.rect), CentreY(m.rect) - 8);
        const SInt16 angle = AngleFromCoords(CentreX(m.rect), CentreY(m.rect), CentreX(HERO.rect), CentreY(HERO.rect));
        EXPECT_EQ(rock.angle, angle);
        EXPECT_EQ(rock.speed, 6);
        EXPECT_EQ(rock.posH, CentreX(rock.rect) * 256);
        EXPECT_EQ(rock.posV, CentreY(rock.rect) * 256);
        EXPECT_EQ(rock.floatSpeed, -175.0f);
        EXPECT_EQ(rock.timer, 1);
        EXPECT_EQ(rock.fireLink, nullptr);
        EXPECT_EQ(m.fireLink, nullptr);
        Tick(2);
        EXPECT_EQ(m.frameIndex, 0);
        EXPECT_EQ(m.action, mutthrowFRAME_ID);
        Tick(2);
        EXPECT_EQ(m.action, mutwalkFRAME_ID);
        EXPECT_EQ(m.facing, 1);
        EXPECT_EQ(m.velH, 2);
    }
}

// A thrower struck down or turned to stone before the release lets its
// reserved record go: the next thrower gets the same record.
TEST_F(Mutants, AThrowerKilledMidThrowLeavesNoRecordReserved)
{
    Floor(8);
    for (bool stoned : {false, true}) {
        SCOPED_TRACE(stoned ? "stoned" : "killed");
        Empty();
        SpriteGH& m = Mutant(7, mutwalkFRAME_ID, 300, kMutantGround);
        m.lookup = bombMutantTABLE;
        HeroAt(300, kMutantGround - 60);
        MoveMutants();
        ASSERT_EQ(m.action, mutthrowFRAME_ID);
        ASSERT_EQ(_FIRE[15].fireLink, &m);
        mutantNum = 7;
        if (stoned)
            m.lookup = stoneTABLE;
        else
            ASSERT_EQ(HitMutant(5), 1);
        Tick();
        for (UInt32 i = 0; i < _FIRE.Size(); ++i) EXPECT_EQ(_FIRE[i].fireLink, nullptr) << i;
        EXPECT_EQ(m.fireLink, nullptr);

        SpriteGH& next = Mutant(5, mutwalkFRAME_ID, 300, kMutantGround);
        next.lookup = bombMutantTABLE;
        MoveMutants();
        EXPECT_EQ(next.fireLink, &_FIRE[15]);
    }
}

// ---------------------------------------------------------------------------
// Animation

// The hop dance after a wave: ten toggles, a hop, a toggle and a pause, a
// second hop, a toggle and a pause, then a walk in a random direction; each
// hop rises 8 px and ends where it began.
TEST_F(Mutants, TheWaveDanceHopsTwiceAndWalksOff)
{
    Floor(8);
    SpriteGH& m = Mutant(7, mutwaveFRAME_ID, 300, kMutantGround);
    m.timer3 = 10;
    m.kind = 2;
    std::string actions;
    SInt16 highest = kMutantGround;
    for (int tick = 0; tick < 23; ++tick) {
        AnimateMutants();
        actions += m.action == mutwaveFRAME_ID ? 'w' : m.action == mutjumpFRAME_ID ? 'h' : 'W';
        highest = std::min(highest, m.rect.bottom);
    }
    EXPECT_EQ(actions, "wwwwwwwwwwhhhwwwhhhwwwW");
    EXPECT_EQ(highest, kMutantGround - 8);
    EXPECT_EQ(m.rect.bottom, kMutantGround);
    EXPECT_EQ(m.velH, 2 * m.facing);
}

// The one-off sequences, frame by frame: dying (then removed), the chute
// opening (its sound on the first step), the swing under the chute, the
// torn chute, getting onto a rope; a delay holds the frame; a stoned mutant
// keeps it.
TEST_F(Mutants, TheSequencesStepFrameByFrame)
{
    struct Case {
        const char* what;
        SInt16 action;
        SInt8 animDir;
        SInt16 delay;
        bool stone;
        std::vector<int> frames;  // -1: switched off
    } cases[] = {
        {"dying", mutdieFRAME_ID, 1, 0, false, {1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, -1}},
        {"chute opening", mutchuteFRAME_ID, 1, 0, false, {1, 2, 0}},
        {"swinging", mutchutefloatFRAME_ID, 1, 0, false, {1, 2, 3, 3, 4, 4, 4, 3, 2, 1, 1, 0, 0, 0, 1}},
        {"torn chute", mutchuteripFRAME_ID, 1, 0, false, {1, 2, 3, 4, 5, 4, 5, 4}},
        {"onto a rope", mutclimbFRAME_ID, 1, 0, false, {1, 1, 2, 2, 3, 3, 4, 4}},
        {"held", mutwalkFRAME_ID, 1, 2, false, {0, 0, 1}},
        {"stoned", mutwalkFRAME_ID, 1, 0, true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Empty();
        for (int i = 0; i < 2; ++i) voices[i].Stop();
        SpriteGH& m = Mutant(7, c.action, 300, 200);
        m.animDir = c.animDir;
        m.stepCount = c.delay;
        if (c.stone) m.lookup = stoneTABLE;
        std::vector<int> frames;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            AnimateMutants();
            frames.push_back(m.on ? m.frameIndex : -1);
            if (c.action == mutchuteFRAME_ID && i == 0) {
                EXPECT_TRUE(Played(chuteOpenSND));
            }
        }
        EXPECT_EQ(frames, c.frames);
        if (c.action == mutchuteFRAME_ID) {
            EXPECT_EQ(m.action, mutchutefloatFRAME_ID);
            EXPECT_EQ(m.velV, 2);
        }
        if (c.action == mutclimbFRAME_ID) {
            EXPECT_EQ(m.rect.bottom, 200 + 26);
        }
    }
}

// A burning corpse darkens as it dies: its burn steps count to 9 under the
// fire table.
TEST_F(Mutants, ABurningCorpseTakesTheFireTable)
{
    SpriteGH& m = Mutant(7, mutdieFRAME_ID, 300, 200);
    m.alive = 0;
    m.burning = 1;
    m.timer3 = 0;
    AnimateMutants();
    EXPECT_EQ(m.lookup, fireTABLE);
    EXPECT_EQ(m.timer3, 1);
}

}  // namespace
