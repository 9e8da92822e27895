// The workshops of the built castle: "Generator Room", "Clock Tower" and
// "Foundry", joined in a row along their ground floors. Each room loads with
// its exits, its music and its machinery placed from its markers; the hero
// walks the row both ways through the pounders, the lasers and the fire
// jets, waiting for each as a player does, without losing a life; the
// Foundry's pull chains, and a bolt in its target switch, break the barrier
// in front of the way on, and of its two key hooks one gives keys and the
// other drops its weight.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/rooms/Levels.h"
#include "game/hero/HeroShared.h"
#include "game/rooms/ObjectPlacement.h"
#include "game/rooms/PieceTags.h"
#include "game/rooms/RoomEntry.h"
#include "game/shell/DataFiles.h"
#include "game/shell/FrameList.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameScreen.h"
#include "game/shell/HeroFile.h"
#include "game/shell/SpritesGH.h"
#include "platform/Events.h"
#include "tests/game/rooms/BuiltGame.h"

namespace {
namespace workshops {

#if defined(GH3_DATA_FOLDER)

constexpr int kKeyRight = mac::scan::D, kKeyLeft = mac::scan::A, kKeyAction = mac::scan::Q;
constexpr SInt16 kGround = 416;                        // the ground floor's surface, in every workshop
constexpr SInt16 kGenerator = 163, kClockTower = 166, kFoundry = 179;
constexpr SInt16 kFireJet = -3;                        // a fire jet's action in the boss pool
constexpr SInt32 kBarrier = 20, kChainNear = 19, kChainFar = 22, kTarget = 17;  // the Foundry's columns
UInt16 Piece(char layer, SInt32 column, SInt32 row)
{
    return mainLEVEL.GetPiece(layer, row * mainLEVEL.sizeX + column);
}

SInt32 LastColumn()
{
    return mainLEVEL.sizeX - 1;
}

std::string Where()
{
    return "room " + std::to_string(levelNUM) + " hero x " + std::to_string(CentreX(HERO.rect)) + " feet " +
           std::to_string(HERO.rect.bottom) + " action " + std::to_string(HERO.action);
}

// Every sprite of a pool that is on and shows `action`.
template <typename Pool>
std::vector<const SpriteGH*> OnWith(const Pool& pool, SInt16 action)
{
    std::vector<const SpriteGH*> found;
    for (UInt32 i = 0; i < pool.Size(); ++i)
        if (pool[i].on && pool[i].action == action) found.push_back(&pool[i]);
    return found;
}

// ---------------------------------------------------------------------------
// Each room as it loads.

struct Workshop {
    const char* room;
    SInt16 number, left, right;  // its number and its side exits' rooms
    const char* track;           // the music it plays
    void (*machinery)();         // what its markers placed
};

void GeneratorMachinery()
{
    // The two gears hang from the beam of row 2 (its floor band ends at 72).
    const auto gears = OnWith(_TRAP, gearsFRAME_ID);
    ASSERT_EQ(gears.size(), 2u);
    for (const SpriteGH* g : gears) EXPECT_EQ(g->rect.top, 72);
    // Two pounders over the ground floor in columns 9 and 13, out of step.
    const auto pounders = OnWith(_TRAP, pounderFRAME_ID);
    ASSERT_EQ(pounders.size(), 2u);
    EXPECT_NE(pounders[0]->rect.top, pounders[1]->rect.top) << "the pounders start in step";
    for (const SpriteGH* p : pounders) EXPECT_TRUE(CentreX(p->rect) == 304 || CentreX(p->rect) == 432);
    EXPECT_EQ(OnWith(_EXTRA, cogwheelFRAME_ID).size(), 1u);
    // The belt carries right along columns 2 to 6 of the floor, its engine
    // heard.
    for (SInt32 c = 2; c <= 6; ++c) EXPECT_EQ(BeltDirection(Piece(6, c, 13)), 1) << "column " << c;
    EXPECT_EQ(BeltDirection(Piece(6, 7, 13)), 0);
    EXPECT_EQ(loopSND[0], &engineSND);
}

void ClockTowerMachinery()
{
    // The tower clock's hands turn on the face's centre, on the line between
    // columns 9 and 10 of row 3; the wall clock stands on the floor.
    EXPECT_EQ(clockON, 1);
    EXPECT_EQ(CentreX(clockRECT), 320);
    EXPECT_EQ(CentreY(clockRECT), 112);
    const auto clocks = OnWith(_EXTRA, wallclockFRAME_ID);
    ASSERT_EQ(clocks.size(), 1u);
    EXPECT_EQ(clocks[0]->rect.bottom, kGround - 1);
    EXPECT_EQ(OnWith(_TRAP, gearsFRAME_ID).size(), 2u);
    // Two beams of the emitter in column 14, fired in turn by the room's
    // laser timing toward the one in column 7.
    EXPECT_EQ(Piece(7, 7, 11), 140);
    EXPECT_EQ(Piece(7, 14, 11), 141);
    int beams = 0;
    for (UInt32 i = 0; i < _LASER.Size(); ++i)
        if (_LASER[i].on) {
            ++beams;
            EXPECT_EQ(_LASER[i].homeIndex, 11 * mainLEVEL.sizeX + 14);
        }
    EXPECT_EQ(beams, 2);
    EXPECT_EQ(laserTIMER.on, 1);
    EXPECT_EQ(laserTIMER.count, 2);
}

void FoundryMachinery()
{
    // The two fire jets of the floor, columns 6 and 10, blowing upward.
    int jets = 0;
    for (UInt32 i = 0; i < _BOSS.Size(); ++i)
        if (_BOSS[i].on && _BOSS[i].action == kFireJet) {
            ++jets;
            EXPECT_EQ(_BOSS[i].vDirection, -1);
        }
    EXPECT_EQ(jets, 2);
    // The barrier stands whole across the ground floor in column 20, a pull
    // chain on either side of it (columns 19 and 22); the key hooks hang in
    // columns 13 and 15 under their weights.
    EXPECT_EQ(Piece(4, kBarrier, 10), 285);
    EXPECT_EQ(Piece(4, kBarrier, 11), 541);
    EXPECT_EQ(Piece(4, kBarrier, 12), 797);
    for (SInt32 c : {kChainNear, kChainFar}) {
        EXPECT_EQ(Piece(4, c, 11), 794) << "column " << c;
        EXPECT_EQ(Piece(8, c, 10), 1802) << "column " << c;
    }
    EXPECT_EQ(Piece(8, kBarrier, 10), 1802);
    // A target switch on the wall before it works the same action.
    EXPECT_EQ(Piece(4, kTarget, 11), 3365);
    EXPECT_EQ(Piece(8, kTarget, 11), 1802);
    EXPECT_EQ(Piece(4, 13, 11), 1560);
    EXPECT_EQ(Piece(7, 13, 10), 4303);
    EXPECT_EQ(Piece(4, 15, 11), 1561);
    EXPECT_EQ(Piece(7, 15, 10), 4305);
}

const Workshop kWorkshops[] = {
    {"Generator Room", kGenerator, 160, kClockTower, "Frantic.ogg", GeneratorMachinery},
    {"Clock Tower", kClockTower, kGenerator, kFoundry, "Tower.ogg", ClockTowerMachinery},
    {"Foundry", kFoundry, kClockTower, 145, "Underground.ogg", FoundryMachinery},
};

class BuiltWorkshopTest : public BuiltRoomTest<Workshop> {
protected:
    const char* Room() const override { return GetParam().room; }
};

TEST_P(BuiltWorkshopTest, LoadsWithItsExitsMusicAndMachinery)
{
    const Workshop& w = GetParam();
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    EXPECT_EQ(levelNUM, w.number);
    EXPECT_EQ(HERO.rect.bottom, kGround) << "the start is not on the ground floor";
    EXPECT_EQ(levelEXTRA.sideExit[0], w.left);
    EXPECT_EQ(levelEXTRA.sideExit[1], w.right);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mainMUSIC.name + 1), mainMUSIC.name[0]), w.track);
    // Both side exits open onto the ground floor: markers in row 12 of the
    // edge columns, openings over them and the floor under them.
    EXPECT_EQ(Piece(8, 0, 12), 2048);
    EXPECT_EQ(Piece(8, LastColumn(), 12), 2049);
    for (SInt32 row = 10; row <= 12; ++row) {
        EXPECT_EQ(Piece(4, 0, row), 0) << "row " << row;
        EXPECT_EQ(Piece(4, LastColumn(), row), 0) << "row " << row;
        EXPECT_EQ(Piece(6, 0, row), 16387) << "row " << row;
        EXPECT_EQ(Piece(6, LastColumn(), row), 16387) << "row " << row;
    }
    // The back wall of the castle's stone behind it all.
    for (SInt32 row = 1; row < 13; ++row)
        for (SInt32 c = 1; c < LastColumn(); ++c) {
            const UInt16 back = Piece(2, c, row);
            EXPECT_TRUE(back == 20481 || back == 20486 || back == 20737) << "cell (" << c << ", " << row << "): " << back;
        }
    w.machinery();
}

INSTANTIATE_TEST_SUITE_P(Workshops, BuiltWorkshopTest, ::testing::ValuesIn(kWorkshops),
                         [](const auto& info) {
                             std::string name = info.param.room;
                             std::erase(name, ' ');
                             return name;
                         });

// ---------------------------------------------------------------------------
// A careful walk: the hero walks on while nothing ahead of him would hurt
// him and waits where something would, as a player who watches the
// machinery does. Once under a hazard he goes on.

constexpr SInt16 kLook = 40;  // how far ahead of his body he looks
constexpr SInt16 kStep = 12;  // a step of his walk, and some

bool SpansMeet(SInt16 a0, SInt16 a1, SInt16 b0, SInt16 b1)
{
    return a0 < b1 && b0 < a1;
}

// Whether the span ahead is safe for the hero to walk into now: a pounder
// only just begun to rise from its strike, the lasers in their pause with
// time left to cross, a fire jet just spent.
bool SafeAhead(SInt8 dir)
{
    const Rect& me = HERO.realRect;
    const SInt16 a0 = dir > 0 ? me.right : SInt16(me.left - kLook), a1 = dir > 0 ? SInt16(me.right + kLook) : me.left;
    // Under a pounder he goes on; before one he waits at its edge, and goes
    // once it has risen off its strike over his head.
    const auto pounders = OnWith(_TRAP, pounderFRAME_ID);
    for (const SpriteGH* p : pounders)
        if (SpansMeet(me.left, me.right, p->rect.left, p->rect.right)) return true;
    const SInt16 p0 = dir > 0 ? me.right : SInt16(me.left - kStep), p1 = dir > 0 ? SInt16(me.right + kStep) : me.left;
    for (const SpriteGH* p : pounders)
        if (SpansMeet(p0, p1, p->rect.left, p->rect.right) && !(p->vDirection == -1 && p->rect.bottom <= 390))
            return false;
    if (laserTIMER.on && levelNUM == kClockTower) {
        const SInt16 z0 = 7 * 32, z1 = 15 * 32;  // between the emitters
        const bool inside = SpansMeet(me.left, me.right, z0, z1);
        bool lit = false;
        for (UInt32 i = 0; i < _LASER.Size(); ++i) lit = lit || (_LASER[i].on && _LASER[i].action == laserFRAME_ID);
        if (!inside && SpansMeet(a0, a1, z0, z1) && (lit || laserTIMER.current != 0 || laserTIMER.countdown < 40))
            return false;
    }
    // Over a fire jet he goes on; before one he waits until it has just
    // blown.
    for (UInt32 i = 0; i < _BOSS.Size(); ++i) {
        const Boss& jet = _BOSS[i];
        if (jet.on && jet.action == kFireJet && SpansMeet(me.left, me.right, jet.rect.left, jet.rect.right))
            return true;
    }
    for (UInt32 i = 0; i < _BOSS.Size(); ++i) {
        const Boss& jet = _BOSS[i];
        if (!jet.on || jet.action != kFireJet) continue;
        if (SpansMeet(p0, p1, SInt16(jet.rect.left - 8), SInt16(jet.rect.right + 8)) && jet.timer < jet.period - 1)
            return false;
    }
    return true;
}

class BuiltWorkshopsRouteTest : public BuiltRoomTest<SInt8> {
protected:
    const char* Room() const override { return "Generator Room"; }

    // Walks carefully toward `dir` until `done`; false (with where the hero
    // is) when he has lost a life or the frames run out.
    ::testing::AssertionResult WalkUntil(SInt8 dir, int limit, const std::function<bool()>& done)
    {
        const int key = dir > 0 ? kKeyRight : kKeyLeft;
        for (int i = 0; i < limit; ++i) {
            if (SafeAhead(dir))
                game.HoldKeys({key});
            else
                game.HoldKeys({});
            game.Frame(&gameSCREEN);
            if (heroFILE.info.currentLives < lives) return ::testing::AssertionFailure() << "the hero died: " << Where();
            if (done()) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "not there after " << limit << " frames: " << Where();
    }

    ::testing::AssertionResult WalkInto(SInt8 dir, SInt16 room)
    {
        auto result = WalkUntil(dir, 2000, [room] { return levelNUM == room; });
        if (!result) return result;
        // He comes in at the side he left the other room by, on the floor.
        if (!game.PlayUntil({}, 60, BuiltGame::HeroStandsStill)) return ::testing::AssertionFailure() << Where();
        const bool atSide = dir > 0 ? CentreX(HERO.rect) < 96 : CentreX(HERO.rect) > 32 * LastColumn() - 64;
        if (!atSide || HERO.rect.bottom != kGround)
            return ::testing::AssertionFailure() << "he came in away from the side exit: " << Where();
        return ::testing::AssertionSuccess();
    }

    // At the pull chain in `column`, the action key pressed until the
    // barrier breaks.
    ::testing::AssertionResult PullChainAt(SInt32 column)
    {
        const SInt16 x = SInt16(column * 32 + 16);
        const SInt8 dir = CentreX(HERO.rect) < x ? 1 : -1;
        auto there = WalkUntil(dir, 400, [x, dir] { return dir > 0 ? CentreX(HERO.rect) >= x - 4 : CentreX(HERO.rect) <= x + 4; });
        if (!there) return there;
        game.PlayUntil({}, 30, BuiltGame::HeroStandsStill);
        if (!game.PlayUntil({kKeyAction}, 150, [] { return Piece(4, kBarrier, 10) == 284; }))
            return ::testing::AssertionFailure() << "the chain did not break the barrier: " << Where();
        game.PlayUntil({}, 60, [] { return false; });
        if (Piece(4, kBarrier, 11) != 0 || Piece(4, kBarrier, 12) != 0)
            return ::testing::AssertionFailure() << "the barrier's lower cells stand";
        return ::testing::AssertionSuccess();
    }

    SInt8 lives = 0;  // the lives he set out with
};

// From the Generator Room's start right through the Clock Tower into the
// Foundry, its barrier broken by the chain on the near side, on to the way
// out toward the Library; then back from there: the barrier, whole again
// when he comes back, broken by the chain beside the exit, and the row
// walked back to the Generator Room.
TEST_P(BuiltWorkshopsRouteTest, TheRowIsWalkedBothWaysWithoutALifeLost)
{
    // The room entered again at the skill asked for, which sets the
    // machinery's pace.
    heroFILE.skill = GetParam();
    GoToLevel(""_p, kGenerator, 0);
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    lives = heroFILE.info.currentLives;
    ASSERT_GT(lives, 0);
    ASSERT_TRUE(WalkInto(1, kClockTower));
    ASSERT_TRUE(WalkInto(1, kFoundry));
    // The barrier throws him back when he walks into it.
    ASSERT_TRUE(WalkUntil(1, 300, [] { return HERO.action == fallbackFRAME_ID; }));
    EXPECT_LT(HERO.realRect.right, kBarrier * 32 + 4) << Where();
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    ASSERT_TRUE(PullChainAt(kChainNear));
    ASSERT_TRUE(WalkUntil(1, 300, [] { return CentreX(HERO.rect) >= kChainFar * 32 + 16; }));
    // Back, as one coming in from the Library finds the room: the barrier
    // whole between him and the way back.
    GoToLevel(""_p, kFoundry, 0);
    OffsetSprite(HERO, SInt16(32 * LastColumn() - 16 - CentreX(HERO.rect)), SInt16(kGround - HERO.rect.bottom));
    ASSERT_TRUE(game.PlayUntil({}, 60, BuiltGame::HeroStandsStill)) << Where();
    ASSERT_EQ(Piece(4, kBarrier, 10), 285);
    ASSERT_TRUE(PullChainAt(kChainFar));
    ASSERT_TRUE(WalkInto(-1, kClockTower));
    ASSERT_TRUE(WalkInto(-1, kGenerator));
    // A death on the way ends with a life taken only after its fall.
    game.PlayUntil({}, 150, [] { return false; });
    EXPECT_EQ(heroFILE.info.currentLives, lives) << Where();
}

INSTANTIATE_TEST_SUITE_P(Skills, BuiltWorkshopsRouteTest, ::testing::Values(SInt8(0), SInt8(1), SInt8(2)));

// ---------------------------------------------------------------------------
// The machinery's own work.

class BuiltGeneratorRoomTest : public BuiltRoomTest<SInt8> {
protected:
    const char* Room() const override { return "Generator Room"; }
};

// Standing on the belt he is carried right, and off its end no more, short
// of the pounders.
TEST_P(BuiltGeneratorRoomTest, TheBeltCarriesTheHeroToItsEnd)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    OffsetSprite(HERO, SInt16(2 * 32 + 20 - CentreX(HERO.rect)), 0);
    const SInt16 from = CentreX(HERO.rect);
    game.PlayUntil({}, 60, [] { return false; });
    EXPECT_GT(CentreX(HERO.rect), from + 64) << Where();
    // Off its end he stands clear of the first pounder (its left edge 280).
    EXPECT_LT(HERO.realRect.right, 280) << "carried on past the belt's end: " << Where();
    EXPECT_TRUE(HERO.alive);
}

// Each pounder strikes the floor and rises clear over the hero's head, and
// a hero who stands under it is struck.
TEST_P(BuiltGeneratorRoomTest, ThePoundersStrikeTheFloorAndRiseClearOfTheHero)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    SInt16 low[2] = {0, 0}, high[2] = {kGround, kGround};
    for (int f = 0; f < 60; ++f) {
        game.PlayUntil({}, 1, [] { return false; });
        const auto pounders = OnWith(_TRAP, pounderFRAME_ID);
        ASSERT_EQ(pounders.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            low[i] = std::max(low[i], pounders[UInt32(i)]->rect.bottom);
            high[i] = std::min(high[i], pounders[UInt32(i)]->rect.bottom);
        }
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(low[i], kGround) << "pounder " << i << " never reached the floor";
        EXPECT_LE(high[i], kGround - 64) << "pounder " << i << " never rose over the hero";
    }
    OffsetSprite(HERO, SInt16(304 - CentreX(HERO.rect)), 0);
    EXPECT_TRUE(game.PlayUntil({}, 60, [] { return !HERO.alive || HERO.action != standFRAME_ID; }))
        << "the hero under the pounder was never struck: " << Where();
}

INSTANTIATE_TEST_SUITE_P(Workshops, BuiltGeneratorRoomTest, ::testing::Values(SInt8(0)));

class BuiltClockTowerTest : public BuiltRoomTest<SInt8> {
protected:
    const char* Room() const override { return "Clock Tower"; }
};

// Each beam runs from its emitter to the one across the floor and goes
// out; a hero standing in its way is shocked.
TEST_P(BuiltClockTowerTest, TheBeamsCrossTheFloorBetweenTheEmitters)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    SInt16 reach[2] = {640, 640};
    bool lit[2] = {false, false}, idleAgain[2] = {false, false};
    for (int f = 0; f < 120; ++f) {
        game.PlayUntil({}, 1, [] { return false; });
        for (int i = 0; i < 2; ++i) {
            const SpriteGH& beam = _LASER[UInt32(i)];
            if (beam.action == laserFRAME_ID) {
                lit[i] = true;
                reach[i] = std::min(reach[i], beam.rect.left);
                EXPECT_GE(beam.rect.top, 10 * 32) << "beam " << i;
                EXPECT_LE(beam.rect.bottom, kGround) << "beam " << i;
            } else if (lit[i]) {
                idleAgain[i] = true;
            }
        }
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(lit[i] && idleAgain[i]) << "beam " << i;
        // It reaches the left emitter (column 7), no further.
        EXPECT_GE(reach[i], 7 * 32) << "beam " << i;
        EXPECT_LT(reach[i], 8 * 32 + 16) << "beam " << i;
    }
    OffsetSprite(HERO, SInt16(11 * 32 - CentreX(HERO.rect)), 0);
    EXPECT_TRUE(game.PlayUntil({}, 150, [] { return !HERO.alive; })) << "the beams never shocked him: " << Where();
}

INSTANTIATE_TEST_SUITE_P(Workshops, BuiltClockTowerTest, ::testing::Values(SInt8(0)));

class BuiltFoundryHooksTest : public BuiltRoomTest<SInt8> {
protected:
    const char* Room() const override { return "Foundry"; }
};

// The hook on the trapped side drops its weight onto the floor, on the hero
// reaching for it; the other gives five keys. The parameter is the trapped
// side (0 left, 1 right); the hero takes from the left hook, standing right
// of it.
TEST_P(BuiltFoundryHooksTest, OneHookGivesKeysTheOtherDropsItsWeight)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    levelEXTRA.trapKeySide = UInt8(GetParam());
    const SInt8 keys = heroFILE.info.keys;
    OffsetSprite(HERO, SInt16(13 * 32 + 28 - CentreX(HERO.rect)), 0);
    ASSERT_TRUE(game.PlayUntil({}, 60, BuiltGame::HeroStandsStill)) << Where();
    game.PlayUntil({kKeyAction}, 4, [] { return false; });
    const auto landed = [] {
        for (const SpriteGH* w : OnWith(_TRAP, weightFRAME_ID))
            if (w->rect.bottom == kGround - 1) return true;
        return false;
    };
    const bool fell = game.PlayUntil({}, 60, landed);
    EXPECT_EQ(Piece(4, 13, 11), 1916) << "the hook was not emptied: " << Where();
    if (GetParam() == 0) {
        EXPECT_TRUE(fell) << "the trapped hook dropped no weight onto the floor";
        EXPECT_FALSE(HERO.alive) << "the weight missed the hero under it";
        EXPECT_EQ(heroFILE.info.keys, keys);
    } else {
        EXPECT_FALSE(fell);
        EXPECT_TRUE(HERO.alive);
        EXPECT_EQ(heroFILE.info.keys, keys + 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Workshops, BuiltFoundryHooksTest, ::testing::Values(SInt8(0), SInt8(1)));

class BuiltFoundryTargetTest : public BuiltRoomTest<SInt32> {
protected:
    const char* Room() const override { return "Foundry"; }
};

// A crossbow bolt shot right along the hero's hand height from the column
// given sticks in the target switch and breaks the barrier.
TEST_P(BuiltFoundryTargetTest, ABoltInTheTargetBreaksTheBarrier)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    ASSERT_TRUE(FindFreeSlot(_ROCK, rockNum));
    SpriteGH& bolt = _ROCK[UInt32(rockNum)];
    bolt.Reset();
    StartAction(bolt, arrowFRAME_ID);
    CenterRectToFrame(&bolt.rect, SInt16(GetParam() * 32 + 16), 11 * 32 + 16, bolt.CurrentFrame());
    bolt.facing = 1;
    bolt.velH = 20;
    bolt.timer = 10;
    bolt.Activate();
    EXPECT_TRUE(game.PlayUntil({}, 60, [] { return Piece(4, kBarrier, 10) == 284; })) << "the barrier stands";
    EXPECT_EQ(bolt.action, arrowstickFRAME_ID) << "the bolt flew on";
    EXPECT_LE(bolt.rect.right, (kTarget + 1) * 32) << "the bolt went past the target";
}

INSTANTIATE_TEST_SUITE_P(Workshops, BuiltFoundryTargetTest, ::testing::Values(SInt32(16), SInt32(12)));


// ---------------------------------------------------------------------------
// The things placed for the castle's census come to life: the bomb lies on
// the Generator Room's floor past the belt, the sliding platform in the
// Clock Tower's right wall slides out and back, and the rock lift by the
// Foundry's key hooks waits sunk in the floor until the chains' switch
// action (that of the barrier) raises it into a step the hero can stand on.

struct Placed {
    const char* room;
    const char* kind;
    void (*comesToLife)(BuiltGame& game);
};

void BombLies(BuiltGame&)
{
    int bombs = 0;
    for (UInt32 i = 0; i < _ITEM.Size(); ++i)
        if (_ITEM[i].on && _ITEM[i].kind == 5) {
            ++bombs;
            EXPECT_EQ(CentreX(_ITEM[i].rect), 7 * 32 + 16);
        }
    EXPECT_EQ(bombs, 1);
}

void PlatformSlides(BuiltGame& game)
{
    const auto platforms = OnWith(_LIFT, slideplatFRAME_ID);
    ASSERT_EQ(platforms.size(), 1u);
    const SpriteGH* p = platforms[0];
    EXPECT_EQ(CentreX(p->rect) / 32, 18) << "x " << CentreX(p->rect);
    EXPECT_TRUE(game.PlayUntil({}, 600, [p] { return p->solid && p->frameIndex == 6; })) << "it never slid out";
    EXPECT_TRUE(game.PlayUntil({}, 900, [p] { return p->frameIndex == 0; })) << "it never slid back";
}

void RockRises(BuiltGame& game)
{
    const auto rocks = OnWith(_LIFT, rockliftFRAME_ID);
    ASSERT_EQ(rocks.size(), 1u);
    const SpriteGH* rock = rocks[0];
    EXPECT_EQ(CentreX(rock->rect) / 32, 2);
    EXPECT_EQ(rock->held, 1);
    EXPECT_EQ(rock->solid, 0);
    EXPECT_EQ(rock->clipRect.bottom, kGround);
    EXPECT_GT(rock->rect.top, rock->clipRect.top) << "it does not start sunk";
    // Its own chain pulled, as the hero pulls it.
    OffsetSprite(HERO, SInt16(3 * 32 + 8 - CentreX(HERO.rect)), 0);
    ASSERT_TRUE(game.PlayUntil({}, 60, BuiltGame::HeroStandsStill)) << Where();
    game.PlayUntil({kKeyAction}, 4, [] { return false; });
    game.HoldKeys({});
    EXPECT_TRUE(game.PlayUntil({}, 600, [rock] { return rock->solid && rock->rect.top == rock->clipRect.top; }))
        << "held " << int(rock->held) << " top " << rock->rect.top << " place " << rock->clipRect.top
        << " barrier " << Piece(4, kBarrier, 10);
}

const Placed kPlaced[] = {
    {"Generator Room", "bomb", BombLies},
    {"Clock Tower", "slidingplatform", PlatformSlides},
    {"Foundry", "rocklift", RockRises},
};

class BuiltPlacedTest : public BuiltRoomTest<Placed> {
protected:
    const char* Room() const override { return GetParam().room; }
};

TEST_P(BuiltPlacedTest, ComesToLife)
{
    ASSERT_TRUE(game.PlayUntil({}, 120, BuiltGame::HeroStandsStill)) << Where();
    GetParam().comesToLife(game);
}

INSTANTIATE_TEST_SUITE_P(Workshops, BuiltPlacedTest, ::testing::ValuesIn(kPlaced),
                         [](const auto& info) { return std::string(info.param.kind); });

#endif


}  // namespace workshops
}  // namespace
