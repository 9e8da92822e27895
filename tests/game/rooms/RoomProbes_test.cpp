// The room mask probes: which layers each combines and how, points outside
// the room, the bounds with the warp areas, and the bound on pixel walks.
#include "game/rooms/RoomProbes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "engine/gfx/Frames.h"
#include "engine/gfx/Sprites.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameRecords.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/RoomFixture.h"

namespace {

// A 10 x 4 cell room; column c of row 1 gets the classes the test stacks
// there, one layer each, every pixel of the cell alike.
class Probes : public ::testing::Test {
protected:
    void Stack(SInt16 column, std::initializer_list<std::pair<SInt16, UInt8>> layers)
    {
        for (const auto& [layer, value] : layers) {
            room.FillMask(value, value);
            room.Put(layer, column, 1, value);
        }
    }
    // The middle of column c of row 1.
    static SInt16 X(SInt16 column) { return SInt16(column * 32 + 16); }
    static constexpr SInt16 kY = 48;

    void TearDown() override { warpRectLEFT = warpRectRIGHT = Rect{0, 0, 0, 0}; }

    RoomFixture room{10, 4};
};

TEST_F(Probes, EachCombinesItsOwnLayers)
{
    Stack(0, {{2, 150}, {3, 200}, {6, 253}, {5, 255}, {8, 255}});  // 5 and 8 are never walls
    Stack(1, {{1, 7}, {3, 200}});                                  // only 7 to 9 are exits
    Stack(2, {{2, 8}, {3, 9}});
    Stack(3, {{2, kDoorClass}});  // a door in layer 2
    Stack(4, {{3, kDoorClass}, {4, kRopeClass}});
    Stack(5, {{3, kStairClass}, {7, kStairTopClass}});  // the top of a stair wins
    Stack(6, {{6, kStairClass}});
    Stack(7, {{0, kTreeClass}});
    Stack(8, {{4, kTreeClass}});
    const struct {
        SInt16 column, wall, exit, door, door_, rope, stair, trees;
    } cases[] = {
        {0, 253, 0, 0, 0, 0, 0, 0},
        {1, 200, 7, 0, 0, 0, 0, 0},
        {2, 9, 9, 0, 0, 0, 0, 0},
        {3, kDoorClass, 0, 0, kDoorClass, 0, 0, 0},
        {4, kRopeClass, 0, 1, kDoorClass, kRopeClass, 0, 0},
        {5, kStairTopClass, 0, 0, 0, 0, kStairTopClass, 0},
        {6, kStairClass, 0, 0, 0, 0, kStairClass, 0},
        {7, 0, 0, 0, 0, 0, 0, 1},
        {8, kTreeClass, 0, 0, 0, kTreeClass, 0, 1},
        {9, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const SInt16 x = X(c.column);
        EXPECT_EQ(WallPixel(mainLEVEL, x, kY), c.wall);
        EXPECT_EQ(ExitPixel(x, kY), c.exit);
        EXPECT_EQ(ExitPixel_(mainLEVEL, x, kY), c.exit);
        EXPECT_EQ(DoorPixel(x, kY), c.door);
        EXPECT_EQ(DoorPixel_(mainLEVEL, x, kY), c.door_);
        EXPECT_EQ(RopePixel(x, kY), c.rope);
        EXPECT_EQ(StairPixel(x, kY), c.stair);
        EXPECT_EQ(TreesPixel(x, kY), c.trees);
    }
}

TEST_F(Probes, PointsOutsideReadTheEdgeAndMissingLayersNothing)
{
    Stack(0, {{3, 255}});
    EXPECT_EQ(WallPixel(mainLEVEL, -500, kY), 255);
    EXPECT_EQ(WallPixel(mainLEVEL, X(0), -3000), 0);  // row 0 is empty
    room.Put(3, 9, 3, 255);
    EXPECT_EQ(WallPixel(mainLEVEL, 32000, 32000), 255);

    // A room of three layers: the probes of layers 3 to 7 read nothing.
    RoomFixture small(4, 2, 3);
    small.FillMask(9, 9);
    small.Put(2, 0, 0, 9);
    EXPECT_EQ(WallPixel(mainLEVEL, 5, 5), 9);
    EXPECT_EQ(StairPixel(5, 5), 0);
    EXPECT_EQ(ExitPixel(5, 5), 9);
    EXPECT_EQ(RopePixel(5, 5), 0);
}

TEST_F(Probes, BoundsCountTheRoomAndTheWarpAreas)
{
    // The room is 320 x 128: left and top inclusive, right and bottom not.
    const struct {
        SInt16 x, y, outside;
    } points[] = {{0, 0, 0},   {319, 127, 0}, {320, 50, 1}, {50, 128, 1},
                  {-1, 50, 0}, {-64, 50, 0},  {-65, 50, 1}, {400, 50, 1}};
    warpRectLEFT = Rect{0, -64, 128, 0};
    for (const auto& p : points) EXPECT_EQ(BoundsPixel(p.x, p.y), p.outside) << p.x << "," << p.y;

    SpriteClass sprite;
    const struct {
        Rect rect;
        UInt8 in;
    } sprites[] = {
        {{100, 310, 140, 330}, 1},  // across the right edge
        {{128, 10, 160, 40}, 0},    // just below
        {{10, -100, 40, -70}, 0},   // left of the warp area
        {{10, -70, 40, -60}, 1},    // in it
        {{10, 330, 40, 350}, 0},    // right, no warp area there
    };
    for (const auto& s : sprites) {
        sprite.rect = s.rect;
        EXPECT_EQ(InLevelBounds(sprite), s.in) << s.rect.left;
    }
    warpRectRIGHT = Rect{0, 320, 128, 384};
    sprite.rect = Rect{10, 330, 40, 350};
    EXPECT_EQ(InLevelBounds(sprite), 1);
    EXPECT_EQ(BoundsPixel(330, 20), 0);
}

TEST_F(Probes, AWalkEndsOnItsConditionOrWhenTheRoomIsCrossed)
{
    // A drop from the top onto the floor of row 3.
    for (SInt16 c = 0; c < 10; ++c) room.Put(3, c, 3, 200);
    room.FillMask(200, 200);
    SInt16 y = 0;
    EXPECT_TRUE(WalkInRoom(mainLEVEL, [&] {
        if (WallPixel(mainLEVEL, 40, y) >= kFloorClass) return false;
        ++y;
        return true;
    }));
    EXPECT_EQ(y, 96);

    // With no floor the walk would go on for ever (the probe clamps into
    // the room): it stops once a thing as large as the room has crossed it.
    for (SInt16 c = 0; c < 10; ++c) room.Put(3, c, 3, -1);
    SInt32 steps = 0;
    EXPECT_FALSE(WalkInRoom(mainLEVEL, [&] {
        ++steps;
        return WallPixel(mainLEVEL, 40, SInt16(steps)) < kFloorClass;
    }));
    EXPECT_EQ(steps, RoomWalkBudget(mainLEVEL));
    EXPECT_GE(steps, 2 * 320);
}

}  // namespace

namespace {

// Floor fitting in a 10 x 6 cell room whose row 4 (y 128 to 159) is floor,
// but for column 8, which has none: a sprite of 20 x 40 pixels whose frame
// puts its foot (align point 6) at (15, 39).
class FloorFitting : public ::testing::Test {
protected:
    void SetUp() override
    {
        room.FillMask(200, 200);
        for (SInt16 c = 0; c < 10; ++c)
            if (c != 8) room.Put(3, c, 4, 200);
        frame.setFrame(0, 0, 20, 40);
        frame.SetAlignPoint(6, 15, 39);
        frame.SetArraySize(1);
        sprite.SetFrame(&frame);
        sprite.action = 5;
        sprite.frameIndex = 0;
        sprite.flipH = 0;
    }
    void TearDown() override
    {
        for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].on = _LIFT[i].solid = 0;
    }
    // The sprite with its bottom edge at `bottom`, left edge at `left`.
    void Place(SInt16 left, SInt16 bottom) { sprite.rect = Rect{SInt16(bottom - 40), left, bottom, SInt16(left + 20)}; }

    RoomFixture room{10, 6};
    Frame frame;
    SpriteGH sprite;
};

TEST_F(FloorFitting, TheFootIsTheAlignPointOrElseTheMiddleOfTheBottomEdge)
{
    Place(100, 120);
    EXPECT_EQ(GetSpriteFloorPoint(sprite, 6), (Point{120, 115}));
    sprite.flipH = 1;  // mirrored inside the rect
    EXPECT_EQ(GetSpriteFloorPoint(sprite, 6), (Point{120, 105}));
    EXPECT_EQ(GetSpriteFloorPoint(sprite, 7), (Point{120, 110}));   // no point 7
    EXPECT_EQ(GetSpriteFloorPoint(sprite, -1), (Point{120, 110}));  // no such point
    sprite.action = 0;                                              // no frame set
    EXPECT_EQ(GetSpriteFloorPoint(sprite, 6), (Point{120, 110}));
    frame.SetAlignPoint(6, 0, 0);  // (0, 0) is no point
    sprite.action = 5;
    EXPECT_EQ(GetSpriteFloorPoint(sprite, 6), (Point{120, 110}));
}

TEST_F(FloorFitting, ASpriteSettlesWithItsFootOnTheSurface)
{
    // From above, standing already, sunk in: the foot ends on the floor's
    // top row, 128, so the rect's bottom is 128.
    for (SInt16 bottom : {SInt16(20), SInt16(128), SInt16(131), SInt16(150)}) {
        Place(100, bottom);
        EXPECT_EQ(AdjustSpriteToFloor(sprite, 0, 140, 0), 1) << bottom;
        EXPECT_EQ(sprite.rect, (Rect{88, 100, 128, 120})) << bottom;
    }
    // Over the hole of column 8 (x 256 to 287): the sprite would leave the
    // room, and is put back.
    Place(250, 60);
    EXPECT_EQ(AdjustSpriteToFloor(sprite, 0, 140, 0), 0);
    EXPECT_EQ(sprite.rect, (Rect{20, 250, 60, 270}));
}

TEST_F(FloorFitting, ALiftCarriesWhatSettlesOnItWhenAsked)
{
    SpriteGH& lift = _LIFT[3];
    lift.on = lift.solid = 1;
    lift.realRect = Rect{60, 240, 70, 300};
    Place(250, 20);  // the foot at x 265, over the hole
    EXPECT_EQ(AdjustSpriteToFloor(sprite, 0, 140, 1), 1);
    EXPECT_EQ(sprite.rect.bottom, 60);
    EXPECT_EQ(sprite.platform, &lift);

    // Settled on the floor, it rides nothing.
    Place(100, 20);
    EXPECT_EQ(AdjustSpriteToFloor(sprite, 0, 140, 1), 1);
    EXPECT_EQ(sprite.platform, nullptr);

    // A lift that is not solid carries nothing.
    lift.solid = 0;
    Place(250, 20);
    EXPECT_EQ(AdjustSpriteToFloor(sprite, 0, 140, 1), 0);
}

}  // namespace

namespace {

// Openings in a 10 x 6 cell room (320 x 192). Mask 30 holds an exit class
// in the middle of a cell: x 4 to 27, y 8 to 31; put in cell (3, 2) it makes
// the opening (top 72, left 100, bottom 96, right 124). Mask 31 is all exit,
// mask 32 all door.
class Openings : public ::testing::Test {
protected:
    void SetUp() override
    {
        room.PaintMask(30, [](int x, int y) { return UInt8(x >= 4 && x < 28 && y >= 8 ? 8 : 0); });
        room.FillMask(31, 9);
        room.FillMask(32, kDoorClass);
        for (UInt32 n = 0; n < levelEXTRA.doorExit.Size(); ++n) levelEXTRA.doorExit[n] = 0;
    }
    void TearDown() override
    {
        for (UInt32 n = 0; n < levelEXTRA.doorExit.Size(); ++n) levelEXTRA.doorExit[n] = 0;
    }
    static void Stamp(SInt16 column, SInt16 row, UInt16 stamp)
    {
        mainLEVEL.SetPiece(8, SInt32(row) * mainLEVEL.sizeX + column, stamp);
    }
    static Rect Limit(SInt16 left) { return Rect{60, left, 100, SInt16(left + 30)}; }

    RoomFixture room{10, 6};
};

TEST_F(Openings, AScanFindsTheOpeningFromInsideOrFromUpTo8PixelsLeftOfTheLimit)
{
    room.Put(2, 3, 2, 30);
    const struct {
        SInt16 x, y, limitLeft;
        UInt8 found;
    } cases[] = {
        {110, 90, 100, 1},  // inside, anywhere
        {101, 73, 300, 1},  // inside: no step taken, the limit is not looked at
        {200, 80, 131, 1},  // the opening's last column, 123, is 8 left of 131
        {200, 80, 132, 0},  // one further right: nothing
        {90, 80, 0, 0},     // left of the opening: the scan runs out at the room's left
        {110, 60, 0, 0},    // above it, on a row without exit pixels
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.limitLeft);
        SInt16 x = c.x, y = c.y;
        Rect out{};
        ASSERT_EQ(FindExitPixels(x, y, Limit(c.limitLeft), &out), c.found);
        if (!c.found) continue;
        EXPECT_EQ(out, (Rect{72, 100, 96, 124}));
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 72);
    }
    // The door scans see a door class in layer 2 as well as in layer 3; the
    // exit scans do not see doors.
    room.Put(2, 6, 1, 32);
    room.Put(3, 7, 1, 32);
    SInt16 x = 250, y = 40;
    Rect out{};
    EXPECT_EQ(FindDoorPixels(x, y, Limit(240), &out), 1);
    EXPECT_EQ(out, (Rect{32, 192, 64, 256}));
    x = 250, y = 40;
    EXPECT_EQ(FindExitPixels(x, y, Limit(240), nullptr), 0);
}

TEST_F(Openings, AnOpeningThroughTheRoomsTopAndBottomEndsThere)
{
    // A column of exit cells from the top row to the bottom one, its right
    // edge the room's: the upward and downward steps stop at the room's
    // edges (the mask repeats its edge rows beyond them).
    for (SInt16 row = 0; row < 6; ++row) room.Put(1, 9, row, 31);
    SInt16 x = 300, y = 100;
    Rect out{};
    ASSERT_EQ(FindExitPixels(x, y, Limit(290), &out), 1);
    EXPECT_EQ(out, (Rect{0, 288, 192, 320}));
    EXPECT_EQ(GetDoorStartPiece(x = 300, y = 100, Limit(290)), 9);
    EXPECT_EQ(GetDoorStartPiece(x = 200, y = 100, Limit(290)), -1);
}

TEST_F(Openings, TheDoorAndLockStampsAreLookedForInNineCellsBesideTheOpening)
{
    // Opening top-left (100, 72): the probes are at x 92, 116, 140 (columns
    // 2, 3, 4) and y 88, 120, 152 (rows 2, 3, 4).
    room.Put(2, 3, 2, 30);
    Stamp(2, 2, kFirstDoorStamp + 1);  // first probed, but its door leads nowhere
    Stamp(4, 3, kFirstDoorStamp + 3);
    Stamp(3, 4, kLockStamp);
    Stamp(5, 2, kFirstDoorStamp + 4);  // not beside it
    levelEXTRA.doorExit[3] = 12;
    levelEXTRA.doorExit[4] = 13;
    SInt16 x = 110, y = 80;
    EXPECT_EQ(GetDoorExitPiece(x, y, Limit(100), nullptr), kFirstDoorStamp + 3);
    EXPECT_EQ(x, 100);  // moved to the opening
    x = 110, y = 80;
    EXPECT_EQ(GetDoorLockPiece(x, y, Limit(100)), kLockStamp);
    levelEXTRA.doorExit[1] = 5;  // now the first probe wins
    x = 110, y = 80;
    EXPECT_EQ(GetDoorExitPiece(x, y, Limit(100), nullptr), kFirstDoorStamp + 1);

    // With no door stamp beside the exit opening the door opening found from
    // the same point is tried: a door leaf in cells (3, 1) and (3, 2), x 96
    // to 127, y 32 to 95, probed in rows 1 to 3.
    Stamp(2, 2, 0);
    Stamp(4, 3, 0);
    Stamp(3, 4, 0);
    room.Put(3, 3, 1, 32);
    room.Put(3, 3, 2, 32);
    Stamp(4, 1, kFirstDoorStamp + 4);
    Stamp(2, 1, kLockStamp);
    x = 110, y = 80;
    Rect out{};
    EXPECT_EQ(GetDoorExitPiece(x, y, Limit(100), &out), kFirstDoorStamp + 4);
    EXPECT_EQ(out, (Rect{32, 96, 96, 128}));
    x = 110, y = 80;
    EXPECT_EQ(GetDoorLockPiece(x, y, Limit(100)), 0);  // locks sit by exits only
    room.Put(2, 3, 2, -1);
    x = 110, y = 80;
    EXPECT_EQ(GetDoorExitPiece(x, y, Limit(100), nullptr), kFirstDoorStamp + 4);
    room.Put(3, 3, 1, -1);
    room.Put(3, 3, 2, -1);
    x = 110, y = 80;
    EXPECT_EQ(GetDoorExitPiece(x, y, Limit(100), nullptr), 0);
}

}  // namespace
