// The room mask probes: which layers each combines and how, points outside
// the room, the bounds with the warp areas, and the bound on pixel walks.
#include "game/rooms/RoomProbes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "engine/gfx/Sprites.h"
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
