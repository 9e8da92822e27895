// The extras' drivers: the order of their steps, and each extra's life in
// the logic tick (leaves, items, bombs, the spike wall, the room extras)
// and in the animation tick (fades, frames, dividing brooms, the cog, the
// explosions, the fireplace), over the effects' room (floor, water,
// stairs, a solid column to the top).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/creatures/Brooms.h"
#include "game/creatures/Extras.h"
#include "game/render/Ripple.h"
#include "game/rooms/RoomEntry.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/creatures/EffectRoom.h"
#include "tests/game/creatures/MoverRoom.h"

namespace {

using drawtest::After;
using drawtest::Draws;
using drawtest::SeedWhere;

std::vector<std::string> extraSteps;

int SparksOn()
{
    int n = 0;
    for (UInt32 i = 0; i < _SPARK.Size(); ++i) n += _SPARK[i].on ? 1 : 0;
    return n;
}

// The mover pools' room with the effects' room in place of its own: the
// floor's top at 320, the pool, the stairs and the solid column.
class Extras : public movertest::MoverRoom {
protected:
    void SetUp() override
    {
        MoverRoom::SetUp();
        room.reset();
        room = std::make_unique<EffectRoom>();
        pieceROW = 20;
        mainLEVEL.destRect = Rect{0, 0, 384, 640};
        mainLEVEL.viewRect = mainLEVEL.actionRect = mainLEVEL.bounds;
        levelEXTRA.bombWall.ManualInit(UInt32(mainLEVEL.NumPieces()));
        savedPlay = gamePLAY;
        savedStrip = levelEXTRA.backStripKind;
        gamePLAY = 0;
        levelEXTRA.backStripKind = 0;
        Off();
        for (SndCommand2* s : {&sparkSND, &bombSND}) s->sampleHandle = mac::NewHandleClear(64);
        extraSteps.clear();
    }
    void TearDown() override
    {
        gameStepTRACE = nullptr;
        Off();
        spaceLevel = 0;
        gamePLAY = savedPlay;
        levelEXTRA.backStripKind = savedStrip;
        for (SndCommand2* s : {&sparkSND, &bombSND}) {
            mac::DisposeHandle(s->sampleHandle);
            s->sampleHandle = nullptr;
            s->param2 = 0;
        }
        MoverRoom::TearDown();
    }
    static void Off()
    {
        for (auto* pool : {&_EXTRA, &_SPEC, &_BOMB, &_MUG, &_FIRE, &_BOULD, &_EXPL, &_STALAC, &_TORCH, &_FLY, &_BROOM})
            herotest::AllOff(*pool);
        herotest::AllOff(_ITEM);
        herotest::AllOff(_WEAP);
        herotest::AllOff(_SPARK);
        BARRIER.on = SPELL.on = MORVASK.on = 0;
        MORVASK.heldSprite = nullptr;
        FPLACE.on = 0;
    }
    // A sprite of `pool`'s slot in `action`, 16 x 16 with its top-left at
    // (left, top), on, still this tick.
    template <typename T>
    static T& Make(Array<T>& pool, UInt32 slot, SInt16 action, SInt16 left, SInt16 top)
    {
        T& s = pool[slot];
        const SInt16 type = s.type;
        s.Reset();
        s.SetType(type);
        StartAction(s, action);
        s.rect = s.oldRect = Rect{top, left, SInt16(top + 16), SInt16(left + 16)};
        s.Activate();
        s.facing = 1;
        return s;
    }
    // A logic tick as the frame runs it: the old rects first.
    static void Tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            SetSpriteOldRects();
            MoveExtras();
        }
    }
    static void Animate(int n = 1)
    {
        for (int i = 0; i < n; ++i) AnimateExtras();
    }

    UInt8 savedPlay = 0, savedStrip = 0;
};

// ---------------------------------------------------------------------------
// The orders

TEST_F(Extras, TheDriversRunTheirStepsInOrder)
{
    gameStepTRACE = [](const char* step) { extraSteps.emplace_back(step); };
    MoveExtras();
    EXPECT_EQ(extraSteps,
              (std::vector<std::string>{"MoveMugs()", "MoveRoomExtras()", "CheckTorches()", "MoveItems()",
                                        "MoveBombs()", "MoveMoths()", "MoveFireballs()", "MoveSpells()", "MoveMarker()",
                                        "MoveSparks()", "MoveClouds()", "MoveSpikeWall()"}));

    const std::vector<std::string> animation = {
        "AnimateItems()",        "AnimateWeaponSplashes()", "AnimateMugs()",        "AnimateRoomExtras()",
        "AnimateFireSplashes()", "AnimateBoulderSplats()",  "AnimateBombs()",       "AnimateExplosions()",
        "AnimateSpellSprite()",  "AnimateWater()",          "AnimateStalactites()", "AnimateSpells()",
        "AnimateStars()",        "AnimateTorches()",        "AnimateMarker()",
    };
    // The ocean runs only in play in a room whose backdrop is the end
    // water; the fireplace only while it burns.
    struct Case {
        UInt8 play, strip, fireplace;
        std::vector<std::string> more;
    };
    const Case cases[] = {
        {0, 0, 0, {}},
        {0, 4, 0, {}},
        {1, 3, 0, {}},
        {1, 4, 0, {"AnimateEndWater()"}},
        {1, 4, 1, {"AnimateEndWater()", "AnimateFireplace()"}},
        {0, 0, 1, {"AnimateFireplace()"}},
    };
    for (const Case& c : cases) {
        gamePLAY = c.play;
        levelEXTRA.backStripKind = c.strip;
        FPLACE.on = c.fireplace;
        extraSteps.clear();
        AnimateExtras();
        std::vector<std::string> expected = animation;
        expected.insert(expected.end(), c.more.begin(), c.more.end());
        EXPECT_EQ(extraSteps, expected) << int(c.play) << " " << int(c.strip) << " " << int(c.fireplace);
    }
}

// ---------------------------------------------------------------------------
// Leaves

// A leaf sways: its sideways speed dies out one a tick, then it turns and
// swings the other way at its sway speed, falling at its fall speed all
// along; on the floor it stops and fades one alpha a tick until it is gone.
TEST_F(Extras, ALeafSwaysFallsAndFadesOnTheFloor)
{
    SpriteGH& leaf = Make(_EXTRA, 31, leafFRAME_ID, 200, 200);
    leaf.velH = 2;
    leaf.velV = 2;
    leaf.targetSpeed = 4;  // sway
    leaf.targetDV = 2;     // fall
    const SInt16 lefts[] = {202, 203, 199, 196, 194, 193, 197};
    const UInt16 flips[] = {0, 1, 1, 1, 1, 0, 0};
    for (int t = 0; t < 7; ++t) {
        Tick();
        EXPECT_EQ(leaf.rect.left, lefts[t]) << "tick " << t + 1;
        EXPECT_EQ(leaf.flipH, flips[t]) << "tick " << t + 1;
        EXPECT_EQ(leaf.rect.top, 202 + 2 * t);
    }
    int ticks = 7;
    while (leaf.on && leaf.velV != 0 && ticks < 200) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 52);  // from bottom 216 down to the floor at 320
    EXPECT_EQ(leaf.rect.bottom, EffectRoom::kFloorTop);
    EXPECT_EQ(leaf.spriteColor.alpha, 31);
    while (leaf.on && ticks < 200) {
        Tick();
        ++ticks;
        EXPECT_EQ(leaf.rect.bottom, EffectRoom::kFloorTop);
    }
    EXPECT_EQ(ticks, 52 + 31);
}

// Where a leaf comes to rest: on a floor it is lifted out of (the lift
// counted in its move delta), on the top of a stair, and inside the solid
// column, whose lift ends at the room's top edge: it fades there as if it
// had come free.
TEST_F(Extras, ALeafRestsOnFloorsAndStairsAndLeavesTheColumnAtTheRoomsTop)
{
    struct Case {
        const char* what;
        SInt16 left, top;
        SInt16 bottom;  // where it rests
    };
    const Case cases[] = {
        {"pressed 4 px into the floor", 200, 308, EffectRoom::kFloorTop},
        {"falling onto a stair's top", EffectRoom::kStairsLeft + 8, 270, 303},
        {"inside the solid column", EffectRoom::kColumnLeft + 8, 100, 0},
    };
    for (const Case& c : cases) {
        SpriteGH& leaf = Make(_EXTRA, 31, leafFRAME_ID, c.left, c.top);
        leaf.velV = leaf.targetDV = 2;
        int ticks = 0;
        while (leaf.on && leaf.velV != 0 && ticks < 100) {
            const SInt16 top = leaf.rect.top, delta = leaf.moveDeltaV;
            Tick();
            ++ticks;
            EXPECT_EQ(leaf.moveDeltaV - delta, leaf.rect.top - top) << c.what;
        }
        EXPECT_EQ(leaf.rect.bottom, c.bottom) << c.what;
        EXPECT_EQ(leaf.spriteColor.alpha, 31) << c.what;
        Tick(31);
        EXPECT_EQ(leaf.on, 0) << c.what;
    }
}

// ---------------------------------------------------------------------------
// Room extras moved here

TEST_F(Extras, ShardsAndSmokeMoveByTheirSpeedsAndTheCogGoesInFrontOfTheHero)
{
    for (SInt16 action : {platcrushFRAME_ID, smokepuffFRAME_ID, smokecloudFRAME_ID, puffFRAME_ID, flashFRAME_ID}) {
        SpriteGH& s = Make(_EXTRA, 31, action, 100, 100);
        s.velH = -3;
        s.velV = 2;
        Tick();
        const bool moves = action != puffFRAME_ID && action != flashFRAME_ID;
        EXPECT_EQ(s.rect.left, moves ? 97 : 100) << action;
        EXPECT_EQ(s.rect.top, moves ? 102 : 100) << action;
        EXPECT_EQ(s.moveDeltaH, moves ? -3 : 0) << action;
    }
    // The cog's middle is at 108: drawn over the hero while his feet are
    // above 116.
    SpriteGH& cog = Make(_EXTRA, 30, cogwheelFRAME_ID, 100, 100);
    for (SInt16 bottom : {115, 116}) {
        HERO.rect.bottom = bottom;
        Tick();
        EXPECT_EQ(cog.frontFlag, bottom < 116 ? 1 : 0) << bottom;
    }
}

// ---------------------------------------------------------------------------
// Items

// A floating item's bob: a step every third tick, from speed 0 toward
// target -1 and back, the offset running -1, -2, -2, -1, 0, 0.
TEST_F(Extras, AnItemBobsEveryThirdTick)
{
    ASSERT_EQ(NewItem(1, 200, 312, 0), 1);
    ItemGH& item = _ITEM[UInt32(itemNum)];
    item.held = 1;
    item.glow = 32;
    item.extraFlags[0] = UInt8(SInt8(-1));
    const SInt8 offsets[] = {-1, -2, -2, -1, 0, 0, -1};
    for (int step = 0; step < 7; ++step) {
        Tick();
        EXPECT_EQ(SInt8(item.extraFlags[1]), offsets[step]) << "step " << step;
        Tick(2);
        EXPECT_EQ(SInt8(item.extraFlags[1]), offsets[step]) << "step " << step;
    }
    EXPECT_EQ(item.rect.bottom, 320);
}

// A treasure, trophy or armour sparkles every fifth tick: a sparkle in the
// highest free special slot about its middle, from two draws (r1 for the
// row, then r2 for the column), in its colours; a full pool makes none and
// draws nothing, and the next tick tries again.
TEST_F(Extras, TreasuresTrophiesAndArmourSparkleEveryFifthTick)
{
    struct Case {
        SInt16 action;
        SInt16 rowSpan;
        UInt16 red, green, blue;
        UInt8 kind;
    };
    const Case cases[] = {
        {treasureFRAME_ID, 18, 32, 24, 12, 1},
        {trophyFRAME_ID, 18, 32, 32, 32, 1},
        {armorFRAME_ID, 24, 24, 12, 32, 2},
    };
    for (const Case& c : cases) {
        Off();
        ItemGH& item = Make(_ITEM, 0, c.action, 192, 304);  // middle (200, 312), on the floor
        item.frontFlag = 1;
        item.extraFlags[1] = UInt8(SInt8(-2));  // bob offset
        mainSEED = 777;
        const std::vector<SInt32> d = Draws(777, 2);
        Tick();
        const SpriteGH& s = _SPEC[31];
        ASSERT_TRUE(s.on) << c.action;
        EXPECT_EQ(s.action, orbshineFRAME_ID);
        const SInt16 h = SInt16(200 - SInt16(UInt32(d[1]) % 20) + 10);
        SInt16 v = SInt16(312 - SInt16(UInt32(d[0]) % UInt32(c.rowSpan)) + 16);
        if (c.action == armorFRAME_ID) v = SInt16(v - 2);
        EXPECT_EQ(s.rect, (Rect{SInt16(v - 8), SInt16(h - 8), SInt16(v + 8), SInt16(h + 8)})) << c.action;
        EXPECT_EQ(s.spriteColor.red, c.red);
        EXPECT_EQ(s.spriteColor.green, c.green);
        EXPECT_EQ(s.spriteColor.blue, c.blue);
        EXPECT_EQ(s.spriteColor.alpha, 32);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.frontFlag, c.action == trophyFRAME_ID ? 1 : 0);
        EXPECT_EQ(s.scale, 0x8000);
        EXPECT_EQ(s.glow, 0);
        EXPECT_EQ(s.animDir, 1);
        EXPECT_EQ(s.moveDeltaV, 0);
        EXPECT_EQ(mainSEED, After(777, 2));
        Tick(4);
        EXPECT_FALSE(_SPEC[30].on);
        Tick();
        EXPECT_TRUE(_SPEC[30].on);
        EXPECT_EQ(mainSEED, After(777, 4));
    }

    Off();
    ItemGH& item = Make(_ITEM, 0, treasureFRAME_ID, 192, 304);
    for (UInt32 i = 0; i < _SPEC.Size(); ++i) _SPEC[i].on = 1;
    mainSEED = 777;
    Tick(3);
    EXPECT_EQ(mainSEED, 777u);
    EXPECT_EQ(item.stepCount, 0);
    _SPEC[5].on = 0;
    Tick();
    EXPECT_EQ(_SPEC[5].action, orbshineFRAME_ID);
    EXPECT_EQ(item.stepCount, 4);
}

// A falling item speeds up by 4 a tick (armour by 2) up to 24 and loses a
// pixel of sideways speed a tick, whichever way it moves; it lands on the
// floor and stops.
TEST_F(Extras, AnItemFallsSlowsSidewaysAndLands)
{
    for (bool armour : {false, true}) {
        for (SInt32 sideways : {-3, 3}) {
            Off();
            ItemGH& item = Make(_ITEM, 0, armour ? armorFRAME_ID : 0, 300, 100);
            item.velH = sideways;
            SInt16 left = 300;
            for (int t = 1; t <= 14; ++t) {
                Tick();
                const SInt32 speed = std::min(24, (armour ? 2 : 4) * t);
                if (!item.velV) break;
                EXPECT_EQ(item.velV, speed) << armour << " tick " << t;
                if (t <= 3) left = SInt16(left + (sideways < 0 ? -(3 - t) : 3 - t));
                EXPECT_EQ(item.rect.left, left) << armour << " tick " << t;
            }
            Tick(20);
            EXPECT_EQ(item.rect.bottom, EffectRoom::kFloorTop);
            EXPECT_EQ(item.velV, 0);
            EXPECT_EQ(item.velH, 0);
            EXPECT_TRUE(item.on);
        }
    }
}

// An item of kind 5 that lands at full speed goes off as a bomb in the
// highest free bomb slot; a slower one, or one with no bomb slot free,
// only lands.
TEST_F(Extras, AKindFiveItemLandingAtFullSpeedExplodes)
{
    struct Case {
        const char* what;
        SInt16 top;
        bool bombsFull;
        bool explodes;
    };
    const Case cases[] = {
        {"from high up", 100, false, true},
        {"from 20 px", 284, false, false},
        {"from high up with every bomb slot taken", 100, true, false},
    };
    for (const Case& c : cases) {
        Off();
        for (UInt32 i = 0; i < _BOMB.Size(); ++i) {
            _BOMB[i].action = 0;
            _BOMB[i].on = c.bombsFull ? 1 : 0;
        }
        ItemGH& item = Make(_ITEM, 0, 0, 300, c.top);
        item.kind = 5;
        Tick(12);
        EXPECT_EQ(item.on, c.explodes ? 0 : 1) << c.what;
        EXPECT_EQ(_BOMB[3].action == bombexplFRAME_ID, c.explodes) << c.what;
        EXPECT_EQ(c.explodes ? _BOMB[3].rect.bottom : item.rect.bottom, EffectRoom::kFloorTop) << c.what;
    }
}

// In a space level a falling item sinks to the line 415 and floats there,
// bobbing.
TEST_F(Extras, ASpaceLevelItemFloatsUpToItsLine)
{
    spaceLevel = 1;
    ItemGH& item = Make(_ITEM, 0, 0, 8, 400);  // under the room, over no floor
    Tick();
    EXPECT_EQ(item.rect.bottom, 415);
    EXPECT_EQ(item.held, 1);
    EXPECT_EQ(SInt8(item.extraFlags[0]), -1);
    EXPECT_EQ(item.moveDeltaV, 0);
    Tick(3);
    EXPECT_EQ(item.rect.bottom, 415);
    EXPECT_EQ(SInt8(item.extraFlags[1]), -1);
}

// Brightening (the animation tick): one level a tick, full (32) once past
// 23, which clears the float flag and lets the item fall.
TEST_F(Extras, AFloatingItemBrightensThenFalls)
{
    ItemGH& item = Make(_ITEM, 0, 0, 300, 100);
    item.held = 1;
    item.glow = 10;
    Animate(13);
    EXPECT_EQ(item.glow, 23);
    EXPECT_EQ(item.spriteColor.red, 23);
    EXPECT_EQ(item.held, 1);
    Tick();
    EXPECT_EQ(item.rect.top, 100);
    Animate();
    EXPECT_EQ(item.glow, 32);
    EXPECT_EQ(item.spriteColor.blue, 32);
    EXPECT_EQ(item.held, 0);
    Tick();
    EXPECT_EQ(item.rect.top, 104);
}

// ---------------------------------------------------------------------------
// Bombs

// A lying bomb on a floor stays; over nothing it becomes a falling bomb,
// falls faster each tick and goes off where it lands.
TEST_F(Extras, ABombWithoutAFloorFallsAndExplodesWhereItLands)
{
    SpriteGH& lying = Make(_BOMB, 1, bombFRAME_ID, 200, 304);
    SpriteGH& falling = Make(_BOMB, 0, bombFRAME_ID, 300, 184);
    Tick();
    EXPECT_EQ(lying.action, bombFRAME_ID);
    EXPECT_EQ(lying.rect.top, 304);
    EXPECT_EQ(falling.action, bombfallFRAME_ID);
    EXPECT_EQ(falling.velV, 4);
    EXPECT_EQ(falling.rect.bottom, 204);
    const SInt16 bottoms[] = {212, 224, 240, 260, 284, 308};
    for (SInt16 b : bottoms) {
        Tick();
        EXPECT_EQ(falling.rect.bottom, b);
    }
    Tick();
    EXPECT_EQ(falling.action, bombexplFRAME_ID);
    EXPECT_EQ(falling.rect.bottom, EffectRoom::kFloorTop);
}

// A falling bomb that leaves the outer action rect is switched off, yet a
// floor met in the rest of the same fall still sets it off; one that
// meets none stays off.
TEST_F(Extras, ABombLeavingTheActionAreaStillExplodesOnAFloorInTheSameFall)
{
    struct Case {
        SInt16 actionBottom;  // the outer rect ends 32 px lower
        SInt16 top;
        bool explodes;
    };
    for (const Case& c : {Case{260, 284, true}, Case{100, 120, false}}) {
        Off();
        mainLEVEL.actionRect = Rect{0, 0, c.actionBottom, 640};
        SpriteGH& bomb = Make(_BOMB, 0, bombfallFRAME_ID, 300, c.top);
        bomb.velV = 24;
        Tick();
        EXPECT_EQ(bomb.on, c.explodes ? 1 : 0) << c.top;
        EXPECT_EQ(bomb.action, c.explodes ? bombexplFRAME_ID : bombfallFRAME_ID) << c.top;
        if (c.explodes) {
            EXPECT_EQ(bomb.rect.bottom, EffectRoom::kFloorTop);
        }
    }
}

// A bomb falling into the solid column is lifted out of it no further than
// the room's top edge, and goes off there.
TEST_F(Extras, ABombInTheSolidColumnExplodesAtTheRoomsTop)
{
    SpriteGH& bomb = Make(_BOMB, 0, bombfallFRAME_ID, EffectRoom::kColumnLeft + 8, 100);
    bomb.velV = 4;
    Tick();
    EXPECT_EQ(bomb.action, bombexplFRAME_ID);
    EXPECT_EQ(bomb.rect.bottom, 0);
}

// ---------------------------------------------------------------------------
// The spike wall

// It shakes 1 px either way from its first tick, sinks from its seventh
// (1, 2, 3, then 4 px a tick) still shaking, and ends once out of its
// place; meanwhile its collision rect follows it.
TEST_F(Extras, TheSpikeWallShakesSinksAndEndsOutOfItsPlace)
{
    BARRIER.Reset();
    StartAction(BARRIER, spikewallFRAME_ID);
    BARRIER.rect = Rect{256, 96, 272, 112};
    BARRIER.Activate();
    BARRIER.timer = 7;
    BARRIER.clipRect = BARRIER.rect;
    const SInt16 tops[] = {256, 256, 256, 256, 256, 256, 257, 259, 262, 266, 270};
    for (int t = 0; t < 11; ++t) {
        Tick();
        ASSERT_TRUE(BARRIER.on) << "tick " << t + 1;
        EXPECT_EQ(BARRIER.rect.left, t % 2 == 0 ? 97 : 96) << "tick " << t + 1;
        EXPECT_EQ(BARRIER.rect.top, tops[t]) << "tick " << t + 1;
        EXPECT_EQ(BARRIER.realRect, BARRIER.rect);
    }
    EXPECT_EQ(SInt16(BARRIER.timer), -4);
    Tick();
    EXPECT_EQ(BARRIER.on, 0);
    EXPECT_EQ(BARRIER.rect.top, 274);
}

// ---------------------------------------------------------------------------
// The animation tick's fades and frames

// One reading a tick until the effect ends (-1 once off).
struct Life {
    const char* what;
    Array<SpriteGH>* pool;
    SInt16 action;
    std::function<void(SpriteGH&)> setUp;
    std::function<SInt32(const SpriteGH&)> read;
    std::vector<SInt32> readings;
};

SInt32 FrameOf(const SpriteGH& s)
{
    return s.frameIndex;
}
SInt32 AlphaOf(const SpriteGH& s)
{
    return s.spriteColor.alpha;
}
SInt32 GlowOf(const SpriteGH& s)
{
    return s.glow;
}
SInt32 TopOf(const SpriteGH& s)
{
    return s.rect.top;
}

TEST_F(Extras, EachEffectRunsItsFramesAndFadesAndEnds)
{
    const Life lives[] = {
        {"flash", &_EXTRA, flashFRAME_ID, [](SpriteGH&) {}, AlphaOf, {16, -1}},
        {"lasting glow", &_EXTRA, glowFRAME_ID, [](SpriteGH& s) { s.glow = 10; }, GlowOf, {8, 8, 10, 10, 8, 8}},
        {"dying glow",
         &_EXTRA,
         glowFRAME_ID,
         [](SpriteGH& s) {
             s.glow = 3;
             s.counter = 1;
         },
         GlowOf,
         {2, 1, -1}},
        {"villain's alert",
         &_EXTRA,
         mvalertFRAME_ID,
         [](SpriteGH& s) { s.spriteColor.alpha = 5; },
         AlphaOf,
         {3, 1, -1}},
        {"brick dust",
         &_EXTRA,
         breakbrickFRAME_ID,
         [](SpriteGH& s) { s.spriteColor.SetBright(48); },
         AlphaOf,
         {40, 32, 24, 16, 8, 0, -1}},
        {"fire", &_EXTRA, fireFRAME_ID, [](SpriteGH&) {}, FrameOf, {1, 1, 2, 2, 3, 3, 0, 0, 1}},
        {"smoke puff rising from frame 3",
         &_EXTRA,
         smokepuffFRAME_ID,
         [](SpriteGH&) {},
         TopOf,
         {100, 100, 96, 92, 88, 84, 80, -1}},
        {"smoke cloud, a frame every third tick",
         &_EXTRA,
         smokecloudFRAME_ID,
         [](SpriteGH&) {},
         FrameOf,
         {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, -1}},
        {"shards", &_EXTRA, platcrushFRAME_ID, [](SpriteGH&) {}, FrameOf, {1, 2, 3, 4, 5, 6, 7, -1}},
        {"fireball splash's delay",
         &_FIRE,
         splashFRAME_ID,
         [](SpriteGH& s) { s.stepCount = 2; },
         [](const SpriteGH& s) { return SInt32(s.stepCount); },
         {1, 0}},
        {"barrel splat", &_BOULD, barrsplatFRAME_ID, [](SpriteGH&) {}, FrameOf, {1, 2, 3, 4, -1}},
        {"explosion", &_EXPL, bombfireFRAME_ID, [](SpriteGH&) {}, FrameOf, {1, 2, 3, 4, 3, 2, 1, 0, -1}},
        {"stalactite crash",
         &_STALAC,
         stalcrushFRAME_ID,
         [](SpriteGH& s) { s.spriteColor.alpha = 6; },
         [](const SpriteGH& s) { return SInt32(s.frameIndex) * 100 + s.spriteColor.alpha; },
         {106, 206, 306, 302, -1}},
    };
    for (const Life& l : lives) {
        Off();
        SpriteGH& s = Make(*l.pool, 7, l.action, 100, 100);
        l.setUp(s);
        std::vector<SInt32> seen;
        for (size_t t = 0; t < l.readings.size(); ++t) {
            Animate();
            seen.push_back(s.on ? l.read(s) : -1);
        }
        EXPECT_EQ(seen, l.readings) << l.what;
    }
}

// A fire flickers and lights every tick, whatever its delay; an alert that
// ends lets go of the villain's link to it.
TEST_F(Extras, AFireFlickersEveryTickAndAnEndingAlertFreesTheVillainsLink)
{
    SpriteGH& fire = Make(_EXTRA, 31, fireFRAME_ID, 100, 100);
    fire.stepCount = 5;
    for (UInt8 flicker : {1, 0, 1}) {
        Animate();
        EXPECT_EQ(fire.wasHit, flicker);
        EXPECT_EQ(fire.glowColor, 0x76A1);
    }
    SpriteGH& alert = Make(_EXTRA, 30, mvalertFRAME_ID, 100, 100);
    alert.spriteColor.alpha = 2;
    MORVASK.on = 1;
    MORVASK.heldSprite = &alert;
    Animate();
    EXPECT_EQ(alert.on, 0);
    EXPECT_EQ(MORVASK.heldSprite, nullptr);
}

// A dust puff spawned appearing (alpha 16) takes 8 ticks to reach 32 and
// then slows to 0.85 of its drift; it shows frames 1, 2 and 3, a tick
// apart, fading 4 a frame (2 when slow), and is gone on the next.
TEST_F(Extras, ADustPuffFadesInSlowsAndFadesOut)
{
    for (UInt8 slow : {0, 1}) {
        SpriteGH& puff = Make(_EXTRA, 31, puffFRAME_ID, 100, 100);
        puff.spriteColor.alpha = 16;
        puff.animDir = -1;
        puff.velH = -768;
        puff.variant = slow;
        Animate(7);
        EXPECT_EQ(puff.spriteColor.alpha, 30);
        EXPECT_EQ(puff.animDir, -1);
        Animate();
        EXPECT_EQ(puff.spriteColor.alpha, 32);
        EXPECT_EQ(puff.animDir, 1);
        EXPECT_EQ(puff.velH, -652);
        const SInt32 fade = slow ? 2 : 4;
        for (SInt8 frame = 1; frame <= 3; ++frame) {
            Animate();
            EXPECT_EQ(puff.frameIndex, frame);
            EXPECT_EQ(puff.spriteColor.alpha, 32 - fade * frame);
            EXPECT_EQ(puff.rect.bottom, 116);
            Animate();  // its delay
            EXPECT_TRUE(puff.on);
        }
        Animate();
        EXPECT_EQ(puff.on, 0) << int(slow);
    }
}

// A smoke cloud drifts for its counter's extraSteps, then stops; a scaled one
// keeps its scaled size about its middle.
TEST_F(Extras, ASmokeCloudStopsDriftingAndKeepsItsScale)
{
    SpriteGH& cloud = Make(_EXTRA, 31, smokecloudFRAME_ID, 100, 100);
    cloud.counter = 2;
    cloud.velH = 1;
    cloud.scale = 0x8000;
    Animate();
    EXPECT_EQ(cloud.counter, 1);
    EXPECT_EQ(cloud.velH, 1);
    EXPECT_EQ(cloud.rect, (Rect{104, 104, 112, 112}));
    Animate(3);
    EXPECT_EQ(cloud.counter, 0);
    EXPECT_EQ(cloud.velH, 0);
    EXPECT_EQ(cloud.rect, (Rect{104, 104, 112, 112}));
}

// A mug spins: frames 0 and 1, a quarter turn more at each return to 0.
TEST_F(Extras, AMugSpinsAQuarterTurnAtEachReturn)
{
    SpriteGH& mug = Make(_MUG, 3, 0, 100, 100);
    mug.SetFrame(frameLIST[cogwheelFRAME_ID]);  // any frames with two or more
    std::vector<SInt32> seen;
    for (int t = 0; t < 8; ++t) {
        Animate();
        seen.push_back(mug.frameIndex * 10 + mug.quarterTurns);
    }
    EXPECT_EQ(seen, (std::vector<SInt32>{10, 1, 11, 2, 12, 3, 13, 0}));
    mug.animDir = -1;
    Animate();
    EXPECT_EQ(mug.frameIndex, 0);
}

// The explosion's chain: at frame 2 a link with links left asks for the
// next and keeps one fewer.
TEST_F(Extras, AnExplosionAsksForTheNextLinkAtFrameTwo)
{
    SpriteGH& blast = Make(_EXPL, 31, bombfireFRAME_ID, 100, 100);
    blast.counter = 2;
    Animate();
    EXPECT_EQ(blast.marked, 0);
    Animate();
    EXPECT_EQ(blast.marked, 1);
    EXPECT_EQ(blast.counter, 1);
    Animate(6);  // frames 3, 4, 3, 2, 1, 0: no second ask
    EXPECT_EQ(blast.counter, 1);
}

// The spell sprite: the ring cycles its four frames, the zap toggles its
// second timer.
TEST_F(Extras, TheSpellsRingCyclesAndItsZapToggles)
{
    SPELL.Reset();
    StartAction(SPELL, fbringFRAME_ID);
    SPELL.Activate();
    std::vector<SInt32> frames;
    for (int t = 0; t < 5; ++t) {
        Animate();
        frames.push_back(SPELL.frameIndex);
    }
    EXPECT_EQ(frames, (std::vector<SInt32>{1, 2, 3, 0, 1}));
    StartAction(SPELL, wizzapFRAME_ID);
    Animate();
    EXPECT_EQ(SPELL.timer2, 1);
    Animate();
    EXPECT_EQ(SPELL.timer2, 0);
}

// ---------------------------------------------------------------------------
// Dividing brooms

// A divide runs six frames and releases its brooms on its fifth: a large
// broom's three middle brooms 30 px apart, a middle broom's three small
// ones 22 px apart (the first of them turns at ledges), a small broom's
// none. It flashes between brightness 16 and 24 every tick.
TEST_F(Extras, ADivideReleasesItsBroomsOnItsFifthFrame)
{
    struct Case {
        SInt8 size;
        int brooms;
        SInt16 spacing;
    };
    for (const Case& c : {Case{0, 3, 30}, Case{1, 3, 22}, Case{2, 0, 0}}) {
        Off();
        SplitBroom(208, EffectRoom::kFloorTop, 1, c.size);  // clear of the pool and the stairs
        ASSERT_GE(extraNum, 0);
        SpriteGH& divide = _EXTRA[UInt32(extraNum)];
        std::vector<SInt32> brightness;
        for (int t = 0; t < 4; ++t) {
            Animate();
            brightness.push_back(divide.glow);
        }
        EXPECT_EQ(brightness, (std::vector<SInt32>{24, 16, 24, 16}));
        EXPECT_EQ(divide.frameIndex, 4);
        EXPECT_EQ(divide.rect.bottom, EffectRoom::kFloorTop);
        std::vector<SInt16> middles;
        for (UInt32 i = _BROOM.Size(); i-- > 0;) {
            const SpriteGH& b = _BROOM[i];
            if (!b.on) continue;
            EXPECT_EQ(b.frameRow, c.size + 1);
            middles.push_back(CentreX(b.rect));
        }
        ASSERT_EQ(int(middles.size()), c.brooms) << int(c.size);
        if (c.brooms) {
            EXPECT_EQ(middles[1] - middles[0], -c.spacing);
            EXPECT_EQ(middles[2] - middles[0], c.spacing);
            EXPECT_EQ(_BROOM[11].broomState, c.size == 1 ? 1 : 0);
            EXPECT_EQ(_BROOM[10].broomState, 0);
        }
        Animate();
        EXPECT_EQ(divide.frameIndex, 5);
        EXPECT_TRUE(divide.on);
        Animate();
        EXPECT_EQ(divide.on, 0);
    }
}

// ---------------------------------------------------------------------------
// The catapult's cog

// A turn request spins the cog a full turn (three frames) and moves the
// arm a degree, down while above 315, up while below 355; the request is
// then spent.
TEST_F(Extras, TheCogTurnsTheCatapultArmADegreeAFullTurn)
{
    struct Case {
        SInt8 request;
        float angle, after;
        std::vector<SInt32> frames;
    };
    const Case cases[] = {
        {1, 340.0f, 341.0f, {1, 2, 0, 0}},
        {1, 355.0f, 355.0f, {1, 2, 0, 0}},
        {-1, 340.0f, 339.0f, {1, 0, 2, 2}},
        {-1, 315.0f, 315.0f, {1, 0, 2, 2}},
    };
    for (const Case& c : cases) {
        SpriteGH& cog = Make(_EXTRA, 31, cogwheelFRAME_ID, 100, 100);
        cog.frameIndex = c.request == 1 ? 0 : 2;
        cog.animDir = c.request;
        CATAPULT.shape.angle = c.angle;
        std::vector<SInt32> frames;
        for (int t = 0; t < 4; ++t) {
            Animate();
            frames.push_back(cog.frameIndex);
            if (t < 2) {
                EXPECT_EQ(CATAPULT.shape.angle, c.angle);
            }
        }
        EXPECT_EQ(frames, c.frames) << int(c.request) << " " << c.angle;
        EXPECT_EQ(CATAPULT.shape.angle, c.after) << int(c.request) << " " << c.angle;
        EXPECT_EQ(cog.animDir, 0);
    }
}

// ---------------------------------------------------------------------------
// The fireplace

// While the fireplace burns its flames step 0 to 3 and its ripple twice a
// tick; an ember is thrown (one draw), and when the next draw is 0 mod 50
// an ember pops out sideways away from the fire's middle with the spark
// sound: h and v drawn, then angle, speed byte, speed and one thrown away.
// The fire's middle lies in a wall here, so no thrown ember is made.
TEST_F(Extras, TheFireplaceThrowsEmbersAndSometimesPopsOne)
{
    for (SInt16 c = 0; c <= 4; ++c)
        for (SInt16 r = 0; r <= 3; ++r) room->Put(3, c, r, EffectRoom::kSolidMask);
    gamePLAY = 1;
    FPLACE.on = 1;
    FPLACE.stage = 3;
    FPLACE.flameRect = Rect{16, 16, 48, 112};  // middle (64, 32)
    FPLACE.ripple.Init();
    FPLACE.ripple.target = 4;
    RippleInfo ripple = FPLACE.ripple;
    AdvanceRipple(&ripple);
    AdvanceRipple(&ripple);

    const UInt32 quiet = SeedWhere(2, [](const auto& d) { return UInt32(d[1]) % 50 != 0; });
    mainSEED = quiet;
    Animate();
    EXPECT_EQ(FPLACE.stage, 0);
    EXPECT_EQ(FPLACE.ripple.velocity, ripple.velocity);
    EXPECT_EQ(FPLACE.ripple.phase, ripple.phase);
    EXPECT_EQ(mainSEED, After(quiet, 2));
    EXPECT_EQ(SparksOn(), 0);
    EXPECT_FALSE(Played(sparkSND));

    for (bool left : {true, false}) {
        herotest::AllOff(_SPARK);
        const UInt32 pop = SeedWhere(
            4, [left](const auto& d) { return UInt32(d[1]) % 50 == 0 && ((UInt32(d[2]) & 63) < 32) == left; });
        const std::vector<SInt32> d = Draws(pop, 8);
        mainSEED = pop;
        Animate();
        EXPECT_EQ(mainSEED, After(pop, 8));
        EXPECT_TRUE(Played(sparkSND));
        ASSERT_EQ(SparksOn(), 1);
        const Spark& s = _SPARK[1023];
        ASSERT_TRUE(s.on);
        const SInt16 h = SInt16(64 + SInt16(UInt32(d[2]) & 63) - 32);
        EXPECT_EQ(s.h, h * 256);
        EXPECT_EQ(s.v, (32 + SInt32(UInt32(d[3]) % 24)) * 256);
        EXPECT_EQ(s.angle, SInt16(UInt32(d[4]) % 360));
        const UInt8 speedByte = UInt8(UInt32(d[5]) % 10 + 5);
        EXPECT_EQ(s.speedFactor, speedByte);
        EXPECT_EQ(s.speed, SInt32(UInt32(d[6]) % (UInt32(speedByte) * 256)) + 256);
        EXPECT_EQ(s.velH, (left ? -1 : 1) * SInt32(speedByte) * 256);
        EXPECT_EQ(s.velV, 0);
        EXPECT_EQ(s.gravity, 1);
        EXPECT_EQ(s.color.red, 31);
        EXPECT_EQ(s.color.green, 24);
        EXPECT_EQ(s.color.blue, 0);
        EXPECT_EQ(s.color.alpha, 32);
        voices[0].Stop();
        voices[1].Stop();
    }
}

}  // namespace
