// The pest pool: the rat, snake and grub spawner, the walking pests' shared
// routines, the pool's logic tick (bats, falling books, plant pods, the
// closing step) and its animation tick.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/ProgramUtils.h"
#include "game/creatures/Pests.h"
#include "game/creatures/Traps.h"
#include "tests/game/RandomDraws.h"
#include "tests/game/creatures/MoverRoom.h"

namespace {

constexpr SInt16 kPestRope = 5;  // a mask tile of the rope class (41)

using drawtest::After;
using drawtest::Draws;
using drawtest::SeedWhere;

void PestSizeFrame(Frame* array, int i, SInt16 w, SInt16 h)
{
    array[i].setFrame(0, 0, w, h);
    array[i].setHotRect(0, 0, 0, w, h);
}

class PestRoom : public movertest::MoverRoom {
protected:
    void SetUp() override
    {
        MoverRoom::SetUp();
        LiveOverRoom();
        room->FillMask(kPestRope, 41);
        saved = {stoneTABLE, fireTABLE, medusaTABLE};
        stoneTABLE = stone;
        fireTABLE = fire;
        medusaTABLE = medusa;
        for (SndCommand2* s : Sounds()) s->sampleHandle = mac::NewHandleClear(64);
        savedLevelNum = levelNUM;
        // Frames whose sizes differ, so that a refit shows what it kept.
        PestSizeFrame(bathangFRAME, 0, 12, 20);
        PestSizeFrame(batflapFRAME, 0, 20, 10);
        PestSizeFrame(batflapFRAME, 2, 20, 14);
        PestSizeFrame(batdeadFRAME, 0, 24, 8);
        PestSizeFrame(bookFRAME, 2, 14, 22);
        PestSizeFrame(bookFRAME, 3, 30, 6);
        PestSizeFrame(snakeFRAME, 0, 20, 10);
        PestSizeFrame(snakeFRAME, 1, 24, 10);
        PestSizeFrame(snakeFRAME, 2, 30, 12);
        for (int i = 1; i < 5; ++i) PestSizeFrame(splatFRAME, i, SInt16(16 + 2 * i), SInt16(16 + 2 * i));
        for (int i = 0; i < 4; ++i) PestSizeFrame(bottleslideFRAME, i, SInt16(16 + 2 * i), 16);
        PestSizeFrame(bottleFRAME, 0, 12, 12);
    }
    void TearDown() override
    {
        stoneTABLE = saved[0];
        fireTABLE = saved[1];
        medusaTABLE = saved[2];
        for (SndCommand2* s : Sounds()) {
            mac::DisposeHandle(s->sampleHandle);
            s->sampleHandle = nullptr;
            s->param2 = 0;
        }
        for (UInt32 i = 0; i < _GENER.Size(); ++i) _GENER[i].enabled = 0;
        mainLEVEL.builtIn = 0;
        levelNUM = savedLevelNum;
        MoverRoom::TearDown();
    }
    static std::vector<SndCommand2*> Sounds() { return {&batSND[0], &ratSND[0], &snakeSND, &stepSND[2], &podOpenSND}; }
    // The action rect over the room, the activity rect 32 px beyond it.
    static void LiveOverRoom()
    {
        mainLEVEL.actionRect = mainLEVEL.bounds;
        const Rect& a = mainLEVEL.actionRect;
        mainLEVEL.liveRect = Rect{SInt16(a.top - 32), SInt16(a.left - 32), SInt16(a.bottom + 32), SInt16(a.right + 32)};
    }
    // Generator 15, enabled, of the given facing and rope range.
    static Generator& Gen(SInt8 facing, SInt8 ropes, SInt8 count = 0)
    {
        Generator& g = _GENER[15];
        g.Reset();
        g.enabled = 1;
        g.facing = facing;
        g.ropes = ropes;
        g.count = count;
        return g;
    }
    void Rope(SInt16 column, SInt16 row) { room->Put(4, column, row, kPestRope); }
    void Empty(SInt16 column, SInt16 row) { room->Put(2, column, row, -1); }
    bool Played(const SndCommand2& sound) { return VoiceOf(sound) != nullptr; }
    void Quiet()
    {
        for (auto& v : voices) v.Stop();
    }

    // A pest in slot 35 of `kind` showing frame `frame` of `action`, centred
    // on (h, v), alive, facing right, still this tick.
    static SpriteGH& Pest(UInt8 kind, SInt16 action, SInt8 frame, SInt16 h, SInt16 v)
    {
        SpriteGH& s = _PEST[35];
        const SInt16 type = s.type;
        s.Reset();
        s.SetType(type);
        StartAction(s, action);
        s.frameIndex = frame;
        CenterRectToFrame(&s.rect, h, v, s.CurrentFrame());
        s.oldRect = s.rect;
        s.Activate();
        s.alive = 1;
        s.facing = 1;
        s.kind = kind;
        return s;
    }
    // Logic ticks of the pool, each beginning a new tick (old rects = rects).
    static void Ticks(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            for (UInt32 p = 0; p < _PEST.Size(); ++p) _PEST[p].oldRect = _PEST[p].rect;
            MovePests();
        }
    }
    static void Frames(int n = 1)
    {
        for (int i = 0; i < n; ++i) AnimatePests();
    }
    // The poison gas clouds made in the boss-projectile pool.
    static std::vector<const SpriteGH*> Gas()
    {
        std::vector<const SpriteGH*> out;
        for (UInt32 i = 0; i < _BOSSPOW.Size(); ++i)
            if (_BOSSPOW[i].on && _BOSSPOW[i].action == smokecloudFRAME_ID) out.push_back(&_BOSSPOW[i]);
        return out;
    }

    char stone[1]{}, fire[1]{}, medusa[1]{};
    std::vector<Ptr> saved;
    SInt16 savedLevelNum{};
};

// ---------------------------------------------------------------------------
// NewRat

// On a rope pixel a rat clings 6 px behind the rope sliding down, a snake
// twists 2 px behind it, a grub falls; none is fitted to the floor that
// shares its cell, and a generator's rat still squeaks and counts.
TEST_F(PestRoom, PestsMadeOnARopeHangOrFall)
{
    struct Case {
        const char* name;
        UInt8 kind;
        SInt16 action, centre;
        SInt32 dh, dv;
        const SndCommand2* sound;
    } cases[] = {
        {"rat", kPestRat, ratfallFRAME_ID, 182, -2, 10, &ratSND[0]},
        {"snake", kPestSnake, snaketwistFRAME_ID, 178, -6, 0, &snakeSND},
        {"grub", kPestGrub, grubfallFRAME_ID, 176, 0, 0, nullptr},
    };
    Rope(5, 4);
    room->Put(2, 5, 4, movertest::kFloor);  // the rope's cell is also a floor
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AllPoolsOff();
        Quiet();
        Generator& g = Gen(-1, 0);
        const UInt32 seed = mainSEED;
        ASSERT_EQ(NewRat(176, 144, 15, 1, c.kind), 1);
        ASSERT_EQ(pestNum, 35);
        const SpriteGH& p = _PEST[35];
        EXPECT_EQ(p.action, c.action);
        EXPECT_EQ(p.frameIndex, 0);
        EXPECT_EQ(p.rect, (Rect{136, SInt16(c.centre - 8), 152, SInt16(c.centre + 8)}));
        EXPECT_EQ(p.realRect, p.rect);
        EXPECT_EQ(p.velH, c.dh);
        EXPECT_EQ(p.velV, c.dv);
        EXPECT_EQ(p.facing, -1);
        EXPECT_EQ(p.flipH, 1);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_TRUE(p.on && p.alive);
        EXPECT_EQ(p.generator, 15);
        EXPECT_EQ(g.count, 1);
        EXPECT_EQ(mainSEED, seed) << "facing from the generator, no frame drawn";
        EXPECT_EQ(Played(ratSND[0]), c.sound == &ratSND[0]);
        EXPECT_EQ(Played(snakeSND), c.sound == &snakeSND);
    }
}

// Off the ropes a rat or snake stands with its bottom at v (a random frame);
// a grub crawls there with onFloor (stepping backward from frame 3) or
// falls from (h, v) without. onFloor settles it on the floor below; one
// standing in a floor is lifted out of it either way.
TEST_F(PestRoom, PestsMadeOffTheRopesStandOrFall)
{
    Row(6, 0, 19, movertest::kFloor);  // surface 192
    for (int i = 0; i < 3; ++i) PestSizeFrame(snakeFRAME, i, 16, 16);
    const auto frame3 = [](const std::vector<SInt32>& d) { return (d[1] & 3) == 3; };
    const auto frame1 = [](const std::vector<SInt32>& d) { return (d[1] & 3) == 1; };
    const auto any = [](const std::vector<SInt32>&) { return true; };
    struct Case {
        const char* name;
        UInt8 kind, onFloor;
        SInt16 v;
        std::function<bool(const std::vector<SInt32>&)> seed;
        SInt16 action;
        UInt32 frameMask;  // 0: frame 0, not drawn
        SInt16 bottom;     // or, when 0, centred on v
        SInt8 animDir;
        SInt32 speed;  // per unit of facing
    } cases[] = {
        {"rat on a floor", kPestRat, 1, 180, any, ratwalkFRAME_ID, 3, 192, 1, 2},
        {"snake on a floor", kPestSnake, 1, 180, any, snakeFRAME_ID, 1, 192, 1, 6},
        {"grub at frame 3", kPestGrub, 1, 180, frame3, grubFRAME_ID, 3, 192, -1, 0},
        {"grub at frame 1", kPestGrub, 1, 180, frame1, grubFRAME_ID, 3, 192, 1, 0},
        {"falling grub", kPestGrub, 0, 100, any, grubfallFRAME_ID, 0, 0, 1, 0},
        {"rat in the floor", kPestRat, 0, 196, any, ratwalkFRAME_ID, 3, 192, 1, 2},
        {"rat in the air", kPestRat, 0, 150, any, ratwalkFRAME_ID, 3, 150, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AllPoolsOff();
        Quiet();
        const UInt32 seed = SeedWhere(2, c.seed);
        const auto d = Draws(seed, 2);
        mainSEED = seed;
        ASSERT_EQ(NewRat(176, c.v, -1, c.onFloor, c.kind), 1);
        const SpriteGH& p = _PEST[UInt32(pestNum)];
        const SInt8 facing = (d[0] & 1) == 0 ? -1 : 1;
        EXPECT_EQ(p.action, c.action);
        EXPECT_EQ(p.frameIndex, SInt8(d[1] & c.frameMask));
        EXPECT_EQ(p.animDir, c.animDir);
        const Rect want = c.bottom ? Rect{SInt16(c.bottom - 16), 168, c.bottom, 184} : Rect{92, 168, 108, 184};
        EXPECT_EQ(p.rect, want);
        EXPECT_EQ(p.facing, facing);
        EXPECT_EQ(p.flipH, facing == -1 ? 1 : 0);
        EXPECT_EQ(p.velH, c.speed * facing);
        EXPECT_EQ(p.generator, -1);
        EXPECT_EQ(p.ropeIndex, 0);
        EXPECT_EQ(mainSEED, After(seed, c.frameMask ? 2 : 1));
        EXPECT_FALSE(Played(ratSND[0]) || Played(snakeSND)) << "no generator: silent";
    }
}

// A generator gives its facing (0: drawn) and, with a rope range n, the rope
// to take, 1..n; the draws come facing, rope, frame.
TEST_F(PestRoom, GeneratorsGiveFacingAndRopes)
{
    Row(6, 0, 19, movertest::kFloor);
    struct Case {
        SInt8 facing, ropes;
        int draws;
    } cases[] = {{0, 0, 2}, {-1, 0, 1}, {1, 3, 2}, {0, 3, 3}, {0, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.facing) * 10 + c.ropes);
        AllPoolsOff();
        Quiet();
        Generator& g = Gen(c.facing, c.ropes, 1);
        const UInt32 seed = mainSEED;
        const auto d = Draws(seed, 3);
        ASSERT_EQ(NewRat(176, 192, 15, 0, kPestRat), 1);
        const SpriteGH& p = _PEST[UInt32(pestNum)];
        int next = 0;
        SInt8 facing = c.facing;
        if (facing == 0) facing = (d[next++] & 1) == 0 ? -1 : 1;
        const SInt8 rope = c.ropes ? SInt8(d[next++] % UInt32(c.ropes) + 1) : 0;
        EXPECT_EQ(p.facing, facing);
        EXPECT_EQ(SInt8(p.ropeIndex), rope);
        EXPECT_EQ(p.frameIndex, SInt8(d[next] & 3));
        EXPECT_EQ(mainSEED, After(seed, c.draws));
        EXPECT_EQ(p.generator, 15);
        EXPECT_EQ(g.count, 2);
        EXPECT_TRUE(Played(ratSND[0]));
    }
    // An index that names no generator is none.
    AllPoolsOff();
    Quiet();
    Generator& g = Gen(-1, 3, 1);
    ASSERT_EQ(NewRat(176, 192, 16, 0, kPestRat), 1);
    EXPECT_EQ(_PEST[UInt32(pestNum)].generator, -1);
    EXPECT_EQ(_PEST[UInt32(pestNum)].ropeIndex, 0);
    EXPECT_EQ(g.count, 1);
    EXPECT_FALSE(Played(ratSND[0]));
}

// In the built-in rooms 136 and 137 a pest facing a wall up to 24 px ahead
// turns away, and every pest there takes the first rope it meets; a rope
// start and other rooms keep the facing given.
TEST_F(PestRoom, NearWallsTurnPestsInTwoRooms)
{
    Row(6, 0, 19, movertest::kFloor);
    Column(8, 0, 5, movertest::kSolid);  // a wall from x = 256
    Rope(7, 4);
    struct Case {
        const char* name;
        SInt16 room, h, v;
        SInt8 facing;
        UInt8 rope;
    } cases[] = {
        {"136, wall 20 px ahead", 136, 236, 192, -1, 1},
        {"137, wall 6 px ahead", 137, 250, 192, -1, 1},
        {"136, wall 30 px ahead", 136, 226, 192, 1, 1},
        {"another room", 20, 236, 192, 1, 0},
        {"136, on a rope", 136, 236, 144, 1, 0},
    };
    mainLEVEL.builtIn = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AllPoolsOff();
        levelNUM = c.room;
        Gen(1, 0);
        ASSERT_EQ(NewRat(c.h, c.v, 15, 0, kPestRat), 1);
        const SpriteGH& p = _PEST[UInt32(pestNum)];
        EXPECT_EQ(p.facing, c.facing);
        EXPECT_EQ(p.flipH, c.facing == -1 ? 1 : 0);
        EXPECT_EQ(p.velH, 2 * c.facing);
        EXPECT_EQ(p.ropeIndex, c.rope);
    }
}

TEST_F(PestRoom, AFullPoolOrAStrangeKindMakesNothing)
{
    Generator& g = Gen(1, 0);
    for (UInt32 i = 0; i < _PEST.Size(); ++i) _PEST[i].on = 1;
    EXPECT_EQ(NewSnake(176, 192, 15, 0), 0);
    EXPECT_EQ(pestNum, -1);
    EXPECT_EQ(g.count, 0);
    AllPoolsOff();
    EXPECT_EQ(NewRat(176, 192, 15, 0, kPestMosquito), 0);
    EXPECT_EQ(pestNum, -1);
    EXPECT_EQ(blasttest::CountOn(_PEST), 0);
}

// ---------------------------------------------------------------------------
// The walking pests' shared routines

// The activity rect reaches 32 px past the room (640 x 384): a pest that
// still shares a pixel with it stays; one that left it goes, its stamp back
// in layer 8 unless a generator made it or it is a book that has fallen.
TEST_F(PestRoom, PestsLeavingTheActivityRectGo)
{
    struct Case {
        const char* name;
        Rect rect;
        UInt8 kind;
        SInt16 action;
        UInt8 marked, alive;
        SInt32 markerCell;
        SInt8 generator;
        bool on, stamped;
    } cases[] = {
        {"one column inside", {100, 671, 116, 687}, kPestRat, 0, 0, 1, 45, -1, true, false},
        {"left edge on the far edge", {100, 672, 116, 688}, kPestRat, 0, 0, 1, 45, -1, false, true},
        {"one row inside", {-47, 100, -31, 116}, kPestRat, 0, 0, 1, 45, -1, true, false},
        {"bottom on the top edge", {-48, 100, -32, 116}, kPestRat, 0, 0, 1, 45, -1, false, true},
        {"a generator's", {500, 100, 516, 116}, kPestRat, 0, 0, 1, -1, 15, false, false},
        {"a stamp outside the room", {500, 100, 516, 116}, kPestRat, 0, 0, 1, 240, -1, false, false},
        {"a dead one", {500, 100, 516, 116}, kPestRat, 0, 0, 0, 45, -1, true, false},
        {"a sliding bottle", {500, 100, 516, 116}, kPestBottle, bottleslideFRAME_ID, 0, 1, 45, -1, true, false},
        {"a falling bottle", {500, 100, 516, 116}, kPestBottle, bottleFRAME_ID, 0, 1, 45, -1, true, false},
        {"a book on its shelf", {500, 100, 516, 116}, kPestBook, bookFRAME_ID, 0, 1, 45, -1, false, true},
        {"a book that fell", {500, 100, 516, 116}, kPestBook, bookFRAME_ID, 1, 1, 45, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AllPoolsOff();
        mainLEVEL.SetPiece(8, 45, 0);
        Generator& g = Gen(1, 0, 1);
        SpriteGH& p = Pest(c.kind, c.action, 0, 0, 0);
        p.rect = c.rect;
        p.marked = c.marked;
        p.alive = c.alive;
        p.markerCell = c.markerCell;
        p.markerPiece = 257;
        p.generator = c.generator;
        pestNum = 35;
        CheckPestBounds();
        EXPECT_EQ(p.on != 0, c.on);
        EXPECT_EQ(mainLEVEL.GetPiece(8, 45), c.stamped ? 257 : 0);
        EXPECT_EQ(g.count, c.generator == 15 ? 0 : 1);
    }
}

// A pest-exit stamp counts once the pest's centre is less than 8 px from
// the middle of its cell; a medusa snake takes any cell on the room's side
// edges. The flag, once set, stays.
TEST_F(PestRoom, PestExitsCountWithin8PixelsOfTheCellsMiddle)
{
    mainLEVEL.SetPiece(8, 5 * 20 + 5, 3600);  // cell (5, 5): x 160..191, middle 176
    struct Case {
        SInt16 centre;
        bool medusa;
        UInt8 walkOff;
    } cases[] = {{169, false, 1}, {168, false, 0}, {183, false, 1}, {184, false, 0},
                 {16, true, 1},   {16, false, 0},  {624, true, 1},  {176 + 64, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre * 2 + c.medusa);
        SpriteGH& p = Pest(kPestSnake, snakeFRAME_ID, 0, c.centre, 184);  // bottom at 192
        p.rect.left = SInt16(c.centre - 8);
        p.rect.right = SInt16(c.centre + 8);
        if (c.medusa) p.lookup = medusaTABLE;
        EXPECT_EQ(CheckPestExit(&p), c.walkOff);
        EXPECT_EQ(p.leaving, c.walkOff);
    }
    SpriteGH& p = Pest(kPestRat, ratwalkFRAME_ID, 0, 300, 184);
    p.leaving = 1;
    EXPECT_EQ(CheckPestExit(&p), 1);
    EXPECT_EQ(p.leaving, 1);
}

// A bomb wall's half is looked for 8 px ahead, then 16: the nearer half
// wins; its rect is the half-cell 2 px narrower each side.
TEST_F(PestRoom, BombWallsAreSeen8PixelsAheadBefore16)
{
    struct Case {
        const char* name;
        SInt8 facing;
        UInt16 at4, at5;  // layer-4 pieces of cells (4, 5) and (5, 5)
        UInt8 found;
        Rect rect;
    } cases[] = {
        {"right half at 8, left half at 16", 1, 1409, 1408, 1, {160, 146, 192, 158}},
        {"left half at 16 only", 1, 0, 2176, 1, {160, 162, 192, 174}},
        {"right half at 16 only", 1, 0, 2177, 1, {160, 178, 192, 190}},
        {"none", 1, 0, 0, 0, {1, 2, 3, 4}},
        {"behind it", -1, 0, 1408, 0, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainLEVEL.SetPiece(4, 5 * 20 + 4, c.at4);
        mainLEVEL.SetPiece(4, 5 * 20 + 5, c.at5);
        SpriteGH& p = Pest(kPestSnake, snakeFRAME_ID, 0, 150, 184);  // probes at 158 and 166
        p.rect.left = 142;
        p.rect.right = 158;
        p.facing = c.facing;
        p.extraRect = Rect{1, 2, 3, 4};
        EXPECT_EQ(CheckBombWalls(&p), c.found);
        EXPECT_EQ(p.extraRect, c.rect);
    }
}

TEST_F(PestRoom, PestReverseTurnsFacingFlipAndSpeed)
{
    SpriteGH& p = Pest(kPestRat, ratwalkFRAME_ID, 0, 300, 100);
    p.velH = 2;
    pestNum = 35;
    PestReverse();
    EXPECT_EQ(p.facing, -1);
    EXPECT_EQ(p.flipH, 1);
    EXPECT_EQ(p.velH, -2);
    PestReverse();
    EXPECT_EQ(p.flipH, 0);
}

// ---------------------------------------------------------------------------
// Bats

class Bats : public PestRoom {
protected:
    void SetUp() override
    {
        PestRoom::SetUp();
        HERO.rect = HERO.realRect = Rect{280, 290, 320, 310};  // centre (300, 300)
    }
    static SpriteGH& Bat(SInt16 action, SInt16 h, SInt16 v) { return Pest(kPestBat, action, 0, h, v); }
};

// A hanging bat whose timer runs out takes off with a flap, speeds 0, and
// corrects its course toward the hero on its first flying tick.
TEST_F(Bats, AHangingBatTakesOffWhenItsTimerRunsOut)
{
    SpriteGH& bat = Bat(bathangFRAME_ID, 300, 100);
    bat.timer = 2;
    const UInt32 seed = mainSEED;
    Ticks();
    EXPECT_EQ(bat.action, bathangFRAME_ID);
    EXPECT_FALSE(Played(batSND[0]));
    Ticks();
    EXPECT_EQ(bat.action, batflapFRAME_ID);
    EXPECT_EQ(bat.frameIndex, 0);
    EXPECT_EQ(bat.rect, (Rect{95, 290, 105, 310})) << "the flap frame about the hanging bat's centre";
    EXPECT_EQ(bat.realRect, bat.rect);
    EXPECT_EQ(bat.marked, 1);
    EXPECT_EQ(bat.timer3, 15);
    EXPECT_EQ(bat.velH, 0);
    EXPECT_EQ(bat.velV, 0);
    EXPECT_TRUE(Played(batSND[0]));
    Ticks();
    EXPECT_EQ(bat.velV, 1) << "the hero is below";
    EXPECT_EQ(bat.velH, 0) << "level with him";
    EXPECT_EQ(bat.timer, 2);
    EXPECT_EQ(bat.timer3, 14);
    EXPECT_EQ(bat.frameIndex, 2);
    EXPECT_EQ(bat.rect, (Rect{95, 290, 109, 310})) << "the wing beat keeps its top and centre";
    EXPECT_EQ(mainSEED, seed);
}

// Unstirred, a hanging bat draws once a tick; stirred, three times: it
// twitches to frame 1, may drop back to 0 (1 in 30) and plans its take-off
// (1 in 100).
TEST_F(Bats, AStirredBatTwitchesAndTakesOff)
{
    SpriteGH& bat = Bat(bathangFRAME_ID, 300, 100);
    const UInt32 seed = SeedWhere(4, [](const auto& d) { return d[0] % 100 == 0 && d[2] % 30 && d[3] % 100 == 0; });
    mainSEED = seed;
    Ticks();
    EXPECT_EQ(bat.wasHit, 1);
    EXPECT_EQ(bat.frameIndex, 0);
    EXPECT_EQ(mainSEED, After(seed, 1));
    Ticks();
    EXPECT_EQ(bat.frameIndex, 1);
    EXPECT_EQ(bat.timer, 1);
    EXPECT_EQ(mainSEED, After(seed, 4));
    Ticks();
    EXPECT_EQ(bat.action, batflapFRAME_ID);
    EXPECT_EQ(mainSEED, After(seed, 4));

    SpriteGH& calm = Bat(bathangFRAME_ID, 300, 100);
    const UInt32 quiet = SeedWhere(1, [](const auto& d) { return d[0] % 100 != 0; });
    mainSEED = quiet;
    Ticks();
    EXPECT_EQ(calm.wasHit, 0);
    EXPECT_EQ(mainSEED, After(quiet, 1));
}

// Every third tick a flying bat steers toward the hero's centre by 1 on each
// axis, never past 3; level with him it keeps its speed on that axis.
TEST_F(Bats, FlyingBatsSteerTowardTheHero)
{
    struct Case {
        SInt16 h, v;
        SInt32 dh, dv, wantH, wantV;
    } cases[] = {
        {100, 100, 3, 3, 3, 3},     // above left, at full speed
        {500, 100, 0, 0, -1, 1},    // above right
        {500, 350, -3, -1, -3, -2}, // below right
        {100, 300, -2, 2, -1, 2},   // level: only across
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h * 1000 + c.v);
        // Placed a tick's move back, so that it steers from (h, v).
        SpriteGH& bat = Bat(batflapFRAME_ID, SInt16(c.h - c.dh), SInt16(c.v - c.dv));
        bat.velH = c.dh;
        bat.velV = c.dv;
        bat.timer3 = 10;
        Ticks();
        EXPECT_EQ(bat.velH, c.wantH);
        EXPECT_EQ(bat.velV, c.wantV);
        EXPECT_EQ(bat.timer, 2);
        // The next two ticks only count down.
        bat.velH = bat.velV = 0;
        Ticks(2);
        EXPECT_EQ(bat.velH, 0);
        EXPECT_EQ(bat.velV, 0);
        Ticks();
        EXPECT_TRUE(bat.velH != 0 || bat.velV != 0);
    }
}

// A bat is pushed out of a ceiling, a floor, a water surface or a wall it
// flew into, a pixel at a time, and bounces; squeezed between two walls it
// flies on.
TEST_F(Bats, BatsBounceOffCeilingsFloorsWaterAndWalls)
{
    struct Case {
        const char* name;
        SInt16 column, row, mask;  // one more cell of layer 2, or column -1
        SInt16 column2;            // a second wall column, or -1
        Rect rect;
        SInt32 dh, dv;
        SInt32 wantH, wantV;
        SInt16 wantLeft, wantTop;  // before the wing beat's refit (its top and centre kept)
    } cases[] = {
        {"ceiling", 9, 2, movertest::kSolid, -1, {98, 290, 108, 310}, 0, -4, 0, 4, 290, 96},
        {"water above", 9, 2, movertest::kWater, -1, {98, 290, 108, 310}, 0, -4, 0, 4, 290, 96},
        {"floor", 9, 6, movertest::kSolid, -1, {178, 290, 188, 310}, 0, 6, 0, -6, 290, 181},
        {"wall on the left", 3, 3, movertest::kSolid, -1, {100, 130, 110, 150}, -5, 0, 5, 0, 128, 100},
        {"wall on the right", 5, 3, movertest::kSolid, -1, {100, 138, 110, 158}, 5, 0, -5, 0, 140, 100},
        {"between two walls", 3, 3, movertest::kSolid, 5, {100, 120, 110, 165}, -2, 0, -2, 0, 118, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        herotest::ClearRoomPieces();
        room->Put(2, c.column, c.row, c.mask);
        if (c.column2 >= 0) room->Put(2, c.column2, c.row, movertest::kSolid);
        SpriteGH& bat = Bat(batflapFRAME_ID, 0, 0);
        bat.rect = bat.oldRect = c.rect;
        bat.velH = c.dh;
        bat.velV = c.dv;
        bat.timer = 2;  // no steering this tick
        bat.timer3 = 10;
        const SInt16 width = SInt16(c.rect.right - c.rect.left);
        Ticks();
        EXPECT_EQ(bat.velH, c.wantH);
        EXPECT_EQ(bat.velV, c.wantV);
        EXPECT_EQ(CentreX(bat.rect), c.wantLeft + width / 2);
        EXPECT_EQ(bat.rect.top, c.wantTop);
    }
}

// Inside a column solid from the room's top to its bottom (the mask reads
// past the room repeat its edges) the push-outs end where the bat leaves
// the room: down through the bottom, then up out of the top.
TEST_F(Bats, PushOutsEndAtTheRoomsEdges)
{
    Column(9, 0, 11, movertest::kSolid);
    SpriteGH& bat = Bat(batflapFRAME_ID, 300, 200);
    bat.velV = -1;
    bat.timer = 2;
    bat.timer3 = 10;
    Ticks();
    EXPECT_EQ(bat.rect.top, -10);
    EXPECT_EQ(bat.velV, -1) << "bounced twice";
}

// A struck bat falls faster each tick (2 more, up to 24), lies dead for 30
// ticks where it lands and is gone on the next; if the floor goes from under
// it meanwhile, it falls again.
TEST_F(Bats, DeadBatsFallLieAndGo)
{
    Row(6, 0, 19, movertest::kFloor);  // surface 192
    SpriteGH& bat = Bat(bathangFRAME_ID, 300, 60);
    bat.alive = 0;
    bat.velV = 12;
    Ticks();
    EXPECT_EQ(bat.velV, 14);
    EXPECT_EQ(bat.rect.top, 64);
    int ticks = 1;
    while (bat.action != batdeadFRAME_ID && ticks < 20) {
        Ticks();
        ++ticks;
    }
    ASSERT_EQ(bat.action, batdeadFRAME_ID);
    EXPECT_EQ(bat.rect, (Rect{184, 288, 192, 312})) << "on the floor, its centre kept";
    EXPECT_EQ(bat.velH, 0);
    EXPECT_EQ(bat.velV, 0);
    EXPECT_EQ(bat.timer, 30);
    Ticks(30);
    EXPECT_TRUE(bat.on);
    EXPECT_EQ(bat.timer, 0);
    Ticks();
    EXPECT_FALSE(bat.on);

    SpriteGH& lying = Bat(batdeadFRAME_ID, 300, 188);
    lying.alive = 0;
    lying.timer = 30;
    Ticks();
    EXPECT_EQ(lying.action, batdeadFRAME_ID);
    for (SInt16 c = 0; c < 20; ++c) Empty(c, 6);
    Ticks();
    EXPECT_EQ(lying.action, bathangFRAME_ID);
    EXPECT_EQ(lying.timer, 28);
    EXPECT_TRUE(lying.on);
}

// ---------------------------------------------------------------------------
// Falling books

class Books : public PestRoom {
protected:
    static SpriteGH& Book(SInt16 h, SInt16 v)
    {
        SpriteGH& book = Pest(kPestBook, bookFRAME_ID, 0, h, v);
        book.auxRect = Rect{SInt16(v - 8), SInt16(h - 72), 192, SInt16(h + 72)};
        return book;
    }
};

// With the hero in its trigger area a book lets go with a chance of 1 in
// 300, 205, 110 or 15 by skill; away from it, nothing is drawn.
TEST_F(Books, BooksLetGoByChanceBySkill)
{
    const UInt32 chances[] = {300, 205, 110, 15};
    for (SInt8 skill = 0; skill < 4; ++skill) {
        SCOPED_TRACE(int(skill));
        heroFILE.skill = skill;
        const UInt32 n = chances[skill];
        // Seeds that also tell the chance apart from the other skills'.
        const UInt32 lets = SeedWhere(1, [&](const auto& d) {
            for (UInt32 m : chances)
                if (m != n && n % m != 0 && d[0] % m == 0) return false;
            return d[0] % n == 0;
        });
        const UInt32 other = n == 15 ? 110 : 15;
        const UInt32 holds = SeedWhere(1, [&](const auto& d) { return d[0] % n != 0 && d[0] % other == 0; });
        for (UInt32 seed : {holds, lets}) {
            SpriteGH& book = Book(300, 100);
            HERO.rect = Rect{150, 290, 190, 310};
            mainSEED = seed;
            Ticks();
            EXPECT_EQ(mainSEED, After(seed, 1));
            EXPECT_EQ(book.marked, seed == lets ? 1 : 0);
            EXPECT_EQ(book.timer, seed == lets ? 4 : 0);
        }
        SpriteGH& book = Book(300, 100);
        HERO.rect = Rect{150, 390, 190, 410};
        mainSEED = lets;
        Ticks();
        EXPECT_EQ(mainSEED, lets);
        EXPECT_EQ(book.marked, 0);
    }
}

// A released book rattles for 4 ticks, tips over (frame 2, its bottom and
// centre kept), falls and lands open (frame 3) with a wooden thud.
TEST_F(Books, ABookRattlesThenFalls)
{
    Row(6, 0, 19, movertest::kFloor);
    SpriteGH& book = Book(300, 100);
    book.marked = 1;
    book.timer = 4;
    book.facing = 1;
    std::vector<SInt16> lefts;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(book.frameIndex, 0);
        Ticks();
        lefts.push_back(book.rect.left);
    }
    EXPECT_EQ(lefts, (std::vector<SInt16>{293, 292, 293, 293})) << "the last after tipping over";
    EXPECT_EQ(book.frameIndex, 2);
    EXPECT_EQ(book.rect, (Rect{86, 293, 108, 307}));
    int ticks = 0;
    while (book.frameIndex == 2 && ticks < 20) {
        Ticks();
        ++ticks;
    }
    EXPECT_EQ(book.frameIndex, 3);
    EXPECT_EQ(book.rect, (Rect{186, 285, 192, 315}));
    EXPECT_TRUE(Played(stepSND[2]));
}

// Lying open, a book fades over 32 ticks and is gone on the next, its
// generator told.
TEST_F(Books, ALyingBookFadesOver32Ticks)
{
    Generator& g = Gen(1, 0, 1);
    SpriteGH& book = Book(300, 180);
    book.marked = 1;
    book.frameIndex = 3;
    book.generator = 15;
    Ticks();
    EXPECT_EQ(book.spriteColor.alpha, 31);
    Ticks(31);
    EXPECT_EQ(book.spriteColor.alpha, 0);
    EXPECT_TRUE(book.on);
    Ticks();
    EXPECT_FALSE(book.on);
    EXPECT_EQ(g.count, 0);
}

// ---------------------------------------------------------------------------
// Plant pods

// A closed pod watches a zone 64 px wide, from its top to 8 px under it:
// about it when it faces nowhere, out on the side it faces otherwise. The
// living hero's collision rect there opens it, unless he is dizzy.
TEST_F(PestRoom, PlantPodsOpenOnTheHeroInTheirZone)
{
    struct Case {
        const char* name;
        SInt8 facing;
        SInt16 heroLeft, heroTop;
        bool dizzy, dead;
        bool opens;
        SInt16 zoneLeft;
    } cases[] = {
        {"centred, inside", 0, 330, 100, false, false, true, 276},
        {"centred, just right of it", 0, 340, 100, false, false, false, 276},
        {"left, inside", -1, 253, 100, false, false, true, 252},
        {"left, behind it", -1, 320, 100, false, false, false, 252},
        {"right, inside", 1, 354, 100, false, false, true, 300},
        {"right, just left of it", 1, 290, 100, false, false, false, 300},
        {"8 px under it", 0, 300, 123, false, false, true, 276},
        {"9 px under it", 0, 300, 124, false, false, false, 276},
        {"dizzy", 0, 300, 100, true, false, false, -1},
        {"dead", 0, 300, 100, false, true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quiet();
        SpriteGH& pod = Pest(kPestPod, plantpodFRAME_ID, 0, 308, 108);  // 300..316, 100..116
        pod.facing = c.facing;
        pod.extraRect = Rect{};
        HERO.realRect = Rect{c.heroTop, c.heroLeft, SInt16(c.heroTop + 10), SInt16(c.heroLeft + 10)};
        HERO.alive = c.dead ? 0 : 1;
        HERO.conditionFlags[kCondDizzyStars] = c.dizzy ? 1 : 0;
        Ticks();
        EXPECT_EQ(pod.marked, c.opens ? 1 : 0);
        EXPECT_EQ(Played(podOpenSND), c.opens);
        if (c.zoneLeft >= 0)
            EXPECT_EQ(pod.extraRect, (Rect{100, c.zoneLeft, 124, SInt16(c.zoneLeft + 64)}));
        else
            EXPECT_EQ(pod.extraRect, Rect{}) << "no zone while it cannot open";
        EXPECT_EQ(pod.realRect, pod.rect);
    }
    HERO.alive = 1;
    HERO.conditionFlags[kCondDizzyStars] = 0;
}

// An opened pod steps a frame an animation tick up to 5 and puffs gas, its
// facing passed on, on frames 3, 4 and 5: three clouds, then it stays open.
TEST_F(PestRoom, AnOpenedPodPuffsGasThreeTimes)
{
    SpriteGH& pod = Pest(kPestPod, plantpodFRAME_ID, 0, 308, 108);
    pod.facing = -1;
    herotest::AllOff(_BOSSPOW);
    Frames();
    EXPECT_EQ(pod.frameIndex, 0) << "closed until triggered";
    pod.marked = 1;
    std::vector<SInt8> frames;
    std::vector<UInt8> alive;
    for (int i = 0; i < 7; ++i) {
        Frames();
        frames.push_back(pod.frameIndex);
        alive.push_back(pod.alive);
    }
    EXPECT_EQ(frames, (std::vector<SInt8>{1, 2, 3, 4, 5, 5, 5}));
    EXPECT_EQ(alive, (std::vector<UInt8>{1, 1, 0, 0, 0, 0, 0}));
    const auto gas = Gas();
    ASSERT_EQ(gas.size(), 3u);
    for (const SpriteGH* g : gas) {
        // From the pod's centre, blown sideways to its facing (left) and
        // drifting down.
        EXPECT_EQ(g->posH, 308 * 256);
        EXPECT_EQ(g->posV, 108 * 256);
        EXPECT_LE(g->velH, -4 * 256);
        EXPECT_GE(g->velH, -11 * 256);
        EXPECT_GE(g->velV, 0);
        EXPECT_EQ(g->quarterTurns, 0);
    }
    herotest::AllOff(_BOSSPOW);
}

// ---------------------------------------------------------------------------
// The pool's logic tick

// White birds drift by a third of the view's scroll, toward zero.
TEST_F(PestRoom, WhiteBirdsDriftAThirdOfTheScroll)
{
    Fresh(60, 12);
    mainLEVEL.SetActionHV(64, 64);
    for (SInt16 scroll : {-10, 7}) {
        SCOPED_TRACE(scroll);
        mainLEVEL.SetXY(300, 0);
        mainLEVEL.SetXY(SInt16(300 + scroll), 0);
        SpriteGH& bird = Pest(kPestBird, whitebirdFRAME_ID, 0, 500, 100);
        SpriteGH& black = _PEST[34] = bird;
        black.action = killbirdFRAME_ID;
        Ticks();
        EXPECT_EQ(bird.rect.left, 492 + scroll / 3);
        EXPECT_EQ(black.rect.left, 492);
        AllPoolsOff();
    }
}

// The closing step spares vultures that are not walking off and acts alone
// on kinds the pool does not know; a stone pest falls as stone instead of
// its own tick.
TEST_F(PestRoom, TheClosingStepAndStonePests)
{
    struct Case {
        const char* name;
        UInt8 kind;
        UInt8 leaving;
        bool on;
    } cases[] = {
        {"vulture", kPestVulture, 0, true},
        {"vulture walking off", kPestVulture, 1, false},
        {"kind 0", 0, 0, false},
        {"kind 12", 12, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteGH& p = Pest(c.kind, 0, 0, 2000, 100);
        p.leaving = c.leaving;
        Ticks();
        EXPECT_EQ(p.on != 0, c.on);
        EXPECT_EQ(pestNum, -1);
    }
    SpriteGH& strange = Pest(12, 0, 0, 300, 100);
    strange.velH = 5;
    Ticks();
    EXPECT_EQ(CentreX(strange.rect), 300) << "no mover for kind 12";

    SpriteGH& bat = Pest(kPestBat, batflapFRAME_ID, 0, 300, 100);
    bat.lookup = stoneTABLE;
    bat.alive = 0;
    bat.timer = 2;
    const Rect before = bat.rect;
    Ticks();
    EXPECT_EQ(bat.frameIndex, 0) << "no wing beat";
    EXPECT_EQ(bat.rect.left, before.left);
    EXPECT_GT(bat.rect.top, before.top) << "it falls";
}

// ---------------------------------------------------------------------------
// The pool's animation tick

// A stone pest is frozen; a delay of d holds the frame for d ticks; a
// medusa snake's flag flips every tick, delay or not; mosquitoes beat their
// wings every tick, birds every second.
TEST_F(PestRoom, DelaysStoneAndWingBeats)
{
    struct Case {
        const char* name;
        UInt8 kind;
        SInt16 action;
        SInt16 delay;
        bool stone, medusa;
        std::vector<SInt8> frames;
    } cases[] = {
        {"mosquito", kPestMosquito, mosquitoFRAME_ID, 0, false, false, {1, 0, 1, 0, 1}},
        {"bird", kPestBird, killbirdFRAME_ID, 0, false, false, {1, 1, 0, 0, 1}},
        {"mosquito held 3", kPestMosquito, mosquitoFRAME_ID, 3, false, false, {0, 0, 0, 1, 0}},
        {"stone mosquito", kPestMosquito, mosquitoFRAME_ID, 3, true, false, {0, 0, 0, 0, 0}},
        {"medusa snake held 3", kPestSnake, snakelandFRAME_ID, 3, false, true, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteGH& p = Pest(c.kind, c.action, 0, 300, 100);
        p.stepCount = c.delay;
        if (c.stone) p.lookup = stoneTABLE;
        if (c.medusa) p.lookup = medusaTABLE;
        std::vector<SInt8> frames;
        std::vector<UInt8> marks;
        for (int i = 0; i < 5; ++i) {
            Frames();
            frames.push_back(p.frameIndex);
            marks.push_back(p.marked);
        }
        EXPECT_EQ(frames, c.frames);
        if (c.stone) {
            EXPECT_EQ(p.stepCount, 3);
        }
        const std::vector<UInt8> flips = c.medusa ? std::vector<UInt8>{1, 0, 1, 0, 1} : std::vector<UInt8>(5, 0);
        EXPECT_EQ(marks, flips);
        EXPECT_EQ(pestNum, -1);
    }
}

// A bottle on its shelf's edge rocks once per tick while its timer runs
// (left on odd counts), slides through its frames a frame every second tick
// (its centre and top kept), then falls; falling it tumbles a quarter turn
// every four frames.
TEST_F(PestRoom, BottlesRockSlideAndTumble)
{
    SpriteGH& bottle = Pest(kPestBottle, bottleslideFRAME_ID, 0, 308, 108);  // 300..316
    bottle.timer = 15;
    std::vector<SInt16> lefts;
    for (int i = 0; i < 15; ++i) {
        Frames();
        lefts.push_back(bottle.rect.left);
    }
    EXPECT_EQ(lefts.front(), 299);
    EXPECT_EQ(lefts[1], 300);
    EXPECT_EQ(lefts.back(), 299);
    EXPECT_EQ(bottle.frameIndex, 0);
    std::vector<SInt8> frames;
    for (int i = 0; i < 6; ++i) {
        Frames();
        frames.push_back(bottle.frameIndex);
    }
    EXPECT_EQ(frames, (std::vector<SInt8>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(bottle.rect, (Rect{100, 296, 116, 318})) << "frame 3, 22 wide, about centre 307";
    Frames();
    EXPECT_EQ(bottle.action, bottleFRAME_ID);
    EXPECT_EQ(bottle.velV, 4);
    EXPECT_EQ(bottle.rect, (Rect{100, 301, 112, 313}));

    std::vector<UInt16> turns;
    for (int i = 0; i < 16; ++i) {
        Frames();
        if (i % 4 == 3) turns.push_back(bottle.quarterTurns);
    }
    EXPECT_EQ(turns, (std::vector<UInt16>{1, 2, 3, 0}));
    EXPECT_EQ(bottle.frameIndex, 0);
}

// A slithering snake flicks its tongue out with a hiss 1 time in 20 and
// draws it back in on its next step; its width follows the frame, anchored
// on the side behind it, its bottom kept.
TEST_F(PestRoom, SnakesFlickTheirTongues)
{
    struct Case {
        SInt8 facing;
        bool hiss;
        SInt8 frame;
        Rect rect;
    } cases[] = {
        {1, true, 2, {93, 290, 105, 320}},
        {-1, true, 2, {93, 280, 105, 310}},
        {0, false, 1, {95, 288, 105, 312}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.facing) * 2 + c.hiss);
        Quiet();
        SpriteGH& snake = Pest(kPestSnake, snakeFRAME_ID, 0, 300, 100);  // 290..310, 95..105
        snake.facing = c.facing;
        const UInt32 seed = SeedWhere(1, [&](const auto& d) { return (d[0] % 20 == 0) == c.hiss; });
        mainSEED = seed;
        Frames();
        EXPECT_EQ(snake.frameIndex, c.frame);
        EXPECT_EQ(snake.rect, c.rect);
        EXPECT_EQ(snake.stepCount, 1);
        EXPECT_EQ(Played(snakeSND), c.hiss);
        Frames(2);
        EXPECT_EQ(snake.frameIndex, 0);
        EXPECT_EQ(mainSEED, After(seed, 1)) << "no draw while the tongue is out";
    }
}

// A splat grows a frame a tick about its centre to frame 4 and ends the
// pest on the next.
TEST_F(PestRoom, SplatsEndAfterFrame4)
{
    for (UInt8 kind : {kPestSnake, kPestRat, kPestMosquito, kPestGrub}) {
        SCOPED_TRACE(int(kind));
        SpriteGH& p = Pest(kind, splatFRAME_ID, 0, 300, 100);
        p.alive = 0;
        Frames(4);
        EXPECT_EQ(p.frameIndex, 4);
        EXPECT_EQ(p.rect, (Rect{88, 288, 112, 312}));
        EXPECT_TRUE(p.on);
        Frames();
        EXPECT_FALSE(p.on);
    }
}

}  // namespace
