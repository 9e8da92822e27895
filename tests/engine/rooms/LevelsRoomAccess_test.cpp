// Sprites place and bound themselves in the room the application record holds
// through the room access the rooms install.
#include <gtest/gtest.h>

#include "engine/core/Appl.h"
#include "engine/gfx/Sprites.h"
#include "engine/rooms/Levels.h"

namespace {

TEST(SpriteClass, SetDrawRectMapsIntoTheRoomsDestination)
{
    Level room;
    room.levelX = 100;
    room.levelY = 50;
    room.destRect = Rect{10, 20, 250, 340};
    Level* const saved = APPL.level;
    APPL.level = &room;

    SpriteClass s;
    s.rect = Rect{60, 110, 80, 130};
    s.clipRect = Rect{40, 90, 300, 500};
    s.parts[0].SetOn(1);
    s.parts[0].rect = Rect{62, 112, 64, 114};
    s.parts[1].rect = Rect{1, 1, 2, 2};
    s.Activate();
    // Offset (20 - 100, 10 - 50); the clip is clipped to the destination.
    EXPECT_EQ(s.drawRect, (Rect{20, 30, 40, 50}));
    EXPECT_EQ(s.drawClipRect, (Rect{10, 20, 250, 340}));
    EXPECT_EQ(s.parts[0].drawRect, (Rect{22, 32, 24, 34}));
    EXPECT_EQ(s.parts[1].drawRect, (Rect{0, 0, 0, 0}));
    APPL.level = saved;
}

TEST(SpriteClass, CheckInBoundsAgainstTheRoom)
{
    Level room;
    room.bounds = Rect{0, 0, 480, 640};
    Level* const saved = APPL.level;
    APPL.level = &room;
    struct Case {
        Rect r;
        UInt8 in;
    };
    const Case cases[] = {
        {Rect{10, -20, 50, 30}, 1},   // starts left of the room, ends inside
        {Rect{10, -30, 50, 0}, 0},    // ends exactly on the left edge
        {Rect{10, 100, 50, 140}, 1},  // inside
        {Rect{-20, 100, 5, 140}, 1},  // starts above, ends inside
        {Rect{-20, 100, 0, 140}, 0},  // ends on the top edge
        {Rect{10, 640, 50, 700}, 0},  // starts on the right edge
        {Rect{480, 10, 500, 20}, 0},  // starts on the bottom edge
    };
    for (const Case& c : cases) {
        SpriteClass s;
        s.rect = c.r;
        s.CheckInBounds();
        EXPECT_EQ(s.inBounds, c.in) << c.r.top << "," << c.r.left << "," << c.r.bottom << "," << c.r.right;
    }
    APPL.level = saved;
}

}  // namespace
