// A room for effects and rolling objects: 20 x 12 cells of 32 px over the
// test room (tests/game/RoomFixture.h), the current room while it lives.
//
//   row 10: a floor (class 200, layer 3) across the room, except under the
//           pool, whose floor is row 11;
//   the pool: columns 2-4, rows 9-10 of layer 6 are water (class 6), its
//           surface at y = kWaterTop;
//   stairs: columns 8-10 of row 9 climb to the right (class 1 below each
//           cell's diagonal, class 2 on it);
//   a solid column (class 255, layer 3): column 15, from the room's top
//           (row 0) down to the floor.
#pragma once

#include "game/rooms/RoomProbes.h"
#include "tests/game/RoomFixture.h"

class EffectRoom : public RoomFixture {
public:
    static constexpr SInt16 kFloorMask = 1, kSolidMask = 2, kWaterMask = 3, kStairMask = 4;
    static constexpr SInt16 kFloorRow = 10;
    static constexpr SInt16 kFloorTop = kFloorRow * kCell;  // 320
    static constexpr SInt16 kPoolLeft = 2 * kCell, kPoolRight = 5 * kCell;
    static constexpr SInt16 kWaterTop = 9 * kCell;  // 288
    static constexpr SInt16 kStairsLeft = 8 * kCell, kStairsRight = 11 * kCell;
    static constexpr SInt16 kColumnLeft = 15 * kCell, kColumnRight = 16 * kCell;

    EffectRoom() : RoomFixture(20, 12)
    {
        FillMask(kFloorMask, 200);
        FillMask(kSolidMask, 255);
        FillMask(kWaterMask, UInt8(kWaterClass));
        PaintMask(kStairMask, [](int x, int y) -> UInt8 {
            if (y == 31 - x) return UInt8(kStairTopClass);
            return y > 31 - x ? UInt8(kStairClass) : 0;
        });
        for (SInt16 c = 0; c < 20; ++c) Put(3, c, c >= 2 && c <= 4 ? 11 : kFloorRow, kFloorMask);
        for (SInt16 c = 2; c <= 4; ++c)
            for (SInt16 r = 9; r <= 10; ++r) Put(6, c, r, kWaterMask);
        for (SInt16 c = 8; c <= 10; ++c) Put(3, c, 9, kStairMask);
        for (SInt16 r = 0; r <= kFloorRow; ++r) Put(3, 15, r, kSolidMask);
    }
};
