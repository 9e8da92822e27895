// The creature dispatchers' orders, the removal of a creature with its
// generator's bookkeeping, the vultures that never leave, and the free
// sprite's angle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/GameScreen.h"
#include "tests/game/creatures/GeneratorRoom.h"

namespace {

using gentest::GeneratorRoom;

// Each step reported, with the index global of the inline creatureSteps' pool.
std::vector<std::string> creatureSteps;

void CreatureRecord(const char* step)
{
    std::string s = step;
    if (s == "AnimateEye()") s += std::to_string(eyeNum);
    if (s == "AnimateBucket()") s += std::to_string(enemyNum);
    if (s == "AnimateBroom()") s += std::to_string(broomNum);
    creatureSteps.push_back(s);
}

class Creatures : public GeneratorRoom {
protected:
    void SetUp() override
    {
        GeneratorRoom::SetUp();
        creatureSteps.clear();
        gameStepTRACE = CreatureRecord;
    }
    void TearDown() override
    {
        gameStepTRACE = nullptr;
        GeneratorRoom::TearDown();
    }
    // Slot `slot` of the pool on; stone when asked.
    SpriteGH& On(Array<SpriteGH>& pool, UInt32 slot, bool stoned = false)
    {
        SpriteGH& s = pool[slot];
        s.on = 1;
        if (stoned) s.lookup = stoneTABLE;
        return s;
    }
};

TEST_F(Creatures, MoveEnemiesRunsEveryMoverInItsOrder)
{
    MoveEnemies();
    const std::vector<std::string> expected = {
        "MoveBosses()",  "MoveMorvask()", "MoveAldous()", "MoveMorvaskArmor()", "MoveBossProjectiles()",
        "MoveCrows()",  "MoveGuards()",  "MovePests()",  "MoveHenchmen()", "MoveBoulders()",
        "MoveBuckets()", "MoveBrooms()", "MoveMutants()", "MoveExtras()",
        "MoveMugs()", "MoveRoomExtras()", "CheckTorches()", "MoveItems()", "MoveBombs()", "MoveMoths()",
        "MoveFireballs()", "MoveSpells()", "MoveMarker()", "MoveSparks()", "MoveClouds()", "MoveSpikeWall()",
        "MoveSpecials()", "MoveEyes()",
    };
    EXPECT_EQ(creatureSteps, expected);
}

// The inline creatureSteps run over their pools from the top slot down, skipping
// slots that are off; a stone eye or broom is left to its mover, a stone
// bucket still fades its flash.
TEST_F(Creatures, AnimateEnemiesRunsThePoolsAndTheInlineStepsInOrder)
{
    On(_EYE, 0);
    On(_EYE, 1, true);
    On(_ENEMY, 15);
    On(_ENEMY, 3, true);
    On(_BROOM, 11);
    On(_BROOM, 5, true);
    On(_BROOM, 0);
    AnimateEnemies();
    const std::vector<std::string> expected = {
        "AnimateGuards()",  "AnimateHenchmen()", "AnimatePests()",    "AnimateMutants()", "AnimateCrows()",
        "AnimateEye()0",    "AnimateExtras()",
        "AnimateItems()", "AnimateWeaponSplashes()", "AnimateMugs()", "AnimateRoomExtras()", "AnimateFireSplashes()",
        "AnimateBoulderSplats()", "AnimateBombs()", "AnimateExplosions()", "AnimateSpellSprite()", "AnimateWater()",
        "AnimateStalactites()", "AnimateSpells()", "AnimateStars()", "AnimateTorches()", "AnimateMarker()",
        "AnimateVultures()", "AnimateTraps()",   "AnimateBucket()15",
        "AnimateBucket()3", "AnimateBroom()11",  "AnimateBroom()0",
    };
    EXPECT_EQ(creatureSteps, expected);

    _EYE[1].lookup = nullptr;
    creatureSteps.clear();
    AnimateEnemies();
    ASSERT_GE(creatureSteps.size(), 7u);
    EXPECT_EQ(creatureSteps[5], "AnimateEye()1");
    EXPECT_EQ(creatureSteps[6], "AnimateEye()0");
}

// A creature leaving play tells its generator: one fewer on, and the next
// countdown as killed (not alive, or stone) or as gone. Without a generator
// of _GENER's slots only the creature changes.
TEST_F(Creatures, EnemyOffAndEnemyKillKeepTheGeneratorsBookkeeping)
{
    enum Removal { kOff, kKill };
    struct Case {
        const char* what;
        SInt8 generator;
        Removal removal;
        bool alive, stoned;
        bool killed;  // the countdown is the killed rat's
    };
    const Case cases[] = {
        {"walks out", 4, kOff, true, false, false},           {"killed", 4, kKill, true, false, true},
        {"a dead body removed", 4, kOff, false, false, true}, {"stoned", 4, kOff, true, true, true},
        {"no generator", -1, kKill, true, false, false},      {"not a generator's slot", 16, kOff, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Empty();
        Generator& g = Make(4, ratwalkFRAME_ID, 100, 100, 2, 40, 50);
        g.count = 2;
        g.countdown = 7;
        SpriteGH& rat = Place(_PEST, 100, 100);
        rat.kind = 2;
        rat.action = ratwalkFRAME_ID;
        rat.generator = c.generator;
        rat.alive = c.alive;
        if (c.stoned) rat.lookup = stoneTABLE;

        const bool counted = c.generator == 4;
        const UInt16 expected = !counted ? 7 : c.killed ? UInt16(150 + NextRange(0, 30)) : UInt16(NextRange(40, 50));
        const UInt32 seed = mainSEED;
        if (c.removal == kOff)
            EnemyOff(&rat, -1);
        else
            EnemyKill(&rat, -1);
        EXPECT_FALSE(rat.on);
        EXPECT_EQ(rat.generator, -1);
        EXPECT_EQ(g.count, counted ? 1 : 2);
        EXPECT_EQ(g.countdown, expected);
        if (!counted) {
            EXPECT_EQ(mainSEED, seed) << "no draw";
        }
        if (c.removal == kKill) {
            EXPECT_FALSE(rat.alive);
        }
    }
    EnemyOff(nullptr, -1);
    EnemyKill(nullptr, -1);
}

// A vulture removed in an ordinary room waits to fly in again where it
// was; in a hedge maze, in a space level or stoned it is gone. Other pests,
// and kind 5 of another pool, are simply freed.
TEST_F(Creatures, AVultureIsPutBackToWaitUnlessMazeSpaceOrStone)
{
    struct Case {
        const char* what;
        UInt8 maze, space;
        bool stoned, stays;
    };
    const Case cases[] = {
        {"ordinary room", 0, 0, false, true},
        {"hedge maze", 1, 0, false, false},
        {"space level", 0, 1, false, false},
        {"stoned", 0, 0, true, false},
    };
    char burning[1]{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Empty();
        inMAZE = c.maze;
        spaceLevel = c.space;
        SpriteGH& vulture = Place(_PEST, 200, 40);
        vulture.kind = 5;
        vulture.action = vultflapFRAME_ID;
        vulture.lookup = c.stoned ? stoneTABLE : burning;
        const Rect at = vulture.rect;
        EnemyOff(&vulture, -1);
        EXPECT_EQ(bool(vulture.on), c.stays);
        EXPECT_EQ(vulture.generator, -1);
        EXPECT_EQ(vulture.rect, at);
        if (c.stays) {
            EXPECT_EQ(vulture.action, -1);
            EXPECT_EQ(vulture.lookup, nullptr);
        }
        vulture.lookup = nullptr;
    }
    SpriteGH& bat = Place(_PEST, 200, 40);
    bat.kind = 1;
    EnemyOff(&bat, -1);
    EXPECT_FALSE(bat.on);
    SpriteGH& crow = Place(_CROW, 100, 100);
    crow.kind = 5;
    EnemyOff(&crow, -1);
    EXPECT_FALSE(crow.on);
}

TEST(FreeSpriteAngle, ChangeAngleKeepsThePreviousAngle)
{
    FreeSprite f;
    f.StartAngle(10.0f);
    f.ChangeAngle(25.5f);
    EXPECT_EQ(f.PrevAngle(), 10.0f);
    EXPECT_EQ(f.Angle(), 25.5f);
    f.ChangeAngle(-3.0f);
    EXPECT_EQ(f.PrevAngle(), 25.5f);
    EXPECT_EQ(f.Angle(), -3.0f);
}

}  // namespace
