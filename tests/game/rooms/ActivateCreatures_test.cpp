// The fighting creatures coming out of their stamps: mutants and their
// generators, parachute zones, wall eyes, brooms, buckets, the hog and the
// fire jets; and the stamps the view scan hands over tick after tick.
#include <gtest/gtest.h>

#include "game/hero/HeroShared.h"
#include "game/rooms/Activators.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "tests/game/rooms/ActivatorRoom.h"

namespace {

using namespace activatortest;

class Creatures : public ActivatorRoom {};

// An untagged walking mutant on a floor at most 32 px under its cell is
// made standing on it; at 33 px it is made where it is (centred 3 px under
// the cell's centre), to fall on its first tick.
TEST_F(Creatures, WalkingMutantsAreLoweredOntoAFloorWithin32Pixels)
{
    struct Case {
        SInt16 floorTop;  // in row 12, under the cell's row 10
        SInt16 bottom;
    } cases[] = {{0, 384}, {1, 349}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floorTop);
        herotest::ClearRoomPieces();
        AllPoolsOff();
        Floor(5, 12, c.floorTop);
        Stamp(5, 10, 267);
        ActivateMutant(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 267);
        ASSERT_EQ(CountOn(_MUTANT), 1);
        ASSERT_GE(mutantNum, 0);
        const SpriteGH& m = _MUTANT[UInt32(mutantNum)];
        EXPECT_EQ(m.action, mutwalkFRAME_ID);
        EXPECT_EQ(CentreX(m.rect), 176);
        EXPECT_EQ(m.rect.bottom, c.bottom);
        EXPECT_EQ(m.generator, -1);
        EXPECT_EQ(m.markerCell, activatortest::Cell(5, 10));
        EXPECT_EQ(StampAt(5, 10), 0);
    }
}

// The "Generator" tags: a skill dictionary makes a generator of "Count"
// mutants, "Option" sliding ones; at the room's sides they walk in from
// outside.
TEST_F(Creatures, TaggedMutantStampsBecomeGenerators)
{
    struct Case {
        const char* name;
        SInt16 column;
        bool skillDict;
        int count;
        bool option;
        SInt16 spawnH;  // of a generator; 0: a single mutant
        SInt16 type;    // 0: nothing at all
    } cases[] = {
        {"generator of 2", 5, true, 2, false, 176, 81}, {"sliding generator", 5, true, 3, true, 176, 85},
        {"sliding mutant", 5, false, -1, true, 0, 85},  {"count 0", 5, true, 0, false, 0, 0},
        {"left side", 0, true, 2, false, -16, 81},      {"right side", 19, true, 2, false, 656, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AllPoolsOff();
        pieces.DeleteChildren();
        PlistTag* group = GeneratorTags(activatortest::Cell(c.column, 10), c.skillDict, c.count);
        if (c.option) group->NewBoolean("Option", 1);
        Stamp(c.column, 10, 267);
        const UInt32 seed = mainSEED;
        ActivateMutant(activatortest::CellRect(c.column, 10), activatortest::Cell(c.column, 10), 267);
        if (!c.type) {
            EXPECT_EQ(CountOn(_MUTANT), 0);
            EXPECT_TRUE(Generators().empty());
            EXPECT_EQ(StampAt(c.column, 10), 267);
            continue;
        }
        if (!c.spawnH) {
            // Made by no generator, a sliding one walks from the start.
            ASSERT_EQ(CountOn(_MUTANT), 1);
            EXPECT_EQ(_MUTANT[UInt32(mutantNum)].action, mutwalkFRAME_ID);
            EXPECT_TRUE(Generators().empty());
            continue;
        }
        EXPECT_EQ(CountOn(_MUTANT), 0);
        ASSERT_EQ(Generators().size(), 1u);
        const Generator& g = _GENER[15];
        EXPECT_EQ(g.spawnType, c.type);
        EXPECT_EQ(g.maxCount, c.count);
        EXPECT_EQ(g.pointH, c.spawnH);
        EXPECT_EQ(g.pointV, 336);
        UInt32 s = seed;
        EXPECT_EQ(g.countdown, 30 + UInt32(SubRandom_Seed(&s)) % 30);
        EXPECT_EQ(g.stampCell, activatortest::Cell(c.column, 10));
        EXPECT_EQ(g.stamp, 267);
        EXPECT_EQ(StampAt(c.column, 10), 0);
    }
}

// A new generator takes over the mutants an earlier generator released at
// its spawn point, not mutants of no generator nor those of another point.
TEST_F(Creatures, AMutantGeneratorTakesOverItsPointsMutants)
{
    struct Mutant {
        UInt32 slot;
        SInt8 generator;
        SInt16 h, v;
        bool taken;
    } mutants[] = {{6, 4, 176, 336, true}, {5, -1, 176, 336, false}, {4, 4, 208, 336, false}, {2, 9, 176, 336, true}};
    for (const Mutant& m : mutants) {
        SpriteGH& s = _MUTANT[m.slot];
        s.Reset();
        s.on = 1;
        s.generator = m.generator;
        s.genPointH = m.h;
        s.genPointV = m.v;
    }
    GeneratorTags(activatortest::Cell(5, 10), true, 5);
    ActivateMutant(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 267);
    ASSERT_EQ(generNum, 15);
    EXPECT_EQ(_GENER[15].count, 2);
    for (const Mutant& m : mutants) EXPECT_EQ(_MUTANT[m.slot].generator, m.taken ? 15 : m.generator) << m.slot;
}

// Under its layer-3 piece a mutant hovers in place, translucent, on its
// cell's top edge, and is not counted alive.
TEST_F(Creatures, AHoveringMutantBobsOnItsCellsTopEdge)
{
    mainLEVEL.SetPiece(3, activatortest::Cell(5, 10), 17866);
    Stamp(5, 10, 267);
    ActivateMutant(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 267);
    EXPECT_EQ(CountOn(_MUTANT), 1);
    ASSERT_EQ(mutantNum, 7);
    const SpriteGH& m = _MUTANT[7];
    EXPECT_TRUE(m.on);
    EXPECT_EQ(m.alive, 0);
    EXPECT_EQ(m.action, mutfallFRAME_ID);
    EXPECT_EQ(m.frameIndex, 1);
    EXPECT_EQ(m.posH, 176 * 256);
    EXPECT_EQ(m.posV, 320 * 256 + 128);
    EXPECT_EQ(m.rect, (Rect{304, 160, 336, 192}));
    EXPECT_EQ(m.queuedStep, 10);
    EXPECT_EQ(m.spriteColor.alpha, 12);
    EXPECT_EQ(m.vDirection, 1);
    EXPECT_EQ(m.markerPiece, 267);
    EXPECT_EQ(StampAt(5, 10), 0);
}

// In a room 20 cells wide a zone stamped in column 10, with a stopper in
// column 6 and none to the right, spans columns 6 to 19.
TEST_F(Creatures, AParachuteZoneRunsToAStopperOrTheRoomsSide)
{
    Stamp(6, 10, 2310);
    Stamp(10, 10, 1034);
    const UInt32 draw = activatortest::NextDraws(1)[0];
    ActivateMutantParachute(activatortest::CellRect(10, 10), activatortest::Cell(10, 10), 1034);
    ASSERT_EQ(Generators().size(), 1u);
    const Generator& g = _GENER[15];
    EXPECT_EQ(g.cellRect, (Rect{320, 192, 352, 640}));
    EXPECT_EQ(g.pointH, 336);
    EXPECT_EQ(g.pointV, 336);
    EXPECT_EQ(g.spawnType, mutchuteFRAME_ID);
    EXPECT_EQ(g.countdown, draw % 10);
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(g.maxCount, 8);
    EXPECT_EQ(g.stampCell, activatortest::Cell(10, 10));
    EXPECT_EQ(g.stamp, 1034);
    EXPECT_EQ(StampAt(10, 10), 0);
    EXPECT_EQ(StampAt(6, 10), 2310);

    // With no stopper in its row the zone spans the room; one in the row
    // below ends nothing.
    Stamp(0, 13, 2310);
    Stamp(19, 12, 1034);
    ActivateMutantParachute(activatortest::CellRect(19, 12), activatortest::Cell(19, 12), 1034);
    EXPECT_EQ(_GENER[14].cellRect, (Rect{384, 0, 416, 640}));
}

// The eyes by stamp, and the boss eye's start: toward the hero, the odd slot
// (taken first) moving up, the even one down, its health by skill.
TEST_F(Creatures, EyesByStamp)
{
    char tables[6];
    Ptr saved[] = {slimeTABLE[0], slimeTABLE[1], bossEyeTABLE[0], bossEyeTABLE[1], stoneTABLE};
    slimeTABLE[0] = &tables[0];
    slimeTABLE[1] = &tables[1];
    bossEyeTABLE[0] = &tables[2];
    bossEyeTABLE[1] = &tables[3];
    stoneTABLE = &tables[4];
    struct Case {
        UInt16 stamp;
        UInt8 kind;
        Ptr lookup, altLookup;
        SInt16 action;
    } cases[] = {
        {1283, 0, nullptr, nullptr, burneyeFRAME_ID},
        {1541, 1, &tables[0], &tables[1], burneyeFRAME_ID},
        {1294, 2, &tables[2], &tables[3], burneyeFRAME_ID},
        {1028, 3, nullptr, &tables[4], medusaFRAME_ID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        AllPoolsOff();
        Stamp(5, 10, c.stamp);
        ActivateEye(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), c.stamp);
        const SpriteGH& eye = _EYE[1];
        ASSERT_TRUE(eye.on);
        EXPECT_EQ(eye.kind, c.kind);
        EXPECT_EQ(eye.lookup, c.lookup);
        EXPECT_EQ(eye.altLookup, c.altLookup);
        EXPECT_EQ(eye.action, c.action);
        EXPECT_EQ(eye.pupilState, 1);
        EXPECT_EQ(eye.targetRow, 1);
        EXPECT_EQ(eye.gazeRow, 1);
        EXPECT_EQ(eye.rect, activatortest::CellRect(5, 10));
        EXPECT_EQ(eye.homeRect, activatortest::CellRect(5, 10));
        EXPECT_EQ(eye.markerPiece, c.stamp);
        EXPECT_EQ(StampAt(5, 10), 0);
    }
    slimeTABLE[0] = saved[0];
    slimeTABLE[1] = saved[1];
    bossEyeTABLE[0] = saved[2];
    bossEyeTABLE[1] = saved[3];
    stoneTABLE = saved[4];

    struct BossEye {
        SInt8 skill;
        SInt8 health;
    } bosses[] = {{0, 2}, {1, 4}, {2, 8}, {3, 12}};
    for (const BossEye& b : bosses) {
        SCOPED_TRACE(int(b.skill));
        AllPoolsOff();
        heroFILE.skill = b.skill;
        HERO.rect = Rect{320, 0, 352, 20};  // left of both eyes
        ActivateEye(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 1294);
        ActivateEye(activatortest::CellRect(9, 10), activatortest::Cell(9, 10), 1294);
        for (UInt32 slot : {1u, 0u}) {
            const SpriteGH& eye = _EYE[slot];
            const SInt8 dir = slot == 1 ? -1 : 1;
            EXPECT_EQ(eye.health, b.health);
            EXPECT_EQ(eye.facing, -1);
            EXPECT_EQ(eye.flipH, 1);
            EXPECT_EQ(SInt8(eye.targetColumn), -2);
            EXPECT_EQ(eye.gazeColumn, 2);
            EXPECT_EQ(eye.vDirection, dir);
            EXPECT_EQ(eye.velV, 3 * dir);
            EXPECT_EQ(eye.startDV, 3 * dir);
            EXPECT_EQ(eye.timer2, slot == 0 ? 15 : 0);
        }
    }
}

// A broom faces the nearer side of the room and drops from 7 px above its
// cell until the mask shows something 23 px under its middle, or that point
// reaches the room's last row over an empty column.
TEST_F(Creatures, BroomsFaceTheNearerSideAndDropOntoTheMask)
{
    struct Case {
        SInt16 column;
        bool floor;
        SInt8 facing;
        SInt16 centreV;
    } cases[] = {{2, true, -1, 361}, {15, true, 1, 361}, {12, false, 1, 936}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        herotest::ClearRoomPieces();
        AllPoolsOff();
        if (c.floor) Floor(c.column, 12);
        Stamp(c.column, 10, 269);
        const std::vector<UInt32> draws = activatortest::NextDraws(3);
        ActivateBroom(activatortest::CellRect(c.column, 10), activatortest::Cell(c.column, 10), 269);
        const SpriteGH& broom = _BROOM[11];
        ASSERT_TRUE(broom.on);
        EXPECT_EQ(broom.facing, c.facing);
        EXPECT_EQ(broom.velH, 2 * c.facing);
        EXPECT_EQ(broom.frameIndex, SInt8(draws[0] & 3));
        EXPECT_EQ(broom.animDir, (draws[1] & 1) == 0 ? 1 : -1);
        EXPECT_EQ(broom.flipH, draws[2] & 1);
        EXPECT_EQ(broom.frameRow, 0);
        EXPECT_EQ(broom.alive, 1);
        EXPECT_EQ(CentreH(broom.rect), c.column * 32 + 16);
        EXPECT_EQ(CentreV(broom.rect), c.centreV);
        EXPECT_EQ(broom.markerCell, activatortest::Cell(c.column, 10));
        EXPECT_EQ(StampAt(c.column, 10), 0);
    }
}

TEST_F(Creatures, BucketsHogsAndFireJets)
{
    Stamp(5, 10, 270);
    ActivateBucket(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 270);
    const SpriteGH& bucket = _ENEMY[15];
    ASSERT_TRUE(bucket.on);
    EXPECT_EQ(bucket.action, buckethopFRAME_ID);
    EXPECT_EQ(bucket.frameIndex, 1);
    EXPECT_EQ(bucket.rect, activatortest::CellRect(5, 10));
    EXPECT_EQ(bucket.markerPiece, 270);
    EXPECT_EQ(StampAt(5, 10), 0);

    // The hog runs away from the side the hero is on.
    for (SInt16 heroLeft : {SInt16(0), SInt16(400)}) {
        AllPoolsOff();
        HERO.rect = Rect{320, heroLeft, 352, SInt16(heroLeft + 20)};
        ActivateWarthog(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), 1033);
        const Boss& hog = _BOSS[2];
        const SInt8 facing = heroLeft == 0 ? -1 : 1;
        EXPECT_EQ(hog.facing, facing);
        EXPECT_EQ(hog.flipH, facing == -1 ? 1 : 0);
        EXPECT_EQ(hog.velH, 8);
        EXPECT_EQ(hog.rect, activatortest::CellRect(5, 10));
        EXPECT_EQ(hog.markerCell, activatortest::Cell(5, 10));
    }

    struct Jet {
        SInt8 skill;
        UInt16 stamp;
        UInt16 period;
        SInt8 vDirection;
    } jets[] = {{0, 9795, 22, -1}, {1, 9796, 18, 1}, {2, 9795, 15, -1}, {3, 9796, 11, 1}};
    for (const Jet& j : jets) {
        SCOPED_TRACE(int(j.skill));
        AllPoolsOff();
        heroFILE.skill = j.skill;
        Stamp(5, 10, j.stamp);
        ActivateFireJet(activatortest::CellRect(5, 10), activatortest::Cell(5, 10), j.stamp);
        const Boss& jet = _BOSS[2];
        EXPECT_TRUE(jet.on);
        EXPECT_EQ(jet.action, -3);
        EXPECT_EQ(jet.rect, activatortest::CellRect(5, 10));
        EXPECT_EQ(jet.period, j.period);
        EXPECT_EQ(jet.timer, j.period);
        EXPECT_EQ(jet.vDirection, j.vDirection);
        EXPECT_EQ(jet.markerPiece, j.stamp);
        EXPECT_EQ(StampAt(5, 10), 0);
    }
}

// Each made thing takes its stamp along, so a stamp held in the band
// between the view and the action rect for five ticks makes one thing.
TEST_F(Creatures, StampsHeldInTheBandMakeOneEach)
{
    Stamp(3, 5, 271);     // a book
    Stamp(8, 6, 270);     // a bucket
    Stamp(12, 23, 1034);  // a parachute zone
    for (int tick = 0; tick < 5; ++tick) ActivateViewSprites(0);
    EXPECT_EQ(CountOn(_PEST), 1);
    EXPECT_EQ(_PEST[35].kind, 7);
    EXPECT_EQ(CountOn(_ENEMY), 1);
    ASSERT_EQ(Generators().size(), 1u);
    EXPECT_EQ(_GENER[15].spawnType, mutchuteFRAME_ID);
    EXPECT_EQ(StampAt(3, 5), 0);
    EXPECT_EQ(StampAt(8, 6), 0);
    EXPECT_EQ(StampAt(12, 23), 0);
}

}  // namespace
