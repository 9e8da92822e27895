// Room services of the room entry: the bounded piece write.
#include "game/rooms/RoomEntry.h"

#include <gtest/gtest.h>

#include "tests/game/RoomFixture.h"

namespace {

// A 5 x 4 cell room: the write lands only on a cell of the room reached
// without leaving the given cell's row sideways.
TEST(SetPieceSafe, WritesOnlyInsideTheRoomAndTheRow)
{
    RoomFixture room(5, 4);
    const struct {
        SInt32 cell;
        SInt16 dx, dy;
        SInt32 target;  // -1: nothing written
    } cases[] = {
        {7, 0, 0, 7},   {7, 1, 0, 8},   {7, -2, 0, 5},
        {7, 0, 1, 12},  {7, 1, -1, 3},  {9, 1, 0, -1},  // past the row's end
        {5, -1, 0, -1},                                 // before its start
        {2, 0, -1, -1},                                 // above the room
        {17, 0, 1, -1},                                 // below it
        {20, 0, 0, -1}, {-1, 1, 0, -1},                 // not a cell of the room
    };
    for (const auto& c : cases) {
        for (SInt32 i = 0; i < mainLEVEL.NumPieces(); ++i) mainLEVEL.SetPiece(6, i, 0);
        SetPiece_Safe(6, c.cell, c.dx, c.dy, 77, 0);
        for (SInt32 i = 0; i < mainLEVEL.NumPieces(); ++i)
            EXPECT_EQ(mainLEVEL.GetPiece(6, i), i == c.target ? 77 : 0) << c.cell << " " << c.dx << "," << c.dy;
    }
    // Redrawing a room that has no view yet writes the piece all the same.
    SetPiece_Safe(6, 7, 0, 0, 5, 1);
    EXPECT_EQ(mainLEVEL.GetPiece(6, 7), 5);
}

}  // namespace
