// Explosion arms: the lines of fire a blast makes, where they stop, what
// they break, and whom they hit.
#include "game/creatures/Explosions.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tests/game/creatures/HitTargets.h"
#include "tests/game/rooms/BlastRoom.h"

namespace {

using namespace blasttest;

class Explosions : public BlastRoom {
protected:
    // The source of the arms: a bomb with its flips and colour table
    // handed on.
    SpriteGH& Source(SInt16 h, SInt16 v, UInt16 spread)
    {
        SpriteGH& bomb = Bomb(h, v, spread);
        bomb.flipH = 1;
        return bomb;
    }
    static std::set<std::pair<int, int>> ArmCentres()
    {
        std::set<std::pair<int, int>> out;
        for (UInt32 i = 0; i < _EXPL.Size(); ++i)
            if (_EXPL[i].on) out.insert({CentreX(_EXPL[i].rect), CentreY(_EXPL[i].rect)});
        return out;
    }

    SpriteGH& source = _BOMB[0];
    UInt8 table[256]{};
};

// A bomb's three arms (left, up, right) with a spread of 4 make lines of 5
// explosions each, 18 to 90 pixels from its centre, each with the bomb's
// colour table and flips; none downward.
TEST_F(Explosions, ABombsArmsSpreadInLinesOfFive)
{
    Source(320, 200, 4);
    for (auto [dx, dy] : {std::pair{-1, 0}, {0, -1}, {1, 0}})
        DoExplosion(&source, SInt8(dx), SInt8(dy), 1, Ptr(table));
    SpreadAndMove(8);

    std::set<std::pair<int, int>> expected;
    for (int k = 1; k <= 5; ++k) {
        expected.insert({320 - 18 * k, 200});
        expected.insert({320, 200 - 18 * k});
        expected.insert({320 + 18 * k, 200});
    }
    EXPECT_EQ(ArmCentres(), expected);
    for (UInt32 i = 0; i < _EXPL.Size(); ++i) {
        if (!_EXPL[i].on) continue;
        EXPECT_EQ(_EXPL[i].action, bombfireFRAME_ID);
        EXPECT_EQ(_EXPL[i].lookup, Ptr(table));
        EXPECT_EQ(_EXPL[i].flipH, 1);
        EXPECT_EQ(_EXPL[i].alive, 1);
    }
    EXPECT_EQ(explNum, -1);
}

// A full pool makes no arm; the others keep theirs.
TEST_F(Explosions, AFullPoolMakesNoArm)
{
    Source(320, 200, 4);
    for (UInt32 i = 0; i < _EXPL.Size(); ++i) _EXPL[i].on = 1;
    _EXPL[3].on = 0;
    DoExplosion(&source, 1, 0, 0, nullptr);
    DoExplosion(&source, -1, 0, 0, nullptr);
    EXPECT_EQ(CountOn(_EXPL), int(_EXPL.Size()));
    EXPECT_EQ(CentreX(_EXPL[3].rect), 338);
}

// Where an arm made beside the source (its centre at x 176, in cell (5, 5);
// the point 8 px ahead at 184) meets a wall: a breakable piece breaks and
// the arm ends; plain wall or the class that stops explosions only end it;
// a wall only at the point ahead (arm centre at 154 in cell 4) ends it too.
TEST_F(Explosions, AnArmEndsAtAWallAndBreaksTheBreakableOnes)
{
    hittest::Targets targets;
    const struct {
        const char* what;
        SInt16 centre;
        SInt8 layer;
        UInt16 piece;
        SInt16 mask;
        bool ends;
        UInt16 after;
    } cases[] = {
        {"secret wall", 176, 4, 896, kSolid, true, 0},
        {"bomb wall seen 8 px ahead", 154, 4, 1408, kSolid, true, 1669},
        {"plain wall", 176, 2, 300, kSolid, true, 300},
        {"blast stop", 176, 2, 300, kBlastStop, true, 300},
        {"floor", 176, 2, 300, kFloor, false, 300},
        {"breakable piece with no wall mask", 176, 4, 896, 0, false, 896},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(blasttest::kColumns, blasttest::kRows);
        Set(c.layer, 5, 5, c.piece);
        MaskPiece(c.piece, c.mask);
        Source(SInt16(c.centre - 18), 176, 0);
        DoExplosion(&source, 1, 0, 0, nullptr);
        hittest::Targets::Clear();
        const Rect around{160, SInt16(c.centre - 24), 192, SInt16(c.centre + 24)};
        const SpriteGH& crow = hittest::Targets::Crow(around);
        const SpriteGH& rat = hittest::Targets::Rat(around);

        MoveExplosions();

        EXPECT_EQ(CountOn(_EXPL), c.ends ? 0 : 1);
        EXPECT_EQ(At(c.layer, 5, 5), c.after);
        // Ended or not, it hits every creature in its rect, as a blast: the
        // crow burns.
        EXPECT_TRUE(hittest::Targets::Burnt(crow));
        EXPECT_FALSE(rat.on);
    }
}

// An arm over the hero kills him, thrown away from the arm, also in the
// tick it ends at a wall; hiding in hay he is spared.
TEST_F(Explosions, AnArmKillsTheHeroAwayFromItUnlessHeHidesInHay)
{
    const struct {
        const char* what;
        SInt16 heroLeft;
        bool hay, wall;
        SInt32 throwSign;
    } cases[] = {
        {"hero right of the arm", 180, false, false, 1},
        {"hero left of the arm", 160, false, false, -1},
        {"arm ending at a wall", 180, false, true, 1},
        {"hero in hay", 180, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(blasttest::kColumns, blasttest::kRows);
        HERO.Reset();
        HERO.on = HERO.alive = 1;
        HERO.health = 100;
        HERO.facing = 1;
        HERO.conditionFlags[kCondInHay] = c.hay;
        HERO.rect = HERO.realRect = Rect{160, c.heroLeft, 192, SInt16(c.heroLeft + 16)};
        if (c.wall) room->Put(2, 5, 5, kSolid);
        Source(158, 176, 0);
        DoExplosion(&source, 1, 0, 0, nullptr);

        MoveExplosions();

        EXPECT_EQ(HERO.alive, c.throwSign ? 0 : 1);
        if (c.throwSign) {
            EXPECT_EQ(HERO.velH > 0 ? 1 : -1, c.throwSign);
        }
    }
}

}  // namespace
