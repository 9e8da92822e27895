// The enchanted brooms: a new broom's stand, a struck broom's stand and
// divide, the offset of the brooms a divide makes, the marker's broom, the
// sweep, the landing out of a floor and the brooms that go far from the
// view.
#include <gtest/gtest.h>

#include "game/rooms/Activators.h"
#include "tests/game/creatures/SmallsRoom.h"

namespace {

using namespace smallstest;
using drawtest::SeedWhere;

constexpr SInt16 kPost = 6;  // a mask tile of floor in its 28 left columns

class Brooms : public SmallsRoom {
protected:
    void SetUp() override
    {
        SmallsRoom::SetUp();
        room->PaintMask(kPost, [](int x, int) { return x < 28 ? 140 : 0; });
        Row(8, 0, 19, smallstest::kFloor);  // the floor: surface 256
    }
    // A broom of `size` made with its feet on the floor at x going `facing`
    // (its draws picked: the sweep steps up); with `marching` its stand is
    // over.
    static SpriteGH& Broom(SInt8 size, SInt16 x, SInt8 facing, bool marching, SInt8 offset = 0)
    {
        mainSEED = SeedWhere(2, [facing](const auto& d) { return ((d[0] & 1) != 0) == (facing == -1) && !(d[1] & 1); });
        NewBroom(x, SInt16(256 - kBroomH[size] / 2), facing, size, offset);
        EXPECT_GE(broomNum, 0);
        SpriteGH& b = _BROOM[UInt32(broomNum)];
        if (marching) b.mode = 0;
        return b;
    }
    // A blow of a held weapon over the broom's rect; whether it hit.
    static UInt8 Strike(const SpriteGH& broom)
    {
        Rect r = broom.rect;
        return HitEnemies(&HERO, &r, 5, 1);
    }
    void Empty(SInt16 row, SInt16 column) { room->Put(2, column, row, -1); }
    static void Animate(SpriteGH& broom)
    {
        broomNum = SInt8(&broom - &_BROOM[0]);
        AnimateBroom();
    }
};

// A new broom stands 8 ticks, can't be hit meanwhile and does not sweep; on
// the 9th its stand ends, on the 10th it marches.
TEST_F(Brooms, NewBroomStandsEightTicksAndCannotBeHit)
{
    SpriteGH& b = Broom(0, 320, 1, false);
    EXPECT_EQ(b.rect, (Rect{208, 304, 256, 336}));
    EXPECT_EQ(b.mode, 1);
    EXPECT_EQ(Strike(b), 0);
    EXPECT_EQ(b.marked, 0);
    const Rect made = b.rect;
    for (int t = 1; t <= 9; ++t) {
        Tick(MoveBrooms);
        Animate(b);
        EXPECT_EQ(b.rect, made) << t;
        if (t <= 8) {
            EXPECT_EQ(b.frameIndex, 0) << t;
        }
        EXPECT_EQ(b.mode, t <= 8 ? 1 : 0) << t;
    }
    Tick(MoveBrooms);
    EXPECT_EQ(b.rect.left, made.left + 2);
}

// Struck while marching, a large or middle broom stands 4 ticks and then
// gives way to its divide effect at (centre x - 2 + 4 x flipH, bottom), full
// size for a large broom and 0.75 for a middle one; a small broom pauses
// 16 ticks and marches again.
TEST_F(Brooms, StruckBroomStandsThenDividesOrPauses)
{
    struct Case {
        SInt8 size;
        SInt8 facing;
        int stands;
        bool divides;
        SInt16 effectX, effectW, effectH;
    } cases[] = {
        {0, 1, 4, true, 318, 40, 60},
        {0, -1, 4, true, 322, 40, 60},
        {1, 1, 4, true, 318, 30, 45},
        {2, 1, 16, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size * 10 + c.facing);
        Off();
        Quiet();
        SpriteGH& b = Broom(c.size, 320, c.facing, true);
        ASSERT_EQ(Strike(b), 1);
        EXPECT_EQ(b.mode, 1);
        EXPECT_TRUE(Played(broomSND[c.size == 2 ? 0 : 1]));
        const Rect struck = b.rect;
        for (int t = 1; t <= c.stands; ++t) {
            Tick(MoveBrooms);
            ASSERT_TRUE(b.on) << t;
            EXPECT_EQ(b.rect, struck) << t;
        }
        Tick(MoveBrooms);
        EXPECT_EQ(b.on, c.divides ? 0 : 1);
        EXPECT_EQ(blasttest::CountOn(_EXTRA, divideFRAME_ID), c.divides ? 1 : 0);
        if (!c.divides) {
            EXPECT_EQ(b.mode, 0);
            continue;
        }
        const SpriteGH& effect = _EXTRA[_EXTRA.Size() - 1];  // the highest free slot
        const Rect expected{SInt16(256 - c.effectH), SInt16(c.effectX - c.effectW / 2), 256,
                            SInt16(c.effectX - c.effectW / 2 + c.effectW)};
        EXPECT_EQ(effect.rect, expected);
        EXPECT_EQ(effect.frameRow, c.size);
        EXPECT_EQ(effect.scale, c.size == 0 ? 0x10000 : 0xC000);
        EXPECT_EQ(effect.flipH, c.facing == -1 ? 1 : 0);
        EXPECT_EQ(effect.facing, c.facing);
    }
}

// The three brooms of a divide, offset 0, -30 and +30: each moves in steps
// of 8 and stops after the step that finds a wall 12 px ahead, so beside
// near walls they stand close together; in the open they go the whole way.
TEST_F(Brooms, DivideOffsetsStopAtANearWall)
{
    struct Case {
        bool walls;
        SInt8 offset;
        SInt16 centre;
    } cases[] = {{false, 0, 172}, {false, -30, 142}, {false, 30, 202},
                 {true, 0, 172},  {true, -30, 164},  {true, 30, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walls * 100 + c.offset);
        Off();
        // Walls from x 128 to 159 and from 192 to 223 above the floor.
        Wall(4, 0, 7, c.walls ? smallstest::kSolid : -1);
        Wall(6, 0, 7, c.walls ? smallstest::kSolid : -1);
        const SpriteGH& b = Broom(1, 172, 1, false, c.offset);
        EXPECT_EQ(CentreX(b.rect), c.centre);
        EXPECT_EQ(b.rect.bottom, 256);
    }
}

// A broom made from its marker marches on its first tick.
TEST_F(Brooms, MarkersBroomMarchesOnItsFirstTick)
{
    mainLEVEL.SetPiece(8, smallstest::Cell(10, 6), 269);
    ActivateBroom(smallstest::CellRect(10, 6), smallstest::Cell(10, 6), 269);
    ASSERT_EQ(broomNum, 11);
    SpriteGH& b = _BROOM[11];
    EXPECT_EQ(b.mode, 0);
    const Rect placed = b.rect;
    Tick(MoveBrooms);
    EXPECT_EQ(b.rect.left, placed.left + 2 * b.facing);
}

// The sweep steps toward frame 0, where the broom turns its flip and takes
// a step (5 px, a small broom 1) toward its new facing; then up to frame 3.
TEST_F(Brooms, SweepTurnsAtFrameZero)
{
    for (SInt8 size : {SInt8(0), SInt8(2)}) {
        SCOPED_TRACE(int(size));
        Off();
        SpriteGH& b = Broom(size, 320, 1, true);
        b.frameIndex = 1;
        b.animDir = -1;
        const Rect before = b.rect;
        Animate(b);
        EXPECT_EQ(b.frameIndex, 0);
        EXPECT_EQ(b.flipH, 1);
        EXPECT_EQ(b.animDir, 1);
        EXPECT_EQ(b.rect.left, before.left - (size == 2 ? 1 : 5));
        for (int t = 0; t < 3; ++t) Animate(b);
        EXPECT_EQ(b.frameIndex, 3);
        EXPECT_EQ(b.animDir, -1);
        EXPECT_EQ(b.flipH, 1);
    }
}

// A marching broom turns at a turn stamp ahead, at a wall ahead, and at a
// ledge when it is large or middle or has its edge flag; a small one walks
// on over a ledge and falls once both feet are over nothing; on a 3598
// stamp a small one never turns (nor falls).
TEST_F(Brooms, MarchingTurnsAndFalls)
{
    struct Case {
        const char* name;
        SInt8 size;
        SInt16 x;
        UInt8 edgeFlag;
        SInt16 stampColumn;
        UInt16 stamp;
        SInt8 facing;
        SInt16 moved;
        SInt32 fall;
    } cases[] = {
        {"open floor", 0, 200, 0, -1, 0, 1, 2, 0},
        {"turn stamp ahead", 0, 200, 0, 6, 2311, -1, -2, 0},
        {"large at a ledge", 0, 344, 0, -1, 0, -1, -2, 0},
        {"small at a ledge", 2, 348, 0, -1, 0, 1, 2, 0},
        {"small with its edge flag", 2, 348, 1, -1, 0, -1, -2, 0},
        {"small over nothing", 2, 368, 0, -1, 0, 1, 2, 2},
        {"small at a wall", 2, 470, 0, -1, 0, -1, -2, 0},
        {"small at a wall on 3598", 2, 470, 0, 14, 3598, 1, 2, 0},
    };
    Empty(8, 11);   // a gap from x 352 to 383
    Wall(15, 0, 7);  // a wall from x 480
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Off();
        SpriteGH& b = Broom(c.size, c.x, 1, true);
        b.broomState = c.edgeFlag;
        const SInt16 row = SInt16(CentreY(b.rect) / 32);
        if (c.stampColumn >= 0) mainLEVEL.SetPiece(8, smallstest::Cell(c.stampColumn, row), c.stamp);
        const Rect before = b.rect;
        Tick(MoveBrooms);
        if (c.stampColumn >= 0) mainLEVEL.SetPiece(8, smallstest::Cell(c.stampColumn, row), 0);
        EXPECT_EQ(b.facing, c.facing);
        EXPECT_EQ(b.rect.left - before.left, c.moved);
        EXPECT_EQ(b.velV, c.fall);
        EXPECT_EQ(b.rect.top - before.top, c.fall);
    }
}

// A falling broom that lands in a floor reaching up to the room's top is
// lifted out of it no higher than the room's top (the lift used to run
// on for ever there).
TEST_F(Brooms, LandingLiftStopsAtTheRoomsTop)
{
    Wall(5, 0, 7, kPost);  // floor from x 160 to 187, up to the room's top
    SpriteGH& b = Broom(0, 178, 1, true);
    b.rect = Rect{200, 162, 248, 194};
    b.velV = 8;
    Tick(MoveBrooms);
    EXPECT_EQ(b.rect.top, 0);
    EXPECT_EQ(b.velV, 0);
    EXPECT_TRUE(b.on);
}

// Far from the view a large broom goes and puts its marker back; a middle
// one just goes.
TEST_F(Brooms, BroomsFarFromTheViewGo)
{
    for (SInt8 size : {SInt8(0), SInt8(1)}) {
        SCOPED_TRACE(int(size));
        Off();
        mainLEVEL.SetPiece(8, smallstest::Cell(3, 3), 0);
        SpriteGH& b = Broom(size, 320, 1, true);
        b.markerCell = smallstest::Cell(3, 3);
        b.markerPiece = 269;
        mainLEVEL.liveRect = Rect{0, 0, 100, 100};
        Tick(MoveBrooms);
        EXPECT_FALSE(b.on);
        EXPECT_EQ(mainLEVEL.GetPiece(8, smallstest::Cell(3, 3)), size == 0 ? 269 : 0);
        mainLEVEL.liveRect = Rect{-32, -32, 416, 672};
    }
}

}  // namespace
