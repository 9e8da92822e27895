// Hanging a sprite under a ceiling and resting a bare rect on a floor, a lift
// or water, one pixel at a time.
#include <gtest/gtest.h>

#include "game/rooms/RoomProbes.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpritesGH.h"
#include "tests/game/RoomFixture.h"

namespace {

// A 10 x 8 cell room (320 x 256). Each column is one case, its cells whole
// tiles of one class in layer 3:
//   0  a solid ceiling in row 1 (y 32-63)
//   1  nothing: open sky, no floor
//   2  a water surface (6) in row 5 (y 160-191), floor in row 7 (224-255)
//   3  the same with the other water class (40)
//   4  class 100 (passed by drops) in row 5, floor in row 6 (192-223)
//   5  floor in row 6
//   6  solid from row 2 (y 64) down to the room's bottom
//   7  a solid ceiling in row 1 with a stair (1) under it in row 2
//   8  solid from the room's top to its bottom
class Fitting : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (UInt8 c : {1, 6, 40, 100, 200, 255}) room.FillMask(c, c);
        room.Put(3, 0, 1, 255);
        room.Put(3, 2, 5, 6);
        room.Put(3, 2, 7, 200);
        room.Put(3, 3, 5, 40);
        room.Put(3, 3, 7, 200);
        room.Put(3, 4, 5, 100);
        room.Put(3, 4, 6, 200);
        room.Put(3, 5, 6, 200);
        for (SInt16 row = 2; row < 8; ++row) room.Put(3, 6, row, 255);
        room.Put(3, 7, 1, 255);
        room.Put(3, 7, 2, 1);
        for (SInt16 row = 0; row < 8; ++row) room.Put(3, 8, row, 255);
    }
    void TearDown() override
    {
        for (UInt32 i = 0; i < _LIFT.Size(); ++i) _LIFT[i].on = _LIFT[i].solid = 0;
    }
    // A 20-pixel-wide rect centred in the column, `height` tall, its top at
    // `top`.
    static Rect InColumn(SInt16 column, SInt16 top, SInt16 height)
    {
        const SInt16 left = SInt16(column * 32 + 6);
        return Rect{top, left, SInt16(top + height), SInt16(left + 20)};
    }

    RoomFixture room{10, 8};
};

TEST_F(Fitting, ASpriteHangsOnTheLowestRowOfTheFirstMaskAboveIt)
{
    const struct {
        SInt16 column, top, dy, endTop;
    } cases[] = {
        {0, 150, 0, 63},   // up to the ceiling
        {0, 40, 0, 63},    // inside it: down to its lowest row
        {0, 150, 4, 59},   // the row probed is top + dy
        {1, 150, 0, 0},    // open sky: the room's top edge
        {1, -30, 0, 0},    // above the room: back down to its top
        {2, 200, 0, 191},  // any class stops the rise: here water
        {7, 150, 0, 95},   // the stair under the ceiling
        {7, 70, 0, 95},    // inside the stair: down through it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column * 1000 + c.top);
        SpriteGH sprite;
        sprite.rect = InColumn(c.column, c.top, 20);
        sprite.parts[1].on = 1;
        sprite.parts[1].rect = Rect{SInt16(c.top + 5), 0, SInt16(c.top + 10), 5};
        AdjustSpriteToCeiling(sprite, c.dy, kFloorClass);
        EXPECT_EQ(sprite.rect, InColumn(c.column, c.endTop, 20));
        EXPECT_EQ(sprite.parts[1].rect.top, c.endTop + 5) << "the parts that are on move along";
    }
}

TEST_F(Fitting, ASpriteInAColumnSolidToTheRoomsBottomStaysWhereItWas)
{
    // The settle would follow the mask's repeated last row for ever.
    SpriteGH sprite;
    sprite.rect = InColumn(6, 100, 20);
    sprite.parts[0].on = 1;
    sprite.parts[0].rect = Rect{100, 200, 110, 210};
    AdjustSpriteToCeiling(sprite, 0, kFloorClass);
    EXPECT_EQ(sprite.rect, InColumn(6, 100, 20));
    EXPECT_EQ(sprite.parts[0].rect, (Rect{100, 200, 110, 210}));
}

TEST_F(Fitting, ARectRestsOnTheFloorOrALiftOrIsLeftAlone)
{
    SpriteGH& lift = _LIFT[6];
    lift.on = lift.solid = 1;
    lift.realRect = Rect{100, 32, 110, 64};  // over column 1
    const struct {
        SInt16 column, top, dy, floorClass;
        UInt8 result;
        SInt16 endBottom;
    } cases[] = {
        {5, 10, 0, 140, 1, 192},   // dropped onto the floor
        {5, 180, 0, 140, 1, 192},  // sunk into it: up onto its surface
        {5, 10, 3, 140, 1, 189},   // bottom + dy on the surface
        {2, 10, 0, 140, 1, 224},   // through the water to the floor below
        {1, 10, 0, 140, 1, 100},   // onto the lift's top
        {1, 120, 0, 140, 0, 150},  // under the lift: out of the room
        {5, 10, 0, 201, 0, 40},    // a floor below floorClass is passed
        {8, 100, 0, 140, 0, 130},  // solid to the room's top: out of it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column * 1000 + c.top);
        Rect r = InColumn(c.column, c.top, 30);
        EXPECT_EQ(AdjustRectToFloor(&r, c.dy, c.floorClass), c.result);
        EXPECT_EQ(r, InColumn(c.column, SInt16(c.endBottom - 30), 30));
    }
}

TEST_F(Fitting, ARectAlsoRestsOnWaterAndStopsAtTheRoomsEdges)
{
    const struct {
        SInt16 column, top;
        SInt16 endBottom;
    } cases[] = {
        {2, 10, 160},  // on the water surface
        {3, 10, 160},  // the other water class
        {4, 10, 160},  // dropped through class 100 to the floor, then up out of it
        {5, 10, 192},  // a plain floor
        {1, 10, 256},  // no floor: down to the room's bottom
        {6, 120, 64},  // sunk in a wall: up out of it
        {8, 120, 30},  // a wall up to the room's top: up to it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column * 1000 + c.top);
        Rect r = InColumn(c.column, c.top, 30);
        AdjustRectToFloor_Water(&r, 0, kFloorClass);
        EXPECT_EQ(r, InColumn(c.column, SInt16(c.endBottom - 30), 30));
    }
}

}  // namespace
